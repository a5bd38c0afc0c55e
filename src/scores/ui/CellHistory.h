#pragma once

#include "scores/model/ScoreModel.h"

class QDialog;
class QWidget;

namespace scores {

// "改动记录…" of the grid's context menu: the change log of one cell (when,
// how, old → new) in a small window over the score window; refusals as a
// message. Returns the window shown, or null.
QDialog* showCellHistory(QWidget* parent, ScoreModel& model, int row, int col);

} // namespace scores
