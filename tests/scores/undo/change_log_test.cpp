// Every change of a score, a name or a comment is in the class database's
// change log, written in the transaction of the change; an edit can be
// undone and redone as one step through the model, and the log (read back
// from the file) says how each value came and went.

#include "ScoresFixture.h"
#include "classes/model/ChangeLog.h"
#include "comments/model/CommentWriter.h"
#include "scores/model/ScoreImport.h"
#include "shell/core/Backups.h"

#include <QDir>

namespace {

using classes::changelog::Entry;
using classes::changelog::Way;

class ChangeLog : public ScoresFixture {
protected:
    void SetUp() override {
        openClass();
        addSubjects({"语文", "数学"});
        for (const char* n : {"1", "2", "3"})
            ASSERT_TRUE(model.addStudent(QStringLiteral("学生") + n, n).ok);
        model.ShowScoreTable();
    }
    QList<Entry> log() {
        QList<Entry> out;
        QString error;
        EXPECT_TRUE(classes::changelog::readAll(dbPath(), out, &error)) << error;
        return out;
    }
    // "field from→to way" of each entry, oldest first.
    QStringList logLines() {
        QStringList out;
        for (const Entry& e : log())
            out << QStringLiteral("%1 %2 %3→%4 %5").arg(e.number, e.field, e.from, e.to, e.way);
        return out;
    }
    QString score(int row, int col) { return model.scoreGrid().text(row, col); }
};

} // namespace

TEST_F(ChangeLog, EachWayOfChangingAScoreIsLoggedWithTheChange) {
    ASSERT_TRUE(model.storeScore("语文", false, "1", "90").ok);
    ASSERT_TRUE(model.setScore(model.studentKeyAt(2), 1, "77.5", nullptr, Way::Typed).ok);
    // The same value again changes nothing and logs nothing.
    ASSERT_TRUE(model.storeScore("语文", false, "1", "90.0").ok);

    scores::ImportRequest r;
    r.rows = {{"学号", "姓名", "语文"}, {"2", "学生二", "60"}, {"9", "新生", "88"}};
    r.columns = {scores::kImportNumber, scores::kImportName, scores::kImportFirstSubject};
    scores::ClassChange imported;
    const auto done = scores::importStudents(model, r, &imported);
    ASSERT_TRUE(done) << done.messages.join(" ");

    EXPECT_EQ(logLines(), (QStringList{"1 js0 0→90 录入", "2 js1 0→77.5 录入", "2 姓名 学生2→学生二 导入",
                                       "2 js0 0→60 导入", "9 js0 →88 导入"}));
    const QList<Entry> entries = log();
    for (const Entry& e : entries) {
        EXPECT_EQ(e.className, cls.workingClass());
        EXPECT_TRUE(e.time.isValid());
    }
    EXPECT_EQ(entries[0].student, model.studentKeyAt(1));

    // A cell's history, as its context menu shows it.
    QString title;
    QList<Entry> history;
    ASSERT_TRUE(model.cellHistory(2, 3, title, history).ok);
    EXPECT_EQ(title, "学生二（2）的语文");
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].from + history[0].to + history[0].way, "060导入");
    ASSERT_TRUE(model.cellHistory(2, 1, title, history).ok);
    EXPECT_EQ(history.size(), 1);
    EXPECT_EQ(model.cellHistory(2, 0, title, history).reason, scores::Reason::NotFound);

    // The log is a table of the class database, never a class.
    EXPECT_EQ(tableTexts(dbPath(), classes::changelog::kTable).size(), 5);
    EXPECT_TRUE(classes::ClassFiles::isReservedName("changelog"));
    EXPECT_FALSE(classes::ClassFiles::list().contains(classes::changelog::kTable));
}

TEST_F(ChangeLog, AnImportIsUndoneAndRedoneAsOneStep) {
    ASSERT_TRUE(model.storeScore("数学", false, "3", "50").ok);
    const QStringList before = snapshot();
    scores::ImportRequest r;
    r.rows = {{"学号", "姓名", "语文", "数学"}, {"3", "", "91", "92"}, {"7", "新生甲", "70", ""}};
    r.columns = {scores::kImportNumber, scores::kImportName, scores::kImportFirstSubject,
                 scores::kImportFirstSubject + 1};
    scores::ClassChange change;
    ASSERT_TRUE(scores::importStudents(model, r, &change).ok);
    const QStringList after = snapshot();
    ASSERT_EQ(change.added.size(), 1);
    ASSERT_EQ(change.cells.size(), 2);

    ASSERT_TRUE(model.applyChange(change, true).ok);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(model.classData().rowCount, 4); // three students and the heading row
    EXPECT_EQ(score(3, 4), "50");

    ASSERT_TRUE(model.applyChange(change, false).ok);
    // The new student is back at its place in the stored order.
    EXPECT_EQ(snapshot(), after);
    EXPECT_EQ(score(4, 2), "7");
    EXPECT_EQ(score(4, 3), "70");
    EXPECT_EQ(logLines().mid(logLines().size() - 4),
              (QStringList{"3 js0 91→0 恢复", "3 js1 92→50 恢复", "3 js0 0→91 恢复", "3 js1 50→92 恢复"}));
}

