// The score window's grid as a spreadsheet: scores, names and 学号 typed
// into their cells (real key events), stored through the model's checks
// with their change-log rows, Enter going down and Tab right; every edit of
// the window undone and redone with Ctrl+Z and Ctrl+Y. What is stored is
// read back from the class database.

#include "ScoresFixture.h"
#include "classes/model/ChangeLog.h"
#include "scores/ui/frames/TaskFrame.h"
#include "shell/core/Settings.h"
#include "ui/ScoreWindowFixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QUndoStack>

namespace {

class GridTyping : public ScoreWindow {
protected:
    void SetUp() override {
        ScoreWindow::SetUp();
        createClass(QStringLiteral("初二3班"));
        scores::ScoreModel& m = w->model();
        for (const char* s : {"语文", "数学"})
            ASSERT_TRUE(m.addSubject(QString::fromUtf8(s), "100").ok);
        for (const char* n : {"1", "2", "3"})
            ASSERT_TRUE(m.addStudent(QStringLiteral("学生") + n, n).ok);
        menu("mIamgeStd");
        shell::MessageBox::takeShown();
        // Ctrl+Z and Ctrl+Y are the active window's shortcuts.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    shell::GridView* grid() { return w->grid(); }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void at(int row, int col) { grid()->setCurrentIndex(grid()->gridModel()->index(row, col)); }
    QPair<int, int> current() { return {grid()->currentIndex().row(), grid()->currentIndex().column()}; }
    // The open cell's editor (a closed one waits for deletion, hidden).
    QLineEdit* editor() {
        for (QLineEdit* e : grid()->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    }
    // Types ASCII text as keys: the first opens the cell's editor.
    void typeKeys(const QString& text, Qt::Key end) {
        QTest::keyClick(grid(), text.at(0).toLatin1());
        QLineEdit* e = editor();
        ASSERT_TRUE(e);
        QTest::keyClicks(e, text.mid(1));
        QTest::keyClick(e, end);
        settle();
    }
    // Chinese comes as an input method gives it: F2, then the text.
    void typeText(const QString& text, Qt::Key end) {
        QTest::keyClick(grid(), Qt::Key_F2);
        QLineEdit* e = editor();
        ASSERT_TRUE(e);
        e->setText(text);
        QTest::keyClick(e, end);
        settle();
    }
    // The stored field of student `number`, read from the file.
    QString stored(const QString& number, const QString& field) {
        auto rs = store::Recordset::OpenTable(folder.file(store::kClassDb), QStringLiteral("初二3班"));
        if (!rs) return "?";
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext())
            if (rs->text(QStringLiteral("编号")) == number) return rs->text(field);
        return "-";
    }
    QStringList logWays() {
        QList<classes::changelog::Entry> all;
        EXPECT_TRUE(classes::changelog::readAll(folder.file(store::kClassDb), all));
        QStringList out;
        for (const auto& e : all)
            out << e.field + ":" + e.from + "→" + e.to + ":" + e.way;
        return out;
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(w, Qt::Key(k), mods);
        settle();
    }
};

} // namespace

TEST_F(GridTyping, ScoresAreTypedDownAColumnAndAcrossARow) {
    at(1, 3);
    typeKeys("85", Qt::Key_Return);
    EXPECT_EQ(current(), qMakePair(2, 3)); // Enter goes down
    typeKeys("90.5", Qt::Key_Tab);
    EXPECT_EQ(current(), qMakePair(2, 4)); // Tab goes right, without opening that cell
    EXPECT_FALSE(editor());
    typeKeys("77", Qt::Key_Return);

    EXPECT_EQ(stored("1", "js0"), "85");
    EXPECT_EQ(stored("2", "js0"), "90.5");
    EXPECT_EQ(stored("2", "js1"), "77");
    EXPECT_EQ(cell(2, 5), "167.5"); // the total follows
    EXPECT_EQ(cell(1, 3), "85");
    // Success is a note in the status bar, never a box to click away.
    EXPECT_TRUE(shell::MessageBox::takeShown().isEmpty());
    EXPECT_EQ(w->statusPanel(0)->text(), scores::msg::kScoreStored);
    EXPECT_EQ(logWays(), (QStringList{"js0:0→85:录入", "js0:0→90.5:录入", "js1:0→77:录入"}));

    // Esc drops what was typed.
    at(3, 3);
    typeKeys("12", Qt::Key_Escape);
    EXPECT_EQ(stored("3", "js0"), "0");
    EXPECT_EQ(cell(3, 3), "0");

    // Refused by the entry strip's rule; nothing written, the cell as stored.
    at(1, 3);
    typeKeys("abc", Qt::Key_Return);
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList{scores::msg::kNumberOnly});
    EXPECT_EQ(stored("1", "js0"), "85");
    EXPECT_EQ(cell(1, 3), "85");
    EXPECT_EQ(logWays().size(), 3);
    // The row number, the total and the average are not typed into.
    at(1, 5);
    QTest::keyClick(grid(), Qt::Key_F2);
    EXPECT_FALSE(editor());
}

TEST_F(GridTyping, NamesAndNumbersAreTypedWithTheRostersChecks) {
    at(2, 1);
    typeText(QStringLiteral("  李明 "), Qt::Key_Return);
    EXPECT_EQ(stored("2", "姓名"), QStringLiteral("李明"));
    at(2, 2);
    typeKeys("1", Qt::Key_Return); // held by 学生1
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList{scores::msg::numberOwned(QStringLiteral("学生1"))});
    at(2, 2);
    typeKeys("20", Qt::Key_Return);
    EXPECT_EQ(stored("20", "姓名"), QStringLiteral("李明"));
    EXPECT_EQ(cell(2, 2), "20");
    at(1, 1);
    typeText(QStringLiteral(" "), Qt::Key_Return);
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList{scores::msg::kNameOrNumberEmpty});
    EXPECT_EQ(stored("1", "姓名"), QStringLiteral("学生1"));
}

