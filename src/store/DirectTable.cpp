#include "DirectTable.h"

#include "Cells.h"
#include "Connection.h"
#include "Recordset.h"

#include <sqlite3.h>

namespace store {

using namespace detail;

int fieldIndexIn(const QList<FieldDef>& fields, const QString& name) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) return i;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

qint64 RowView::storedKey() const {
    return st_ ? sqlite3_column_int64(st_, 0) : rs_->storedKey();
}

bool RowView::isNull(int i) const {
    if (!st_) return rs_->Fields((*fields_)[i]).isNull();
    const FieldKind kind = (*kinds_)[i];
    if (kind == FieldKind::Text || kind == FieldKind::Memo)
        return sqlite3_column_type(st_, i + 1) == SQLITE_NULL;
    return stepCell(kind, st_, i + 1).type == Null;
}

namespace {
// A Text or Memo value of the row, decoded as the cursor's snapshot decodes
// it; null for a null value.
QString stepText(sqlite3_stmt* st, int col) {
    if (sqlite3_column_type(st, col) == SQLITE_NULL) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return QString::fromUtf8(text ? text : "", sqlite3_column_bytes(st, col));
}
} // namespace

QVariant RowView::value(int i) const {
    if (!st_) return rs_->Fields((*fields_)[i]);
    const FieldKind kind = (*kinds_)[i];
    if (kind == FieldKind::Text || kind == FieldKind::Memo) {
        if (sqlite3_column_type(st_, i + 1) == SQLITE_NULL) return {};
        return stepText(st_, i + 1);
    }
    return cellValue(stepCell(kind, st_, i + 1));
}

QString RowView::text(int i) const {
    if (!st_) return rs_->text((*fields_)[i]);
    const FieldKind kind = (*kinds_)[i];
    if (kind == FieldKind::Text || kind == FieldKind::Memo) return stepText(st_, i + 1);
    return cellText(stepCell(kind, st_, i + 1));
}

std::optional<Currency> RowView::currency(int i) const {
    if (!st_) return rs_->currency((*fields_)[i]);
    const Cell c = stepCell((*kinds_)[i], st_, i + 1);
    if (c.type != Money) return std::nullopt;
    return Currency::fromRaw(c.word);
}

std::optional<DirectTable> DirectTable::open(const QString& path, const QString& table, QString* error) {
    Database db = Database::OpenDatabase(path, error);
    if (!db.isValid()) return std::nullopt;
    return open(db, table, error);
}

std::optional<DirectTable> DirectTable::open(const Database& db, const QString& table, QString* error) {
    if (!db.isValid()) return std::nullopt;
    const QString stored = db.findTable(table);
    if (stored.isEmpty()) {
        if (error) *error = QStringLiteral("数据库“%1”中没有表“%2”。").arg(db.path(), table);
        return std::nullopt;
    }
    DirectTable r;
    r.db_ = db;
    r.table_ = stored;
    r.defs_ = db.fields(stored);
    if (r.defs_.isEmpty()) {
        if (error) *error = db.lastError();
        return std::nullopt;
    }
    return r;
}

int DirectTable::fieldIndex(const QString& name) const {
    return fieldIndexIn(defs_, name);
}

bool DirectTable::forEachRow(const QList<int>& fields, const Visitor& visit) {
    return this->visit(fields, std::nullopt, visit);
}

bool DirectTable::readRow(qint64 storedKey, const QList<int>& fields, const Visitor& visit) {
    return this->visit(fields, storedKey, visit);
}

