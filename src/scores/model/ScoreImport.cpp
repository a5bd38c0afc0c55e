#include "ScoreImport.h"

#include "classes/model/ClassTable.h"
#include "shell/core/TextRules.h"

#include <QHash>
#include <QSet>
#include <limits>

namespace scores {

using namespace classes::classtable;

namespace {

constexpr int kNumberChars = 10; // "编号" is Text(10)
constexpr int kNameChars = 50;   // "姓名" is Text(50)

// A line break, a control character or a direction mark in a name or number
// from the file would break the lists, the printed table and the files the
// program writes, as it would when typed: the same rule refuses them here.
bool hasForbiddenCharacters(const QString& text) {
    return !shell::nameProblem(text, QString(), std::numeric_limits<int>::max()).isEmpty();
}

QString squeezed(const QString& s) {
    QString out = s;
    out.remove(u' ');
    out.remove(u'\u3000');
    return out;
}

QString cell(const QStringList& row, int col) {
    return col < row.size() ? row[col].trimmed() : QString();
}

// One row the import takes: the student's number and what goes into each field.
struct Planned {
    int row = 0;
    QString number;
    QString name;                      // empty: not given
    QList<QPair<int, QString>> scores; // score field js<k>, the number as typed
    quint16 absent = 0;                // fields given as "缺考", "缺" or "absent" (stored as 0)
    quint16 given = 0;                 // every field the row gives a score or a mark for
    bool isNew = false;
};

struct Plan {
    QList<Planned> rows;
    ImportCheck check;
};

Outcome makePlan(ScoreModel& model, const ImportRequest& req, Plan& plan) {
    if (Outcome open = model.requireClass(); !open) return open;
    const ClassData& data = model.classData();
    int numberCol = -1, nameCol = -1;
    QList<QPair<int, int>> subjectCols; // column, subject k
    QSet<int> seen;
    for (int c = 0; c < req.columns.size(); ++c) {
        const int choice = req.columns[c];
        if (choice <= kImportSkip || choice >= kImportFirstSubject + data.subjectCount) continue;
        if (seen.contains(choice))
            return Outcome::fail(
                Reason::Invalid,
                QStringLiteral("“%1”只能对应一列，请重新选择！").arg(importChoices(data).value(choice)));
        seen.insert(choice);
        if (choice == kImportNumber)
            numberCol = c;
        else if (choice == kImportName)
            nameCol = c;
        else
            subjectCols.append({c, choice - kImportFirstSubject});
    }
    if (numberCol < 0) return Outcome::fail(Reason::NotChosen, QStringLiteral("请指定学号所在的列！"));

    QSet<QString> existing;
    const bool read = model.readStudents(
        [&](const store::Recordset& rs, const Columns& col) { existing.insert(rs.text(col.number)); });
    if (!read) return model.unreadable();

    QHash<QString, int> firstRow; // number → the file row that has it first
    auto problem = [&plan](int row, const QString& text) { plan.check.problems.append({row, text}); };
    for (int i = req.headingRow ? 1 : 0; i < req.rows.size(); ++i) {
        const QStringList& row = req.rows[i];
        const int rowNumber = i + 1;
        bool blank = true;
        for (const QString& c : row)
            blank = blank && c.trimmed().isEmpty();
        if (blank) continue;

        Planned p;
        p.row = rowNumber;
        p.number = cell(row, numberCol);
        p.name = nameCol >= 0 ? cell(row, nameCol) : QString();
        bool ok = true;
        if (p.number.isEmpty()) {
            problem(rowNumber, QStringLiteral("学号为空"));
            continue;
        }
        if (hasForbiddenCharacters(p.number)) {
            problem(rowNumber, QStringLiteral("学号含有换行符、控制字符或文字方向符号"));
            continue;
        }
        if (classes::isSettingsRow(p.number)) {
            problem(rowNumber, QStringLiteral("学号“%1”以“listKM”开头，这是系统保留的编号").arg(p.number));
            continue;
        }
        if (shell::characters(p.number) > kNumberChars) {
            problem(rowNumber, QStringLiteral("学号“%1”超过%2个字符").arg(p.number).arg(kNumberChars));
            ok = false;
        }
        if (const auto it = firstRow.constFind(p.number); it != firstRow.constEnd()) {
            problem(rowNumber, QStringLiteral("学号“%1”与第%2行重复").arg(p.number).arg(*it));
            continue;
        }
        firstRow.insert(p.number, rowNumber);
        if (shell::characters(p.name) > kNameChars) {
            problem(rowNumber, QStringLiteral("姓名超过%1个字符").arg(kNameChars));
            ok = false;
        } else if (hasForbiddenCharacters(p.name)) {
            problem(rowNumber, QStringLiteral("姓名含有换行符、控制字符或文字方向符号"));
            ok = false;
        }
        p.isNew = !existing.contains(p.number);
        if (p.isNew && p.name.isEmpty() && ok) {
            problem(rowNumber, QStringLiteral("新学生“%1”没有姓名").arg(p.number));
            ok = false;
        }
        for (const auto& [c, k] : subjectCols) {
            const QString text = cell(row, c);
            if (text.isEmpty()) continue; // nothing to bring in: the score stays
            if (absent::isAbsentText(text)) {
                p.scores.append({k, QStringLiteral("0")});
                p.absent |= quint16(1u << k);
                p.given |= quint16(1u << k);
                continue;
            }
            if (!store::Currency::parse(text)) {
                problem(rowNumber,
                        QStringLiteral("“%1”的成绩“%2”不是数字").arg(data.subjectNames[k].trimmed(), text));
                ok = false;
            } else {
                p.scores.append({k, text});
                p.given |= quint16(1u << k);
            }
        }
        if (!ok) continue;
        ++(p.isNew ? plan.check.added : plan.check.updated);
        plan.rows.append(std::move(p));
    }
    return Outcome::done();
}

// The absent marks the import gives: a "缺考" cell marks its score, a number
// takes an earlier mark away. Nothing to do (and no walk) when the file has
// no absent cell and the class database keeps no marks.
bool markAbsent(store::Recordset& rs, const QString& className, const QList<Planned>& rows,
                const QHash<QString, int>& byNumber, QString& why) {
    store::Database db = rs.database();
    bool anyAbsent = false;
    for (const Planned& p : rows)
        anyAbsent = anyAbsent || p.absent;
    if (!anyAbsent && !db.hasTable(absent::kTable)) return true;
    const Columns col(rs);
    QHash<qint64, absent::Change> changes;
    QSet<QString> done;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        const QString number = rs.text(col.number);
        if (classes::isSettingsRow(number) || done.contains(number)) continue;
        const auto it = byNumber.constFind(number);
        if (it == byNumber.constEnd()) continue;
        done.insert(number);
        const Planned& p = rows[*it];
        if (p.given) changes.insert(rs.storedKey(), {p.given, p.absent});
    }
    return absent::apply(db, className, changes, &why);
}

} // namespace

