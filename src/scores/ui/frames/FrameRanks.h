#pragma once

#include "TaskFrame.h"

class QComboBox;

namespace scores {

// "名次表": every student's place in each subject and in the total, ordered
// by the place chosen here (or as the class is stored). The table is printed
// and exported as any other view.
class FrameRanks : public TaskFrame {
    Q_OBJECT
public:
    static constexpr int kIndex = 11;
    explicit FrameRanks(frmStudenCJ* window);
    void open() override;
    // Orders the view by entry `position` of the sort combo.
    void sortBy(int position);

private:
    QComboBox* key_; // cobRankSort: "原顺序", then each subject's and the total's place
};

} // namespace scores
