// A block pasted from a spreadsheet: read from the clipboard's text or HTML
// table, previewed cell by cell with the refusals, written in one
// transaction after 确定 and undone as one step; a block copied out.

#include "ScoresFixture.h"
#include "classes/model/ChangeLog.h"
#include "scores/model/ScorePaste.h"
#include "scores/ui/PastePreview.h"
#include "ui/ScoreWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUndoStack>

namespace {

using scores::CellBlock;

TEST(PasteClipboard, TextAndHtmlTablesAreReadAsSpreadsheetsWriteThem) {
    struct Case {
        const char* what;
        QString text, html;
        CellBlock want;
    };
    const std::vector<Case> cases{
        {"tabs, CR LF, last line break", "85\t90\r\n77\t\r\n", {}, {{"85", "90"}, {"77", ""}}},
        {"one cell", "60", {}, {{"60"}}},
        {"text wins over HTML", "1", "<table><tr><td>2</td></tr></table>", {{"1"}}},
        {"an HTML table alone",
         {},
         "<html><body><table border=1><tr><td class=x>85</td><td>&nbsp;9&#48;</td></tr>"
         "<TR><TD><b>李&amp;明</b></TD><th>77</th></TR></table></body></html>",
         {{"85", "90"}, {"李&明", "77"}}},
        {"no table", {}, "<p>85</p>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scores::parseClipboard(c.text, c.html), c.want);
    }
    const CellBlock block{{"姓名", "语文"}, {"a<b", "85"}};
    EXPECT_EQ(scores::parseClipboard(scores::blockText(block), {}), block);
    EXPECT_EQ(scores::parseClipboard({}, scores::blockHtml(block)), block);
}

class Paste : public ScoreWindow {
protected:
    void SetUp() override {
        ScoreWindow::SetUp();
        createClass(QStringLiteral("初三1班"));
        scores::ScoreModel& m = w->model();
        for (const char* s : {"语文", "数学"})
            ASSERT_TRUE(m.addSubject(QString::fromUtf8(s), "100").ok);
        for (const char* n : {"1", "2", "3"})
            ASSERT_TRUE(m.addStudent(QStringLiteral("学生") + n, n).ok);
        menu("mIamgeStd");
        shell::MessageBox::takeShown();
    }
    void select(int r0, int c0, int r1, int c1) {
        auto* g = w->grid();
        g->setCurrentIndex(g->gridModel()->index(r0, c0));
        g->selectionModel()->select(
            QItemSelection(g->gridModel()->index(r0, c0), g->gridModel()->index(r1, c1)),
            QItemSelectionModel::ClearAndSelect);
    }
    QString stored(const QString& number, const QString& field) {
        auto rs = store::Recordset::OpenTable(folder.file(store::kClassDb), QStringLiteral("初三1班"));
        for (rs->MoveFirst(); rs && !rs->isEOF(); rs->MoveNext())
            if (rs->text(QStringLiteral("编号")) == number) return rs->text(field);
        return "-";
    }
    QStringList log() {
        QList<classes::changelog::Entry> all;
        EXPECT_TRUE(classes::changelog::readAll(folder.file(store::kClassDb), all));
        QStringList out;
        for (const auto& e : all)
            out << e.number + " " + e.field + ":" + e.from + "→" + e.to + ":" + e.way;
        return out;
    }
};

} // namespace

TEST_F(Paste, ABlockIsPreviewedThenWrittenAsOneStep) {
    // As Calc puts it on the clipboard: 学生2's row is refused in part.
    QGuiApplication::clipboard()->setText("85\t90\nabc\t70\n\t66\n99\t1\n");
    select(1, 3, 1, 3);
    w->entry("mEditPaste")->trigger();
    auto* preview = w->findChild<scores::PastePreview*>("dlgPastePreview");
    ASSERT_TRUE(preview);
    const scores::PastePlan& plan = preview->plan();
    QStringList cells;
    for (const auto& c : plan.cells)
        cells << c.student + " " + c.field + " " + c.from + "→" + c.to;
    EXPECT_EQ(cells, (QStringList{"学生1（1） 语文 0→85", "学生1（1） 数学 0→90", "学生2（2） 数学 0→70",
                                  "学生3（3） 数学 0→66"}));
    EXPECT_EQ(plan.refusalLines(), (QStringList{"第2行第3列：" + scores::msg::kNumberOnly,
                                                "第4行第3列：这一行没有学生", "第4行第4列：这一行没有学生"}));
    // Nothing is written before 确定.
    EXPECT_EQ(stored("1", "js0"), "0");
    EXPECT_TRUE(log().isEmpty());

    get<QPushButton>(preview, "cmdPasteYes")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stored("1", "js0"), "85");
    EXPECT_EQ(stored("1", "js1"), "90");
    EXPECT_EQ(stored("2", "js0"), "0");
    EXPECT_EQ(stored("3", "js1"), "66");
    EXPECT_EQ(cell(1, 5), "175");
    EXPECT_EQ(log(),
              (QStringList{"1 js0:0→85:粘贴", "1 js1:0→90:粘贴", "2 js1:0→70:粘贴", "3 js1:0→66:粘贴"}));
    EXPECT_TRUE(shell::MessageBox::takeShown().isEmpty());

    // One step back, one forward.
    ASSERT_EQ(w->undoStack()->count(), 1);
    w->entry("mEditUndo")->trigger();
    for (const char* n : {"1", "2", "3"})
        EXPECT_EQ(stored(n, "js1"), "0") << n;
    EXPECT_EQ(cell(1, 3), "0");
    w->entry("mEditRedo")->trigger();
    EXPECT_EQ(stored("3", "js1"), "66");
}

TEST_F(Paste, CancelledWritesNothingAndABlockIsCopiedOut) {
    QGuiApplication::clipboard()->setText(QStringLiteral("张三\t2\n李四\t6\n"));
    select(1, 1, 1, 1);
    w->entry("mEditPaste")->trigger();
    auto* preview = w->findChild<scores::PastePreview*>("dlgPastePreview");
    ASSERT_TRUE(preview);
    // Names go by the roster's rules, 学号 must stay unique: "2" is 学生2's.
    EXPECT_EQ(preview->plan().cells.size(), 3);
    EXPECT_EQ(preview->plan().refusalLines(),
              QStringList{"第1行第2列：" + scores::msg::numberOwned("学生2")});
    get<QPushButton>(preview, "cmdPasteNo")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stored("1", "姓名"), "学生1");
    EXPECT_EQ(w->undoStack()->count(), 0);
    EXPECT_TRUE(log().isEmpty());

    select(0, 1, 2, 3);
    w->entry("mEditCopy")->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), "姓名\t学号\t语文\n学生1\t1\t0\n学生2\t2\t0\n");
    EXPECT_EQ(scores::parseClipboard({}, data->html()).size(), 3);
}
