#include "FrameStatistics.h"

#include "scores/model/ScoreStatistics.h"
#include "scores/ui/frmStudenCJ.h"
#include "shell/ui/KeyFilter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace scores {

namespace {

QLabel* label(const QString& text, const QString& name, const QRect& place, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

} // namespace

FrameStatistics::FrameStatistics(frmStudenCJ* window)
    : TaskFrame(kIndex, QStringLiteral("成绩统计"), QPoint(2880, 6000), QSize(560, 116), window) {
    setObjectName(QStringLiteral("famStatistics"));
    label(QStringLiteral("考试名称"), QStringLiteral("labStat(0)"), QRect(12, 24, 58, 26), this);
    exam_ = new QLineEdit(this);
    exam_->setObjectName(QStringLiteral("txtStatExam"));
    exam_->setGeometry(72, 24, 170, 26);
    exam_->setMaxLength(50);
    label(QStringLiteral("考试日期"), QStringLiteral("labStat(1)"), QRect(256, 24, 58, 26), this);
    date_ = new QLineEdit(this);
    date_->setObjectName(QStringLiteral("txtStatDate"));
    date_->setGeometry(316, 24, 110, 26);
    date_->setPlaceholderText(QStringLiteral("2024-6-28"));

    subject_ = new QComboBox(this);
    subject_->setObjectName(QStringLiteral("cobStatSubject"));
    subject_->setGeometry(12, 60, 96, 26);
    connect(subject_, &QComboBox::currentIndexChanged, this, &FrameStatistics::showLines);
    const char* captions[] = {"及格线", "优秀线", "低分线"};
    for (int i = 0; i < 3; ++i) {
        const int x = 116 + 106 * i;
        label(QString::fromUtf8(captions[i]), QStringLiteral("labStatLine(%1)").arg(i), QRect(x, 60, 44, 26),
              this);
        line_[i] = new QLineEdit(this);
        line_[i]->setObjectName(QStringLiteral("txtStatLine(%1)").arg(i));
        line_[i]->setGeometry(x + 44, 60, 40, 26);
        shell::NumberKeyFilter::install(line_[i]);
        label(QStringLiteral("%"), QStringLiteral("labStatPercent(%1)").arg(i), QRect(x + 86, 60, 14, 26),
              this);
    }

    auto* ok = new QPushButton(QStringLiteral("保存"), this);
    ok->setObjectName(QStringLiteral("cmdStatLines(1)"));
    ok->setGeometry(440, 22, 108, 30);
    connect(ok, &QPushButton::clicked, this, &FrameStatistics::confirm);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("cmdStatLines(0)"));
    close->setGeometry(440, 58, 108, 30);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void FrameStatistics::open() {
    const Outcome shown = ShowStatisticsTable(model());
    if (!shown) {
        tell(shown);
        return;
    }
    showAndPlace(false);
    StatSettings s;
    if (!readStatSettings(model(), s)) return;
    exam_->setText(s.exam);
    date_->setText(s.date.isValid()
                       ? QStringLiteral("%1-%2-%3").arg(s.date.year()).arg(s.date.month()).arg(s.date.day())
                       : QString());
    const StatClass cls = statClass(model().classData(), s.lines);
    {
        const QSignalBlocker block(subject_);
        subject_->clear();
        for (int k = 0; k < cls.subjects; ++k)
            subject_->addItem(cls.names[size_t(k)], k);
        subject_->addItem(cls.totalName, kTotalLines);
        subject_->setCurrentIndex(0);
    }
    showLines(0);
}

void FrameStatistics::showLines(int position) {
    StatSettings s;
    if (position < 0 || !readStatSettings(model(), s)) return;
    const int slot = subject_->itemData(position).toInt();
    if (slot < 0 || slot > kTotalLines) return;
    const StatLines& l = s.lines[size_t(slot)];
    line_[0]->setText(l.pass.toString());
    line_[1]->setText(l.excellent.toString());
    line_[2]->setText(l.low.toString());
}

void FrameStatistics::confirm() {
    const int position = subject_->currentIndex();
    const int slot = position >= 0 ? subject_->itemData(position).toInt() : -1;
    const Outcome saved = saveStatistics(model(), exam_->text(), date_->text(), slot, line_[0]->text(),
                                         line_[1]->text(), line_[2]->text());
    if (saved) {
        const Outcome shown = ShowStatisticsTable(model());
        if (!shown) return tell(shown);
    }
    tell(saved);
}

} // namespace scores
