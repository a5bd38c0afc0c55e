#include "CommentChecks.h"

#include "shell/core/Settings.h"
#include "store/Schema.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <bitset>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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

// ------------------------------------------------------------ length

int cardLength(const QString& comment, const QString& name) {
    const QString text = fillName(comment, name.trimmed()).trimmed();
    int full = 0;
    int halves = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (c == u'\n' || c == u'\r') continue;
        if (c == u'\t' || (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFFDC)) {
            ++halves;
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
            continue;
        default:
            ++full;
        }
    }
    return full + (halves + 1) / 2;
}

namespace {

const QString kLimitSection = QStringLiteral("评语字数上限");
const QString kCheckSection = QStringLiteral("评语检查");
const QString kRepeatKey = QStringLiteral("重复次数");

// The settings key of a class: the class file and the class. A key cannot
// hold "=" and "%" is the escape, so both are written as %XX.
QString limitKey(const QString& cls) {
    QString name = cls.trimmed();
    name.replace(u'%', QStringLiteral("%25")).replace(u'=', QStringLiteral("%3D"));
    return store::kClassDb + u'/' + name;
}

std::optional<int> numberIn(const QString& text, int low, int high) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < low || n > high) return std::nullopt;
    return n;
}

shell::Outcome writeSetting(const QString& section, const QString& key, int value) {
    const shell::Outcome written = shell::writeProfileString(section, key, QString::number(value));
    if (!written) return shell::Outcome::storeFailed(written.messages.join(u' '));
    return written;
}

} // namespace

int lengthLimit(const QString& cls) {
    return numberIn(shell::readProfileString(kLimitSection, limitKey(cls)), 0, kMaxLengthLimit).value_or(0);
}

shell::Outcome setLengthLimit(const QString& cls, int limit) {
    if (limit < 0 || limit > kMaxLengthLimit)
        return shell::Outcome::fail(shell::Reason::Invalid, kMsgBadLimit.arg(kMaxLengthLimit));
    return writeSetting(kLimitSection, limitKey(cls), limit);
}

QString lengthText(int length, int limit) {
    if (limit <= 0) return QStringLiteral("字数：%1").arg(length);
    if (length <= limit) return QStringLiteral("字数：%1/%2").arg(length).arg(limit);
    return QStringLiteral("字数：%1/%2，超出%3字").arg(length).arg(limit).arg(length - limit);
}

QList<LengthFinding> overLimit(const QList<Student>& students, int limit) {
    QList<LengthFinding> found;
    if (limit <= 0) return found;
    for (const Student& s : students)
        if (const int n = cardLength(s.comment, s.name); n > limit) found.append({s.name, n});
    return found;
}

QString overLimitText(const QList<LengthFinding>& found, int limit) {
    QStringList who;
    for (const LengthFinding& f : found)
        who << QStringLiteral("%1（%2字）").arg(f.student, QString::number(f.length));
    return QStringLiteral("以下学生的评语超过了本班的字数上限（%1字）：%2")
        .arg(QString::number(limit), who.join(u'、'));
}

// ------------------------------------------------------------ repetition

int repeatLimit() {
    return numberIn(shell::readProfileString(kCheckSection, kRepeatKey), 1, kMaxRepeatLimit)
        .value_or(kDefaultRepeatLimit);
}

shell::Outcome setRepeatLimit(int limit) {
    if (limit < 1 || limit > kMaxRepeatLimit)
        return shell::Outcome::fail(shell::Reason::Invalid, kMsgBadRepeatLimit.arg(kMaxRepeatLimit));
    return writeSetting(kCheckSection, kRepeatKey, limit);
}

namespace {

// A name in a masked text: one character of the private use area, so that
// a name is as long as any other word to the length rules below.
constexpr char16_t kNameMark = 0xE000;

// constData(), not utf16(): the latter may copy a literal's text to end it.
std::u16string_view view(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.constData()), size_t(s.size())};
}

// Texts with the names of a class taken out: each name (full name, given
// name of two or more characters, the placeholder) becomes kNameMark, the
// blanks go and line breaks stay, as one '\n'. Every comment and phrase
// goes through one mask, so what one holds the other holds as well.
class NameMask {
public:
    explicit NameMask(const QList<Student>& students) {
        add(kNamePlaceholder);
        add(QStringLiteral("｛姓名｝"));
        for (const Student& s : students) {
            const QString name = s.name.trimmed();
            add(name);
            add(givenName(name));
        }
        std::sort(lengths_.begin(), lengths_.end(), std::greater<>());
    }

