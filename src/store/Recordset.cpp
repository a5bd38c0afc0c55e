#include "Recordset.h"

#include "Cells.h"
#include "Connection.h"
#include "DirectTable.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QStringDecoder>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <sqlite3.h>

namespace store {

using namespace detail;

std::unique_ptr<Recordset> Recordset::OpenTable(const QString& path, const QString& table, QString* error) {
    Database db = Database::OpenDatabase(path, error);
    if (!db.isValid()) return nullptr;
    return OpenTable(db, table, error);
}

std::unique_ptr<Recordset> Recordset::OpenTable(const Database& db, const QString& table, QString* error) {
    if (!db.isValid()) return nullptr;
    const QString stored = db.findTable(table);
    if (stored.isEmpty()) {
        if (error) *error = QStringLiteral("数据库“%1”中没有表“%2”。").arg(db.path(), table);
        return nullptr;
    }
    std::unique_ptr<Recordset> rs(new Recordset);
    rs->db_ = db;
    rs->table_ = stored;
    rs->fields_ = db.fields(stored);
    if (rs->fields_.isEmpty()) {
        if (error) *error = db.lastError();
        return nullptr;
    }
    if (!rs->Refresh()) {
        if (error) *error = rs->error_;
        return nullptr;
    }
    return rs;
}

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

int Recordset::fieldIndex(const QString& name) const {
    return fieldIndexIn(fields_, name);
}

QVariant Recordset::fromStore(int index, const QVariant& v) const {
    if (v.isNull()) return {};
    switch (fields_[index].kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return v.toString();
    case FieldKind::Currency:
        return QVariant::fromValue(Currency::fromRaw(v.toLongLong()));
    case FieldKind::Number:
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return v.toLongLong();
        return v.toDouble();
    case FieldKind::Date:
        return QDate::fromString(v.toString(), Qt::ISODate);
    }
    return v;
}

Recordset::Texts::~Texts() {
    std::free(data_);
}

char16_t* Recordset::Texts::reserveFor(qsizetype units) {
    const qsizetype need = size_ + 2 + units;
    if (need > capacity_) {
        // Doubling keeps appends amortised; realloc moves big blocks by
        // remapping their pages, not by copying them.
        const qsizetype grown = qMax(need, qMax<qsizetype>(capacity_ * 2, 4096));
        auto* moved = static_cast<char16_t*>(std::realloc(data_, size_t(grown) * sizeof(char16_t)));
        if (!moved) throw std::bad_alloc();
        data_ = moved;
        capacity_ = grown;
    }
    return data_ + size_ + 2;
}

qint64 Recordset::Texts::finish(qint64 start, qsizetype units) {
    data_[start] = char16_t(quint32(units) & 0xffff);
    data_[start + 1] = char16_t(quint32(units) >> 16);
    size_ = start + 2 + units;
    return start;
}

qint64 Recordset::Texts::append(QStringView s) {
    char16_t* out = reserveFor(s.size());
    std::copy(s.utf16(), s.utf16() + s.size(), out);
    return finish(size_, s.size());
}

qint64 Recordset::Texts::appendUtf8(const char* bytes, qsizetype length) {
    // Stateless: each value is decoded on its own, a broken sequence at the
    // end of one never runs into the next.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    auto* out = reinterpret_cast<QChar*>(reserveFor(decoder.requiredSpace(length)));
    const QChar* end = decoder.appendToBuffer(out, QByteArrayView(bytes, length));
    return finish(size_, end - out);
}

QStringView Recordset::Texts::at(qint64 offset) const {
    const qsizetype units = qsizetype(data_[offset]) | (qsizetype(data_[offset + 1]) << 16);
    return QStringView(data_ + offset + 2, units);
}

void Recordset::clearSnapshot() {
    rows_.clear();
    words_.clear();
    types_.clear();
    texts_.clear();
    liveCount_ = 0;
    pos_ = 0;
}

void Recordset::appendRow(qint64 rowid) {
    rows_.append(Row{rowid, false});
    words_.insert(words_.end(), fields_.size(), 0);
    types_.insert(types_.end(), fields_.size(), Null);
}

bool Recordset::Refresh() {
    CancelUpdate();
    QStringList cols{QStringLiteral("rowid")};
    for (const FieldDef& f : fields_)
        cols << quoteIdentifier(f.name);
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(cols.join(u','), quoteIdentifier(table_));
    QSqlDatabase qdb = db_.connection()->db();
    if (!qdb.isOpen()) {
        error_ = QStringLiteral("数据库没有打开。");
        return false;
    }
    const QString& path = db_.connection()->path();
    const int n = int(fields_.size());
    clearSnapshot();
    // Each value goes straight to the end of the block as the row is
    // stepped: nothing is made first and overwritten after.
    auto push = [this](CellType type, qint64 word) {
        words_.push_back(word);
        types_.push_back(type);
    };
    if (!Database::readsThroughRawHandle()) {
        QSqlQuery q(qdb);
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            error_ = sqlError(q, path);
            return false;
        }
        while (q.next()) {
            rows_.append(Row{q.value(0).toLongLong(), false});
            for (int i = 0; i < n; ++i) {
                const QVariant v = q.value(i + 1);
                const FieldKind kind = fields_[i].kind;
                if (v.isNull() || (kind != FieldKind::Text && kind != FieldKind::Memo)) {
                    const Cell c = queryCell(kind, v);
                    push(CellType(c.type), c.word);
                } else {
                    push(Text, texts_.append(v.toString()));
                }
            }
        }
        if (q.lastError().isValid()) {
            error_ = sqlError(q, path);
            clearSnapshot();
            return false;
        }
        liveCount_ = int(rows_.size());
        return true;
    }
    // Reading a whole table is the hot path of every window: step the
    // driver's own SQLite handle rather than going through QVariant rows.
    sqlite3* raw = rawHandle(qdb);
    if (!raw) {
        error_ = QStringLiteral("数据库没有打开。");
        return false;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(raw, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) {
        error_ = describe(sqlite3_errcode(raw), QString::fromUtf8(sqlite3_errmsg(raw)), path);
        return false;
    }
    {
        // Size the blocks once: growing them row by row moves every value.
        sqlite3_stmt* count = nullptr;
        const QByteArray c = QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table_)).toUtf8();
        if (sqlite3_prepare_v2(raw, c.constData(), int(c.size()), &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW) {
            const qint64 rows = sqlite3_column_int64(count, 0);
            rows_.reserve(rows);
            words_.reserve(size_t(rows * n));
            types_.reserve(size_t(rows * n));
        }
        sqlite3_finalize(count);
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        rows_.append(Row{sqlite3_column_int64(st, 0), false});
        for (int i = 0; i < n; ++i) {
            const int col = i + 1;
            const FieldKind kind = fields_[i].kind;
            if (kind == FieldKind::Text || kind == FieldKind::Memo) {
                if (sqlite3_column_type(st, col) == SQLITE_NULL) {
                    push(Null, 0);
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                    push(Text, texts_.appendUtf8(text, sqlite3_column_bytes(st, col)));
                }
            } else {
                const Cell c = stepCell(kind, st, col);
                push(CellType(c.type), c.word);
            }
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error_ = describe(rc, QString::fromUtf8(sqlite3_errstr(rc)), path);
        clearSnapshot();
        return false;
    }
    liveCount_ = int(rows_.size());
    return true;
}

void Recordset::MoveFirst() {
    CancelUpdate();
    pos_ = 0;
    while (pos_ < rows_.size() && rows_[pos_].deleted)
        ++pos_;
}

void Recordset::MoveNext() {
    CancelUpdate();
    if (pos_ < rows_.size()) ++pos_;
    while (pos_ < rows_.size() && rows_[pos_].deleted)
        ++pos_;
}

bool Recordset::isEOF() const {
    return pos_ >= rows_.size();
}

int Recordset::position() const {
    int n = 0;
    for (int i = 0; i < pos_ && i < rows_.size(); ++i)
        if (!rows_[i].deleted) ++n;
    return n;
}

qint64 Recordset::storedKey() const {
    return pos_ < rows_.size() && !rows_[pos_].deleted ? rows_[pos_].rowid : -1;
}

int Recordset::currentRow() const {
    return pos_ < rows_.size() && !rows_[pos_].deleted ? pos_ : -1;
}

QVariant Recordset::valueAt(int row, int index) const {
    // The snapshot's kinds of value are the ones Cells.h decodes.
    static_assert(int(Null) == detail::Null && int(Text) == detail::Text && int(Int) == detail::Int &&
                  int(Real) == detail::Real && int(Money) == detail::Money && int(Day) == detail::Day);
    const Cell c{detail::CellType(types_[cell(row, index)]), words_[cell(row, index)]};
    return c.type == detail::Text ? QVariant(texts_.at(c.word).toString()) : cellValue(c);
}

// Writes a value this cursor stored (as fromStore gives it) into the snapshot.
void Recordset::setValue(int row, int index, const QVariant& v) {
    CellType type = Null;
    qint64 word = 0;
    if (v.isNull()) {
    } else if (v.metaType() == QMetaType::fromType<Currency>()) {
        type = Money;
        word = static_cast<const Currency*>(v.constData())->raw();
    } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        type = Int;
        word = v.toLongLong();
    } else if (v.typeId() == QMetaType::Double) {
        type = Real;
        word = std::bit_cast<qint64>(v.toDouble());
    } else if (v.typeId() == QMetaType::QDate) {
        type = Day;
        word = v.toDate().toJulianDay();
    } else {
        type = Text;
        word = texts_.append(v.toString());
    }
    words_[cell(row, index)] = word;
    types_[cell(row, index)] = type;
}

