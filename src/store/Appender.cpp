#include "Appender.h"

#include "Connection.h"
#include "Recordset.h"

#include <QSqlDriver>
#include <QStringList>
#include <sqlite3.h>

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
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoteIdentifier(db.findTable(table)), cols.join(u','), marks.join(u','));
    if (Database::readsThroughRawHandle()) {
        const QVariant handle = db.connection()->db().driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            a->raw_ = *static_cast<sqlite3* const*>(handle.data());
    }
    if (a->raw_) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(a->raw_, utf8.constData(), int(utf8.size()), &a->stmt_, nullptr) != SQLITE_OK)
            return fail(
                describe(sqlite3_errcode(a->raw_), QString::fromUtf8(sqlite3_errmsg(a->raw_)), db.path()));
        return a;
    }
    a->insert_ = std::make_unique<QSqlQuery>(db.connection()->db());
    if (!a->insert_->prepare(sql)) return fail(sqlError(*a->insert_, db.path()));
    return a;
}

Appender::~Appender() {
    // The statement goes before the connection that made it.
    if (stmt_) sqlite3_finalize(stmt_);
    insert_.reset();
}

bool Appender::append(const QList<QVariant>& values) {
    if (db_.isReadOnly()) {
        error_ = db_.connection()->writeRefusal();
        return false;
    }
    QList<QVariant> bound;
    bound.reserve(fields_.size());
    for (int i = 0; i < fields_.size(); ++i) {
        const QVariant v = i < values.size() ? values[i] : QVariant();
        const std::optional<QVariant> stored = Recordset::convertForStore(fields_[i], v, &error_);
        if (!stored) return false;
        bound.append(*stored);
    }
    if (stmt_) {
        for (int i = 0; i < bound.size(); ++i) {
            const QVariant& v = bound[i];
            int rc = SQLITE_OK;
            if (v.isNull()) {
                rc = sqlite3_bind_null(stmt_, i + 1);
            } else if (v.typeId() == QMetaType::QString) {
                const QString s = v.toString();
                rc = sqlite3_bind_text16(stmt_, i + 1, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::Double) {
                rc = sqlite3_bind_double(stmt_, i + 1, v.toDouble());
            } else {
                rc = sqlite3_bind_int64(stmt_, i + 1, v.toLongLong());
            }
            if (rc != SQLITE_OK) {
                sqlite3_clear_bindings(stmt_);
                error_ = describe(rc, QString::fromUtf8(sqlite3_errmsg(raw_)), db_.path());
                return false;
            }
        }
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        if (rc != SQLITE_DONE) {
            error_ = describe(rc, QString::fromUtf8(sqlite3_errmsg(raw_)), db_.path());
            return false;
        }
    } else {
        for (int i = 0; i < bound.size(); ++i)
            insert_->bindValue(i, bound[i]);
        if (!insert_->exec()) {
            error_ = sqlError(*insert_, db_.path());
            return false;
        }
    }
    db_.connection()->afterCommit();
    return true;
}

} // namespace store