QStringList importChoices(const ClassData& data) {
    QStringList out{QStringLiteral("不导入"), QStringLiteral("学号"), QStringLiteral("姓名")};
    for (int k = 0; k < data.subjectCount; ++k)
        out.append(data.subjectNames[k].trimmed());
    return out;
}

QList<int> guessImportColumns(const QStringList& heading, const ClassData& data) {
    QList<int> out;
    QSet<int> taken;
    for (const QString& text : heading) {
        const QString h = squeezed(text.trimmed());
        int choice = kImportSkip;
        if (h == u"学号" || h == u"编号" || h == u"考号")
            choice = kImportNumber;
        else if (h == u"姓名" || h == u"学生姓名")
            choice = kImportName;
        else
            for (int k = 0; k < data.subjectCount; ++k)
                if (!h.isEmpty() && squeezed(data.subjectNames[k].trimmed()) == h) {
                    choice = kImportFirstSubject + k;
                    break;
                }
        if (taken.contains(choice)) choice = kImportSkip;
        if (choice != kImportSkip) taken.insert(choice);
        out.append(choice);
    }
    return out;
}

bool looksLikeHeading(const QStringList& firstRow, const ClassData& data) {
    for (int choice : guessImportColumns(firstRow, data))
        if (choice != kImportSkip) return true;
    return false;
}

QStringList ImportCheck::lines(int limit) const {
    QStringList out;
    for (const ImportProblem& p : problems) {
        if (out.size() == limit) {
            out.append(QStringLiteral("……另有%1处问题").arg(problems.size() - limit));
            break;
        }
        out.append(QStringLiteral("第%1行：%2").arg(p.row).arg(p.text));
    }
    return out;
}

Outcome checkImport(ScoreModel& model, const ImportRequest& request, ImportCheck* check) {
    Plan plan;
    const Outcome made = makePlan(model, request, plan);
    if (check) *check = plan.check;
    return made;
}

