#pragma once

// The distribution chart of each subject: a histogram of the scores (absent
// ones left out) by the class's band interval, with the pass and excellent
// lines marked, laid out as draw operations on a landscape A4 page, one page
// per subject. The chart window shows a page, prints the pages through the
// shared painter and saves them as PNG or PDF.

#include "ScoreStatistics.h"

#include "shell/docs/DrawOps.h"

#include <vector>

namespace scores {

// One subject's bands: band e holds the scores s with e·I ≤ s < (e+1)·I,
// from 0 up to the band that holds the full marks (as the band report has
// them); a score outside those bands is counted apart.
struct Histogram {
    QString subject;
    int interval = 0;
    std::vector<int> counts;
    int sat = 0;      // scores counted, absent ones left out
    int absent = 0;   // scores marked absent
    int outside = 0;  // scores below 0 or beyond the last band
    int64_t full = 0; // full marks, ten-thousandths
    int64_t passLine = 0, excellentLine = 0;
};

// The bands of subject k; an interval below 1 is taken as 1, and a paper
// that would need more than kMaxChartBands bands gets a wider interval.
constexpr int kMaxChartBands = 200;
Histogram histogram(const StatClass& cls, const std::vector<StatStudent>& students, int k, int interval);

class ScoreChartLayout : public shell::PageSource {
public:
    // One page per histogram, headed "<title> <subject>成绩分布图".
    ScoreChartLayout(std::vector<Histogram> charts, const QString& title);

    QSize paperTwips() const override { return {kWidth, kHeight}; }
    QString fontFamily() const override { return QStringLiteral("宋体"); }
    int pageCount() const override { return int(charts_.size()); }
    shell::DrawPage page(int index) const override;

    const std::vector<Histogram>& charts() const { return charts_; }
    const QString& title() const { return title_; }
    static QString pageTitle(const QString& title, const QString& subject);

    // A4 across, in twips.
    static constexpr int kWidth = 16840;
    static constexpr int kHeight = 11907;

private:
    std::vector<Histogram> charts_;
    QString title_;
};

// The charts of every subject of the open class, with the statistics title
// (class, exam, date). Refused when no class is open or it cannot be read,
// and with "没有科目" when the class has no subject.
Outcome layoutScoreCharts(ScoreModel& model, std::unique_ptr<ScoreChartLayout>& out);

namespace msg {
inline const QString kNoChartSubject = QStringLiteral("这个班级还没有科目，无法画成绩分布图！");
}

} // namespace scores
