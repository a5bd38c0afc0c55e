// Absent scores ("缺考") typed, marked on the grid and imported, and scores
// outside their paper's full marks highlighted and counted.

#include "StatisticsFixture.h"
#include "scores/model/ScoreImport.h"

using namespace scores;

class AbsentScores : public StatisticsFixture {
protected:
    // The marks of the open class as stored.
    absent::Marks marks() {
        store::Database db = store::Database::OpenDatabase(dbPath());
        QString why;
        const auto m = absent::read(db, cls.workingClass(), &why);
        EXPECT_TRUE(m) << why.toStdString();
        return m.value_or(absent::Marks());
    }
    // A class-shaped table under one of our tables' names, as a class made
    // before the name was kept for the score manager: the class file now
    // refuses such a class, so it is made straight in the store.
    void foreignTable(const QString& name) {
        store::Database db = store::Database::OpenDatabase(dbPath());
        ASSERT_TRUE(db.CreateTable(name, store::classTableFields())) << db.lastError().toStdString();
    }
    QString stored(const QString& number, int slot) {
        auto rs = table();
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext())
            if (rs->text(QStringLiteral("编号")) == number) return rs->text(QStringLiteral("js%1").arg(slot));
        return QStringLiteral("?");
    }
};

TEST_F(AbsentScores, TypedInTheEntryBoxAndTakenBackByANumber) {
    twelveStudents();
    model.ShowScoreTable();
    const qint64 s01 = keyOf(QStringLiteral("S01"));
    // Each absent word marks the score and stores 0; a number takes the mark away.
    struct Case {
        const char* typed;
        bool absent;
        QString storedScore;
        QString shown;
    } cases[] = {{"缺考", true, "0", "缺考"}, {"91", false, "91", "91"},     {" 缺 ", true, "0", "缺考"},
                 {"缺考", true, "0", "缺考"}, {"ABSENT", true, "0", "缺考"}, {"", false, "0", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const bool wasAbsent = marks().has(s01, 1);
        ScoreChange change;
        const Outcome o = model.storeScore(QStringLiteral("数学"), false, QStringLiteral("S01"),
                                           QString::fromUtf8(c.typed), &change);
        ASSERT_TRUE(o.ok) << o.messages.join(u' ');
        EXPECT_EQ(marks().has(s01, 1), c.absent);
        EXPECT_EQ(stored(QStringLiteral("S01"), 1), c.storedScore);
        EXPECT_EQ(model.scoreGrid().text(1, 4), c.shown);
        EXPECT_EQ(change.wasAbsent, wasAbsent);
        EXPECT_EQ(change.absent, c.absent);
    }
    // A blank box still says it stores 0, as it always has.
    EXPECT_EQ(
        model.storeScore(QStringLiteral("数学"), false, QStringLiteral("S01"), QString()).messages.value(0),
        msg::kEmptyScore);
    EXPECT_TRUE(marks().has(keyOf(QStringLiteral("S09")), 0)) << "other marks stay";
    // A word that is not a score nor an absence is still refused.
    const QStringList before = snapshot();
    EXPECT_EQ(model.storeScore(QStringLiteral("数学"), false, QStringLiteral("S01"), QStringLiteral("缺席"))
                  .messages,
              QStringList{msg::kNumberOnly});
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AbsentScores, GridMenuMarksOnlyScoresOfTheScoreTable) {
    twelveStudents();
    model.ShowScoreTable();
    EXPECT_EQ(model.scoreCell(9, 3), ScoreModel::ScoreCell::Absent);
    EXPECT_EQ(model.scoreCell(2, 4), ScoreModel::ScoreCell::Present);
    for (auto [row, col] : {std::pair{2, 2}, {2, 5}, {0, 3}, {13, 3}})
        EXPECT_EQ(model.scoreCell(row, col), ScoreModel::ScoreCell::None) << row << "," << col;

    ASSERT_TRUE(model.markAbsentAt(2, 4, true).ok);
    EXPECT_EQ(model.scoreGrid().text(2, 4), QStringLiteral("缺考"));
    EXPECT_EQ(stored(QStringLiteral("S02"), 1), QStringLiteral("0"));
    ASSERT_TRUE(model.markAbsentAt(9, 3, false).ok);
    EXPECT_EQ(model.scoreGrid().text(9, 3), QStringLiteral("0")) << "the stored 0 shows again";
    EXPECT_FALSE(marks().has(keyOf(QStringLiteral("S09")), 0));

    // Anywhere else, and on any other view, nothing is written.
    ASSERT_TRUE(ShowStatisticsTable(model).ok);
    const QStringList before = snapshot();
    const QStringList marksBefore = tableTexts(dbPath(), absent::kTable);
    for (auto [row, col] : {std::pair{2, 4}, {1, 1}}) {
        const Outcome o = model.markAbsentAt(row, col, true);
        EXPECT_EQ(o.messages, QStringList{msg::kAbsentOnlyOnScores});
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(tableTexts(dbPath(), absent::kTable), marksBefore);
    // The statistics now count S02 absent in 数学 and S09 present in 语文.
    EXPECT_EQ(model.scoreGrid().text(1, 2), QStringLiteral("12"));
    EXPECT_EQ(model.scoreGrid().text(2, 3), QStringLiteral("1"));
}

TEST_F(AbsentScores, ImportTakesAbsentCellsInsteadOfDroppingTheRow) {
    twelveStudents();
    ImportRequest req;
    req.rows = {{"学号", "姓名", "语文", "数学"},
                {"S01", "甲", "缺考", "99"},
                {"S09", "壬", "66", "缺"},
                {"S20", "新生", "absent", "50"}};
    req.columns = {kImportNumber, kImportName, kImportFirstSubject, kImportFirstSubject + 1};
    ImportCheck check;
    ASSERT_TRUE(checkImport(model, req, &check).ok);
    EXPECT_TRUE(check.problems.isEmpty());
    EXPECT_EQ(check.added, 1);
    ASSERT_TRUE(importStudents(model, req).ok);
    const absent::Marks m = marks();
    EXPECT_TRUE(m.has(keyOf(QStringLiteral("S01")), 0));
    EXPECT_FALSE(m.has(keyOf(QStringLiteral("S09")), 0)) << "a number takes the earlier mark away";
    EXPECT_TRUE(m.has(keyOf(QStringLiteral("S09")), 1));
    EXPECT_TRUE(m.has(keyOf(QStringLiteral("S20")), 0));
    EXPECT_EQ(m.count(), 3);
    EXPECT_EQ(stored(QStringLiteral("S01"), 0), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("S01"), 1), QStringLiteral("99"));
    EXPECT_EQ(stored(QStringLiteral("S20"), 0), QStringLiteral("0"));
    // The import shows the score table: absent cells read "缺考".
    EXPECT_EQ(model.scoreGrid().text(1, 3), QStringLiteral("缺考"));
    EXPECT_EQ(model.scoreGrid().text(13, 3), QStringLiteral("缺考"));
    EXPECT_EQ(model.scoreGrid().text(13, 4), QStringLiteral("50"));
}

TEST_F(AbsentScores, MarksGoWithADeletedStudent) {
    twelveStudents();
    const qint64 s09 = keyOf(QStringLiteral("S09"));
    ASSERT_TRUE(model.deleteStudent(QStringLiteral("S09")).ok);
    EXPECT_FALSE(marks().has(s09, 0));
    EXPECT_TRUE(marks().empty());
}

TEST_F(AbsentScores, ScoresOutsideThePaperAreHighlightedAndCounted) {
    twelveStudents();
    setField(QStringLiteral("S02"), QStringLiteral("js1"), QStringLiteral("-3"));
    model.ShowScoreTable();
    const shell::Grid& g = model.scoreGrid();
    // S10's 105 of 100 and S02's -3; 120 of 120 is within the paper.
    EXPECT_TRUE(g.hasBackColor(10, 3));
    EXPECT_EQ(g.backColor(10, 3), kOutOfRangeColour);
    EXPECT_TRUE(g.hasBackColor(2, 4));
    EXPECT_FALSE(g.hasBackColor(1, 4));
    EXPECT_FALSE(g.hasBackColor(9, 3)) << "an absent cell is not a score";
    EXPECT_EQ(model.rangeStatus(), QStringLiteral("2 个分数超出卷面总分"));
    // Still stored as typed.
    EXPECT_EQ(stored(QStringLiteral("S10"), 0), QStringLiteral("105"));

    // Putting one right clears its cell and the count follows.
    ASSERT_TRUE(
        model.storeScore(QStringLiteral("语文"), false, QStringLiteral("S10"), QStringLiteral("100")).ok);
    EXPECT_FALSE(model.scoreGrid().hasBackColor(10, 3));
    EXPECT_EQ(model.rangeStatus(), QStringLiteral("1 个分数超出卷面总分"));
    ASSERT_TRUE(
        model.storeScore(QStringLiteral("数学"), false, QStringLiteral("S02"), QStringLiteral("121")).ok);
    EXPECT_EQ(model.rangeStatus(), QStringLiteral("1 个分数超出卷面总分"));
    ASSERT_TRUE(
        model.storeScore(QStringLiteral("数学"), false, QStringLiteral("S02"), QStringLiteral("120")).ok);
    EXPECT_EQ(model.rangeStatus(), QString());
    // A whole fill counts afresh, the same as the rows did one by one.
    model.ShowScoreTable();
    EXPECT_EQ(model.rangeStatus(), QString());
    EXPECT_EQ(model.outOfRangeCount(), 0);
}

// A class that happens to carry the name of the marks' table (made before
// any mark was written): the statistics say so, an absent score is refused
// and nothing is written, and the score table still shows every score.
TEST_F(AbsentScores, ATableOfTheMarksNameThatIsNotOursIsNamedAndLeftAlone) {
    foreignTable(absent::kTable);
    twelveStudentsWithoutMarks();
    const QString why = QStringLiteral("数据库中的表“statAbsent”不是缺考记录表。");
    const Outcome shown = ShowStatisticsTable(model);
    EXPECT_EQ(shown.messages, QStringList{QStringLiteral("无法读取缺考记录：") + why});
    const QStringList before = snapshot();
    const Outcome typed =
        model.storeScore(QStringLiteral("语文"), false, QStringLiteral("S01"), QStringLiteral("缺考"));
    EXPECT_FALSE(typed.ok);
    EXPECT_EQ(typed.messages, QStringList{QStringLiteral("无法读取缺考记录：") + why});
    EXPECT_EQ(snapshot(), before);
    // A score is still stored, and a student still deleted.
    ASSERT_TRUE(
        model.storeScore(QStringLiteral("语文"), false, QStringLiteral("S01"), QStringLiteral("96")).ok);
    ASSERT_TRUE(model.deleteStudent(QStringLiteral("S12")).ok);
    model.ShowScoreTable();
    EXPECT_EQ(model.scoreGrid().text(1, 3), QStringLiteral("96"));
    EXPECT_EQ(model.scoreGrid().text(12, 2), QString());
    EXPECT_EQ(model.statusPanel(0), QStringLiteral("无法读取缺考记录：") + why);

    foreignTable(stats::kLinesTable);
    const QStringList kept = snapshot();
    const Outcome lines =
        saveStatLines(model, 0, QStringLiteral("60"), QStringLiteral("85"), QStringLiteral("40"));
    EXPECT_FALSE(lines.ok);
    EXPECT_TRUE(lines.messages.value(0).startsWith(QStringLiteral("保存失败："))) << lines.messages.value(0);
    EXPECT_EQ(snapshot(), kept);
}