TEST_F(ChangeLog, ABlockOfCellsIsOneTransactionWithItsLog) {
    scores::ClassChange block;
    for (int row = 1; row <= 3; ++row)
        for (int slot = 0; slot < 2; ++slot)
            block.cells.append({model.studentKeyAt(row),
                                QStringLiteral("js%1").arg(slot),
                                {},
                                QString::number(row * 10 + slot)});
    // A student removed meanwhile: nothing of the block is written or logged.
    scores::ClassChange stale = block;
    stale.cells.append({9999, "js0", {}, "1"});
    const QStringList before = snapshot();
    const scores::Outcome refused = model.writeCells(stale, Way::Pasted);
    EXPECT_EQ(refused.reason, scores::Reason::NotFound);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(log().isEmpty());

    ASSERT_TRUE(model.writeCells(block, Way::Pasted).ok);
    EXPECT_EQ(score(2, 3), "20");
    EXPECT_EQ(score(3, 4), "31");
    EXPECT_EQ(log().size(), 6);
    EXPECT_EQ(block.cells[0].from.value<store::Currency>().raw(), 0);

    ASSERT_TRUE(model.applyChange(block, true).ok);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(score(3, 4), "0");
    EXPECT_EQ(log().size(), 12);
    EXPECT_EQ(log().last().way, "恢复");
}

TEST_F(ChangeLog, ALogThatCannotBeWrittenRefusesTheChange) {
    // Another program's table where the log belongs: the score is refused
    // and stays as it was.
    {
        store::Database db = store::Database::OpenDatabase(dbPath());
        ASSERT_TRUE(db.CreateTable(classes::changelog::kTable, {{"x", store::FieldKind::Text, 10}}));
    }
    const QStringList before = snapshot();
    const scores::Outcome o = model.storeScore("语文", false, "1", "90");
    EXPECT_EQ(o.reason, scores::Reason::Failed);
    ASSERT_FALSE(o.messages.isEmpty());
    EXPECT_TRUE(o.messages.last().startsWith("保存失败：")) << o.messages.last();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(score(1, 3), "0");
}

TEST_F(ChangeLog, CommentsAreLoggedAndTheLogIsInEveryBackup) {
    cls.open(classes::ClassState::Taker::CommentWorking, cls.workingClass());
    comments::CommentWriter writer(cls);
    ASSERT_TRUE(writer.save({"学生2", -1}, "学生2", "2", "学习认真。").ok);
    ASSERT_TRUE(writer.save({"学生2", -1}, "学生2", "2", "学习认真，乐于助人。").ok);
    EXPECT_EQ(logLines(),
              (QStringList{"2 内容 你→学习认真。 录入", "2 内容 学习认真。→学习认真，乐于助人。 录入"}));

    const scores::Outcome backed = shell::backups::backupAll(folder.path(), QDateTime::currentDateTime());
    ASSERT_TRUE(backed.ok) << backed.messages.join(" ");
    const QStringList copies =
        QDir(shell::backups::folder(folder.path())).entryList({"cCj218_*.mdb"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QList<Entry> copied;
    ASSERT_TRUE(classes::changelog::readAll(
        QDir(shell::backups::folder(folder.path())).filePath(copies.first()), copied));
    EXPECT_EQ(copied.size(), 2);
    EXPECT_EQ(copied.last().to, "学习认真，乐于助人。");
}

TEST_F(ChangeLog, TheLogIsWrittenThroughQtSqlAsWell) {
    // When the driver's handle is not used, rows go through Qt Sql alike.
    store::Database::setDriverReadsForTesting(true);
    const scores::Outcome o = model.storeScore("数学", false, "3", "66.25");
    store::Database::setDriverReadsForTesting(false);
    ASSERT_TRUE(o.ok) << o.messages.join(" ");
    const QList<Entry> entries = log();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].field + entries[0].from + entries[0].to + entries[0].way, "js1066.25录入");
    EXPECT_EQ(entries[0].student, model.studentKeyAt(3));
}
