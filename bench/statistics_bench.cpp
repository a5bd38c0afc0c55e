// The exam statistics of a grade: every figure and every place of 6
// subjects and the total for 20,000 and 200,000 students (1 in 50 scores
// absent), against a hand-written pass doing the same per-row work (sums,
// squares, extremes, line counts, then a sort per subject for the median and
// the places). And the distribution charts of 20,000 students: the
// histograms, every page's draw operations and one page painted.
#include "classes/model/ClassFiles.h"
#include "common/Require.h"
#include "scores/model/ScoreChart.h"
#include "scores/model/ScoreStatistics.h"
#include "shell/ui/PagePainter.h"
#include "store/Schema.h"

#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>

namespace {

constexpr int kSubjects = 6;

scores::StatClass grade() {
    scores::StatClass c;
    c.subjects = kSubjects;
    for (int k = 0; k < kSubjects; ++k) {
        c.names[size_t(k)] = QStringLiteral("科目%1").arg(k);
        c.fullMarks[size_t(k)] = store::Currency::fromInt(k < 3 ? 150 : 100);
        c.weights[size_t(k)] = store::Currency::fromInt(100);
    }
    c.totalName = QStringLiteral("总分");
    return c;
}

std::vector<scores::StatStudent> students(int n) {
    std::vector<scores::StatStudent> out(static_cast<size_t>(n));
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < kSubjects; ++k) {
            const int full = k < 3 ? 150 : 100;
            // Halves from 0 to full marks, bunched around 70 %.
            const int halves = int((next() >> 8) % uint32_t(full)) + int((next() >> 8) % uint32_t(full + 1));
            out[size_t(i)].score[size_t(k)] = int64_t(halves) * 5000;
            if ((next() >> 10) % 50 == 0) out[size_t(i)].absent |= quint16(1u << k);
        }
    }
    return out;
}

