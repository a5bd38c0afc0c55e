// Spreadsheet-speed entry in the score manager, on a whole grade (2,000
// students) and ten times that (20,000), 13 subjects: a pasted block of
// every student's 13 scores planned (the preview), stored with its change-
// log rows in one transaction and the score table shown again, and undone;
// one score typed into a grid cell, stored, logged and shown. Each beside
// a hand-written baseline doing the same per-row work: SQLite statements
// of its own for the writes, the same number parsing for the preview.

#include "classes/model/ChangeLog.h"
#include "classes/model/ClassFiles.h"
#include "common/DataFolder.h"
#include "scores/model/ScoreModel.h"
#include "scores/model/ScorePaste.h"
#include "shell/ui/GridView.h"
#include "store/Schema.h"

#include <QApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>

namespace {

using bench_support::folder;
using bench_support::require;

constexpr int kSubjects = 13;

// A class of `students` students with 13 subjects and scores in all of them.
const QString& grade(int students) {
    static std::map<int, QString> made;
    if (auto it = made.find(students); it != made.end()) return it->second;
    folder();
    const QString name = QStringLiteral("粘贴%1").arg(students);
    require(classes::ClassFiles::create(name, false).ok, "class");
    {
        classes::ClassState cls;
        scores::ScoreModel m(cls);
        require(m.classOpened(name).ok, "class opened");
        for (int k = 0; k < kSubjects; ++k)
            require(m.addSubject(QStringLiteral("科目%1").arg(k), QStringLiteral("100")).ok, "subject");
    }
    sqlite3* h = nullptr;
    sqlite3_open(folder().db.toUtf8().constData(), &h);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    QString sql = QStringLiteral("INSERT INTO \"%1\" VALUES ('你', ?, ?").arg(name);
    for (int k = 0; k < kSubjects; ++k)
        sql += QStringLiteral(", ?");
    sql += u')';
    const QByteArray q = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, q.constData(), -1, &st, nullptr);
    for (int i = 0; i < students; ++i) {
        const QByteArray student = QStringLiteral("学生%1").arg(i).toUtf8();
        const QByteArray number = QByteArray::number(100001 + i);
        sqlite3_bind_text(st, 1, student.constData(), int(student.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        for (int k = 0; k < kSubjects; ++k)
            sqlite3_bind_int64(st, 3 + k, (((i + 1) * (k + 7)) % 100) * 10000LL);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return made.emplace(students, name).first->second;
}

// Every student's 13 scores, each `shift` points above what the grade was
// made with (so that every cell changes from one round to the next).
scores::CellBlock block(int students, int shift) {
    scores::CellBlock out;
    out.reserve(students);
    for (int i = 0; i < students; ++i) {
        QStringList row;
        for (int k = 0; k < kSubjects; ++k)
            row << QString::number((((i + 1) * (k + 7)) % 100) + shift) + QStringLiteral(".5");
        out.append(row);
    }
    return out;
}

// The score window's grid, shown offscreen and following the model.
struct ShownGrid {
    shell::GridView view;
    explicit ShownGrid(scores::ScoreModel& m) {
        view.resize(1000, 600);
        view.show();
        QObject::connect(&m, &scores::ScoreModel::scoreGridChanged, &view,
                         [this, &m] { view.setGrid(m.scoreGrid()); });
        QObject::connect(&m, &scores::ScoreModel::scoreRowsChanged, &view,
                         [this, &m](int first, int last) { view.updateRows(m.scoreGrid(), first, last); });
        QCoreApplication::processEvents();
    }
};

struct OpenClass {
    classes::ClassState cls;
    scores::ScoreModel m{cls};
    ShownGrid shown{m};
    explicit OpenClass(int students) {
        require(m.classOpened(grade(students)).ok, "class opened");
        m.ShowScoreTable();
        QCoreApplication::processEvents();
    }
};

void BM_PastePreview(benchmark::State& state) {
    const int students = int(state.range(0));
    OpenClass c(students);
    const scores::CellBlock b = block(students, 1);
    for (auto _ : state) {
        scores::PastePlan plan;
        require(scores::planPaste(c.m, 1, 3, b, plan).ok, "planned");
        benchmark::DoNotOptimize(plan.cells.size());
        if (plan.cells.size() != qsizetype(students) * kSubjects) state.SkipWithError("not every cell");
    }
}
BENCHMARK(BM_PastePreview)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Baseline of the preview: the same per-cell work by hand, each pasted
// text and the text the grid shows parsed as amounts and compared, and the
// changed cell kept with its old and new text.
void BM_Hand_PastePreview(benchmark::State& state) {
    const int students = int(state.range(0));
    OpenClass c(students);
    const scores::CellBlock b = block(students, 1);
    const shell::Grid& g = c.m.scoreGrid();
    for (auto _ : state) {
        QList<QPair<QString, QString>> changed;
        for (int i = 0; i < b.size(); ++i)
            for (int k = 0; k < kSubjects; ++k) {
                const auto now = store::Currency::parse(g.text(i + 1, 3 + k));
                const auto want = store::Currency::parse(b[i][k].trimmed());
                if (want && (!now || now->raw() != want->raw()))
                    changed.append({g.text(i + 1, 3 + k), b[i][k]});
            }
        benchmark::DoNotOptimize(changed.size());
    }
}
BENCHMARK(BM_Hand_PastePreview)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The block stored (one transaction, a log row per cell) and the score
// table shown again.
void BM_PasteStore(benchmark::State& state) {
    const int students = int(state.range(0));
    OpenClass c(students);
    const scores::CellBlock blocks[2] = {block(students, 1), block(students, 2)};
    // Across runs too: the class keeps what the last run stored.
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scores::PastePlan plan;
        require(scores::planPaste(c.m, 1, 3, blocks[round++ % 2], plan).ok, "planned");
        state.ResumeTiming();
        if (const auto o = scores::writePaste(c.m, plan); !o.ok) {
            state.SkipWithError(o.messages.join(" ").toUtf8().constData());
            break;
        }
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PasteStore)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Undo of a stored block: every cell put back, a log row each, the table
// shown again.
void BM_PasteUndo(benchmark::State& state) {
    const int students = int(state.range(0));
    OpenClass c(students);
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scores::PastePlan plan;
        require(scores::planPaste(c.m, 1, 3, block(students, 3 + round++ % 2), plan).ok, "planned");
        require(scores::writePaste(c.m, plan).ok, "stored");
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!c.m.applyChange(plan.change, true).ok) {
            state.SkipWithError("not undone");
            break;
        }
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PasteUndo)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Baseline of storing (and of undoing, which writes the same): by hand,
// one transaction, per student one UPDATE of its 13 scores by rowid and 13
// log rows, through prepared statements of SQLite's own.
void BM_Hand_PasteStore(benchmark::State& state) {
    const int students = int(state.range(0));
    const QString& name = grade(students);
    {
        // The log table made, as the model makes it on the first change.
        OpenClass c(students);
        require(c.m.typeCell(1, 3, QStringLiteral("1")).ok, "log made");
    }
    sqlite3* h = nullptr;
    sqlite3_open(folder().db.toUtf8().constData(), &h);
    sqlite3_exec(h, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    std::vector<long long> rowids;
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray sel =
            QStringLiteral("SELECT rowid FROM \"%1\" WHERE \"编号\" NOT LIKE 'listKM%' ORDER BY rowid")
                .arg(name)
                .toUtf8();
        sqlite3_prepare_v2(h, sel.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            rowids.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    QString upd = QStringLiteral("UPDATE \"%1\" SET ").arg(name);
    for (int k = 0; k < kSubjects; ++k)
        upd += QStringLiteral("%1js%2=?").arg(k ? QStringLiteral(",") : QString()).arg(k);
    upd += QStringLiteral(" WHERE rowid=?");
    const QByteArray u = upd.toUtf8();
    const QByteArray ins = QStringLiteral("INSERT INTO \"changeLog\" VALUES (?,?,?,?,?,?,?,?,?)").toUtf8();
    const QByteArray cls = name.toUtf8();
    int round = 0;
    for (auto _ : state) {
        const int shift = 1 + round++ % 2;
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* su = nullptr;
        sqlite3_stmt* si = nullptr;
        sqlite3_prepare_v2(h, u.constData(), -1, &su, nullptr);
        sqlite3_prepare_v2(h, ins.constData(), -1, &si, nullptr);
        const QByteArray now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8();
        for (size_t i = 0; i < rowids.size(); ++i) {
            for (int k = 0; k < kSubjects; ++k)
                sqlite3_bind_int64(su, 1 + k, ((((int(i) + 1) * (k + 7)) % 100) + shift) * 10000LL + 5000);
            sqlite3_bind_int64(su, 1 + kSubjects, rowids[i]);
            sqlite3_step(su);
            sqlite3_reset(su);
            for (int k = 0; k < kSubjects; ++k) {
                const QByteArray field = QByteArray("js") + QByteArray::number(k);
                const QByteArray to = QByteArray::number((((int(i) + 1) * (k + 7)) % 100) + shift) + ".5";
                sqlite3_bind_text(si, 1, cls.constData(), int(cls.size()), SQLITE_STATIC);
                sqlite3_bind_int64(si, 2, rowids[i]);
                sqlite3_bind_text(si, 3, "100001", -1, SQLITE_STATIC);
                sqlite3_bind_text(si, 4, "学生", -1, SQLITE_STATIC);
                sqlite3_bind_text(si, 5, field.constData(), int(field.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(si, 6, "1", -1, SQLITE_STATIC);
                sqlite3_bind_text(si, 7, to.constData(), int(to.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(si, 8, now.constData(), int(now.size()), SQLITE_STATIC);
                sqlite3_bind_text(si, 9, "粘贴", -1, SQLITE_STATIC);
                sqlite3_step(si);
                sqlite3_reset(si);
            }
        }
        sqlite3_finalize(su);
        sqlite3_finalize(si);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(h);
}
BENCHMARK(BM_Hand_PasteStore)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One score typed into a grid cell: checked, stored with its log row,
// its row recomputed and repainted.
void BM_TypeScore(benchmark::State& state) {
    const int students = int(state.range(0));
    OpenClass c(students);
    const int row = students / 2;
    int i = 0;
    for (auto _ : state) {
        if (!c.m.typeCell(row, 8, QString::number(60 + (i++ % 40))).ok) state.SkipWithError("not stored");
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TypeScore)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Baseline: the same by hand, one UPDATE by rowid and one log row in one
// transaction, committed to disk.
void BM_Hand_TypeScore(benchmark::State& state) {
    const int students = int(state.range(0));
    {
        OpenClass c(students);
        require(c.m.typeCell(1, 3, QStringLiteral("1")).ok, "log made");
    }
    const QString& name = grade(students);
    sqlite3* h = nullptr;
    sqlite3_open(folder().db.toUtf8().constData(), &h);
    sqlite3_exec(h, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    const QByteArray upd = QStringLiteral("UPDATE \"%1\" SET js5=? WHERE \"编号\"='%2'")
                               .arg(name)
                               .arg(100001 + students / 2)
                               .toUtf8();
    const QByteArray ins = QByteArray(
        "INSERT INTO \"changeLog\" VALUES ('c', 1, '1', 'n', 'js5', '0', ?, '2026-01-01 00:00:00', '录入')");
    sqlite3_stmt* su = nullptr;
    sqlite3_stmt* si = nullptr;
    sqlite3_prepare_v2(h, upd.constData(), -1, &su, nullptr);
    sqlite3_prepare_v2(h, ins.constData(), -1, &si, nullptr);
    int i = 0;
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(su, 1, (60 + (i % 40)) * 10000LL);
        sqlite3_step(su);
        sqlite3_reset(su);
        sqlite3_bind_int(si, 1, 60 + (i++ % 40));
        sqlite3_step(si);
        sqlite3_reset(si);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(su);
    sqlite3_finalize(si);
    sqlite3_close(h);
}
BENCHMARK(BM_Hand_TypeScore)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
