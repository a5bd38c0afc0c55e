// The statistics table, the ranked view and absent marks in the score
// window: menus, frames, the grid's menu, and the table printed to PDF and
// exported, both read back.

#include "ScoreWindowFixture.h"
#include "XlsxReadBack.h"

#include "scores/model/ScoreExport.h"
#include "scores/model/ScoreStatistics.h"
#include "scores/ui/frames/FrameRanks.h"
#include "scores/ui/frames/FrameStatistics.h"
#include "scores/ui/frmScoreChart.h"
#include "shell/ui/DocServices.h"
#include "shell/ui/FileDialog.h"
#include "store/Schema.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return {};
    // Qt's PDF maps some CJK glyphs to radical look-alikes; fold them back.
    QString t = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    t.replace(QChar(0x2EDA), QChar(0x9875));
    t.remove(u' ');
    t.remove(u'\n');
    return t;
}

} // namespace

class StatisticsWindow : public ScoreWindow {
protected:
    QTemporaryDir out;

    void SetUp() override {
        ScoreWindow::SetUp();
        shell::takeShellOpened();
        createClass(QStringLiteral("初一1班"));
        ASSERT_TRUE(w->model().addSubject(QStringLiteral("语文"), QStringLiteral("100")).ok);
        ASSERT_TRUE(w->model().addSubject(QStringLiteral("数学"), QStringLiteral("120")).ok);
        auto rs = store::Recordset::OpenTable(folder.file(store::kClassDb), QStringLiteral("初一1班"));
        ASSERT_TRUE(rs);
        const QList<QStringList> rows{{"甲", "S01", "95", "120"},
                                      {"乙", "S02", "88", "96"},
                                      {"丙", "S03", "105", "102"},
                                      {"丁", "S04", "40", "30"}};
        for (const QStringList& r : rows) {
            rs->AddNew();
            rs->SetField(QStringLiteral("姓名"), r[0]);
            rs->SetField(QStringLiteral("编号"), r[1]);
            rs->SetField(QStringLiteral("js0"), r[2]);
            rs->SetField(QStringLiteral("js1"), r[3]);
            ASSERT_TRUE(rs->Update());
        }
        w->model().ShowScoreTable();
        shell::MessageBox::takeShown();
    }
    void TearDown() override {
        shell::takeShellOpened();
        ScoreWindow::TearDown();
    }
};

