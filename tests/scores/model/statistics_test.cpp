// The statistics table, its lines and the ranked view on a class worked out
// by hand (StatisticsFixture.h).

#include "StatisticsFixture.h"
#include "scores/model/ScoreChart.h"

using namespace scores;

namespace {

QStringList rowOf(const shell::Grid& g, int r) {
    QStringList out;
    for (int c = 0; c < g.cols(); ++c)
        out << g.text(r, c);
    return out;
}

} // namespace

class ScoreStatistics : public StatisticsFixture {};

TEST_F(ScoreStatistics, HandWorkedFiguresOfEverySubjectAndTheTotal) {
    twelveStudents();
    ASSERT_TRUE(ShowStatisticsTable(model).ok);
    const shell::Grid& g = model.scoreGrid();
    EXPECT_EQ(rowOf(g, 0), kStatColumns);
    // 语文: S09 absent, eleven sat; 105 above the paper counts as a score.
    // 数学: 77.125 rounds away from zero to 77.13; the median is (90 + 84) / 2.
    // 综合分: S09 has no total; 131.5 is below the pass line 132 (60% of 220).
    struct Case {
        int row;
        QStringList cells;
    } cases[] = {
        {1,
         {"1", "语文", "11", "1", "73.50", "76.00", "20.88", "105", "39", "1", "8", "72.7%", "5", "45.5%",
          "1", "9.1%"}},
        {2,
         {"2", "数学", "12", "0", "77.13", "87.00", "33.91", "120", "0", "1", "8", "66.7%", "4", "33.3%", "2",
          "16.7%"}},
        {3,
         {"3", "综合分", "11", "1", "147.64", "172.00", "52.90", "215", "39", "0", "7", "63.6%", "3", "27.3%",
          "2", "18.2%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(rowOf(g, c.row), c.cells);
    }
    EXPECT_TRUE(g.hasBackColor(1, 7)) << "the highest 语文 score is above full marks";
    EXPECT_FALSE(g.hasBackColor(2, 7));
    EXPECT_EQ(model.viewState().printTitle, QStringLiteral("初一1班 成绩统计表"));
}

TEST_F(ScoreStatistics, PlacesShareTiesAndLeaveTheAbsentOut) {
    twelveStudents();
    // Sorted by the total's place: S11 and S12 share 5th, the next is 7th;
    // S09 (absent in 语文) has no 语文 place and no total, so comes last.
    ASSERT_TRUE(ShowRankTable(model, 2).ok);
    const shell::Grid& g = model.scoreGrid();
    EXPECT_EQ(rowOf(g, 0),
              (QStringList{"", "姓名", "学号", "语文", "名次", "数学", "名次", "综合分", "名次"}));
    struct Case {
        int row;
        QStringList cells;
    } cases[] = {
        {1, {"1", "甲", "S01", "95", "2", "120", "1", "215", "1"}},
        {2, {"2", "癸", "S10", "105", "1", "90", "6", "195", "2"}},
        {3, {"3", "丙", "S03", "88", "3", "102", "3", "190", "3"}},
        {4, {"4", "乙", "S02", "88", "3", "96", "5", "184", "4"}},
        {5, {"5", "子", "S11", "70", "7", "102", "3", "172", "5"}},
        {6, {"6", "丑", "S12", "88", "3", "84", "7", "172", "5"}},
        {7, {"7", "丁", "S04", "76", "6", "72", "8", "148", "7"}},
        {11, {"11", "辛", "S08", "39", "11", "0", "12", "39", "11"}},
        {12, {"12", "壬", "S09", "缺考", "", "110", "2", "缺考", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(rowOf(g, c.row), c.cells);
    }
    EXPECT_TRUE(g.hasBackColor(2, 3)) << "105 of 100 is highlighted";
    EXPECT_FALSE(g.hasBackColor(1, 3));
    EXPECT_EQ(model.viewState().printTitle, QStringLiteral("初一1班 名次表"));

    // In stored order, then by a subject's place.
    ASSERT_TRUE(ShowRankTable(model, -1).ok);
    EXPECT_EQ(model.scoreGrid().text(1, 2), QStringLiteral("S01"));
    EXPECT_EQ(model.scoreGrid().text(9, 2), QStringLiteral("S09"));
    ASSERT_TRUE(ShowRankTable(model, 0).ok);
    EXPECT_EQ(model.scoreGrid().column(2).mid(0, 6), (QStringList{"S10", "S01", "S02", "S03", "S12", "S04"}));
}

TEST_F(ScoreStatistics, LinesAreKeptPerClassAndRefusedWhenBad) {
    twelveStudents();
    // 数学 at 50 / 80 / 30 % of 120: lines 60, 96 and 36.
    ASSERT_TRUE(saveStatLines(model, 1, QStringLiteral("50"), QStringLiteral("80"), QStringLiteral("30")).ok);
    StatSettings s;
    ASSERT_TRUE(readStatSettings(model, s));
    EXPECT_EQ(s.lines[1].pass, store::Currency::fromInt(50));
    EXPECT_EQ(s.lines[0], StatLines{}) << "语文 keeps the defaults";
    ASSERT_TRUE(ShowStatisticsTable(model).ok);
    EXPECT_EQ(rowOf(model.scoreGrid(), 2).mid(10), (QStringList{"9", "75.0%", "5", "41.7%", "2", "16.7%"}));

    const QStringList before = tableTexts(dbPath(), stats::kLinesTable);
    struct Refusal {
        const char* pass;
        const char* excellent;
        const char* low;
        int slot;
        QString message;
    } refusals[] = {
        {"6o", "80", "30", 1, msg::kLineNotNumber}, {"60", "", "30", 1, msg::kLineNotNumber},
        {"60", "101", "30", 1, msg::kLineOrder},    {"60", "50", "30", 1, msg::kLineOrder},
        {"60", "80", "70", 1, msg::kLineOrder},     {"60", "80", "30", 5, msg::kNoStatSubject},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.pass);
        const Outcome o = saveStatLines(model, r.slot, QString::fromUtf8(r.pass),
                                        QString::fromUtf8(r.excellent), QString::fromUtf8(r.low));
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.messages, QStringList{r.message});
        EXPECT_EQ(tableTexts(dbPath(), stats::kLinesTable), before);
    }

    // The total's lines, and another class that keeps its own.
    ASSERT_TRUE(
        saveStatLines(model, kTotalLines, QStringLiteral("50"), QStringLiteral("90"), QStringLiteral("0"))
            .ok);
    ASSERT_TRUE(ShowStatisticsTable(model).ok);
    EXPECT_EQ(model.scoreGrid().text(3, 10), QStringLiteral("8")) << "50% of 220 is 110: 131.5 passes now";
    EXPECT_EQ(model.scoreGrid().text(3, 14), QStringLiteral("0"));
    openClass(QStringLiteral("初一2班"));
    ASSERT_TRUE(readStatSettings(model, s));
    EXPECT_EQ(s.lines, AllLines{});
}

TEST_F(ScoreStatistics, ExamNameAndDateHeadTheTitle) {
    twelveStudents();
    ASSERT_TRUE(saveExam(model, QStringLiteral(" 期中考试 "), QStringLiteral("2024/06/28")).ok);
    ASSERT_TRUE(ShowStatisticsTable(model).ok);
    EXPECT_EQ(model.viewState().printTitle, QStringLiteral("初一1班 期中考试 2024-6-28 成绩统计表"));
    const QStringList before = tableTexts(dbPath(), stats::kExamTable);
    const Outcome bad = saveExam(model, QStringLiteral("期末"), QStringLiteral("2024-13-1"));
    EXPECT_EQ(bad.messages, QStringList{msg::kExamDateBad});
    const Outcome broken = saveExam(model, QStringLiteral("期\n末"), QString());
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(tableTexts(dbPath(), stats::kExamTable), before);
    // A date can be taken away again.
    ASSERT_TRUE(saveExam(model, QStringLiteral("期中考试"), QString()).ok);
    ASSERT_TRUE(ShowStatisticsTable(model).ok);
    EXPECT_EQ(model.viewState().printTitle, QStringLiteral("初一1班 期中考试 成绩统计表"));
}

TEST_F(ScoreStatistics, EdgesOfTheFigures) {
    // Nobody sat: counts only, no mean, no rate. An even count's median is
    // the mean of the two middle scores.
    StatClass cls;
    cls.subjects = 2;
    cls.names = {QStringLiteral("甲"), QStringLiteral("乙")};
    cls.fullMarks[0] = cls.fullMarks[1] = store::Currency::fromInt(100);
    cls.weights[0] = cls.weights[1] = store::Currency::fromInt(100);
    std::vector<StatStudent> st(4);
    const int64_t s0[] = {100000, 875000, 600000, 905000};
    for (size_t i = 0; i < st.size(); ++i) {
        st[i].score[0] = s0[i];
        st[i].absent = 0b10;
    }
    const StatResult r = computeStatistics(cls, st);
    EXPECT_EQ(medianText(r.rows[0]), QStringLiteral("73.75"));
    EXPECT_EQ(meanText(r.rows[0]), QStringLiteral("62.00"));
    EXPECT_EQ(r.rows[1].sat, 0);
    EXPECT_EQ(r.rows[1].absent, 4);
    EXPECT_EQ(meanText(r.rows[1]), QString());
    EXPECT_EQ(rateText(r.rows[1].pass, r.rows[1].sat), QString());
    EXPECT_EQ(r.rows[2].sat, 0) << "nobody sat every subject";
    const shell::Grid g = statisticsGrid(cls, r);
    EXPECT_EQ(rowOf(g, 2).mid(1, 6), (QStringList{"乙", "0", "4", "", "", ""}));

    struct {
        __int128 raw;
        const char* text;
    } amounts[] = {{0, "0"}, {595000, "59.5"}, {-5000, "-0.5"}, {843333, "84.3333"}, {1, "0.0001"}};
    for (const auto& a : amounts)
        EXPECT_EQ(amountText(a.raw), QString::fromUtf8(a.text));
    EXPECT_EQ(rateText(2, 3), QStringLiteral("66.7%"));
    EXPECT_EQ(rateText(1, 8), QStringLiteral("12.5%"));
    EXPECT_EQ(rateText(0, 7), QStringLiteral("0.0%"));
    EXPECT_EQ(rateText(7, 7), QStringLiteral("100.0%"));
    EXPECT_EQ(twoDecimals(-105), QStringLiteral("-1.05"));
}

TEST_F(ScoreStatistics, DistributionChartCountsBandsAndMarksTheLines) {
    twelveStudents();
    std::unique_ptr<ScoreChartLayout> layout;
    ASSERT_TRUE(layoutScoreCharts(model, layout).ok);
    ASSERT_EQ(layout->pageCount(), 2);
    // 语文 by the class's interval of 10: 0-9.9 … 100-109.9, S09 left out, 105 in the last band.
    const Histogram& h = layout->charts()[0];
    EXPECT_EQ(h.interval, 10);
    EXPECT_EQ(h.counts, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 3, 1, 1}));
    EXPECT_EQ(h.sat, 11);
    EXPECT_EQ(h.absent, 1);
    EXPECT_EQ(h.outside, 0);
    QStringList texts;
    for (const shell::DrawOp& op : layout->page(0))
        if (op.kind == shell::DrawOp::Kind::Text) texts << op.text;
    for (const char* t :
         {"初一1班 语文成绩分布图", "及格线 60", "优秀线 85", "参考 11 人，缺考 1 人，每 10 分为一段", "110"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // 数学's lines follow its full marks of 120.
    QStringList maths;
    for (const shell::DrawOp& op : layout->page(1))
        if (op.kind == shell::DrawOp::Kind::Text) maths << op.text;
    EXPECT_TRUE(maths.contains(QStringLiteral("及格线 72")));
    EXPECT_TRUE(maths.contains(QStringLiteral("优秀线 102")));

    // A score beyond the last band is counted apart and said so; an
    // interval below 1 is taken as 1.
    const StatClass cls = statClass(model.classData(), AllLines{});
    std::vector<StatStudent> st(2);
    st[0].score[0] = 1250000; // 125 of 100
    st[1].score[0] = -10000;
    const Histogram odd = histogram(cls, st, 0, 0);
    EXPECT_EQ(odd.interval, 1);
    EXPECT_EQ(odd.counts.size(), 101u);
    EXPECT_EQ(odd.outside, 2);
}

TEST_F(ScoreStatistics, TheTotalIsTheScoreTablesWeightedTotal) {
    twelveStudents();
    // Weights of 33.3333 % and 150 %: every step rounds, as the score table's total does.
    ASSERT_TRUE(saveCompositeFormula(model, QStringLiteral("总分"),
                                     {{true, QStringLiteral("33.3333")}, {true, QStringLiteral("150")}})
                    .ok);
    model.ShowScoreTable();
    QHash<QString, QString> shown;
    for (int r = 1; r <= 12; ++r)
        shown.insert(model.scoreGrid().text(r, 2), model.scoreGrid().text(r, 5));
    ASSERT_TRUE(ShowRankTable(model, -1).ok);
    int compared = 0;
    for (int r = 1; r <= 12; ++r) {
        const QString number = model.scoreGrid().text(r, 2);
        if (number == u"S09") continue; // absent in 语文: no total
        EXPECT_EQ(model.scoreGrid().text(r, 7), shown.value(number)) << number;
        ++compared;
    }
    EXPECT_EQ(compared, 11);
    EXPECT_EQ(model.scoreGrid().text(0, 7), QStringLiteral("总分"));
}