QVariant Recordset::Fields(int index) const {
    if (index < 0 || index >= fields_.size()) return {};
    if (mode_ != Mode::None) return buffer_[index];
    const int row = currentRow();
    return row >= 0 ? valueAt(row, index) : QVariant();
}

QVariant Recordset::Fields(const QString& name) const {
    return Fields(fieldIndex(name));
}

std::optional<Currency> Recordset::currency(int index) const {
    if (index < 0 || index >= fields_.size()) return std::nullopt;
    if (mode_ != Mode::None) {
        const QVariant& v = buffer_[index];
        if (v.metaType() != QMetaType::fromType<Currency>()) return std::nullopt;
        return *static_cast<const Currency*>(v.constData());
    }
    const int row = currentRow();
    if (row < 0 || types_[cell(row, index)] != Money) return std::nullopt;
    return Currency::fromRaw(words_[cell(row, index)]);
}

QString Recordset::text(int index) const {
    if (mode_ == Mode::None) {
        // Straight from the snapshot, without a QVariant in between.
        const int row = currentRow();
        if (index < 0 || index >= fields_.size() || row < 0) return {};
        const Cell c{detail::CellType(types_[cell(row, index)]), words_[cell(row, index)]};
        return c.type == detail::Text ? texts_.at(c.word).toString() : cellText(c);
    }
    const QVariant v = Fields(index);
    if (v.isNull()) return {};
    if (v.canConvert<Currency>() && v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>().toString();
    if (v.typeId() == QMetaType::QDate) return dayText(v.toDate());
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QStringView Recordset::textView(int index) const {
    const int row = mode_ == Mode::None ? currentRow() : -1;
    if (index < 0 || index >= fields_.size() || row < 0 || types_[cell(row, index)] != Text) return {};
    return texts_.at(words_[cell(row, index)]);
}

QString Recordset::text(const QString& name) const {
    return text(fieldIndex(name));
}

bool Recordset::SetField(int index, const QVariant& value) {
    if (mode_ == Mode::None) {
        error_ = QStringLiteral("没有正在编辑的记录。");
        return false;
    }
    if (index < 0 || index >= buffer_.size()) {
        error_ = QStringLiteral("表“%1”中没有第 %2 个字段。").arg(table_).arg(index + 1);
        if (bufferError_.isEmpty()) bufferError_ = error_;
        return false;
    }
    buffer_[index] = value;
    touched_[index] = true;
    return true;
}

bool Recordset::SetField(const QString& name, const QVariant& value) {
    const int index = fieldIndex(name);
    if (index < 0 && mode_ != Mode::None) {
        error_ = QStringLiteral("表“%1”中没有字段“%2”。").arg(table_, name);
        if (bufferError_.isEmpty()) bufferError_ = error_;
        return false;
    }
    return SetField(index, value);
}

void Recordset::AddNew() {
    CancelUpdate();
    mode_ = Mode::Add;
    buffer_ = QList<QVariant>(fields_.size());
    touched_ = QList<bool>(fields_.size(), false);
}

bool Recordset::Edit() {
    CancelUpdate();
    const int row = currentRow();
    if (row < 0) {
        error_ = QStringLiteral("没有当前记录。");
        return false;
    }
    buffer_.clear();
    buffer_.reserve(fields_.size());
    for (int i = 0; i < fields_.size(); ++i)
        buffer_.append(valueAt(row, i));
    touched_ = QList<bool>(fields_.size(), false);
    mode_ = Mode::Edit;
    return true;
}

void Recordset::CancelUpdate() {
    mode_ = Mode::None;
    buffer_.clear();
    touched_.clear();
    bufferError_.clear();
}

namespace {
// Characters as a reader counts them: a surrogate pair (an emoji, a rare
// Han character) is one.
qsizetype characterCount(const QString& s) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i, ++n)
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
    return n;
}
} // namespace

