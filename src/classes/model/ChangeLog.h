#pragma once

// The change log of the class database: one row for every change of a
// score, a name, a number or a comment of a student, written in the same
// transaction as the change itself, so that the log and the classes never
// disagree. It lives in the class database (and so in every backup of it)
// and keeps everything across restarts; the undo stacks of the windows do
// not.

#include "store/Appender.h"
#include "store/Store.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace classes::changelog {

// The log's table in the class database; never a class (ClassFiles::isReservedName).
inline const QString kTable = QStringLiteral("changeLog");

// How a change was made.
enum class Way { Typed, Pasted, Imported, Restored };
// "录入", "粘贴", "导入", "恢复" (an undo or a redo putting a value back).
QString wayText(Way way);

struct Entry {
    QString className;
    qint64 student = -1; // the row's stored key: the same however it is renamed
    QString number;      // the student's 学号 and name when the change was made
    QString name;
    QString field; // "js0".."js12", "姓名", "编号", "内容"
    QString from;  // the value as the program shows it; "" for none
    QString to;
    QDateTime time;
    QString way; // wayText()
};

// The log's fields in stored order.
QList<store::FieldDef> fields();

// Appends entries to the log of one database, inside the caller's
// transaction (the table is made when the database has none yet). Every
// entry of one change gets the same time.
class Writer {
public:
    // Null, with the store's reason in *why, when the log cannot be made or
    // opened (a table of that name with other fields, a read-only file).
    [[nodiscard]] static std::unique_ptr<Writer> open(const store::Database& db, QString* why);
    [[nodiscard]] bool add(const QString& className, qint64 student, const QString& number,
                           const QString& name, const QString& field, const QString& from, const QString& to,
                           Way way);
    QString lastError() const { return appender_->lastError(); }

private:
    explicit Writer(std::unique_ptr<store::Appender> a) : appender_(std::move(a)) {}
    std::unique_ptr<store::Appender> appender_;
    QDateTime now_ = QDateTime::currentDateTime();
};

// The history of one field of one student of `className`, oldest first:
// empty when nothing was logged (or there is no log yet). False, with the
// reason in *error, when the log cannot be read.
[[nodiscard]] bool history(const QString& dbPath, const QString& className, qint64 student,
                           const QString& field, QList<Entry>& out, QString* error = nullptr);

// Every entry of the log, oldest first (for tests and exports).
[[nodiscard]] bool readAll(const QString& dbPath, QList<Entry>& out, QString* error = nullptr);

// The caption of a field in the history: a subject's name is the caller's.
QString fieldCaption(const QString& field);

} // namespace classes::changelog
