// Changes of the class table as one step each, with their change-log rows
// in the same transaction: typed and pasted scores, and an undo or redo
// of any edit the score manager made.

#include "ScoreModel.h"

#include "classes/model/ClassTable.h"

#include <QHash>
#include <QSet>

namespace scores {

using classes::changelog::Way;
using classes::classtable::Columns;

namespace {

// Whether field `f` already holds `want` as it would be stored: "85" and a
// stored 85.0000 are one score.
bool holds(const store::Recordset& rs, int f, const QVariant& now, const QVariant& want) {
    if (now.isNull() || want.isNull()) return now.isNull() && want.isNull();
    if (rs.fieldDefs()[f].kind == store::FieldKind::Currency) {
        const std::optional<store::Currency> have = rs.currency(f);
        const std::optional<store::Currency> w = want.typeId() == qMetaTypeId<store::Currency>()
                                                     ? std::optional(want.value<store::Currency>())
                                                     : store::Currency::parse(want.toString().trimmed());
        return have && w && have->raw() == w->raw();
    }
    return now.toString() == want.toString();
}

// Two values as a cursor reads them: null only equals null.
bool sameStored(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    const int currency = qMetaTypeId<store::Currency>();
    if (a.typeId() == currency && b.typeId() == currency)
        return a.value<store::Currency>() == b.value<store::Currency>();
    return a == b;
}

} // namespace

Outcome ScoreModel::writeChangeOn(store::Recordset& rs, ClassChange& change, bool undo, Way way,
                                  bool fillFrom, bool studentsOnly) {
    store::Transaction tx(rs.database());
    if (!tx.begun()) return Outcome::storeFailed(tx.lastError());
    if (Outcome written = writeChangeIn(rs, change, undo, way, fillFrom, studentsOnly); !written)
        return written;
    if (!tx.commit()) return Outcome::storeFailed(tx.lastError());
    return Outcome::done();
}

Outcome ScoreModel::writeChangeIn(store::Recordset& rs, ClassChange& change, bool undo, Way way,
                                  bool fillFrom, bool studentsOnly) {
    store::Database db = rs.database();
    QString why;
    const std::unique_ptr<classes::changelog::Writer> log = classes::changelog::Writer::open(db, &why);
    if (!log) return Outcome::storeFailed(why);
    const Columns col(rs);
    const QString cls = rs.tableName();

    // Rows that go: those the change added (undo) or removed (redo).
    const QList<ClassChange::Row>& going = undo ? change.added : change.removed;
    if (!going.isEmpty()) {
        QSet<qint64> keys;
        for (const ClassChange::Row& r : going)
            keys.insert(r.key);
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
            if (keys.contains(rs.storedKey()) && !rs.Delete()) return Outcome::storeFailed(rs.lastError());
    }

    // Cells, one walk of the table and one write per row.
    QHash<qint64, QList<int>> byKey;
    for (int i = 0; i < change.cells.size(); ++i)
        byKey[change.cells[i].student].append(i);
    QList<int> unchanged;
    int found = 0;
    for (rs.MoveFirst(); !rs.isEOF() && found < byKey.size(); rs.MoveNext()) {
        const auto it = byKey.constFind(rs.storedKey());
        if (it == byKey.constEnd()) continue;
        const QString number = rs.text(col.number);
        if (studentsOnly && classes::isSettingsRow(number))
            return Outcome::fail(Reason::NotFound, msg::kNoSuchNumber);
        ++found;
        const QString name = rs.text(col.name);
        struct Logged {
            int field;
            QString from;
            int cell;
        };
        QList<Logged> written;
        bool editing = false;
        for (int i : *it) {
            ClassChange::Cell& c = change.cells[i];
            const int f = rs.fieldIndex(c.field);
            if (f < 0) return Outcome::fail(Reason::Invalid, msg::kUnknownSubject);
            const QVariant now = rs.Fields(f);
            const QVariant& want = undo ? c.from : c.to;
            if (fillFrom) c.from = now;
            if (holds(rs, f, now, want)) {
                unchanged.append(i);
                continue;
            }
            const QString before = rs.text(f);
            if (!editing && !rs.Edit()) return Outcome::storeFailed(rs.lastError());
            editing = true;
            rs.SetField(f, want);
            written.append({f, before, i});
        }
        if (!editing) continue;
        if (!rs.Update()) return Outcome::storeFailed(rs.lastError());
        for (const Logged& w : written)
            if (!log->add(cls, rs.storedKey(), number, name, change.cells[w.cell].field, w.from,
                          rs.text(w.field), way))
                return Outcome::storeFailed(log->lastError());
    }
    if (found < byKey.size()) return Outcome::fail(Reason::NotFound, msg::kNoSuchNumber);

    // Rows that come back: those the change removed (undo) or added (redo),
    // each at its own place in the stored order.
    for (const ClassChange::Row& r : undo ? change.removed : change.added)
        if (!db.insertRecord(cls, r.values, r.key)) return Outcome::storeFailed(db.lastError());

    if (fillFrom)
        for (auto i = unchanged.crbegin(); i != unchanged.crend(); ++i)
            change.cells.removeAt(*i);
    return Outcome::done();
}

Outcome ScoreModel::writeCells(ClassChange& change, Way way) {
    if (change.cells.isEmpty()) return Outcome::done();
    const bool inStep = scoreTableInStep();
    const Outcome written =
        editClass([&](store::Recordset& rs) { return writeChangeOn(rs, change, false, way, true, true); });
    if (written) showChange(change, inStep);
    return written;
}

Outcome ScoreModel::applyChange(const ClassChange& change, bool undo) {
    if (change.isEmpty()) return Outcome::done();
    const bool inStep = scoreTableInStep();
    ClassChange copy = change;
    store::Recordset* rs = data1();
    if (!rs) return unreadable();
    const Outcome written = writeChangeOn(*rs, copy, undo, Way::Restored, false, false);
    if (!written) return written;
    // Rows put back were written past the cursor: it reads the table again.
    if (copy.added.isEmpty() && copy.removed.isEmpty()) snapshotIsCurrent();
    showChange(change, inStep);
    return written;
}

void ScoreModel::showChange(const ClassChange& change, bool inStep) {
    if (change.scoresOnly() && !change.cells.isEmpty()) {
        const qint64 key = change.cells.first().student;
        bool oneRow = true;
        for (const ClassChange::Cell& c : change.cells)
            oneRow = oneRow && c.student == key;
        store::Recordset* rs = data1_.get();
        if (oneRow && rs && moveToKey(*rs, key)) {
            showStoredScore(key, inStep);
            return;
        }
    }
    switch (shownView_) {
    case ShownView::Roster:
        LoadRoster();
        break;
    default:
        LoadSettings();
        ScoreTableHeading();
        FillScoreGrid();
        break;
    }
}

qint64 ScoreModel::studentKeyAt(int row) const {
    if (shownView_ != ShownView::Roster && shownView_ != ShownView::Scores) return -1;
    const std::vector<qint64>& keys = shownStudents_.keys;
    if (row < 1 || row > int(keys.size())) return -1;
    return keys[size_t(row - 1)];
}

TableImage ScoreModel::tableImage() {
    TableImage out;
    store::Recordset* rs = readClass();
    if (!rs) return out;
    for (const store::FieldDef& f : rs->fieldDefs())
        out.fields << f.name;
    for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
        QList<QVariant> row;
        row.reserve(rs->fieldCount());
        for (int f = 0; f < rs->fieldCount(); ++f)
            row.append(rs->Fields(f));
        out.keys.append(rs->storedKey());
        out.rows.append(std::move(row));
    }
    rs->MoveFirst();
    return out;
}

