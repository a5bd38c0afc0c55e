// Typing into the grid: a score, a name or a 学号 typed into a cell of the
// score table or the roster is checked by the rule the frames apply and
// stored for the student of that row, with its change-log row.

#include "ScoreModel.h"

#include "classes/model/ClassTable.h"

namespace scores {

using classes::changelog::Way;
using classes::classtable::kName;
using classes::classtable::kNumber;

Outcome ScoreModel::typeCell(int row, int col, const QString& text, ClassChange* change) {
    if (Outcome open = requireClass(); !open) return open;
    const QString field = fieldAt(row, col);
    const qint64 key = studentKeyAt(row);
    if (field.isEmpty() || key < 0) return Outcome::fail(Reason::NotFound, msg::kNoSuchNumber);

    QString value;
    Outcome out = Outcome::done();
    QString done;
    if (field == kName) {
        value = text.trimmed();
        if (value.isEmpty()) return Outcome::fail(Reason::Invalid, msg::kNameOrNumberEmpty);
        if (const QString why = classes::studentNameProblem(value); !why.isEmpty())
            return Outcome::fail(Reason::Invalid, why);
        done = msg::kRenamed;
    } else if (field == kNumber) {
        value = text.trimmed();
        if (value.isEmpty()) return Outcome::fail(Reason::Invalid, msg::kNameOrNumberEmpty);
        if (value == view_.text(row, col)) return Outcome::done();
        if (const QString why = studentNumberRefusal(value); !why.isEmpty())
            return Outcome::fail(Reason::Invalid, why);
        QString owner;
        bool held = false;
        if (!readStudents([&](const store::Recordset& rs, const classes::classtable::Columns& c) {
                if (!held && rs.text(c.number) == value) {
                    held = true;
                    owner = rs.text(c.name);
                }
            }))
            return unreadable();
        if (held) return Outcome::fail(Reason::Exists, msg::numberOwned(owner));
        done = msg::kRenumbered;
    } else {
        // A score as the entry strip takes it, "缺考" included: written with
        // its mark, as the entry strip writes it.
        const bool absentTyped = absent::isAbsentText(text.trimmed());
        out = scoreRule(absentTyped ? QStringLiteral("0") : text, value);
        if (!out.ok) return out;
        const int slot = field.mid(2).toInt();
        const bool inStep = scoreTableInStep();
        ScoreChange made;
        const Outcome written = editClass([&](store::Recordset& rs) {
            if (!moveToKey(rs, key)) return Outcome::fail(Reason::NotFound, msg::kNoSuchNumber);
            made = {key, slot, {}, value};
            return writeMarkedScore(rs, slot, value, absentTyped, made);
        });
        out.ok = written.ok;
        out.reason = written.reason;
        out.messages << written.messages;
        if (!out.ok) return out;
        showStoredScore(key, inStep);
        // A mark that came or went is not a step the undo stack takes back.
        if (change && made.wasAbsent == made.absent) change->cells.append({key, field, made.from, made.to});
        return out;
    }

    ClassChange made;
    made.cells.append({key, field, {}, value});
    const Outcome written = writeCells(made, Way::Typed);
    if (!written) {
        out.ok = false;
        out.reason = written.reason;
        out.messages << written.messages;
        return out;
    }
    if (change) *change = made;
    out.messages << done;
    return out;
}

} // namespace scores
