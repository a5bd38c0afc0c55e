#include "frmScoreChart.h"

#include "shell/ui/FileDialog.h"
#include "shell/ui/MessageBox.h"
#include "shell/ui/PagePainter.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace scores {

namespace {

// A file name suggested from the chart's title: a "/" of a class name
// would make a folder of it.
QString fileName(const QString& title) {
    QString out = title;
    out.replace(u'/', u'-').replace(u'\\', u'-');
    return out;
}

} // namespace

// The page shown scaled to the widget, white on the window's grey.
class frmScoreChart::Canvas : public QWidget {
public:
    explicit Canvas(frmScoreChart* owner) : QWidget(owner), owner_(owner) {
        setObjectName(QStringLiteral("picScoreChart"));
        setMinimumSize(560, 400);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const ScoreChartLayout& l = owner_->layout();
        const QSize paper = l.paperTwips();
        // Twips to pixels at the scale that fits the widget, less a margin.
        const double scale =
            std::min((width() - 20) / double(paper.width()), (height() - 20) / double(paper.height()));
        if (scale <= 0) return;
        const QSizeF sheet(paper.width() * scale, paper.height() * scale);
        p.translate((width() - sheet.width()) / 2, (height() - sheet.height()) / 2);
        p.fillRect(QRectF(QPointF(0, 0), sheet), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        // paintPage draws in twips at `dpi` dots per inch: 1440 twips an inch.
        shell::paintPage(p, l.page(owner_->shownPage()), l.fontFamily(), scale * 1440.0);
    }

private:
    frmScoreChart* owner_;
};

frmScoreChart::frmScoreChart(std::unique_ptr<ScoreChartLayout> layout, QWidget* parent)
    : QDialog(parent), layout_(std::move(layout)) {
    setObjectName(QStringLiteral("frmScoreChart"));
    setWindowTitle(QStringLiteral("成绩分布图"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QHBoxLayout;
    subject_ = new QComboBox(this);
    subject_->setObjectName(QStringLiteral("cobChartSubject"));
    for (const Histogram& h : layout_->charts())
        subject_->addItem(h.subject);
    connect(subject_, &QComboBox::currentIndexChanged, this, &frmScoreChart::showPage);
    top->addWidget(subject_);
    top->addStretch(1);
    struct Button {
        const char* name;
        const char* text;
        void (frmScoreChart::*act)();
    };
    const Button buttons[] = {{"cmdChart(0)", "打印", &frmScoreChart::print},
                              {"cmdChart(1)", "保存图片", &frmScoreChart::savePng},
                              {"cmdChart(2)", "保存PDF", &frmScoreChart::savePdf},
                              {"cmdChart(3)", "关闭", nullptr}};
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoDefault(false);
        if (b.act)
            connect(button, &QPushButton::clicked, this, b.act);
        else
            connect(button, &QPushButton::clicked, this, &QWidget::close);
        top->addWidget(button);
    }
    canvas_ = new Canvas(this);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(canvas_, 1);
    resize(900, 680);
}

frmScoreChart::~frmScoreChart() = default;

void frmScoreChart::showPage(int index) {
    if (index < 0 || index >= layout_->pageCount()) return;
    page_ = index;
    if (subject_->currentIndex() != index) subject_->setCurrentIndex(index);
    canvas_->update();
}

void frmScoreChart::print() {
    QString pdf;
    const Outcome printed = shell::printOnDefaultPrinter(
        *layout_, this, fileName(layout_->title() + QStringLiteral(" 成绩分布图")), &pdf);
    if (printed.reason == Reason::NotChosen) return; // the file dialog was cancelled
    if (!printed.ok)
        shell::MessageBox::showAll(this, printed.messages);
    else if (!pdf.isEmpty())
        shell::MessageBox::show(
            this, QStringLiteral("没有找到打印机，已经打印到文件“%1”！").arg(QDir::toNativeSeparators(pdf)));
}

void frmScoreChart::savePng() {
    const QString subject = layout_->charts()[size_t(page_)].subject;
    QString path = shell::FileDialog::getSaveFileName(
        this, QStringLiteral("保存成绩分布图"),
        fileName(ScoreChartLayout::pageTitle(layout_->title(), subject)) + QStringLiteral(".png"),
        QStringLiteral("PNG 图片 (*.png)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
    // 150 dots an inch: sharp on paper, small enough to mail.
    const QImage image = shell::renderPage(*layout_, page_, 150.0);
    QImageWriter writer(path, "png");
    if (!writer.write(image)) {
        shell::MessageBox::show(this, QStringLiteral("无法保存图片“%1”：%2！")
                                          .arg(QDir::toNativeSeparators(path), writer.errorString()));
        return;
    }
    shell::MessageBox::show(this,
                            QStringLiteral("成绩分布图已经保存到“%1”！").arg(QDir::toNativeSeparators(path)));
}

void frmScoreChart::savePdf() {
    const QString path = shell::choosePdfFile(this, QStringLiteral("保存成绩分布图"),
                                              fileName(layout_->title() + QStringLiteral(" 成绩分布图.pdf")));
    if (path.isEmpty()) return;
    const Outcome written = shell::printPagesToPdf(*layout_, path);
    shell::MessageBox::show(
        this, written ? QStringLiteral("成绩分布图已经保存到“%1”！").arg(QDir::toNativeSeparators(path))
                      : written.messages.value(0));
}

} // namespace scores