ClassChange ScoreModel::changeSince(const TableImage& before) {
    ClassChange out;
    const TableImage now = tableImage();
    if (now.fields != before.fields) return out;
    QHash<qint64, qsizetype> was;
    for (qsizetype i = 0; i < before.keys.size(); ++i)
        was.insert(before.keys[i], i);
    QSet<qint64> still;
    for (qsizetype i = 0; i < now.keys.size(); ++i) {
        const qint64 key = now.keys[i];
        const auto it = was.constFind(key);
        if (it == was.constEnd()) {
            out.added.append({key, now.rows[i]});
            continue;
        }
        still.insert(key);
        const QList<QVariant>& old = before.rows[*it];
        for (qsizetype f = 0; f < now.fields.size(); ++f)
            if (!sameStored(old[f], now.rows[i][f]))
                out.cells.append({key, now.fields[f], old[f], now.rows[i][f]});
    }
    for (qsizetype i = 0; i < before.keys.size(); ++i)
        if (!still.contains(before.keys[i])) out.removed.append({before.keys[i], before.rows[i]});
    return out;
}

QString ScoreModel::fieldAt(int row, int col) const {
    if (studentKeyAt(row) < 0) return {};
    if (col == 1) return classes::classtable::kName;
    if (col == 2) return classes::classtable::kNumber;
    if (shownView_ == ShownView::Scores && col >= 3 && col < 3 + classData_.subjectCount)
        return QStringLiteral("js%1").arg(col - 3);
    return {};
}

Outcome ScoreModel::cellHistory(int row, int col, QString& title, QList<classes::changelog::Entry>& out) {
    out.clear();
    const QString field = fieldAt(row, col);
    if (field.isEmpty()) return Outcome::fail(Reason::NotFound, QStringLiteral("这一格没有改动记录。"));
    const QString caption = field.startsWith(u"js") ? classData_.subjectNames[size_t(col - 3)].trimmed()
                                                    : classes::changelog::fieldCaption(field);
    title = QStringLiteral("%1（%2）的%3").arg(view_.text(row, 1), view_.text(row, 2), caption);
    QString error;
    if (!classes::changelog::history(classes::ClassFiles::databasePath(), cls_.workingClass(),
                                     studentKeyAt(row), field, out, &error))
        return Outcome::fail(Reason::Failed, error);
    return Outcome::done();
}

} // namespace scores
