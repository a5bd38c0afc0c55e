#pragma once

// What the comment writer checks in the comments of a class before they
// leave the program: another student's name in a comment (copied from the
// comment before and not changed), how far the class has got, comments
// longer than the report card holds, and sentences or whole comments that
// half the class shares. All of it works on texts alone, so the checks are
// the same for the save, the menu and the export.

#include "comments/model/CommentWriter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace comments {

// ------------------------------------------------------------ names

// Stands for the student's own name in phrases and comments: a phrase
// written once with it fits every student. It is filled in where comments
// leave the program (export, spreadsheet, print); the stored comment keeps
// it. The full-width braces a Chinese input method types count as well.
inline const QString kNamePlaceholder = QStringLiteral("{姓名}");
QString fillName(const QString& text, const QString& name);

// The given name of a Chinese name: the name without its surname (one
// character, or two for the compound surnames such as 欧阳 and 司马), or the
// part before "·" of a transliterated name. Empty when there is none (one
// character names, names in Latin letters).
QString givenName(const QString& fullName);

// Another student of the class that a comment names.
struct NameFinding {
    QString student; // the student's full name
    QString matched; // what the comment holds: the full name or the given name
    bool operator==(const NameFinding&) const = default;
};

// The other students `comment`, written for `ownName`, names: any other
// student's full name, or a given name of two or more characters that only
// one student of the class has (two students sharing a given name make it
// no one's in particular). The student's own name, full or given, never
// counts, nor does a name that is only part of the student's own name
// where it stands in the text. Each student once, in the order of
// `classNames`.
QList<NameFinding> otherStudentNames(const QString& comment, const QString& ownName,
                                     const QStringList& classNames);

// "评语中出现了其他同学的姓名：张伟、李小明（小明）" and the question whether to save.
QString otherNamesQuestion(const QList<NameFinding>& found);
inline const QString kMsgOtherNames = QStringLiteral("评语中出现了其他同学的姓名：%1");
inline const QString kAskSaveAnyway = QStringLiteral("仍要保存这条评语吗？");

// ------------------------------------------------------------ progress

// Whether a student has a comment: not blank, and not only what the program
// puts into a new student's row (the roster's "你", the new class's
// "评语：").
bool hasComment(const QString& comment);

struct Progress {
    int written = 0;
    int total = 0;
};
Progress progress(const QList<Student>& students);
// "已写 37/50"
QString progressText(const Progress& p);

// The position (0-based) of the first student without a comment after
// `current` in the list, going round to the start; -1 when every other
// student has one. `current` -1 starts at the first.
int nextWithoutComment(const QList<Student>& students, int current);

} // namespace comments
