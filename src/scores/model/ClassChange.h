#pragma once

// What one edit of the score manager changed in the class table, kept so
// that the edit can be undone and redone as one step: the cells it wrote
// (old and new value) and the rows it added or removed (every field, at
// their place in the stored order).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace scores {

struct ClassChange {
    struct Cell {
        qint64 student = -1; // the row's stored key (settings rows too, for subjects)
        QString field;       // "js0".."js12", "姓名", "编号", "内容"
        QVariant from;       // null for no value
        QVariant to;
    };
    struct Row {
        qint64 key = -1;
        QList<QVariant> values; // every field, by position
    };
    QList<Cell> cells;
    QList<Row> added;
    QList<Row> removed;

    bool isEmpty() const { return cells.isEmpty() && added.isEmpty() && removed.isEmpty(); }
    // Only scores of students: a typed or pasted block.
    bool scoresOnly() const {
        if (!added.isEmpty() || !removed.isEmpty()) return false;
        for (const Cell& c : cells)
            if (!c.field.startsWith(u"js")) return false;
        return true;
    }
};

// The class table as it is at one moment (every row, settings rows too),
// to tell afterwards what an operation changed.
struct TableImage {
    QStringList fields;
    QList<qint64> keys;
    QList<QList<QVariant>> rows;
};

} // namespace scores
