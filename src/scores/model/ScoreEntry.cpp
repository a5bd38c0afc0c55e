// Score entry: one score at a time into the chosen subject's field of the
// student chosen by number or by name; the score table shows it at once.

#include "ScoreModel.h"

#include "StudentNames.h"
#include "classes/model/ClassTable.h"

namespace scores {

namespace {
using classes::classtable::kName;
using classes::classtable::kNumber;

QStringList studentField(store::Recordset* rs, const QString& field) {
    QStringList out;
    if (!rs) return out;
    const int number = rs->fieldIndex(kNumber);
    const int f = rs->fieldIndex(field);
    for (; !rs->isEOF(); rs->MoveNext()) {
        if (classes::isSettingsRow(rs->text(number))) continue;
        const QString v = rs->text(f);
        if (!v.isEmpty()) out << v;
    }
    return out;
}
} // namespace

QStringList ScoreModel::studentNumbers() {
    return studentField(readClass(), kNumber);
}
QStringList ScoreModel::studentNames() {
    store::Recordset* rs = readClass();
    return rs ? nameLabels(namedStudents(*rs)) : QStringList();
}

QList<NamedStudent> ScoreModel::namedStudents(store::Recordset& rs) {
    QList<NamedStudent> out;
    const classes::classtable::Columns col(rs);
    classes::classtable::forEachStudent(rs, col, [&](const QString& number) {
        out.append({rs.text(col.name), number});
    });
    return out;
}

bool ScoreModel::moveToStudent(store::Recordset& rs, qsizetype index) {
    const int number = rs.fieldIndex(kNumber);
    qsizetype i = 0;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        if (classes::isSettingsRow(rs.text(number))) continue;
        if (i++ == index) return true;
    }
    return false;
}

bool ScoreModel::moveToKey(store::Recordset& rs, qint64 key) {
    const int number = rs.fieldIndex(kNumber);
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        if (rs.storedKey() == key) return !classes::isSettingsRow(rs.text(number));
    return false;
}

bool ScoreModel::findByName(store::Recordset& rs, const QString& text, Outcome& refusal) {
    const NamePick pick = pickByName(namedStudents(rs), text);
    if (pick.index >= 0 && moveToStudent(rs, pick.index)) return true;
    refusal = pick.holders > 1 && !text.isEmpty()
                  ? Outcome::fail(Reason::Invalid, msg::sameNameInList(pick.holders, text))
                  : Outcome::fail(Reason::NotFound, msg::kNoSuchNumber);
    return false;
}

QString ScoreModel::studentText(int row, bool byName) {
    const QString number = view_.text(row, 2);
    if (!byName) return number;
    const QString name = view_.text(row, 1);
    // The name as the by-name list shows it, so that the entry picks this
    // student and not another of the same name.
    store::Recordset* rs = readClass();
    if (!rs || name.isEmpty()) return name;
    int holders = 0;
    const classes::classtable::Columns col(*rs);
    classes::classtable::forEachStudent(*rs, col, [&](const QString&) {
        if (rs->text(col.name) == name) ++holders;
    });
    return holders > 1 ? studentLabel(name, number) : name;
}

void ScoreModel::chooseEntrySubject(int index) {
    if (index >= 0) viewState_.entrySubject = index;
}

Outcome scoreRule(const QString& typed, QString& score) {
    Outcome out = Outcome::done();
    score = typed.trimmed();
    if (score.isEmpty()) {
        out.messages << msg::kEmptyScore;
        score = QStringLiteral("0");
    }
    if (!store::Currency::parse(score)) {
        out.messages << msg::kNumberOnly;
        out.ok = false;
        out.reason = Reason::Invalid;
    }
    return out;
}

Outcome ScoreModel::writeScore(store::Recordset& rs, int slot, const QVariant& value, QVariant* previous) {
    const qint64 key = rs.storedKey();
    const QString field = QStringLiteral("js%1").arg(slot);
    ClassChange cell;
    cell.cells.append({key, field, {}, value});
    const Outcome written = writeChangeIn(rs, cell, false, classes::changelog::Way::Typed, true, true);
    // The walk of the table leaves the cursor elsewhere: back to the row.
    moveToKey(rs, key);
    if (!written) return written;
    if (previous) *previous = cell.cells.isEmpty() ? rs.Fields(field) : cell.cells.first().from;
    return Outcome::done(msg::kScoreStored);
}

Outcome ScoreModel::writeMarkedScore(store::Recordset& rs, int slot, const QVariant& value, bool absentNow,
                                     ScoreChange& made) {
    QString why;
    // Marks that cannot be read refuse a mark, never a score.
    const std::optional<absent::Marks> marks = readMarks(rs, &why);
    if (!marks && absentNow) return Outcome::fail(Reason::Failed, why);
    const qint64 key = rs.storedKey();
    made.wasAbsent = marks && marks->has(key, slot);
    made.absent = absentNow;
    // The score, its change-log row and its mark change together or not at all.
    store::Database db = rs.database();
    store::Transaction tx(db);
    if (!tx.begun()) return Outcome::storeFailed(tx.lastError());
    const Outcome written = writeScore(rs, slot, value, &made.from);
    if (!written) return written;
    if (made.wasAbsent != absentNow && !absent::write(db, cls_.workingClass(), key, slot, absentNow, &why))
        return Outcome::storeFailed(why);
    if (!tx.commit()) return Outcome::storeFailed(tx.lastError());
    if (made.wasAbsent != absentNow) shownMarks_.set(key, slot, absentNow);
    return written;
}

