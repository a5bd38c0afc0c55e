#include "CommentChecks.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include <vector>

namespace comments {

namespace {

// The compound surnames a class list is likely to hold. A name beginning
// with one of them keeps two characters as its surname.
const QSet<QString>& compoundSurnames() {
    static const QSet<QString> names{
        QStringLiteral("欧阳"), QStringLiteral("司马"), QStringLiteral("上官"), QStringLiteral("诸葛"),
        QStringLiteral("东方"), QStringLiteral("皇甫"), QStringLiteral("尉迟"), QStringLiteral("公孙"),
        QStringLiteral("慕容"), QStringLiteral("长孙"), QStringLiteral("宇文"), QStringLiteral("司徒"),
        QStringLiteral("夏侯"), QStringLiteral("轩辕"), QStringLiteral("令狐"), QStringLiteral("独孤"),
        QStringLiteral("南宫"), QStringLiteral("西门"), QStringLiteral("端木"), QStringLiteral("百里"),
        QStringLiteral("呼延"), QStringLiteral("钟离"), QStringLiteral("闻人"), QStringLiteral("澹台"),
        QStringLiteral("公冶"), QStringLiteral("太史"), QStringLiteral("申屠"), QStringLiteral("赫连"),
        QStringLiteral("拓跋"), QStringLiteral("司空"), QStringLiteral("濮阳"), QStringLiteral("淳于"),
        QStringLiteral("宗政"), QStringLiteral("鲜于"), QStringLiteral("闾丘"), QStringLiteral("左丘"),
        QStringLiteral("东郭"), QStringLiteral("公羊"), QStringLiteral("梁丘"), QStringLiteral("万俟"),
    };
    return names;
}

bool isHan(QChar c) {
    return c.script() == QChar::Script_Han;
}

// Marks the places of every occurrence of `what` in `text`.
void cover(const QString& text, const QString& what, std::vector<bool>& covered) {
    if (what.isEmpty()) return;
    for (qsizetype at = text.indexOf(what); at >= 0; at = text.indexOf(what, at + 1))
        for (qsizetype i = at; i < at + what.size(); ++i)
            covered[size_t(i)] = true;
}

// Whether `what` stands somewhere in `text` outside the covered places.
bool occursUncovered(const QString& text, const QString& what, const std::vector<bool>& covered) {
    for (qsizetype at = text.indexOf(what); at >= 0; at = text.indexOf(what, at + 1))
        for (qsizetype i = at; i < at + what.size(); ++i)
            if (!covered[size_t(i)]) return true;
    return false;
}

} // namespace

// ------------------------------------------------------------ names

QString fillName(const QString& text, const QString& name) {
    if (!text.contains(u'{') && !text.contains(u'｛')) return text;
    QString out = text;
    out.replace(kNamePlaceholder, name);
    out.replace(QStringLiteral("｛姓名｝"), name);
    return out;
}

QString givenName(const QString& fullName) {
    const QString name = fullName.trimmed();
    for (const QChar dot : {QChar(u'·'), QChar(u'•'), QChar(u'・')}) {
        if (name.contains(dot)) return name.section(dot, 0, 0).trimmed();
    }
    if (name.size() < 2) return {};
    for (const QChar c : name)
        if (!isHan(c)) return {};
    if (name.size() >= 3 && compoundSurnames().contains(name.left(2))) return name.mid(2);
    return name.mid(1);
}

QList<NameFinding> otherStudentNames(const QString& comment, const QString& ownName,
                                     const QStringList& classNames) {
    QList<NameFinding> found;
    const QString own = ownName.trimmed();
    if (comment.isEmpty()) return found;

    // A given name that several students share names none of them; the
    // student being written for counts, listed yet or not.
    QHash<QString, int> givenCount;
    QSet<QString> names;
    for (const QString& n : classNames)
        names.insert(n.trimmed());
    if (!own.isEmpty()) names.insert(own);
    for (const QString& n : std::as_const(names))
        if (const QString g = givenName(n); g.size() >= 2) ++givenCount[g];

    // The student's own name where it stands is the student's, even when
    // another student's name is a part of it (王小明 holds 小明).
    std::vector<bool> covered(size_t(comment.size()), false);
    cover(comment, own, covered);
    const QString ownGiven = givenName(own);
    if (ownGiven.size() >= 2) cover(comment, ownGiven, covered);

    // What would name each other student, longest first: where a longer
    // name stands, a shorter one inside it (小明 in 王小明) is no mention of
    // its own.
    struct Candidate {
        QString text;
        int student; // place in classNames
    };
    QList<Candidate> candidates;
    QSet<QString> seen;
    for (int i = 0; i < classNames.size(); ++i) {
        const QString name = classNames[i].trimmed();
        if (name.size() < 2 || name == own || seen.contains(name)) continue;
        seen.insert(name);
        candidates.append({name, i});
        const QString given = givenName(name);
        if (given.size() >= 2 && givenCount.value(given) == 1) candidates.append({given, i});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.text.size() > b.text.size(); });
    QHash<int, QString> matched;
    for (const Candidate& c : std::as_const(candidates)) {
        if (matched.contains(c.student) || !occursUncovered(comment, c.text, covered)) continue;
        matched.insert(c.student, c.text);
        cover(comment, c.text, covered);
    }
    for (int i = 0; i < classNames.size(); ++i)
        if (matched.contains(i)) found.append(NameFinding{classNames[i].trimmed(), matched.value(i)});
    return found;
}

QString otherNamesQuestion(const QList<NameFinding>& found) {
    QStringList who;
    for (const NameFinding& f : found)
        who << (f.matched == f.student ? f.student : QStringLiteral("%1（%2）").arg(f.student, f.matched));
    return kMsgOtherNames.arg(who.join(u'、')) + u'\n' + kAskSaveAnyway;
}

// ------------------------------------------------------------ progress

bool hasComment(const QString& comment) {
    const QString c = comment.trimmed();
    return !c.isEmpty() && c != u"你" && c != u"评语：";
}

Progress progress(const QList<Student>& students) {
    Progress p;
    p.total = int(students.size());
    for (const Student& s : students)
        if (hasComment(s.comment)) ++p.written;
    return p;
}

QString progressText(const Progress& p) {
    return QStringLiteral("已写 %1/%2").arg(p.written).arg(p.total);
}

int nextWithoutComment(const QList<Student>& students, int current) {
    const int n = int(students.size());
    for (int step = 1; step <= n; ++step) {
        const int i = ((current < 0 ? -1 : current) + step) % n;
        if (i == current) break;
        if (!hasComment(students[i].comment)) return i;
    }
    return -1;
}

} // namespace comments