bool DirectTable::visit(const QList<int>& fields, std::optional<qint64> key, const Visitor& visit) {
    error_.clear();
    QList<FieldKind> kinds;
    kinds.reserve(fields.size());
    QStringList cols{QStringLiteral("rowid")};
    for (int f : fields) {
        if (f < 0 || f >= defs_.size()) {
            error_ = QStringLiteral("表“%1”中没有第 %2 个字段。").arg(table_).arg(f + 1);
            return false;
        }
        kinds << defs_[f].kind;
        cols << quoteIdentifier(defs_[f].name);
    }
    const QSqlDatabase qdb = db_.connection()->db();
    if (!qdb.isOpen()) {
        error_ = QStringLiteral("数据库没有打开。");
        return false;
    }
    RowView row;
    row.kinds_ = &kinds;
    row.fields_ = &fields;
    if (!Database::readsThroughRawHandle()) {
        // Read through the cursor, which reads through Qt Sql.
        QString why;
        auto rs = Recordset::OpenTable(db_, table_, &why);
        if (!rs) {
            error_ = why;
            return false;
        }
        row.rs_ = rs.get();
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext())
            if (!key || rs->storedKey() == *key) visit(row);
        return true;
    }
    const QString& path = db_.connection()->path();
    sqlite3* raw = rawHandle(qdb);
    if (!raw) {
        error_ = QStringLiteral("数据库没有打开。");
        return false;
    }
    const QByteArray sql =
        QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY rowid")
            .arg(cols.join(u','), quoteIdentifier(table_), key ? QStringLiteral("WHERE rowid=?") : QString())
            .toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        error_ = describe(sqlite3_errcode(raw), QString::fromUtf8(sqlite3_errmsg(raw)), path);
        return false;
    }
    if (key) sqlite3_bind_int64(st, 1, *key);
    row.st_ = st;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        visit(row);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error_ = describe(rc, QString::fromUtf8(sqlite3_errstr(rc)), path);
        return false;
    }
    return true;
}

bool DirectTable::checked(const Values& values, QStringList* cols, QList<QVariant>* bound) {
    if (db_.isReadOnly()) {
        error_ = db_.connection()->writeRefusal();
        return false;
    }
    for (const auto& [field, value] : values) {
        if (field < 0 || field >= defs_.size()) {
            error_ = QStringLiteral("表“%1”中没有第 %2 个字段。").arg(table_).arg(field + 1);
            return false;
        }
        QString why;
        const auto v = Recordset::convertForStore(defs_[field], value, &why);
        if (!v) {
            error_ = why;
            return false;
        }
        *cols << quoteIdentifier(defs_[field].name);
        *bound << *v;
    }
    return true;
}

std::optional<qint64> DirectTable::append(const Values& values) {
    error_.clear();
    QStringList cols;
    QList<QVariant> bound;
    if (!checked(values, &cols, &bound)) return std::nullopt;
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
    QSqlQuery q(db_.connection()->db());
    if (!q.prepare(sql)) {
        error_ = sqlError(q, db_.path());
        return std::nullopt;
    }
    for (const QVariant& v : bound)
        q.addBindValue(v);
    if (!q.exec()) {
        error_ = sqlError(q, db_.path());
        return std::nullopt;
    }
    const qint64 key = q.lastInsertId().toLongLong();
    db_.connection()->afterCommit();
    return key;
}

bool DirectTable::update(qint64 storedKey, const Values& values) {
    error_.clear();
    QStringList cols;
    QList<QVariant> bound;
    if (!checked(values, &cols, &bound)) return false;
    if (cols.isEmpty()) return true;
    QStringList sets;
    for (const QString& c : cols)
        sets << c + QStringLiteral("=?");
    QSqlQuery q(db_.connection()->db());
    if (!q.prepare(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoteIdentifier(table_), sets.join(u',')))) {
        error_ = sqlError(q, db_.path());
        return false;
    }
    for (const QVariant& v : bound)
        q.addBindValue(v);
    q.addBindValue(storedKey);
    if (!q.exec()) {
        error_ = sqlError(q, db_.path());
        return false;
    }
    if (q.numRowsAffected() == 0) {
        error_ = QStringLiteral("记录已被删除。");
        return false;
    }
    db_.connection()->afterCommit();
    return true;
}

} // namespace store
