// The start: from the program's exec until the splash window has painted,
// in processor time (the machine is shared; wall time says little), set
// against the smallest Qt Widgets program: one label with a Chinese text,
// until it has painted. Both report their own CPU time at the first paint
// (the program with --report-first-paint), so what follows the paint is
// not counted. The program starts on a data folder that is complete and
// backed up today, as on every start but the day's first; the first run,
// which makes the files, is not measured. Each is run `range(0)` times per
// iteration (1 and 10), so the figure at ten is ten starts.
#include "common/Require.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The processor time the program reported at its first paint, or a
// negative number when it reported none.
double firstPaintCpuMs(const QString& program, const QStringList& arguments, const QString& dataDir) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELTRANO_DATA_DIR"), dataDir);
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("first-paint-cpu-ms ")) return line.mid(19).toDouble();
    return -1;
}

void run(benchmark::State& state, const QString& program, const QStringList& arguments,
         bool dayFirst = false) {
    QTemporaryDir data;
    bench_support::require(data.isValid(), "data folder");
    // The day's first start makes the data files and their backup.
    bench_support::require(firstPaintCpuMs(program, arguments, data.path()) >= 0, "first start");
    const int starts = int(state.range(0));
    double total = 0;
    for (auto _ : state) {
        double cpu = 0;
        for (int i = 0; i < starts; ++i) {
            if (dayFirst) QDir(QDir(data.path()).filePath(QStringLiteral("备份"))).removeRecursively();
            const double ms = firstPaintCpuMs(program, arguments, data.path());
            if (ms < 0) state.SkipWithError("no first paint reported");
            cpu += ms;
        }
        state.SetIterationTime(cpu / 1e3);
        total += cpu;
    }
    state.counters["cpu_ms_per_start"] =
        benchmark::Counter(total / starts, benchmark::Counter::kAvgIterations);
}

void BM_StartToSplashPainted(benchmark::State& state) {
    run(state, QStringLiteral(VELTRANO_PROGRAM), {QStringLiteral("--report-first-paint")});
}

void BM_DayFirstStartToSplashPainted(benchmark::State& state) {
    run(state, QStringLiteral(VELTRANO_PROGRAM), {QStringLiteral("--report-first-paint")}, true);
}

void BM_OneLabelPainted(benchmark::State& state) {
    run(state, QStringLiteral(VELTRANO_ONE_LABEL), {});
}

} // namespace

BENCHMARK(BM_StartToSplashPainted)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayFirstStartToSplashPainted)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLabelPainted)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);
