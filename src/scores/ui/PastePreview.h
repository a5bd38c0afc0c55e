#pragma once

#include "scores/model/ScorePaste.h"

#include <QDialog>

class QLabel;

namespace scores {

class frmStudenCJ;

// "粘贴预览": what a pasted block changes (student, column, old → new) and
// the cells refused with why, before anything is written; 确定 writes the
// changes as one step, 取消 writes nothing. The score window waits while
// it is open.
class PastePreview : public QDialog {
    Q_OBJECT
public:
    PastePreview(frmStudenCJ* window, PastePlan plan);
    const PastePlan& plan() const { return plan_; }

private:
    void confirm();
    frmStudenCJ* window_;
    PastePlan plan_;
};

} // namespace scores
