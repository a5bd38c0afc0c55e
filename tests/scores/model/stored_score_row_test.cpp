// A stored score shows in its student's row at once. When the visible grid
// is the score table as stored, only that row is computed again; whatever
// way the grid is brought up to date, it is exactly what filling the whole
// table again from the class would give.

#include "ScoresFixture.h"
#include "scores/model/ScoreReports.h"
#include "scores/model/ScoreSortFilter.h"

namespace {

class StoredScoreRow : public ScoresFixture {
protected:
    void SetUp() override {
        openClass();
        addSubjects({"语文", "数学"});
        for (const char* n : {"1", "2", "3"})
            ASSERT_TRUE(model.addStudent(QStringLiteral("学生") + n, n).ok);
        model.ShowScoreTable();
        QObject::connect(&model, &scores::ScoreModel::scoreGridChanged, [this] { ++wholeGrid; });
        QObject::connect(&model, &scores::ScoreModel::scoreRowsChanged,
                         [this](int first, int last) { rowsShown << qMakePair(first, last); });
    }
    void forget() {
        wholeGrid = 0;
        rowsShown.clear();
    }
    // The grid as it is, then as a fill of the whole table makes it.
    void expectSameAsWholeFill() {
        const shell::Grid shown = model.scoreGrid();
        const int rows = model.classData().rowCount;
        model.FillScoreGrid();
        EXPECT_EQ(shown, model.scoreGrid());
        EXPECT_EQ(rows, model.classData().rowCount);
    }
    int wholeGrid = 0;
    QList<QPair<int, int>> rowsShown;
    // Another writer of the same class, as the comment writer or another
    // program would be.
    classes::ClassState otherState;
    scores::ScoreModel other{otherState};
};

} // namespace

TEST_F(StoredScoreRow, OnlyTheStudentsRowIsShownAgainWhileTheTableIsAsStored) {
    struct Case {
        const char* what;
        std::function<scores::Outcome()> store;
        int row;
        QStringList cells; // columns 3.. of that row: 语文, 数学, total, average
    };
    scores::ScoreChange change;
    const std::vector<Case> cases{
        {"a score", [&] { return model.storeScore("语文", false, "2", "85"); }, 2, {"85", "0", "85", "42.5"}},
        // Wider than any text the column held: the column grows as a fill would make it.
        {"a wide score",
         [&] { return model.storeScore("数学", false, "2", "123.4567", &change); },
         2,
         {"85", "123.4567", "208.4567", "104.22835"}},
        {"undone by key",
         [&] { return model.setScore(change.student, change.slot, change.from); },
         2,
         {"85", "0", "85", "42.5"}},
        {"no score", [&] { return model.setScore(change.student, 0, QVariant()); }, 2, {"", "0", "0", "0"}},
        {"by name, the last student",
         [&] { return model.storeScore("语文", true, "学生3", "60"); },
         3,
         {"60", "0", "60", "30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forget();
        ASSERT_TRUE(c.store().ok);
        EXPECT_EQ(wholeGrid, 0);
        EXPECT_EQ(rowsShown, (QList<QPair<int, int>>{{c.row, c.row}}));
        QStringList cells;
        for (int col = 3; col <= 6; ++col)
            cells << model.scoreGrid().text(c.row, col);
        EXPECT_EQ(cells, c.cells);
        expectSameAsWholeFill();
    }
    EXPECT_EQ(model.statusPanel(2), QStringLiteral("共 3 位学生"));
}

TEST_F(StoredScoreRow, AnyOtherChangeSinceTheFillShowsTheWholeTable) {
    ASSERT_TRUE(other.classOpened(cls.workingClass()).ok);
    other.chooseEntrySubject(0);
    struct Case {
        const char* what;
        std::function<void()> before;
        QString student;
        int row;            // where the stored score shows
        QString otherCheck; // row 3's 语文 afterwards
    };
    const std::vector<Case> cases{
        // Another student's score written elsewhere shows along with ours.
        {"another writer", [&] { ASSERT_TRUE(other.storeScore("语文", false, "3", "77").ok); }, "1", 1, "77"},
        // A sorted table is shown in stored order again, as a fill does.
        {"sorted", [&] { scores::SortScores(model, false); }, "1", 1, "77"},
        // New weights saved without the table filled: every total changes.
        {"new weights",
         [&] {
             const QList<scores::FormulaRow> rows{{true, "200"}, {true, "100"}};
             ASSERT_TRUE(scores::saveCompositeFormula(model, "总分", rows).ok);
         },
         "2", 2, "77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        forget();
        ASSERT_TRUE(model.storeScore("语文", false, c.student, "90").ok);
        EXPECT_EQ(wholeGrid, 1);
        EXPECT_TRUE(rowsShown.isEmpty());
        EXPECT_EQ(column(2, 3), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(model.scoreGrid().text(c.row, 3), QStringLiteral("90"));
        EXPECT_EQ(model.scoreGrid().text(3, 3), c.otherCheck);
        expectSameAsWholeFill();
    }
    // The weights 200 % and 100 % count in every total, not only in the stored row.
    EXPECT_EQ(model.scoreGrid().text(3, 5), QStringLiteral("154"));
}

TEST_F(StoredScoreRow, ChangesElsewhereAreToldFromTheRowsAsShown) {
    ASSERT_TRUE(model.storeScore("语文", false, "2", "85").ok);
    ASSERT_TRUE(other.classOpened(cls.workingClass()).ok);

    // A comment written elsewhere changes no row the table shows: nothing is
    // filled again, although the class's change counter moved.
    forget();
    setField("2", QStringLiteral("内容"), QStringLiteral("认真"));
    model.refreshIfChanged();
    EXPECT_EQ(wholeGrid, 0);

    // The same student's score changed elsewhere is shown.
    other.chooseEntrySubject(0);
    ASSERT_TRUE(other.storeScore("语文", false, "2", "86").ok);
    model.refreshIfChanged();
    EXPECT_GT(wholeGrid, 0);
    EXPECT_EQ(model.scoreGrid().text(2, 3), QStringLiteral("86"));
}
