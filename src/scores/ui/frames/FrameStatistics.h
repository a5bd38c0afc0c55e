#pragma once

#include "TaskFrame.h"

#include <array>

class QComboBox;
class QLineEdit;

namespace scores {

// "成绩统计": the exam the statistics table is about (its name and date head
// the printed table) and each subject's pass, excellent and low lines, in
// percent of its full marks. Saving stores them for the class and shows the
// table again.
class FrameStatistics : public TaskFrame {
    Q_OBJECT
public:
    static constexpr int kIndex = 10;
    explicit FrameStatistics(frmStudenCJ* window);
    void open() override;
    // "保存".
    void confirm();

private:
    void showLines(int position);

    QLineEdit* exam_;                  // txtStatExam
    QLineEdit* date_;                  // txtStatDate
    QComboBox* subject_;               // cobStatSubject: the subjects, then the total
    std::array<QLineEdit*, 3> line_{}; // txtStatLine(0..2): pass, excellent, low
};

} // namespace scores