TEST_F(StatisticsWindow, TableFrameSavesLinesAndTheExamThenExportsAndPrints) {
    w->show();
    menu("mStatTable");
    ASSERT_TRUE(frameShown(scores::FrameStatistics::kIndex));
    EXPECT_EQ(cell(0, 2), QStringLiteral("参考人数"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("数学"));
    EXPECT_EQ(cell(2, 11), QStringLiteral("75.0%")) << "72 of 120 is the pass line: 120, 96, 102 pass";
    // Sixteen columns do not fit between the margins of an A4 in portrait.
    EXPECT_EQ(w->statusPanel(0)->text(), scores::msg::kWiderThanPaper);

    auto* subject = get<QComboBox>(QStringLiteral("cobStatSubject"));
    EXPECT_EQ(subject->count(), 3);
    subject->setCurrentIndex(1);
    EXPECT_EQ(get<QLineEdit>(QStringLiteral("txtStatLine(0)"))->text(), QStringLiteral("60"));
    get<QLineEdit>(QStringLiteral("txtStatExam"))->setText(QStringLiteral("期中考试"));
    get<QLineEdit>(QStringLiteral("txtStatDate"))->setText(QStringLiteral("2024-6-28"));
    get<QLineEdit>(QStringLiteral("txtStatLine(0)"))->setText(QStringLiteral("85"));
    get<QPushButton>(QStringLiteral("cmdStatLines(1)"))->click();
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList{scores::msg::kLinesSaved});
    EXPECT_EQ(cell(2, 10), QStringLiteral("2")) << "85% of 120 is 102: 120 and 102 pass";
    EXPECT_EQ(cell(2, 11), QStringLiteral("50.0%"));
    if (qEnvironmentVariableIsSet("VELTRANO_SHOTS")) {
        w->resize(1366, 740);
        QCoreApplication::processEvents();
        w->grab().save(QStringLiteral("/tmp/stats_table.png"));
    }

    // A bad line is refused with its message and the table stays.
    get<QLineEdit>(QStringLiteral("txtStatLine(2)"))->setText(QStringLiteral("95"));
    get<QPushButton>(QStringLiteral("cmdStatLines(1)"))->click();
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList{scores::msg::kLineOrder});
    EXPECT_EQ(cell(2, 10), QStringLiteral("2"));

    // Exported through the shared writer, named and titled by class, exam and date.
    menu("mFileOut");
    const QStringList opened = shell::takeShellOpened();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(
        QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("初一1班 期中考试 2024-6-28 成绩统计表")))
        << opened[0].toStdString();
    shell::MessageBox::takeShown();
    const auto b = testing_support::readXlsx(opened[0]);
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    EXPECT_EQ(b.value("B5").toString(), QStringLiteral("科目"));
    EXPECT_EQ(b.value("B7").toString(), QStringLiteral("数学"));
    EXPECT_EQ(b.value("C7").toInt(), 4);
    // Two decimals as shown: the writer keeps "87.00" as the text it is.
    EXPECT_EQ(b.value("E7").toString(), QStringLiteral("87.00"));
    EXPECT_EQ(b.value("L7").toString(), QStringLiteral("50.0%"));

    // Printed through the shared page layout; without a printer into the PDF named.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer is installed";
    const QString pdf = out.filePath(QStringLiteral("统计.pdf"));
    shell::FileDialog::setNextFileName(pdf);
    menu("mFilePrint");
    shell::MessageBox::takeShown();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.startsWith(QStringLiteral("初一1班期中考试2024-6-28成绩统计表"))) << text.toStdString();
    // pdftotext reads the ruled table column by column.
    for (const char* expected :
         {"科目语文数学综合分", "参考人数444", "平均分82.0087.00169.00", "及格率75.0%50.0%75.0%"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(StatisticsWindow, RankViewSortsAndAbsentMarksComeFromTheGridMenu) {
    w->show();
    // The grid's menu on 丙's 语文 marks it absent; elsewhere there is none.
    EXPECT_EQ(w->gridMenu(3, 2), nullptr);
    std::unique_ptr<QMenu> m(w->gridMenu(3, 3));
    ASSERT_TRUE(m);
    QAction* mark = m->findChild<QAction*>(QStringLiteral("mGridAbsent"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->text(), QStringLiteral("标记为缺考"));
    EXPECT_TRUE(w->rangePanel()->isVisible());
    EXPECT_EQ(w->rangePanel()->text(), QStringLiteral("1 个分数超出卷面总分"));
    mark->trigger();
    EXPECT_EQ(cell(3, 3), QStringLiteral("缺考"));
    EXPECT_FALSE(w->rangePanel()->isVisible()) << "the 105 was the one out of range";
    std::unique_ptr<QMenu> again(w->gridMenu(3, 3));
    EXPECT_EQ(again->findChild<QAction*>(QStringLiteral("mGridAbsent"))->text(), QStringLiteral("取消缺考"));

    // Typed into the entry box.
    menu("mEditSubject");
    get<QComboBox>(QStringLiteral("cobKM"))->setCurrentIndex(1);
    get<QComboBox>(QStringLiteral("cobXBBH"))->setEditText(QStringLiteral("S04"));
    get<QLineEdit>(QStringLiteral("txtStudensCj"))->setText(QStringLiteral("缺"));
    get<QPushButton>(QStringLiteral("cmdAddCjYes(1)"))->click();
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList{scores::msg::kScoreStored});
    EXPECT_EQ(cell(4, 4), QStringLiteral("缺考"));

    menu("mStatRanks");
    ASSERT_TRUE(frameShown(scores::FrameRanks::kIndex));
    EXPECT_EQ(cell(0, 7), QStringLiteral("综合分"));
    EXPECT_EQ(w->grid()->grid().column(2).mid(0, 4), (QStringList{"S01", "S02", "S03", "S04"}));
    EXPECT_EQ(cell(3, 8), QString()) << "丙 has no total place";
    auto* key = get<QComboBox>(QStringLiteral("cobRankSort"));
    ASSERT_EQ(key->count(), 4);
    key->setCurrentIndex(2);
    Q_EMIT key->activated(2);
    EXPECT_EQ(w->grid()->grid().column(2).mid(0, 4), (QStringList{"S01", "S03", "S02", "S04"}));
    EXPECT_EQ(w->model().viewState().printTitle, QStringLiteral("初一1班 名次表"));
    // Exported as the other views are: places as numbers, absences as "缺考".
    menu("mFileOut");
    const QStringList opened = shell::takeShellOpened();
    ASSERT_EQ(opened.size(), 1);
    shell::MessageBox::takeShown();
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("初一1班 名次表")))
        << opened[0].toStdString();
    const auto b = testing_support::readXlsx(opened[0]);
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    EXPECT_EQ(b.value("C7").toString(), QStringLiteral("S03"));
    EXPECT_EQ(b.value("E5").toString(), QStringLiteral("名次"));
    EXPECT_EQ(b.value("G7").toInt(), 2) << "丙's place in 数学";
    EXPECT_EQ(b.value("D7").toString(), QStringLiteral("缺考"));
    if (qEnvironmentVariableIsSet("VELTRANO_SHOTS")) {
        w->resize(1366, 740);
        QCoreApplication::processEvents();
        w->grab().save(QStringLiteral("/tmp/stats_ranks.png"));
    }
}

