#pragma once

// Scores marked absent ("缺考"). The class table keeps a score of 0 for an
// absent student, so that every total, report and filter reads it as before;
// the mark itself lives in a table of its own in the class database, one row
// per class, student row and subject field. The statistics, ranks and
// distribution leave marked scores out, and the score views show "缺考".

#include "classes/model/ClassFiles.h"
#include "store/Store.h"

#include <QHash>
#include <QString>
#include <optional>

namespace scores {

namespace absent {

// The table of marks and its fields. The class file keeps its name among
// the names no class may take.
inline const QString& kTable = classes::ClassFiles::kAbsentTable;
inline const QString kClassField = QStringLiteral("班级");
inline const QString kStudentField = QStringLiteral("记录");
inline const QString kSlotField = QStringLiteral("科目");

// What an absent cell shows, and what marks one when typed or imported.
inline const QString kShown = QStringLiteral("缺考");
// "缺考", "缺" or "absent" (any case), blanks around ignored.
bool isAbsentText(const QString& text);

// The marks of one class: for each student row (its stored key) the subject
// fields marked, one bit per field js0..js12.
class Marks {
public:
    bool empty() const { return bySt_.isEmpty(); }
    quint16 of(qint64 student) const { return bySt_.value(student, 0); }
    bool has(qint64 student, int slot) const {
        return slot >= 0 && slot < 16 && ((of(student) >> slot) & 1u);
    }
    void set(qint64 student, int slot, bool on);
    int count() const;

private:
    QHash<qint64, quint16> bySt_;
};

// The marks of class `className` in the class database `db`. A database
// without the table has none. nullopt, with the reason in *why, when the
// table cannot be read or is not ours (another table of that name).
std::optional<Marks> read(const store::Database& db, const QString& className, QString* why);

// A change of one student's marks: the subject fields `touched` end marked
// when their bit is in `on`, unmarked otherwise.
struct Change {
    quint16 touched = 0;
    quint16 on = 0;
};

// Applies the changes (student row's stored key → change) in one walk of the
// table, inside the caller's transaction; the table is made when the first
// mark is written. False, with the reason in *why, when the store refused.
bool apply(store::Database& db, const QString& className, const QHash<qint64, Change>& changes, QString* why);

// Marks (or unmarks) one score.
bool write(store::Database& db, const QString& className, qint64 student, int slot, bool on, QString* why);

// Removes every mark of one student (a student row deleted).
bool forget(store::Database& db, const QString& className, qint64 student, QString* why);

} // namespace absent

} // namespace scores
