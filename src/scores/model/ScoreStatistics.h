#pragma once

// The figures a teacher hands in after an exam: per subject and for the
// total, how many sat and how many were absent, the mean, median, standard
// deviation, highest and lowest score, and the counts and rates at full
// marks, at or above the pass and excellent lines and below the low line;
// and every student's place (名次) in each subject and in the total.
//
// Scores marked absent (AbsentMarks.h) are left out of every figure and
// place; a student absent in any subject has no total to compare and is
// left out of the total's figures and places. Sums are exact (counts of
// ten-thousandths in 128 bits), so a mean or a rate never depends on the
// order of the rows.

#include "AbsentMarks.h"
#include "ScoreModel.h"

#include <QDate>
#include <array>
#include <vector>

namespace scores {

// The lines of one subject, in percent of its full marks: a score at or
// above the pass or excellent line counts there; a score below the low
// line is a low score.
struct StatLines {
    store::Currency pass = store::Currency::fromInt(60);
    store::Currency excellent = store::Currency::fromInt(85);
    store::Currency low = store::Currency::fromInt(40);
    bool operator==(const StatLines&) const = default;
};

// Lines of subject fields 0..12 and, at kTotalLines, of the total.
constexpr int kTotalLines = kSlots;
using AllLines = std::array<StatLines, kSlots + 1>;

// What a class keeps for its statistics: the lines and the exam they are
// about (its name and date head the printed table).
struct StatSettings {
    AllLines lines{};
    QString exam;
    QDate date;
};

namespace stats {
// Kept beside the classes, under names no class may take.
inline const QString& kLinesTable = classes::ClassFiles::kLinesTable;
inline const QString& kExamTable = classes::ClassFiles::kExamTable;
} // namespace stats

namespace msg {
inline const QString kLinesSaved = QStringLiteral("统计分数线已经保存！");
inline const QString kLineNotNumber = QStringLiteral("分数线只能以数字表示，请重做！");
inline const QString kLineOrder = QStringLiteral("分数线应为：低分线 ≤ 及格线 ≤ 优秀线 ≤ 100，请重做！");
inline const QString kExamDateBad = QStringLiteral("考试日期应写成“2024-6-28”的样子，请重做！");
inline const QString kWiderThanPaper =
    QStringLiteral("这张表比纸宽，打印前请在“页面设置”中选择横向或更大的纸张。");
inline const QString kNoStatSubject = QStringLiteral("没有选择科目，请选择后再确定！");
} // namespace msg

// ------------------------------------------------------------ figures

// One student as the figures read it: the scores of subjects 0..n-1 as
// counts of ten-thousandths (a score never written is 0) and the subjects
// marked absent, one bit per subject.
struct StatStudent {
    qint64 key = -1;
    QString name;
    QString number;
    std::array<int64_t, kSlots> score{};
    quint16 absent = 0;
};

// The class as the figures read it.
struct StatClass {
    int subjects = 0;
    std::array<QString, kSlots> names;
    QString totalName;
    std::array<store::Currency, kSlots> fullMarks{};
    std::array<store::Currency, kSlots> weights{};
    AllLines lines{};
};
StatClass statClass(const ClassData& data, const AllLines& lines);

// The figures of one row (a subject or the total), exact: values are counts
// of ten-thousandths.
struct Figures {
    int sat = 0;    // 参考人数
    int absent = 0; // 缺考人数
    __int128 sum = 0;
    __int128 sumSquares = 0;
    __int128 highest = 0;
    __int128 lowest = 0;
    __int128 middleTwice = 0; // the middle score twice, or the two middle ones added
    __int128 fullMarks = 0;
    long double deviation = 0; // population standard deviation, in points
    int full = 0, pass = 0, excellent = 0, low = 0;
};

struct StatResult {
    int subjects = 0;
    // Rows 0..subjects-1 the subjects, row `subjects` the total.
    std::vector<Figures> rows;
    // Per student (in the order given): the weighted total, and the place in
    // subject k (k = subjects: the total); 0 for no place (absent).
    std::vector<__int128> totals;
    std::vector<std::array<int, kSlots + 1>> places;
};

// Every figure and place of the class in one go.
StatResult computeStatistics(const StatClass& cls, const std::vector<StatStudent>& students);

// Texts as the table shows them: an amount in its shortest form ("98",
// "59.5"); a value to two decimals ("84.33"), rounded half away from zero;
// a count over the candidates as a rate to one decimal with "%" ("63.6%").
QString amountText(__int128 raw);
QString twoDecimals(__int128 hundredths);
QString rateText(int count, int of);
// The mean, median and population standard deviation of a row, to two
// decimals; empty when nobody sat.
QString meanText(const Figures& f);
QString medianText(const Figures& f);
QString deviationText(const Figures& f);

// The statistics table: heading row, one row per subject, then the total.
shell::Grid statisticsGrid(const StatClass& cls, const StatResult& result);
inline const QStringList kStatColumns{QString(),
                                      QStringLiteral("科目"),
                                      QStringLiteral("参考人数"),
                                      QStringLiteral("缺考人数"),
                                      QStringLiteral("平均分"),
                                      QStringLiteral("中位数"),
                                      QStringLiteral("标准差"),
                                      QStringLiteral("最高分"),
                                      QStringLiteral("最低分"),
                                      QStringLiteral("满分人数"),
                                      QStringLiteral("及格人数"),
                                      QStringLiteral("及格率"),
                                      QStringLiteral("优秀人数"),
                                      QStringLiteral("优秀率"),
                                      QStringLiteral("低分人数"),
                                      QStringLiteral("低分率")};

// The ranked view: 序号, 姓名, 学号, each subject's score and its place,
// the total and its place. Rows in the order `sortKey` asks: -1 the class's
// stored order, k a subject's place, `subjects` the total's place (places
// ascending, the unplaced last, equal places in stored order). Absent scores
// show "缺考"; scores outside 0..full marks are highlighted.
shell::Grid rankGrid(const StatClass& cls, const std::vector<StatStudent>& students, const StatResult& result,
                     int sortKey);

// ------------------------------------------------------------ the open class

// The statistics settings of the open class (defaults where none are kept).
// False, with the refusal in *problem, when they cannot be read.
bool readStatSettings(ScoreModel& model, StatSettings& out, Outcome* problem = nullptr);

// The students of the open class with their absent marks; false when no
// class is open or it cannot be read (*problem says why).
bool readStatStudents(ScoreModel& model, std::vector<StatStudent>& out, Outcome* problem = nullptr);

// Stores the lines of subject field `slot` (kTotalLines: the total) as
// typed, and the exam's name and date ("" for none, else "2024-6-28").
// Refused, nothing written, when a line is not a number, the lines are out
// of order, or the name or date is bad.
Outcome saveStatLines(ScoreModel& model, int slot, const QString& pass, const QString& excellent,
                      const QString& low);
Outcome saveExam(ScoreModel& model, const QString& exam, const QString& date);
// The statistics frame's "保存": the exam and one subject's lines, all
// checked before anything is written, then written together.
Outcome saveStatistics(ScoreModel& model, const QString& exam, const QString& date, int slot,
                       const QString& pass, const QString& excellent, const QString& low);

// The title of the printed and exported tables: the class, the exam and its
// date, then what the table is ("初一1班 期中考试 2024-6-28 成绩统计表").
QString statTitle(const QString& className, const StatSettings& s, const QString& what);

// "成绩统计表": the statistics table in the score grid, with its title.
Outcome ShowStatisticsTable(ScoreModel& model);
// "名次表": the ranked view in the score grid, with its title.
Outcome ShowRankTable(ScoreModel& model, int sortKey = -1);

} // namespace scores