std::optional<QVariant> Recordset::convertForStore(const FieldDef& def, const QVariant& value, QString* why) {
    auto fail = [&](const QString& s) -> std::optional<QVariant> {
        if (why) *why = s;
        return std::nullopt;
    };
    if (value.isNull() || !value.isValid()) return QVariant();
    const bool isCurrency = value.typeId() == qMetaTypeId<Currency>();
    switch (def.kind) {
    case FieldKind::Text:
    case FieldKind::Memo: {
        QString s = isCurrency ? value.value<Currency>().toString() : value.toString();
        if (def.kind == FieldKind::Text && characterCount(s) > def.size)
            return fail(QStringLiteral("字段“%1”最多只能保存 %2 个字符。").arg(def.name).arg(def.size));
        return QVariant(s);
    }
    case FieldKind::Currency: {
        std::optional<Currency> c;
        if (isCurrency)
            c = value.value<Currency>();
        else if (value.typeId() == QMetaType::QString)
            c = Currency::parse(value.toString());
        else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            c = Currency::fromDouble(value.toDouble());
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
                 value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Short ||
                 value.typeId() == QMetaType::ULongLong) {
            // Whole numbers beyond the count's range would wrap in fromInt.
            constexpr qint64 limit = std::numeric_limits<qint64>::max() / Currency::Scale;
            const bool unsignedValue = value.typeId() == QMetaType::ULongLong;
            const qint64 whole = unsignedValue
                                     ? qint64(qMin<qulonglong>(value.toULongLong(), quint64(limit) + 1))
                                     : value.toLongLong();
            if (whole >= -limit && whole <= limit) c = Currency::fromInt(whole);
        }
        if (!c) return fail(QStringLiteral("字段“%1”只能保存数字。").arg(def.name));
        return QVariant(qlonglong(c->raw()));
    }
    case FieldKind::Number: {
        if (isCurrency) return QVariant(value.value<Currency>().toDouble());
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
            value.typeId() == QMetaType::Short || value.typeId() == QMetaType::UInt)
            return QVariant(value.toLongLong());
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            if (!std::isfinite(d)) return fail(QStringLiteral("字段“%1”只能保存数字。").arg(def.name));
            return QVariant(d);
        }
        const QString s = value.toString().trimmed();
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        if (ok) return QVariant(n);
        const double d = s.toDouble(&ok);
        if (ok && std::isfinite(d)) return QVariant(d);
        return fail(QStringLiteral("字段“%1”只能保存数字。").arg(def.name));
    }
    case FieldKind::Date: {
        QDate d;
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else {
            const QString s = value.toString().trimmed();
            d = QDate::fromString(s, QStringLiteral("yyyy-M-d"));
            if (!d.isValid()) d = QDate::fromString(s, Qt::ISODate);
        }
        if (!d.isValid()) return fail(QStringLiteral("字段“%1”只能保存日期。").arg(def.name));
        return QVariant(d.toString(Qt::ISODate));
    }
    }
    return fail(QStringLiteral("未知的字段类型。"));
}

