#include "FrameRanks.h"

#include "scores/model/ScoreStatistics.h"
#include "scores/ui/frmStudenCJ.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace scores {

FrameRanks::FrameRanks(frmStudenCJ* window)
    : TaskFrame(kIndex, QStringLiteral("名次表"), QPoint(4440, 0), QSize(330, 64), window) {
    setObjectName(QStringLiteral("famRanks"));
    auto* label = new QLabel(QStringLiteral("排列顺序"), this);
    label->setObjectName(QStringLiteral("labRankSort"));
    label->setGeometry(12, 24, 58, 26);
    key_ = new QComboBox(this);
    key_->setObjectName(QStringLiteral("cobRankSort"));
    key_->setGeometry(72, 24, 160, 26);
    connect(key_, &QComboBox::activated, this, &FrameRanks::sortBy);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("cmdRankClose"));
    close->setGeometry(244, 22, 72, 30);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void FrameRanks::open() {
    const StatClass cls = statClass(model().classData(), AllLines{});
    {
        const QSignalBlocker block(key_);
        key_->clear();
        key_->addItem(QStringLiteral("原顺序"), -1);
        for (int k = 0; k < cls.subjects; ++k)
            key_->addItem(cls.names[size_t(k)] + QStringLiteral("名次"), k);
        key_->addItem(cls.totalName + QStringLiteral("名次"), cls.subjects);
        key_->setCurrentIndex(key_->count() - 1);
    }
    const Outcome shown = ShowRankTable(model(), cls.subjects);
    if (!shown) {
        tell(shown);
        return;
    }
    showAndPlace(false);
}

void FrameRanks::sortBy(int position) {
    if (position < 0) return;
    const Outcome shown = ShowRankTable(model(), key_->itemData(position).toInt());
    tell(shown);
}

} // namespace scores
