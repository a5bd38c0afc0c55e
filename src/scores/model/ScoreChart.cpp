#include "ScoreChart.h"

#include "shell/core/Units.h"

#include <algorithm>

namespace scores {

namespace {

constexpr int64_t kScale = store::Currency::Scale;
// The plot area on the page, in twips.
constexpr int kLeft = 1700;
constexpr int kRight = 16840 - 1134;
constexpr int kTop = 2300;
constexpr int kBottom = 11907 - 1900;
constexpr int kTitleY = 900;
constexpr int kTextSize = 10;
constexpr int kTitleSize = 16;

// Roughly `size` points wide per character, to centre a text.
int textWidth(const QString& text, int size) {
    int w = 0;
    for (const QChar ch : text)
        w += ch.unicode() < 0x2E80 ? size * 10 : size * 20;
    return w;
}

void centred(shell::DrawPage& ops, int x, int y, int size, const QString& text) {
    ops << shell::DrawOp::textAt(x - textWidth(text, size) / 2, y, size, text);
}

// A dashed vertical line: the marked lines stand apart from the bars.
void dashed(shell::DrawPage& ops, int x, int y1, int y2) {
    for (int y = y1; y < y2; y += 240)
        ops << shell::DrawOp::line(x, y, x, std::min(y + 140, y2));
}

QString pointsText(int64_t raw) {
    return amountText(raw);
}

} // namespace

Histogram histogram(const StatClass& cls, const std::vector<StatStudent>& students, int k, int interval) {
    Histogram h;
    if (k < 0 || k >= cls.subjects) return h;
    h.subject = cls.names[size_t(k)];
    h.full = std::max<int64_t>(0, cls.fullMarks[size_t(k)].raw());
    int64_t width = int64_t(std::max(1, interval));
    // Very large full marks at a small interval: the bars would be hairs.
    while (h.full / (width * kScale) + 1 > kMaxChartBands)
        width *= 2;
    h.interval = int(std::min<int64_t>(width, INT_MAX));
    const int64_t bandRaw = width * kScale;
    const int bands = int(h.full / bandRaw + 1);
    h.counts.assign(size_t(bands), 0);
    const StatLines& lines = cls.lines[size_t(k)];
    auto line = [&](store::Currency percent) {
        return int64_t((__int128(percent.raw()) * h.full) / (100 * kScale));
    };
    h.passLine = line(lines.pass);
    h.excellentLine = line(lines.excellent);
    const quint16 bit = quint16(1u << k);
    for (const StatStudent& s : students) {
        if (s.absent & bit) {
            ++h.absent;
            continue;
        }
        ++h.sat;
        const int64_t v = s.score[size_t(k)];
        const int64_t e = v >= 0 ? v / bandRaw : -1;
        if (e < 0 || e >= bands)
            ++h.outside;
        else
            ++h.counts[size_t(e)];
    }
    return h;
}

ScoreChartLayout::ScoreChartLayout(std::vector<Histogram> charts, const QString& title)
    : charts_(std::move(charts)), title_(title) {}

QString ScoreChartLayout::pageTitle(const QString& title, const QString& subject) {
    return title + u' ' + subject + QStringLiteral("成绩分布图");
}

shell::DrawPage ScoreChartLayout::page(int index) const {
    shell::DrawPage ops;
    if (index < 0 || index >= pageCount()) return ops;
    const Histogram& h = charts_[size_t(index)];
    centred(ops, kWidth / 2, kTitleY, kTitleSize, pageTitle(title_, h.subject));

    const int bands = int(h.counts.size());
    const int most = bands ? *std::max_element(h.counts.begin(), h.counts.end()) : 0;
    // The count axis: a step of 1, 2, 5, 10, … giving at most ten steps.
    int step = 1;
    for (const int s : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000}) {
        step = s;
        if (most <= s * 10) break;
    }
    while (most > step * 10)
        step *= 10;
    const int top = std::max(step, (most + step - 1) / step * step);
    const int plotH = kBottom - kTop;
    const int plotW = kRight - kLeft;
    auto yOf = [&](int count) { return kBottom - int(int64_t(count) * plotH / top); };
    // Axes, the count scale and its rules.
    ops << shell::DrawOp::line(kLeft, kTop, kLeft, kBottom)
        << shell::DrawOp::line(kLeft, kBottom, kRight, kBottom);
    for (int c = 0; c <= top; c += step) {
        const int y = yOf(c);
        ops << shell::DrawOp::line(kLeft - 80, y, kLeft, y);
        const QString t = QString::number(c);
        ops << shell::DrawOp::textAt(kLeft - 140 - textWidth(t, kTextSize), y - 120, kTextSize, t);
    }
    ops << shell::DrawOp::textAt(kLeft - 700, kTop - 500, kTextSize, QStringLiteral("人数"));

