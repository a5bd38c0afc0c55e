#include "ChangeLog.h"

#include <functional>

namespace classes::changelog {

namespace {
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
enum : int { fClass, fStudent, fNumber, fName, fField, fFrom, fTo, fTime, fWay, fCount };
} // namespace

QString wayText(Way way) {
    switch (way) {
    case Way::Typed:
        return QStringLiteral("录入");
    case Way::Pasted:
        return QStringLiteral("粘贴");
    case Way::Imported:
        return QStringLiteral("导入");
    case Way::Restored:
        return QStringLiteral("恢复");
    }
    return {};
}

QList<store::FieldDef> fields() {
    using store::FieldKind;
    return {
        {QStringLiteral("班级"), FieldKind::Text, 255}, {QStringLiteral("记录"), FieldKind::Number, 0},
        {QStringLiteral("学号"), FieldKind::Text, 255}, {QStringLiteral("姓名"), FieldKind::Text, 255},
        {QStringLiteral("字段"), FieldKind::Text, 50},  {QStringLiteral("原值"), FieldKind::Memo, 0},
        {QStringLiteral("新值"), FieldKind::Memo, 0},   {QStringLiteral("时间"), FieldKind::Text, 30},
        {QStringLiteral("方式"), FieldKind::Text, 10},
    };
}

std::unique_ptr<Writer> Writer::open(const store::Database& db, QString* why) {
    store::Database handle = db;
    if (!handle.hasTable(kTable) && !handle.CreateTable(kTable, fields())) {
        if (why) *why = handle.lastError();
        return nullptr;
    }
    QString error;
    std::unique_ptr<store::Appender> a = store::Appender::open(handle, kTable, &error);
    if (a && a->fieldDefs().size() != fCount) {
        a.reset();
        error = QStringLiteral("表“%1”不是本程序的改动记录。").arg(kTable);
    }
    if (!a) {
        if (why) *why = error;
        return nullptr;
    }
    return std::unique_ptr<Writer>(new Writer(std::move(a)));
}

bool Writer::add(const QString& className, qint64 student, const QString& number, const QString& name,
                 const QString& field, const QString& from, const QString& to, Way way) {
    return appender_->append(
        {className, student, number, name, field, from, to, now_.toString(kTimeFormat), wayText(way)});
}

namespace {

bool read(const QString& dbPath, const std::function<bool(const Entry&)>& keep, QList<Entry>& out,
          QString* error) {
    out.clear();
    store::Database db = store::Database::OpenDatabase(dbPath, error);
    if (!db.isValid()) return false;
    if (!db.hasTable(kTable)) return true;
    auto rs = store::Recordset::OpenTable(db, kTable, error);
    if (!rs) return false;
    if (rs->fieldCount() != fCount) {
        if (error) *error = QStringLiteral("表“%1”不是本程序的改动记录。").arg(kTable);
        return false;
    }
    for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
        Entry e;
        e.className = rs->text(fClass);
        e.student = rs->Fields(fStudent).toLongLong();
        e.number = rs->text(fNumber);
        e.name = rs->text(fName);
        e.field = rs->text(fField);
        e.from = rs->text(fFrom);
        e.to = rs->text(fTo);
        e.time = QDateTime::fromString(rs->text(fTime), kTimeFormat);
        e.way = rs->text(fWay);
        if (keep(e)) out.append(std::move(e));
    }
    return true;
}

} // namespace

bool history(const QString& dbPath, const QString& className, qint64 student, const QString& field,
             QList<Entry>& out, QString* error) {
    return read(
        dbPath,
        [&](const Entry& e) { return e.student == student && e.field == field && e.className == className; },
        out, error);
}

bool readAll(const QString& dbPath, QList<Entry>& out, QString* error) {
    return read(
        dbPath, [](const Entry&) { return true; }, out, error);
}

QString fieldCaption(const QString& field) {
    if (field == u"内容") return QStringLiteral("评语");
    if (field == u"编号") return QStringLiteral("学号");
    return field;
}

} // namespace classes::changelog