    QString apply(const QString& text) const {
        QString out;
        out.reserve(text.size());
        const std::u16string_view t = view(text);
        const size_t n = t.size();
        for (size_t i = 0; i < n;) {
            const char16_t c = t[i];
            if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n') ++i;
                out += u'\n';
                ++i;
                continue;
            }
            if (QChar::isSpace(c)) {
                ++i;
                continue;
            }
            if (first_->test(c)) {
                size_t matched = 0;
                for (const size_t len : lengths_)
                    if (i + len <= n && names_.count(t.substr(i, len))) {
                        matched = len;
                        break;
                    }
                if (matched) {
                    out += QChar(kNameMark);
                    i += matched;
                    continue;
                }
            }
            out += QChar(c);
            ++i;
        }
        return out;
    }

private:
    void add(const QString& name) {
        if (name.size() < 2) return;
        kept_ << name;
        const std::u16string_view v = view(kept_.last());
        if (!names_.insert(v).second) return;
        first_->set(v.front());
        if (std::find(lengths_.begin(), lengths_.end(), v.size()) == lengths_.end())
            lengths_.push_back(v.size());
    }

    QStringList kept_; // the texts the views look into
    std::unordered_set<std::u16string_view> names_;
    std::vector<size_t> lengths_; // longest first
    std::unique_ptr<std::bitset<0x10000>> first_ = std::make_unique<std::bitset<0x10000>>();
};

bool endsSentence(QChar c) {
    switch (c.unicode()) {
    case u'。':
    case u'！':
    case u'？':
    case u'!':
    case u'?':
    case u'；':
    case u';':
    case u'…':
    case u'\n':
        return true;
    default:
        return false;
    }
}

// What closes a sentence after its end mark: closing quotes and brackets.
bool closesSentence(QChar c) {
    return c.category() == QChar::Punctuation_Close || c.category() == QChar::Punctuation_FinalQuote;
}

// The text without punctuation and line breaks: what two sentences or two
// comments are compared by.
QString bareText(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isPunct() && c != u'\n') out += c;
    return out;
}

// A masked text for the teacher: the names read {姓名} again.
QString shown(QStringView masked) {
    QString out = masked.toString();
    out.replace(QChar(kNameMark), kNamePlaceholder);
    return out.remove(u'\n');
}

// The part of a masked phrase a comment must hold to have used it: the
// phrase without its line breaks and without the punctuation at its ends
// (a phrase's last "。" may have become the comment's "！").
QString phraseCore(const QString& masked) {
    QString core = masked;
    core.remove(u'\n');
    qsizetype from = 0;
    qsizetype to = core.size();
    while (from < to && core[from].isPunct())
        ++from;
    while (to > from && core[to - 1].isPunct())
        --to;
    return core.mid(from, to - from);
}

constexpr size_t kAnchor = 4;
static_assert(kAnchor <= size_t(kMinRepeatedLength));

quint64 anchorOf(std::u16string_view s) {
    quint64 key = 0;
    for (size_t i = 0; i < kAnchor; ++i)
        key = key << 16 | s[i];
    return key;
}

// For each phrase of `bank`, the students (positions in `masked`) whose
// masked comment holds the phrase's core. One pass over each comment: every
// four characters are looked up among the phrases' first four.
std::vector<QList<int>> phraseUsers(const NameMask& mask, const QStringList& masked,
                                    const QList<Phrase>& bank, QStringList* cores = nullptr) {
    std::vector<QList<int>> users(size_t(bank.size()));
    // Phrases of one text (the same phrase under two titles) share a core.
    QStringList core(bank.size());
    QHash<QString, int> firstWith;
    std::unordered_map<quint64, std::vector<int>> byAnchor;
    std::vector<int> sameAs(size_t(bank.size()), -1);
    for (int p = 0; p < bank.size(); ++p) {
        if (bank[p].text.isEmpty()) continue;
        core[p] = phraseCore(mask.apply(bank[p].text));
        if (core[p].size() < qsizetype(kAnchor)) continue;
        if (const auto it = firstWith.constFind(core[p]); it != firstWith.cend()) {
            sameAs[size_t(p)] = *it;
            continue;
        }
        firstWith.insert(core[p], p);
        byAnchor[anchorOf(view(core[p]))].push_back(p);
    }
    if (cores) *cores = core;
    if (byAnchor.empty()) return users;
    std::vector<int> last(size_t(bank.size()), -1);
    for (int s = 0; s < masked.size(); ++s) {
        const std::u16string_view t = view(masked[s]);
        if (t.size() < kAnchor) continue;
        quint64 key = anchorOf(t);
        for (size_t i = 0;; ++i) {
            if (const auto it = byAnchor.find(key); it != byAnchor.end())
                for (const int p : it->second)
                    if (last[size_t(p)] != s && t.substr(i).starts_with(view(core[p]))) {
                        last[size_t(p)] = s;
                        users[size_t(p)].append(s);
                    }
            if (i + kAnchor >= t.size()) break;
            key = key << 16 | t[i + kAnchor];
        }
    }
    for (size_t p = 0; p < sameAs.size(); ++p)
        if (sameAs[p] >= 0) users[p] = users[size_t(sameAs[p])];
    return users;
}

