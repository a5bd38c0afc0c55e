#pragma once

// Class files: one table per school class in the class database, listed in
// "files" and created from the template "dataBak". The score manager and the
// comment writer both work through these headers (no widgets here).

#include "shell/core/Grid.h"
#include "shell/core/Outcome.h"
#include "store/Store.h"

#include <QString>
#include <QStringList>

namespace classes {

// The widths of the "姓名" and "编号" fields of a class table, in characters.
constexpr int kNameChars = 50;
constexpr int kNumberChars = 10;
// Class names are bounded as student names are: they head lists, sheets and
// printed titles.
constexpr int kClassNameChars = 50;

// Why `name` (already trimmed) cannot be set as a student's name, a
// student's number, a class name: line breaks, control characters,
// bidirectional marks, invalid characters or too many characters, in a
// "…，请重做！" message; empty when it can. Every path that sets one of them
// (the roster, the class-file window, the comment writer, the import) asks
// these first and writes nothing after a refusal.
QString studentNameProblem(const QString& name);
QString studentNumberProblem(const QString& number);
QString classNameProblem(const QString& name);

// The "编号" of a settings row starts with this; such rows are never students.
inline const QString kSettingsPrefix = QStringLiteral("listKM");
inline bool isSettingsRow(QStringView number) {
    return number.startsWith(kSettingsPrefix);
}

namespace ClassFiles {

// The class database in the data folder.
QString databasePath();

// The class names in "files", in creation order (first field of each row).
QStringList list();

// The list grid of the class-file window: heading "序号"/"文件名", one row per
// class, at least six rows (heading and five empty rows).
shell::Grid listGrid();
// Adds empty rows until the list grid has six again (the window's resize rule).
void ensureListRows(shell::Grid& grid);
// The class name a pick of row `row` copies into the name box: the
// "文件名" cell of a data row; the heading row and empty rows give "".
QString pickedName(const shell::Grid& grid, int row);

// The tables the score manager keeps in the class file beside the classes:
// the absent marks, the statistics lines and the exam of each class.
inline const QString kAbsentTable = QStringLiteral("statAbsent");
inline const QString kLinesTable = QStringLiteral("statLines");
inline const QString kExamTable = QStringLiteral("statExam");

// Whether `name` (trimmed, any case) is one of the file's own tables,
// "files", "dataBak", the change log "changeLog" and the score manager's
// tables above, or one of SQLite's ("sqlite_..."): never a class, neither
// to create nor to open, so that no student or subject is ever written into
// the class list, the template or a table kept beside the classes.
bool isReservedName(const QString& name);

// The table name a typed class name becomes: the name without its
// surrounding blanks. create() makes the class under this name, so the
// caller hands back the same text the table was made with.
QString tableName(const QString& typedName);

// Creates the class table tableName(typedName) with the sixteen class fields,
// lists it in "files" and copies at most thirteen template rows of "dataBak".
// `withSampleStudent` adds the comment writer's sample row. All of it is one
// transaction: on any refusal or failure nothing is left behind. The shared
// class state is not touched here (the caller hands the class back).
// Refusals: Reason::Invalid for an empty or reserved name (kMsgNoName,
// kMsgReservedName), Reason::Exists (kMsgExists); Reason::Failed when the
// file did not take it, with the store's reason in the message.
shell::Outcome create(const QString& typedName, bool withSampleStudent);

// Whether a class table of that name (any case) exists. The file's own
// tables are no class tables.
bool exists(const QString& name);

// Why the class table `name` cannot be used as a class; empty when it can.
// A table that is missing (while "files" lists it), has lost any of the
// sixteen class fields, or keeps names or scores in fields of another kind
// is damaged: the class is not opened and nothing is written to it.
QString classProblem(const QString& name);
// The field check alone, on a table's fields as the store reads them.
QString fieldsProblem(const QList<store::FieldDef>& fields);
// What the teacher is told about a class that cannot be read.
QString unreadableMessage(const QString& name, const QString& why);

// The messages of the class-file window.
inline const QString kMsgNoName = QStringLiteral("请输入课题名称！");
inline const QString kMsgExists = QStringLiteral("该文件名已经存在，请另输入文件名！");
inline const QString kMsgNoSuchClass = QStringLiteral("该文件不存在，请从列表中重新选择！");
inline const QString kMsgReservedName = QStringLiteral("该文件名是系统保留的名称，请另输入文件名！");
inline const QString kMsgNotAClass = QStringLiteral("该文件不是班级文件，请从列表中重新选择！");

} // namespace ClassFiles
} // namespace classes