    // The bars, each band as wide as its points on the score axis.
    const int64_t bandRaw = int64_t(h.interval) * kScale;
    const int64_t axisRaw = std::max<int64_t>(1, bandRaw * std::max(1, bands));
    auto xOf = [&](int64_t raw) { return kLeft + int((__int128(raw) * plotW) / axisRaw); };
    // Every band is labelled while there is room for its label; else every
    // second, fifth, … one.
    const int labelTwips = textWidth(pointsText(bandRaw * bands), kTextSize) + 120;
    const int barW = std::max(1, plotW / std::max(1, bands));
    int every = 1;
    while (barW * every < labelTwips)
        ++every;
    for (int e = 0; e < bands; ++e) {
        const int x1 = xOf(bandRaw * e), x2 = xOf(bandRaw * (e + 1));
        const int c = h.counts[size_t(e)];
        if (c > 0) {
            const int y = yOf(c);
            const int l = x1 + std::min(30, (x2 - x1) / 8), r = x2 - std::min(30, (x2 - x1) / 8);
            ops << shell::DrawOp::line(l, y, r, y) << shell::DrawOp::line(l, y, l, kBottom)
                << shell::DrawOp::line(r, y, r, kBottom);
            // Hatched, so that a bar reads as filled on paper and on screen.
            for (int hx = l + 60; hx < r; hx += 60)
                ops << shell::DrawOp::line(hx, y, hx, kBottom);
            centred(ops, (l + r) / 2, y - 260, kTextSize, QString::number(c));
        }
        if (e % every == 0) {
            ops << shell::DrawOp::line(x1, kBottom, x1, kBottom + 80);
            centred(ops, x1, kBottom + 120, kTextSize, pointsText(bandRaw * e));
        }
    }
    ops << shell::DrawOp::line(kRight, kBottom, kRight, kBottom + 80);
    centred(ops, kRight, kBottom + 120, kTextSize, pointsText(bandRaw * bands));
    ops << shell::DrawOp::textAt(kRight - 200, kBottom + 420, kTextSize, QStringLiteral("分"));

    // The pass and excellent lines.
    int labelY = kTop - 420;
    for (const auto& [raw, name] : {std::pair{h.passLine, QStringLiteral("及格线")},
                                    std::pair{h.excellentLine, QStringLiteral("优秀线")}}) {
        if (raw < 0 || raw > axisRaw) continue;
        const int x = xOf(raw);
        dashed(ops, x, kTop - 120, kBottom);
        ops << shell::DrawOp::textAt(x + 60, labelY, kTextSize, name + u' ' + pointsText(raw));
        labelY -= 280;
    }

    // What the chart counts.
    QString note =
        QStringLiteral("参考 %1 人，缺考 %2 人，每 %3 分为一段").arg(h.sat).arg(h.absent).arg(h.interval);
    if (h.outside > 0) note += QStringLiteral("，%1 个分数超出卷面总分未画入").arg(h.outside);
    ops << shell::DrawOp::textAt(kLeft, kBottom + 700, kTextSize, note);
    return ops;
}

Outcome layoutScoreCharts(ScoreModel& model, std::unique_ptr<ScoreChartLayout>& out) {
    if (Outcome open = model.requireClass(); !open) return open;
    StatSettings settings;
    Outcome problem;
    if (!readStatSettings(model, settings, &problem)) return problem;
    std::vector<StatStudent> students;
    if (!readStatStudents(model, students, &problem)) return problem;
    const StatClass cls = statClass(model.classData(), settings.lines);
    if (cls.subjects <= 0) return Outcome::fail(Reason::Invalid, msg::kNoChartSubject);
    std::vector<Histogram> charts;
    for (int k = 0; k < cls.subjects; ++k)
        charts.push_back(histogram(cls, students, k, model.classData().bandInterval));
    out = std::make_unique<ScoreChartLayout>(std::move(charts),
                                             statTitle(model.className(), settings, QString()).trimmed());
    return Outcome::done();
}

} // namespace scores
