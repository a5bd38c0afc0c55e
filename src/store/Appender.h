#pragma once

#include "Database.h"
#include "FieldDef.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace store {

// Appends records to one table without reading it: for tables that only
// grow and are read seldom (a change log), where a cursor would first take
// a snapshot of every record. The values of a record are given by field
// position and checked as Recordset::Update() checks them; a refused value
// writes nothing. Appends inside a transaction of the same database are
// part of it.
class Appender {
public:
    // Null, with a sentence in *error, when the table is missing or its
    // fields cannot be read.
    [[nodiscard]] static std::unique_ptr<Appender> open(const Database& db, const QString& table,
                                                        QString* error = nullptr);
    ~Appender();
    const QList<FieldDef>& fieldDefs() const { return fields_; }
    [[nodiscard]] bool append(const QList<QVariant>& values);
    QString lastError() const { return error_; }

private:
    Appender() = default;
    Database db_;
    QList<FieldDef> fields_;
    // Through the driver's own handle when the store reads that way (an
    // append of a log row is then a few microseconds), else through Qt Sql.
    ::sqlite3* raw_ = nullptr;
    ::sqlite3_stmt* stmt_ = nullptr;
    std::unique_ptr<QSqlQuery> insert_;
    QString error_;
};

} // namespace store
