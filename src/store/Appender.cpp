#include "Appender.h"

#include "Connection.h"
#include "Recordset.h"

#include <QStringList>

namespace store {

using namespace detail;

std::unique_ptr<Appender> Appender::open(const Database& db, const QString& table, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return std::unique_ptr<Appender>();
    };
    if (!db.isValid()) return fail(QStringLiteral("数据库没有打开。"));
    std::unique_ptr<Appender> a(new Appender);
    a->db_ = db;
    a->fields_ = db.fields(table);
    if (a->fields_.isEmpty()) return fail(db.lastError());
    QStringList cols, marks;
    for (const FieldDef& f : a->fields_) {
        cols << quoteIdentifier(f.name);
        marks << QStringLiteral("?");
    }
    a->insert_ = std::make_unique<QSqlQuery>(db.connection()->db());
    if (!a->insert_->prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(quoteIdentifier(db.findTable(table)), cols.join(u','), marks.join(u','))))
        return fail(sqlError(*a->insert_, db.path()));
    return a;
}

Appender::~Appender() {
    // The statement goes before the connection that made it.
    insert_.reset();
}

bool Appender::append(const QList<QVariant>& values) {
    if (db_.isReadOnly()) {
        error_ = db_.connection()->writeRefusal();
        return false;
    }
    for (int i = 0; i < fields_.size(); ++i) {
        const QVariant v = i < values.size() ? values[i] : QVariant();
        if (v.isNull()) {
            insert_->bindValue(i, QVariant());
            continue;
        }
        const std::optional<QVariant> stored = Recordset::convertForStore(fields_[i], v, &error_);
        if (!stored) return false;
        insert_->bindValue(i, *stored);
    }
    if (!insert_->exec()) {
        error_ = sqlError(*insert_, db_.path());
        return false;
    }
    db_.connection()->afterCommit();
    return true;
}

} // namespace store
