#include "ScorePaste.h"

#include "classes/model/ClassTable.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace scores {

using classes::classtable::kName;
using classes::classtable::kNumber;

namespace {

QString unescapeHtml(QString s) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>"),
                                           QRegularExpression::CaseInsensitiveOption);
    s.replace(breaks, QStringLiteral(" "));
    s.remove(tags);
    static const QRegularExpression entity(QStringLiteral("&(#x?[0-9a-fA-F]+|[a-zA-Z]+);"));
    QString out;
    qsizetype at = 0;
    for (auto it = entity.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(s).mid(at, m.capturedStart() - at);
        const QString e = m.captured(1);
        if (e.startsWith(u'#')) {
            bool ok = false;
            const uint code =
                e.startsWith(u"#x", Qt::CaseInsensitive) ? e.mid(2).toUInt(&ok, 16) : e.mid(1).toUInt(&ok);
            if (ok && code > 0 && code <= 0x10FFFF)
                out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else if (e == u"nbsp") {
            out += u' ';
        } else if (e == u"amp") {
            out += u'&';
        } else if (e == u"lt") {
            out += u'<';
        } else if (e == u"gt") {
            out += u'>';
        } else if (e == u"quot") {
            out += u'"';
        } else if (e == u"apos") {
            out += u'\'';
        } else {
            out += m.captured(0);
        }
        at = m.capturedEnd();
    }
    out += QStringView(s).mid(at);
    return out.simplified();
}

QString escapeHtml(const QString& s) {
    return s.toHtmlEscaped();
}

} // namespace

CellBlock parseClipboard(const QString& text, const QString& html) {
    CellBlock out;
    if (!text.isEmpty()) {
        QString t = text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(u'\r', u'\n');
        QStringList lines = t.split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        for (const QString& line : lines)
            out.append(line.split(u'\t'));
        return out;
    }
    static const QRegularExpression table(QStringLiteral("<table\\b.*?</table>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression row(QStringLiteral("<tr\\b[^>]*>(.*?)</tr>"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<t[dh]\\b[^>]*>(.*?)</t[dh]>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch t = table.match(html);
    if (!t.hasMatch()) return out;
    const QString body = t.captured(0);
    for (auto r = row.globalMatch(body); r.hasNext();) {
        const QString cells = r.next().captured(1);
        QStringList line;
        for (auto c = cell.globalMatch(cells); c.hasNext();)
            line << unescapeHtml(c.next().captured(1));
        out.append(line);
    }
    return out;
}

QString blockText(const CellBlock& block) {
    QStringList lines;
    for (const QStringList& r : block)
        lines << r.join(u'\t');
    return lines.join(u'\n') + u'\n';
}

QString blockHtml(const CellBlock& block) {
    QString out = QStringLiteral("<table>");
    for (const QStringList& r : block) {
        out += QStringLiteral("<tr>");
        for (const QString& c : r)
            out += QStringLiteral("<td>") + escapeHtml(c) + QStringLiteral("</td>");
        out += QStringLiteral("</tr>");
    }
    return out + QStringLiteral("</table>");
}

QStringList PastePlan::refusalLines() const {
    QStringList out;
    for (const PasteRefusal& r : refusals)
        out << QStringLiteral("第%1行第%2列：%3").arg(r.row).arg(r.col).arg(r.why);
    return out;
}

Outcome planPaste(ScoreModel& model, int row, int col, const CellBlock& block, PastePlan& plan) {
    plan = PastePlan();
    if (Outcome open = model.requireClass(); !open) return open;
    if (!model.scoresShown() && !model.rosterShown())
        return Outcome::fail(Reason::NotFound,
                             QStringLiteral("只能粘贴到成绩表或学生名单中，请先显示“个人成绩”！"));
    const shell::Grid& g = model.scoreGrid();
    // The 学号 the class holds, and which row holds each, to refuse a 学号
    // pasted twice or onto another student's.
    QHash<QString, int> numbers;
    for (int r = 1; model.studentKeyAt(r) >= 0; ++r)
        numbers.insert(g.text(r, 2), r);

    // What each column of the block goes into, found once.
    int width = 0;
    for (const QStringList& line : block)
        width = qMax(width, int(line.size()));
    QStringList fields, headings;
    for (int j = 0; j < width; ++j) {
        fields << model.fieldAt(row, col + j);
        headings << g.text(0, col + j);
    }
    QSet<QString> pastedNumbers;
    for (int i = 0; i < block.size(); ++i) {
        const int r = row + i;
        const qint64 key = model.studentKeyAt(r);
        const QString student =
            key < 0 ? QString() : QStringLiteral("%1（%2）").arg(g.text(r, 1), g.text(r, 2));
        for (int j = 0; j < block[i].size(); ++j) {
            const int c = col + j;
            const QString typed = block[i][j].trimmed();
            if (typed.isEmpty()) {
                ++plan.unchanged;
                continue;
            }
            auto refuse = [&](const QString& why) { plan.refusals.append({r, c, why}); };
            const QString& field = fields[j];
            if (key < 0 || field.isEmpty()) {
                refuse(key < 0 ? QStringLiteral("这一行没有学生") : QStringLiteral("这一列不能修改"));
                continue;
            }
            QString value = typed;
            if (field == kName) {
                if (const QString why = classes::studentNameProblem(value); !why.isEmpty()) {
                    refuse(why);
                    continue;
                }
            } else if (field == kNumber) {
                if (const QString why = studentNumberRefusal(value); !why.isEmpty()) {
                    refuse(why);
                    continue;
                }
                if (value != g.text(r, c)) {
                    if (const auto it = numbers.constFind(value); it != numbers.constEnd()) {
                        refuse(msg::numberOwned(g.text(*it, 1)));
                        continue;
                    }
                    if (pastedNumbers.contains(value)) {
                        refuse(QStringLiteral("学号“%1”在粘贴的内容中出现了两次").arg(value));
                        continue;
                    }
                    pastedNumbers.insert(value);
                }
            } else {
                const Outcome rule = scoreRule(typed, value);
                if (!rule.ok) {
                    refuse(rule.messages.value(rule.messages.size() - 1));
                    continue;
                }
                const auto now = store::Currency::parse(g.text(r, c));
                const auto want = store::Currency::parse(value);
                if (now && want && now->raw() == want->raw()) {
                    ++plan.unchanged;
                    continue;
                }
            }
            if (value == g.text(r, c)) {
                ++plan.unchanged;
                continue;
            }
            plan.cells.append({r, c, student, headings[j], g.text(r, c), value});
            plan.change.cells.append({key, field, {}, value});
        }
    }
    return Outcome::done();
}

Outcome writePaste(ScoreModel& model, PastePlan& plan) {
    if (plan.change.cells.isEmpty())
        return Outcome::fail(Reason::Invalid, QStringLiteral("没有可以粘贴的内容！"));
    const Outcome written = model.writeCells(plan.change, classes::changelog::Way::Pasted);
    if (!written) return written;
    return Outcome::done(QStringLiteral("已经粘贴%1个单元格！").arg(plan.change.cells.size()));
}

CellBlock copyBlock(const ScoreModel& model, int r0, int c0, int r1, int c1) {
    CellBlock out;
    const shell::Grid& g = model.scoreGrid();
    for (int r = qMax(0, r0); r <= r1 && r < g.rows(); ++r) {
        QStringList line;
        for (int c = qMax(0, c0); c <= c1 && c < g.cols(); ++c)
            line << g.text(r, c);
        out.append(line);
    }
    return out;
}

} // namespace scores