TEST_F(GridTyping, EveryEditIsUndoneAndRedoneWithTheKeys) {
    QUndoStack* stack = w->undoStack();
    EXPECT_FALSE(w->entry("mEditUndo")->isEnabled());
    at(1, 3);
    typeKeys("60", Qt::Key_Return);
    typeKeys("70", Qt::Key_Return);
    EXPECT_TRUE(w->entry("mEditUndo")->isEnabled());

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stored("2", "js0"), "0");
    EXPECT_EQ(cell(2, 3), "0");
    EXPECT_EQ(stored("1", "js0"), "60");
    EXPECT_TRUE(w->entry("mEditRedo")->isEnabled());
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(stored("2", "js0"), "70");
    EXPECT_EQ(cell(2, 3), "70");
    EXPECT_EQ(logWays().mid(2), (QStringList{"js0:70→0:恢复", "js0:0→70:恢复"}));

    // A roster change through its frame, and a subject change, one step each.
    menu("mEditStudens");
    get<QLineEdit>("txtStdNameNum(0)")->setText(QStringLiteral("新同学"));
    get<QLineEdit>("txtStdNameNum(1)")->setText("9");
    get<QPushButton>("cmdEditStdNameNum(0)")->click();
    get<QLineEdit>("txtStdNameNum(1)")->setText("1");
    get<QPushButton>("cmdEditStdNameNum(3)")->click(); // 删除 学生1
    EXPECT_EQ(stored("9", "姓名"), QStringLiteral("新同学"));
    EXPECT_EQ(stored("1", "姓名"), "-");
    const int steps = stack->count();

    w->entry("mEditUndo")->trigger(); // the deleted student comes back, scores and place
    EXPECT_EQ(stored("1", "姓名"), QStringLiteral("学生1"));
    EXPECT_EQ(stored("1", "js0"), "60");
    EXPECT_EQ(cell(1, 2), "1");
    w->entry("mEditUndo")->trigger(); // the added one goes
    EXPECT_EQ(stored("9", "姓名"), "-");
    w->entry("mEditRedo")->trigger();
    EXPECT_EQ(stored("9", "姓名"), QStringLiteral("新同学"));
    EXPECT_EQ(stack->count(), steps);

    // Another class has steps of its own: the stack starts empty.
    createClass(QStringLiteral("初二4班"));
    EXPECT_EQ(stack->count(), 0);
    EXPECT_FALSE(w->entry("mEditUndo")->isEnabled());
}

TEST_F(GridTyping, AbsentIsTypedAsTheEntryStripTakesItAndAScoresHistoryIsOnItsMenu) {
    at(2, 4);
    typeText(QStringLiteral("缺考"), Qt::Key_Return);
    EXPECT_EQ(w->model().scoreCell(2, 4), scores::ScoreModel::ScoreCell::Absent);
    EXPECT_EQ(stored("2", "js1"), "0");
    at(2, 4);
    typeKeys("88", Qt::Key_Return);
    EXPECT_EQ(w->model().scoreCell(2, 4), scores::ScoreModel::ScoreCell::Present);
    EXPECT_EQ(stored("2", "js1"), "88");
    EXPECT_EQ(logWays(), QStringList{"js1:0→88:录入"});

    std::unique_ptr<QMenu> menu(w->gridMenu(2, 4));
    ASSERT_TRUE(menu);
    QAction* history = menu->findChild<QAction*>(QStringLiteral("mGridHistory"));
    ASSERT_TRUE(history);
    history->trigger();
    auto* dlg = w->findChild<QDialog*>(QStringLiteral("dlgCellHistory"));
    ASSERT_TRUE(dlg);
    auto* table = dlg->findChild<QTableWidget*>(QStringLiteral("tabHistory"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text() + table->item(0, 2)->text() + table->item(0, 3)->text(), "录入088");
    EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("labHistoryTitle"))->text(), "学生2（2）的数学");
    dlg->close();
}

TEST_F(GridTyping, QuietConfirmationsAreASettingOfTheSettingsWindow) {
    // Off unless set: the entry strip asks as it always has.
    menu("mEditSubject");
    scores::TaskFrame* entry = w->frame(2);
    clickCell(1, 3);
    auto* score = get<QLineEdit>(entry, QStringLiteral("txtStudensCj"));
    score->setText("81");
    get<QPushButton>(entry, QStringLiteral("cmdAddCjYes(1)"))->click();
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList{scores::msg::kScoreStored});

    // Switched on in the settings window, kept in the settings file.
    QWidget* settings = shell::Windows::instance().open(QStringLiteral("frmSetSystem"));
    ASSERT_TRUE(settings);
    auto* quiet = get<QCheckBox>(settings, QStringLiteral("cheQuiet"));
    EXPECT_FALSE(quiet->isChecked());
    quiet->setChecked(true);
    get<QPushButton>(settings, QStringLiteral("cmdYesNo(0)"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shell::quietConfirmations());

    clickCell(1, 3);
    score->setText("82");
    get<QPushButton>(entry, QStringLiteral("cmdAddCjYes(1)"))->click();
    EXPECT_TRUE(shell::MessageBox::takeShown().isEmpty());
    EXPECT_EQ(w->statusPanel(0)->text(), scores::msg::kScoreStored);
    EXPECT_EQ(stored("1", "js0"), "82");
    // A refusal still asks.
    score->setText("8x");
    get<QPushButton>(entry, QStringLiteral("cmdAddCjYes(1)"))->click();
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList{scores::msg::kNumberOnly});
    ASSERT_TRUE(shell::setQuietConfirmations(false).ok);
}