// The students with a comment, and their comments masked.
struct Written {
    QList<Student> students;
    QStringList masked;
};
Written writtenComments(const NameMask& mask, const QList<Student>& students) {
    Written w;
    for (const Student& s : students)
        if (hasComment(s.comment)) {
            w.students.append(s);
            w.masked.append(mask.apply(s.comment));
        }
    return w;
}

QStringList namesOf(const QList<Student>& students, const QList<int>& positions) {
    QStringList names;
    names.reserve(positions.size());
    for (const int i : positions)
        names << students[i].name;
    return names;
}

} // namespace

Repetition findRepetition(const QList<Student>& students, int limit, const QList<Phrase>& bank) {
    Repetition r;
    const NameMask mask(students);
    const Written w = writtenComments(mask, students);
    limit = std::max(limit, 1);

    struct Found {
        RepeatedText text;
        QList<int> users;
        QString bare; // for phrases: the core without punctuation
    };
    QList<Found> phrases;
    QStringList cores;
    const std::vector<QList<int>> users = phraseUsers(mask, w.masked, bank, &cores);
    QSet<QString> listed;
    for (int p = 0; p < bank.size(); ++p) {
        if (users[size_t(p)].size() <= limit || listed.contains(cores[p])) continue;
        listed.insert(cores[p]);
        phrases.append({{bank[p].text, bank[p].title, namesOf(w.students, users[size_t(p)])},
                        users[size_t(p)],
                        bareText(cores[p])});
    }

    // Sentences, and whole comments, by their bare text.
    struct Seen {
        QString text; // as the first student's comment has it
        QString bare;
        QList<int> users;
    };
    QHash<QString, int> sentenceAt;
    QList<Seen> sentences;
    QHash<QString, int> copyAt;
    QList<Seen> comments;
    for (int s = 0; s < w.masked.size(); ++s) {
        const QString& m = w.masked[s];
        for (qsizetype from = 0; from < m.size();) {
            qsizetype to = from;
            while (to < m.size() && !endsSentence(m[to]))
                ++to;
            while (to < m.size() && (endsSentence(m[to]) || closesSentence(m[to])))
                ++to;
            const QStringView sentence = QStringView(m).mid(from, to - from);
            from = to;
            QString bare = bareText(sentence);
            if (bare.size() < kMinRepeatedLength) continue;
            auto it = sentenceAt.find(bare);
            if (it == sentenceAt.end()) {
                sentences.append({shown(sentence), bare, {}});
                it = sentenceAt.insert(std::move(bare), int(sentences.size()) - 1);
            }
            QList<int>& u = sentences[*it].users;
            if (u.isEmpty() || u.last() != s) u.append(s);
        }
        QString bare = bareText(m);
        if (bare.isEmpty()) continue;
        auto it = copyAt.find(bare);
        if (it == copyAt.end()) {
            comments.append({shown(m), bare, {}});
            it = copyAt.insert(std::move(bare), int(comments.size()) - 1);
        }
        comments[*it].users.append(s);
    }

    QList<Found> found = phrases;
    for (const Seen& seen : std::as_const(sentences)) {
        if (seen.users.size() <= limit) continue;
        const bool inPhrase = std::any_of(phrases.begin(), phrases.end(), [&](const Found& p) {
            return p.bare.contains(seen.bare) &&
                   std::includes(p.users.begin(), p.users.end(), seen.users.begin(), seen.users.end());
        });
        if (!inPhrase) found.append({{seen.text, {}, namesOf(w.students, seen.users)}, seen.users, {}});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.users.size() != b.users.size()) return a.users.size() > b.users.size();
        return a.users.first() < b.users.first();
    });
    for (Found& f : found)
        r.repeated.append(std::move(f.text));

    for (const Seen& c : std::as_const(comments))
        if (c.users.size() > 1) r.copies.append({c.text, namesOf(w.students, c.users)});
    return r;
}