void BM_Statistics(benchmark::State& state) {
    const scores::StatClass cls = grade();
    const auto st = students(int(state.range(0)));
    for (auto _ : state) {
        scores::StatResult r = scores::computeStatistics(cls, st);
        benchmark::DoNotOptimize(r.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Statistics)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The same figures and places written out by hand, for the same rows: one
// pass per column over the students, then a sort of its values.
struct HandRow {
    int sat = 0, absent = 0, full = 0, pass = 0, excellent = 0, low = 0;
    __int128 sum = 0, squares = 0;
    int64_t hi = 0, lo = 0, middleTwice = 0;
};

void handColumn(const std::vector<int64_t>& values, const std::vector<int>& who, int64_t full, HandRow& row,
                std::vector<int>& place, std::vector<int64_t>& sorted) {
    row.sat = int(values.size());
    if (values.empty()) return;
    const int64_t passLine = full * 60 / 100, excellentLine = full * 85 / 100, lowLine = full * 40 / 100;
    row.hi = row.lo = values[0];
    for (const int64_t v : values) {
        row.sum += v;
        row.squares += __int128(v) * v;
        row.hi = std::max(row.hi, v);
        row.lo = std::min(row.lo, v);
        row.full += v >= full;
        row.pass += v >= passLine;
        row.excellent += v >= excellentLine;
        row.low += v < lowLine;
    }
    sorted = values;
    std::sort(sorted.begin(), sorted.end(), std::greater<int64_t>());
    const size_t m = sorted.size();
    row.middleTwice = m % 2 ? sorted[m / 2] * 2 : sorted[m / 2 - 1] + sorted[m / 2];
    for (size_t j = 0; j < values.size(); ++j)
        place[size_t(who[j])] =
            int(std::lower_bound(sorted.begin(), sorted.end(), values[j], std::greater<int64_t>()) -
                sorted.begin()) +
            1;
}

void BM_HandWrittenPass(benchmark::State& state) {
    const auto st = students(int(state.range(0)));
    const size_t n = st.size();
    for (auto _ : state) {
        std::vector<HandRow> rows(kSubjects + 1);
        std::vector<std::vector<int>> places(kSubjects + 1, std::vector<int>(n, 0));
        std::vector<int64_t> values, sorted;
        std::vector<int> who;
        std::vector<int64_t> totals(n, 0);
        for (int k = 0; k <= kSubjects; ++k) {
            values.clear();
            who.clear();
            for (size_t i = 0; i < n; ++i) {
                if (k < kSubjects) {
                    totals[i] += st[i].score[size_t(k)];
                    if ((st[i].absent >> k) & 1u) {
                        ++rows[size_t(k)].absent;
                        continue;
                    }
                    values.push_back(st[i].score[size_t(k)]);
                } else {
                    if (st[i].absent) {
                        ++rows[size_t(k)].absent;
                        continue;
                    }
                    values.push_back(totals[i]);
                }
                who.push_back(int(i));
            }
            handColumn(values, who, k < kSubjects ? (k < 3 ? 1500000 : 1000000) : 7500000, rows[size_t(k)],
                       places[size_t(k)], sorted);
        }
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(places.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HandWrittenPass)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The ranked view's grid (what the teacher sees after the figures).
void BM_RankGrid(benchmark::State& state) {
    const scores::StatClass cls = grade();
    auto st = students(int(state.range(0)));
    for (size_t i = 0; i < st.size(); ++i) {
        st[i].name = QStringLiteral("学生%1").arg(i);
        st[i].number = QString::number(20001 + i);
    }
    const scores::StatResult r = scores::computeStatistics(cls, st);
    for (auto _ : state) {
        shell::Grid g = scores::rankGrid(cls, st, r, kSubjects);
        benchmark::DoNotOptimize(g.rows());
    }
}
BENCHMARK(BM_RankGrid)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Every subject's histogram and page, and one page painted at screen size.
void BM_Charts(benchmark::State& state) {
    const scores::StatClass cls = grade();
    const auto st = students(int(state.range(0)));
    for (auto _ : state) {
        std::vector<scores::Histogram> charts;
        for (int k = 0; k < kSubjects; ++k)
            charts.push_back(scores::histogram(cls, st, k, 5));
        const scores::ScoreChartLayout layout(std::move(charts), QStringLiteral("高一年级 期中考试"));
        int ops = 0;
        for (int p = 0; p < layout.pageCount(); ++p)
            ops += int(layout.page(p).size());
        const QImage page = shell::renderPage(layout, 0, 96.0);
        benchmark::DoNotOptimize(ops);
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_Charts)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The teacher's click on "成绩统计表" and "名次表" for a class of 20,000
// stored students (the class table and its absent marks read from the file,
// the figures, the grid), beside the score table's own fill of the same
// class as the floor of reading it.
struct StoredGrade {
    QTemporaryDir dir;
    classes::ClassState cls;
    std::unique_ptr<scores::ScoreModel> model;

    StoredGrade() {
        qputenv("VELTRANO_DATA_DIR", dir.path().toUtf8());
        bench_support::require(store::ensureDataFiles(dir.path()).isEmpty(), "data files");
        const QString name = QStringLiteral("高一年级");
        bench_support::require(classes::ClassFiles::create(name, false).ok, "class");
        model = std::make_unique<scores::ScoreModel>(cls);
        bench_support::require(model->classOpened(name).ok, "class opened");
        for (int k = 0; k < kSubjects; ++k)
            bench_support::require(
                model->addSubject(QStringLiteral("科目%1").arg(k), QString::number(k < 3 ? 150 : 100)).ok,
                "subject");
        const auto st = students(20000);
        auto rs = store::Recordset::OpenTable(classes::ClassFiles::databasePath(), name);
        store::Database db = rs->database();
        bench_support::require(db.beginTransaction(), "begin");
        for (size_t i = 0; i < st.size(); ++i) {
            rs->AddNew();
            rs->SetField(QStringLiteral("姓名"), QStringLiteral("学生%1").arg(i));
            rs->SetField(QStringLiteral("编号"), QString::number(100001 + i));
            for (int k = 0; k < kSubjects; ++k)
                rs->SetField(QStringLiteral("js%1").arg(k),
                             QVariant::fromValue(store::Currency::fromRaw(st[i].score[size_t(k)])));
            bench_support::require(rs->Update(), "student row");
        }
        bench_support::require(db.commit(), "commit");
        // 1 in 50 scores absent, as above.
        bench_support::require(rs->Refresh(), "refresh");
        bench_support::require(db.beginTransaction(), "begin marks");
        QHash<qint64, scores::absent::Change> marks;
        size_t i = 0;
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
            if (classes::isSettingsRow(rs->text(QStringLiteral("编号")))) continue;
            if (st[i].absent) marks.insert(rs->storedKey(), {0x3f, st[i].absent});
            ++i;
        }
        QString why;
        bench_support::require(scores::absent::apply(db, name, marks, &why), "marks");
        bench_support::require(db.commit(), "commit marks");
        model->LoadSettings();
    }
};

StoredGrade& stored() {
    static StoredGrade g;
    return g;
}

void BM_StatisticsTableClick(benchmark::State& state) {
    scores::ScoreModel& m = *stored().model;
    for (auto _ : state)
        bench_support::require(scores::ShowStatisticsTable(m).ok, "statistics");
    if (m.scoreGrid().text(7, 1) != m.classData().totalTitle) state.SkipWithError("wrong table");
}
BENCHMARK(BM_StatisticsTableClick)->Unit(benchmark::kMillisecond);

void BM_RankTableClick(benchmark::State& state) {
    scores::ScoreModel& m = *stored().model;
    for (auto _ : state)
        bench_support::require(scores::ShowRankTable(m, kSubjects).ok, "ranks");
}
BENCHMARK(BM_RankTableClick)->Unit(benchmark::kMillisecond);

void BM_Floor_ScoreTableFill(benchmark::State& state) {
    scores::ScoreModel& m = *stored().model;
    for (auto _ : state)
        m.ShowScoreTable();
}
BENCHMARK(BM_Floor_ScoreTableFill)->Unit(benchmark::kMillisecond);

} // namespace