Outcome ScoreModel::markAbsent(qint64 student, int slot, bool absentNow, ScoreChange* change) {
    if (slot < 0 || slot >= qMin(classData_.subjectCount, kSlots))
        return Outcome::fail(Reason::Invalid, msg::kUnknownSubject);
    const bool inStep = scoreTableInStep();
    ScoreChange made;
    const Outcome written = editClass([&](store::Recordset& rs) {
        if (!moveToKey(rs, student)) return Outcome::fail(Reason::NotFound, msg::kNoSuchNumber);
        made.student = student;
        made.slot = slot;
        // Marked absent the stored score becomes 0; unmarked it stays as stored.
        made.to = absentNow ? QVariant(QStringLiteral("0"))
                            : rs.Fields(rs.fieldIndex(QStringLiteral("js%1").arg(slot)));
        return writeMarkedScore(rs, slot, made.to, absentNow, made);
    });
    if (!written) return written;
    if (change) *change = made;
    showStoredScore(student, inStep);
    return Outcome::done();
}

ScoreModel::ScoreCell ScoreModel::scoreCell(int row, int col) const {
    const int n = qMin(classData_.subjectCount, kSlots);
    const std::vector<qint64>& keys = shownStudents_.keys;
    if (shownView_ != ShownView::Scores || col < 3 || col >= 3 + n || row < 1 || row > int(keys.size()))
        return ScoreCell::None;
    return shownMarks_.has(keys[size_t(row - 1)], col - 3) ? ScoreCell::Absent : ScoreCell::Present;
}

Outcome ScoreModel::markAbsentAt(int row, int col, bool absentNow) {
    if (scoreCell(row, col) == ScoreCell::None)
        return Outcome::fail(Reason::Invalid, msg::kAbsentOnlyOnScores);
    return markAbsent(shownStudents_.keys[size_t(row - 1)], col - 3, absentNow);
}

Outcome ScoreModel::setScore(qint64 student, int slot, const QVariant& value, QVariant* previous,
                             classes::changelog::Way way) {
    if (slot < 0 || slot >= kSlots) return Outcome::fail(Reason::Invalid, msg::kUnknownSubject);
    ClassChange change;
    change.cells.append({student, QStringLiteral("js%1").arg(slot), {}, value});
    const Outcome written = writeCells(change, way);
    if (!written) return written;
    if (previous) *previous = change.cells.isEmpty() ? value : change.cells.first().from;
    return Outcome::done(msg::kScoreStored);
}

Outcome ScoreModel::storeScore(const QString& subjectText, bool byName, const QString& studentText,
                               const QString& scoreBox, ScoreChange* change) {
    const QString subject = subjectText.trimmed();
    if (subject.isEmpty()) return Outcome::fail(Reason::Invalid, msg::kNoEntrySubject);
    // The subject chosen last stays while the combo shows its name; a name
    // typed into the combo chooses that subject; any other text is refused.
    const int n = classData_.subjectCount;
    int k = viewState_.entrySubject;
    if (k < 0 || k >= n || classData_.subjectNames[k].trimmed() != subject) {
        k = -1;
        for (int i = 0; i < n; ++i)
            if (classData_.subjectNames[i].trimmed() == subject) {
                k = i;
                break;
            }
        if (k < 0) return Outcome::fail(Reason::Invalid, msg::kUnknownSubject);
        viewState_.entrySubject = k;
    }

    QString score = scoreBox.trimmed();
    // "缺考" or "缺": the student was absent; the score stored is 0.
    const bool absentTyped = absent::isAbsentText(score);
    Outcome out = scoreRule(absentTyped ? QStringLiteral("0") : scoreBox, score);
    if (!out.ok) return out;
    const QString key = studentText.trimmed();
    const bool inStep = scoreTableInStep();
    ScoreChange made;
    const Outcome written = editClass([&](store::Recordset& rs) {
        viewState_.searchKey = key;
        if (byName) {
            Outcome refused;
            if (!findByName(rs, key, refused)) return refused;
        } else if (!findStudent(rs, kNumber, key)) {
            return Outcome::fail(Reason::NotFound, msg::kNoSuchNumber);
        }
        made = {rs.storedKey(), k, {}, score};
        return writeMarkedScore(rs, k, score, absentTyped, made);
    });
    // A zero put in for an empty box is said first, then what became of it.
    out.ok = written.ok;
    out.reason = written.reason;
    out.messages << written.messages;
    if (!out.ok) return out;
    if (change) *change = made;
    showStoredScore(made.student, inStep);
    return out;
}

} // namespace scores