bool Recordset::same(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return false;
    return a == b;
}

bool Recordset::Update() {
    if (mode_ == Mode::None) {
        error_ = QStringLiteral("没有正在编辑的记录。");
        return false;
    }
    const bool ok = writeBuffer();
    CancelUpdate();
    return ok;
}

bool Recordset::writeBuffer() {
    if (!bufferError_.isEmpty()) {
        error_ = bufferError_;
        return false;
    }
    if (db_.isReadOnly()) {
        error_ = db_.connection()->writeRefusal();
        return false;
    }
    // Check every written field first: a refused value writes nothing.
    QStringList cols;
    QList<QVariant> stored;
    QList<int> indexes;
    for (int i = 0; i < fields_.size(); ++i) {
        if (!touched_[i]) continue;
        QString why;
        auto v = convertForStore(fields_[i], buffer_[i], &why);
        if (!v) {
            error_ = why;
            return false;
        }
        cols << quoteIdentifier(fields_[i].name);
        stored << *v;
        indexes << i;
    }
    QSqlQuery q(db_.connection()->db());
    if (mode_ == Mode::Add) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table_));
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(table_), cols.join(u','), marks.join(u','));
        }
        // Appends in a row (a batch of students) reuse one prepared statement.
        if (!insertQuery_ || insertSql_ != sql) {
            insertQuery_ = std::make_unique<QSqlQuery>(db_.connection()->db());
            insertSql_.clear();
            if (!insertQuery_->prepare(sql)) {
                error_ = sqlError(*insertQuery_, db_.path());
                insertQuery_.reset();
                return false;
            }
            insertSql_ = sql;
        }
        QSqlQuery& ins = *insertQuery_;
        for (int k = 0; k < stored.size(); ++k)
            ins.bindValue(k, stored[k]);
        if (!ins.exec()) {
            error_ = sqlError(ins, db_.path());
            return false;
        }
        Row r;
        r.rowid = ins.lastInsertId().toLongLong();
        appendRow(r.rowid);
        for (int k = 0; k < indexes.size(); ++k)
            setValue(int(rows_.size()) - 1, indexes[k], fromStore(indexes[k], stored[k]));
        ++liveCount_;
        db_.connection()->afterCommit();
        return true;
    }
    // Edit
    if (pos_ >= rows_.size() || rows_[pos_].deleted) {
        error_ = QStringLiteral("没有当前记录。");
        return false;
    }
    if (cols.isEmpty()) return true;
    QStringList sets;
    for (const QString& c : cols)
        sets << c + QStringLiteral("=?");
    if (!q.prepare(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoteIdentifier(table_), sets.join(u',')))) {
        error_ = sqlError(q, db_.path());
        return false;
    }
    for (const QVariant& v : stored)
        q.addBindValue(v);
    q.addBindValue(rows_[pos_].rowid);
    if (!q.exec()) {
        error_ = sqlError(q, db_.path());
        return false;
    }
    if (q.numRowsAffected() == 0) {
        error_ = QStringLiteral("记录已被删除。");
        return false;
    }
    for (int k = 0; k < indexes.size(); ++k)
        setValue(pos_, indexes[k], fromStore(indexes[k], stored[k]));
    db_.connection()->afterCommit();
    return true;
}

bool Recordset::Delete() {
    CancelUpdate();
    if (db_.isReadOnly()) {
        error_ = db_.connection()->writeRefusal();
        return false;
    }
    if (pos_ >= rows_.size() || rows_[pos_].deleted) {
        error_ = QStringLiteral("没有当前记录。");
        return false;
    }
    QSqlQuery q(db_.connection()->db());
    if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteIdentifier(table_)))) {
        error_ = sqlError(q, db_.path());
        return false;
    }
    q.addBindValue(rows_[pos_].rowid);
    if (!q.exec()) {
        error_ = sqlError(q, db_.path());
        return false;
    }
    rows_[pos_].deleted = true;
    --liveCount_;
    db_.connection()->afterCommit();
    return true;
}

} // namespace store
