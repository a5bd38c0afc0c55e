#pragma once

#include "Currency.h"
#include "Database.h"
#include "FieldDef.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

struct sqlite3_stmt;

namespace store {

class Recordset;

// One record of a table as a DirectTable visits it: its values are read
// straight from the row being stepped, each exactly as a Recordset on the
// table reads it. Value `i` is the i-th of the fields the visit asked for.
// Valid only during the visitor's call.
class RowView {
public:
    // The key that orders the record in the stored order, as
    // Recordset::storedKey() gives it.
    qint64 storedKey() const;
    bool isNull(int i) const;
    // As Recordset::Fields() reads it.
    QVariant value(int i) const;
    // As Recordset::text() shows it.
    QString text(int i) const;
    // As Recordset::currency() gives it.
    std::optional<Currency> currency(int i) const;

private:
    friend class DirectTable;
    RowView() = default;
    const QList<FieldKind>* kinds_ = nullptr;
    // The row SQLite has stepped to; its column 0 is the key.
    sqlite3_stmt* st_ = nullptr;
    // Or, where tables are read through Qt Sql, a cursor on the record and
    // the fields' places in it.
    const Recordset* rs_ = nullptr;
    const QList<int>* fields_ = nullptr;
};

// A table read record by record for a reader that keeps the values in its
// own structures (a tree, a list of statements), and written one record at
// a time by its stored key: no snapshot is kept, the visitor gets each row
// as it is stepped. For browsing records, open a Recordset.
class DirectTable {
public:
    // Finds table `table` (matched without regard to case) and its fields.
    // Null when the file or the table is missing or unreadable, with a
    // sentence in *error as Recordset::OpenTable gives it.
    [[nodiscard]] static std::optional<DirectTable> open(const QString& path, const QString& table,
                                                         QString* error = nullptr);
    [[nodiscard]] static std::optional<DirectTable> open(const Database& db, const QString& table,
                                                         QString* error = nullptr);

    QString tableName() const { return table_; }
    Database database() const { return db_; }
    const QList<FieldDef>& fieldDefs() const { return defs_; }
    // Position of a field by name (without regard to case), or -1, as
    // Recordset::fieldIndex() finds it.
    int fieldIndex(const QString& name) const;

    using Visitor = std::function<void(const RowView&)>;
    // Calls visit once per record in stored order; the view's value i is
    // field fields[i] (a position in fieldDefs()). False when the table
    // cannot be read, with the reason in lastError(); the visitor may have
    // seen some records by then.
    [[nodiscard]] bool forEachRow(const QList<int>& fields, const Visitor& visit);
    // The record with this stored key alone (a record just written, read
    // back as stored). False with lastError() when it cannot be read; true
    // without a call when there is no such record.
    [[nodiscard]] bool readRow(qint64 storedKey, const QList<int>& fields, const Visitor& visit);

    // Values by field position, for the writes below.
    using Values = QList<std::pair<int, QVariant>>;
    // Appends a record holding `values` (every other field null) and gives
    // its stored key; it is the last record. Each value is checked as
    // Recordset::Update() checks it: on a refused value or a failed write
    // nothing is written and lastError() says why, as the cursor's would.
    [[nodiscard]] std::optional<qint64> append(const Values& values);
    // Writes `values` into the record with this stored key, checked and
    // committed as Recordset::Update() does after Edit().
    [[nodiscard]] bool update(qint64 storedKey, const Values& values);

    QString lastError() const { return error_; }

private:
    DirectTable() = default;
    bool visit(const QList<int>& fields, std::optional<qint64> key, const Visitor& visit);
    // The checked values to bind and their quoted field names; false with
    // error_ on a refused one.
    bool checked(const Values& values, QStringList* cols, QList<QVariant>* bound);

    Database db_;
    QString table_;
    QList<FieldDef> defs_;
    QString error_;
};

// Position of a field by name in a table's fields: the exact spelling
// first, then without regard to case; -1 when there is none.
int fieldIndexIn(const QList<FieldDef>& fields, const QString& name);

} // namespace store
