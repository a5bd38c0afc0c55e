#pragma once

// What the comment writer checks in the comments of a class before they
// leave the program: another student's name in a comment (copied from the
// comment before and not changed), how far the class has got, comments
// longer than the report card holds, and sentences or whole comments that
// half the class shares. All of it works on texts alone, so the checks are
// the same for the save, the menu and the export.

#include "comments/model/CommentWriter.h"
#include "comments/model/PhraseLibrary.h"
#include "shell/core/Outcome.h"
#include "shell/core/Tree.h"

#include <QHash>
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

// ------------------------------------------------------------ length

// How many characters a comment takes on the report card, counted the way
// the card's boxes are filled:
// - what is printed: {姓名} counts as the name it stands for, blanks at the
//   start and the end are not printed;
// - a Chinese character, a full-width punctuation mark (，。“”！) and every
//   other full-width sign is one;
// - a half-width character (the ASCII letters, digits, punctuation and the
//   space, the half-width forms U+FF61 to U+FFDC) is half a box, the halves
//   added up and rounded up at the end: "2026年" is 3;
// - line breaks are none: the card runs the comment on as one paragraph;
//   nor are zero-width marks (joiners, variation selectors, combining marks);
// - a character outside the basic plane (a rare name character) is one.
int cardLength(const QString& comment, const QString& name);

// The longest comment the class's report card holds, set by the teacher for
// each class; 0 is no limit (the default). Kept in the program's settings
// ("评语字数上限", keyed by the class file and the class), not in the class
// table, whose rows the score manager shares.
inline constexpr int kMaxLengthLimit = 9999;
int lengthLimit(const QString& cls);
// Invalid (kMsgBadLimit) for a limit below 0 or above kMaxLengthLimit;
// Failed when the settings file cannot be written (nothing changed then).
shell::Outcome setLengthLimit(const QString& cls, int limit);
inline const QString kMsgBadLimit = QStringLiteral("字数上限应在0到%1之间（0表示不限）！");

// "字数：126", with a limit "字数：126/150", over it "字数：162/150，超出12字".
QString lengthText(int length, int limit);

struct LengthFinding {
    QString student;
    int length = 0;
    bool operator==(const LengthFinding&) const = default;
};
// The students whose comment is longer than `limit` (none without a limit),
// in class order.
QList<LengthFinding> overLimit(const QList<Student>& students, int limit);
// "以下学生的评语超过了本班的字数上限（150字）：张伟（162字）、李小明（151字）"
QString overLimitText(const QList<LengthFinding>& found, int limit);

// ------------------------------------------------------------ repetition

// A text is listed as repeated when more than this many comments of the
// class hold it; the teacher sets it for all classes ("评语检查" in the
// program's settings).
inline constexpr int kDefaultRepeatLimit = 3;
inline constexpr int kMaxRepeatLimit = 999;
int repeatLimit();
shell::Outcome setRepeatLimit(int limit);
inline const QString kMsgBadRepeatLimit = QStringLiteral("重复次数应在1到%1之间！");

// Sentences shorter than this (after names and punctuation are left out)
// are not listed: "加油！" in every comment is no copying.
inline constexpr int kMinRepeatedLength = 4;

// A sentence, or a phrase of the library, that more than the limit of
// comments hold. Students' names in it read {姓名}.
struct RepeatedText {
    QString text;
    QString title;        // the phrase's title when it is a library phrase
    QStringList students; // in class order
    bool operator==(const RepeatedText&) const = default;
};
// Comments that are the same once the names in them and the punctuation
// and blanks are left out: one copied for the next student with only the
// name changed (or not even that).
struct CopyGroup {
    QString text;
    QStringList students;
    bool operator==(const CopyGroup&) const = default;
};
struct Repetition {
    QList<RepeatedText> repeated; // most used first
    QList<CopyGroup> copies;      // in class order of their first student
    bool isEmpty() const { return repeated.isEmpty() && copies.isEmpty(); }
};

// The repetition in the class's comments (students without a comment left
// out). Names are those of the class: full names and given names of two or
// more characters, shared or not, and the {姓名} placeholder. A library
// phrase is found wherever a comment holds it; a sentence is listed when
// no listed phrase already holds it for the same students.
Repetition findRepetition(const QList<Student>& students, int limit, const QList<Phrase>& bank = {});

// The findings as lines for the teacher, at most `maxLines` of them (a last
// line says how many more there are); -1 for all.
QStringList repetitionLines(const Repetition& r, int maxLines = -1);

// For each phrase of `bank`, how many students' comments hold it.
QList<int> phraseUses(const QList<Student>& students, const QList<Phrase>& bank);
// The title nodes of the phrase tree (PhraseLibrary::BuildPhraseTree) whose
// phrases comments of the class hold, with how many students use them.
QHash<QString, int> usedTitleNodes(const shell::Tree& tree, const QList<Phrase>& bank,
                                   const QList<Student>& students);

// ------------------------------------------------------------ the whole class

// What the check of a class finds: the comments over the class's limit and
// the repetition. The check menu shows it all; before the class's comments
// leave the program (export, spreadsheet, printing the class) the teacher
// is asked with the first lines of it.
struct ClassCheck {
    int lengthLimit = 0;
    QList<LengthFinding> overLimit;
    int repeatLimit = kDefaultRepeatLimit;
    Repetition repetition;
    bool isEmpty() const { return overLimit.isEmpty() && repetition.isEmpty(); }
};
ClassCheck checkClass(const QList<Student>& students, int lengthLimit, int repeatLimit,
                      const QList<Phrase>& bank);
// The findings as lines (at most `maxLines` of the repetition, -1 for
// all); kMsgAllClear when there are none.
QStringList checkLines(const ClassCheck& check, int maxLines = -1);
inline const QString kMsgAllClear = QStringLiteral("没有发现超过字数上限或重复的评语。");
// The question before output: the findings and "仍要导出吗？" with `verb`.
QString checkQuestion(const ClassCheck& check, const QString& verb);

} // namespace comments
