#pragma once

#include "scores/model/ScoreChart.h"

#include <QDialog>
#include <memory>

class QComboBox;

namespace scores {

// "成绩分布图": each subject's histogram with its pass and excellent lines,
// one subject at a time, printed through the shared print path and saved as
// PNG or PDF. It belongs to the score window that opened it.
class frmScoreChart : public QDialog {
    Q_OBJECT
public:
    frmScoreChart(std::unique_ptr<ScoreChartLayout> layout, QWidget* parent);
    ~frmScoreChart() override;

    const ScoreChartLayout& layout() const { return *layout_; }
    int shownPage() const { return page_; }
    void showPage(int index);
    // "打印": every subject's page on the default printer (a PDF the teacher
    // names where there is none).
    void print();
    // "保存图片": the subject shown as a PNG; "保存PDF": every subject.
    void savePng();
    void savePdf();

private:
    class Canvas;
    std::unique_ptr<ScoreChartLayout> layout_;
    QComboBox* subject_;
    Canvas* canvas_;
    int page_ = 0;
};

} // namespace scores