Outcome importStudents(ScoreModel& model, const ImportRequest& request, ClassChange* change) {
    Plan plan;
    const Outcome made = makePlan(model, request, plan);
    if (!made) return made;
    if (!plan.check.problems.isEmpty() && !request.skipFaulty) {
        Outcome refused =
            Outcome::fail(Reason::Invalid, QStringLiteral("以下各行有问题，没有导入任何内容："));
        refused.messages << plan.check.lines();
        return refused;
    }
    if (plan.rows.isEmpty())
        return Outcome::fail(Reason::Invalid, QStringLiteral("文件中没有可以导入的学生！"));

    QHash<QString, int> byNumber;
    for (int i = 0; i < plan.rows.size(); ++i)
        byNumber.insert(plan.rows[i].number, i);
    ClassChange changed;
    const Outcome written = model.writeTogether([&](store::Recordset& rs, QString& why) {
        const Columns col(rs);
        const std::unique_ptr<classes::changelog::Writer> log =
            classes::changelog::Writer::open(rs.database(), &why);
        if (!log) return false;
        const QString cls = rs.tableName();
        // Every field the row takes, with its value before, so that the
        // import can be undone and each change is in the log.
        auto setFields = [&](const Planned& p, bool isNew) {
            QList<QPair<int, QString>> fields; // field index, value
            if (!p.name.isEmpty()) fields.append({col.name, p.name});
            for (const auto& [k, v] : p.scores)
                fields.append({col.js[k], v});
            QList<QPair<int, QString>> before;
            for (const auto& [f, v] : fields) {
                before.append({f, isNew ? QString() : rs.text(f)});
                if (!isNew) changed.cells.append({rs.storedKey(), rs.fieldDefs()[f].name, rs.Fields(f), v});
                rs.SetField(f, v);
            }
            return before;
        };
        auto logFields = [&](qint64 key, const QString& number, const QString& name,
                             const QList<QPair<int, QString>>& before, const store::Recordset& row) {
            for (const auto& [f, old] : before) {
                const QString now = row.text(f);
                if (now == old) continue;
                if (!log->add(cls, key, number, name, row.fieldDefs()[f].name, old, now,
                              classes::changelog::Way::Imported)) {
                    why = log->lastError();
                    return false;
                }
            }
            return true;
        };
        // Existing students first, in one walk; each number's first row
        // only, as everywhere else a number is looked up.
        QSet<QString> done;
        QSet<qint64> before;
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            before.insert(rs.storedKey());
            const QString number = rs.text(col.number);
            if (classes::isSettingsRow(number) || done.contains(number)) continue;
            const auto it = byNumber.constFind(number);
            if (it == byNumber.constEnd()) continue;
            done.insert(number);
            const Planned& p = plan.rows[*it];
            const QString oldName = rs.text(col.name);
            if (!rs.Edit()) {
                why = rs.lastError();
                return false;
            }
            const auto old = setFields(p, false);
            if (!rs.Update()) {
                why = rs.lastError();
                return false;
            }
            if (!logFields(rs.storedKey(), number, oldName, old, rs)) return false;
        }
        QList<const Planned*> added;
        for (const Planned& p : plan.rows) {
            if (!p.isNew) continue;
            rs.AddNew();
            rs.SetField(col.content, QStringLiteral("你"));
            rs.SetField(col.name, p.name);
            rs.SetField(col.number, p.number);
            for (int k = 0; k < kSlots; ++k)
                rs.SetField(col.js[k], QStringLiteral("0"));
            setFields(p, true);
            if (!rs.Update()) {
                why = rs.lastError();
                return false;
            }
            added.append(&p);
        }
        // The new rows are the last ones, in the order they were added.
        qsizetype next = 0;
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            if (before.contains(rs.storedKey())) continue;
            ClassChange::Row row{rs.storedKey(), {}};
            for (int f = 0; f < rs.fieldCount(); ++f)
                row.values.append(rs.Fields(f));
            changed.added.append(row);
            if (next < added.size()) {
                const Planned& p = *added[next++];
                QList<QPair<int, QString>> fields;
                for (const auto& [k, v] : p.scores)
                    fields.append({col.js[k], QString()});
                if (!logFields(rs.storedKey(), p.number, p.name, fields, rs)) return false;
            }
        }
        return markAbsent(rs, model.className(), plan.rows, byNumber, why);
    });
    if (!written) return written;
    if (change) *change = changed;
    model.ShowScoreTable();
    model.gridChanged();
    return Outcome::done(QStringLiteral("导入完成：新增%1位学生，更新%2位学生！")
                             .arg(plan.check.added)
                             .arg(plan.check.updated));
}

} // namespace scores
