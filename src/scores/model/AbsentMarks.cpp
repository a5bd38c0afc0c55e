#include "AbsentMarks.h"

#include <bit>

namespace scores::absent {

namespace {

constexpr int kSlotCount = 13;

QList<store::FieldDef> tableFields() {
    return {{kClassField, store::FieldKind::Text, 50},
            {kStudentField, store::FieldKind::Number, 0},
            {kSlotField, store::FieldKind::Number, 0}};
}

struct Cols {
    int cls = -1, student = -1, slot = -1;
    explicit Cols(const store::Recordset& rs)
        : cls(rs.fieldIndex(kClassField)), student(rs.fieldIndex(kStudentField)),
          slot(rs.fieldIndex(kSlotField)) {}
    bool complete() const { return cls >= 0 && student >= 0 && slot >= 0; }
};

bool sameClass(const store::Recordset& rs, const Cols& c, const QString& className) {
    return rs.textView(c.cls).compare(className, Qt::CaseInsensitive) == 0;
}

QString notOurs() {
    return QStringLiteral("数据库中的表“%1”不是缺考记录表。").arg(kTable);
}

// The table, made when `create` and it is missing; null (and *why) when it
// cannot be opened or is not ours, null without a reason when it is missing.
std::unique_ptr<store::Recordset> open(const store::Database& db, bool create, QString* why) {
    if (!db.hasTable(kTable)) {
        if (!create) return nullptr;
        store::Database d = db;
        if (!d.CreateTable(kTable, tableFields())) {
            *why = d.lastError();
            return nullptr;
        }
    }
    QString error;
    auto rs = store::Recordset::OpenTable(db, kTable, &error);
    if (!rs) {
        *why = error.isEmpty() ? QStringLiteral("无法读取缺考记录。") : error;
        return nullptr;
    }
    if (!Cols(*rs).complete()) {
        *why = notOurs();
        return nullptr;
    }
    return rs;
}

} // namespace

bool isAbsentText(const QString& text) {
    const QString t = text.trimmed();
    return t == kShown || t == u"缺" || t.compare(u"absent", Qt::CaseInsensitive) == 0;
}

void Marks::set(qint64 student, int slot, bool on) {
    if (slot < 0 || slot >= kSlotCount) return;
    quint16 m = of(student);
    m = on ? quint16(m | (1u << slot)) : quint16(m & ~(1u << slot));
    if (m)
        bySt_.insert(student, m);
    else
        bySt_.remove(student);
}

int Marks::count() const {
    int n = 0;
    for (quint16 m : bySt_)
        n += std::popcount(unsigned(m));
    return n;
}

std::optional<Marks> read(const store::Database& db, const QString& className, QString* why) {
    Marks out;
    QString problem;
    auto rs = open(db, false, &problem);
    if (!rs) {
        if (problem.isEmpty()) return out; // no table: no marks yet
        if (why) *why = problem;
        return std::nullopt;
    }
    const Cols c(*rs);
    for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
        if (!sameClass(*rs, c, className)) continue;
        out.set(rs->Fields(c.student).toLongLong(), rs->Fields(c.slot).toInt(), true);
    }
    return out;
}

bool apply(store::Database& db, const QString& className, const QHash<qint64, Change>& changes,
           QString* why) {
    bool marking = false;
    for (const Change& c : changes)
        marking = marking || (c.on & c.touched);
    if (changes.isEmpty()) return true;
    QString problem;
    auto rs = open(db, marking, &problem);
    if (!rs) {
        // No table of marks (or one that is not ours): nothing to unmark.
        if (problem.isEmpty() || !marking) return true;
        *why = problem;
        return false;
    }
    const Cols c(*rs);
    // What is still to be added: the marks asked for that are not there yet.
    QHash<qint64, quint16> missing;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        if (const quint16 on = it->on & it->touched) missing.insert(it.key(), on);
    for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
        if (!sameClass(*rs, c, className)) continue;
        const qint64 student = rs->Fields(c.student).toLongLong();
        const auto change = changes.constFind(student);
        if (change == changes.cend()) continue;
        const int slot = rs->Fields(c.slot).toInt();
        if (slot < 0 || slot >= kSlotCount || !((change->touched >> slot) & 1u)) continue;
        quint16& want = missing[student];
        if ((want >> slot) & 1u) {
            want = quint16(want & ~(1u << slot)); // there already: kept once
            continue;
        }
        // Unmarked, or a second row of one mark.
        if (!rs->Delete()) {
            *why = rs->lastError();
            return false;
        }
    }
    for (auto it = missing.cbegin(); it != missing.cend(); ++it) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (!((*it >> slot) & 1u)) continue;
            rs->AddNew();
            rs->SetField(c.cls, className);
            rs->SetField(c.student, it.key());
            rs->SetField(c.slot, slot);
            if (!rs->Update()) {
                *why = rs->lastError();
                return false;
            }
        }
    }
    return true;
}

bool write(store::Database& db, const QString& className, qint64 student, int slot, bool on, QString* why) {
    if (slot < 0 || slot >= kSlotCount) return true;
    const quint16 bit = quint16(1u << slot);
    return apply(db, className, {{student, Change{bit, on ? bit : quint16(0)}}}, why);
}

bool forget(store::Database& db, const QString& className, qint64 student, QString* why) {
    return apply(db, className, {{student, Change{quint16((1u << kSlotCount) - 1), 0}}}, why);
}

} // namespace scores::absent