TEST_F(StatisticsWindow, ChartWindowShowsEachSubjectAndSavesPngAndPdf) {
    w->show();
    menu("mStatChart");
    auto* chart = qobject_cast<scores::frmScoreChart*>(w->chartWindow());
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("成绩分布图"));
    auto* subject = get<QComboBox>(chart, QStringLiteral("cobChartSubject"));
    EXPECT_EQ(subject->count(), 2);
    subject->setCurrentIndex(1);
    EXPECT_EQ(chart->shownPage(), 1);
    if (qEnvironmentVariableIsSet("VELTRANO_SHOTS"))
        chart->grab().save(QStringLiteral("/tmp/stats_chart.png"));

    const QString png = out.filePath(QStringLiteral("数学"));
    shell::FileDialog::setNextFileName(png);
    get<QPushButton>(chart, QStringLiteral("cmdChart(1)"))->click();
    EXPECT_EQ(shell::MessageBox::takeShown(),
              QStringList{QStringLiteral("成绩分布图已经保存到“%1.png”！").arg(png)});
    const QImage image(png + QStringLiteral(".png"));
    EXPECT_EQ(image.width(), qRound(16840 / 1440.0 * 150));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));

    const QString pdf = out.filePath(QStringLiteral("分布.pdf"));
    shell::FileDialog::setNextFileName(pdf);
    get<QPushButton>(chart, QStringLiteral("cmdChart(2)"))->click();
    shell::MessageBox::takeShown();
    const QString text = pdfText(pdf);
    for (const char* expected : {"初一1班语文成绩分布图", "初一1班数学成绩分布图", "及格线60", "优秀线102",
                                 "参考4人,缺考0人,每10分为一段"}) // NFKC folds the full-width commas
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // Printing without a printer writes the PDF the teacher names.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer is installed";
    const QString printed = out.filePath(QStringLiteral("打印.pdf"));
    shell::FileDialog::setNextFileName(printed);
    get<QPushButton>(chart, QStringLiteral("cmdChart(0)"))->click();
    EXPECT_EQ(shell::MessageBox::takeShown(),
              QStringList{QStringLiteral("没有找到打印机，已经打印到文件“%1”！").arg(printed)});
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("数学成绩分布图")));
}

// The two frames' controls lie inside them and clear of one another.
TEST_F(StatisticsWindow, FramesHoldTheirControlsWithoutOverlap) {
    w->show();
    for (const int index : {scores::FrameStatistics::kIndex, scores::FrameRanks::kIndex}) {
        scores::TaskFrame* f = w->frame(index);
        f->open();
        QCoreApplication::processEvents();
        SCOPED_TRACE(f->objectName().toStdString());
        ASSERT_TRUE(f->isVisible());
        QList<QWidget*> shown;
        for (QWidget* c : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(f)) shown << c;
        for (int i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(f->rect().contains(shown[i]->geometry())) << shown[i]->objectName().toStdString();
            if (auto* l = qobject_cast<QLabel*>(shown[i])) {
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            }
            for (int j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " / " << shown[j]->objectName().toStdString();
        }
    }
}