QStringList repetitionLines(const Repetition& r, int maxLines) {
    QStringList lines;
    for (const RepeatedText& t : r.repeated) {
        const QString where = t.title.isEmpty() ? QString() : QStringLiteral("（评语库“%1”）").arg(t.title);
        // One arg() for all: a comment may hold "%1" itself.
        lines << QStringLiteral("“%1”%2用在了%3位学生的评语中：%4")
                     .arg(t.text, where, QString::number(t.students.size()), t.students.join(u'、'));
    }
    for (const CopyGroup& c : r.copies) {
        const QString text = c.text.size() > 20 ? c.text.left(20) + u'…' : c.text;
        lines << QStringLiteral("%1位学生的评语除姓名外完全相同（“%2”）：%3")
                     .arg(QString::number(c.students.size()), text, c.students.join(u'、'));
    }
    if (maxLines >= 0 && lines.size() > maxLines) {
        const qsizetype more = lines.size() - maxLines;
        lines = lines.mid(0, maxLines);
        lines << QStringLiteral("……另有%1处重复。").arg(more);
    }
    return lines;
}

QList<int> phraseUses(const QList<Student>& students, const QList<Phrase>& bank) {
    const NameMask mask(students);
    const Written w = writtenComments(mask, students);
    const std::vector<QList<int>> users = phraseUsers(mask, w.masked, bank);
    QList<int> uses;
    uses.reserve(bank.size());
    for (const QList<int>& u : users)
        uses << int(u.size());
    return uses;
}

QHash<QString, int> usedTitleNodes(const shell::Tree& tree, const QList<Phrase>& bank,
                                   const QList<Student>& students) {
    QHash<QString, int> used;
    const NameMask mask(students);
    const Written w = writtenComments(mask, students);
    const std::vector<QList<int>> users = phraseUsers(mask, w.masked, bank);
    // The title nodes by category and title.
    QHash<QString, QString> nodeOf;
    for (const shell::TreeNode& n : tree.nodes())
        if (n.parentKey.startsWith(u'C') && n.key.startsWith(QStringLiteral("kt")))
            nodeOf.insert(n.parentKey.mid(1) + u'\t' + n.text, n.key);
    QHash<QString, QSet<int>> byNode;
    for (int p = 0; p < bank.size(); ++p) {
        if (users[size_t(p)].isEmpty()) continue;
        const QString key = nodeOf.value(QString::number(bank[p].category) + u'\t' + bank[p].title);
        if (key.isEmpty()) continue;
        for (const int s : users[size_t(p)])
            byNode[key].insert(s);
    }
    for (auto it = byNode.cbegin(); it != byNode.cend(); ++it)
        used.insert(it.key(), int(it.value().size()));
    return used;
}

// ------------------------------------------------------------ the whole class

ClassCheck checkClass(const QList<Student>& students, int lengthLimit, int repeatLimit,
                      const QList<Phrase>& bank) {
    ClassCheck c;
    c.lengthLimit = lengthLimit;
    c.overLimit = overLimit(students, lengthLimit);
    c.repeatLimit = repeatLimit;
    c.repetition = findRepetition(students, repeatLimit, bank);
    return c;
}

QStringList checkLines(const ClassCheck& check, int maxLines) {
    if (check.isEmpty()) return {kMsgAllClear};
    QStringList lines;
    if (!check.overLimit.isEmpty()) lines << overLimitText(check.overLimit, check.lengthLimit);
    if (!check.repetition.isEmpty()) {
        lines
            << QStringLiteral("重复的句子（多于%1条评语用到）和除姓名外相同的评语：").arg(check.repeatLimit);
        lines << repetitionLines(check.repetition, maxLines);
    }
    return lines;
}

QString checkQuestion(const ClassCheck& check, const QString& verb) {
    // Long lists are cut in the question; the check menu shows them all.
    return checkLines(check, 6).join(u'\n') + QStringLiteral("\n仍要%1吗？").arg(verb);
}

} // namespace comments
