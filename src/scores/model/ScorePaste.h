#pragma once

// A block of cells pasted into the score grid from a spreadsheet (Calc,
// WPS, Excel put tab-separated text and an HTML table on the clipboard):
// planned first, cell by cell, with what each cell would become and the
// cells refused and why, then written in one transaction with its log
// rows. A block copied out of the grid goes the same two ways.

#include "ScoreModel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace scores {

using CellBlock = QList<QStringList>;

// The rows of a clipboard: the tab-separated text when there is any (a
// line per row, a tab between cells, a last empty line dropped), else the
// cells of the first HTML table.
CellBlock parseClipboard(const QString& text, const QString& html);

// A block as text (tabs and line breaks) and as an HTML table.
QString blockText(const CellBlock& block);
QString blockHtml(const CellBlock& block);

struct PasteCell {
    int row = 0, col = 0; // in the grid
    QString student;      // "学生1（1）"
    QString field;        // the column's heading
    QString from, to;     // as the grid shows them
};

struct PasteRefusal {
    int row = 0, col = 0;
    QString why;
};

struct PastePlan {
    QList<PasteCell> cells;       // the cells that change
    QList<PasteRefusal> refusals; // the cells that cannot take their value
    int unchanged = 0;            // cells that already hold what is pasted, or empty ones
    ClassChange change;           // what writing the plan does
    // "第3行第5列（数学）：……" for each refusal.
    QStringList refusalLines() const;
};

// What pasting `block` with its top left cell at (row, col) of the grid
// would change, while the grid shows the class as stored (the score table
// or the roster). Scores go by the entry strip's rule, names and 学号 by
// the roster's; an empty cell changes nothing. Nothing is written.
// Refused as a whole (NotFound) when the grid shows no class as stored.
Outcome planPaste(ScoreModel& model, int row, int col, const CellBlock& block, PastePlan& plan);

// Writes the plan's changes in one transaction, logged as pasted.
Outcome writePaste(ScoreModel& model, PastePlan& plan);

// The block of the grid's cells rows r0..r1, columns c0..c1.
CellBlock copyBlock(const ScoreModel& model, int r0, int c0, int r1, int c1);

} // namespace scores
