#include "CommentCheckDialog.h"

#include "comments/model/CommentChecks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace comments {

CommentCheckDialog::CommentCheckDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCheckPy"));
    setWindowTitle(QStringLiteral("全班评语检查"));
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("labCheckClass"));
    layout->addWidget(heading_);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("一句话多于"), this));
    repeat_ = new QSpinBox(this);
    repeat_->setObjectName(QStringLiteral("txtRepeat"));
    repeat_->setRange(1, kMaxRepeatLimit);
    // The count changes when the teacher is done typing it, not at each
    // digit: each change checks the class again and is kept.
    repeat_->setKeyboardTracking(false);
    row->addWidget(repeat_);
    row->addWidget(new QLabel(QStringLiteral("条评语用到时列出"), this));
    row->addStretch();
    layout->addLayout(row);

    report_ = new QPlainTextEdit(this);
    report_->setObjectName(QStringLiteral("txtCheckReport"));
    report_->setReadOnly(true);
    layout->addWidget(report_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    recheck_ = new QPushButton(QStringLiteral("重新检查"), this);
    recheck_->setObjectName(QStringLiteral("cmdRecheck"));
    close_ = new QPushButton(QStringLiteral("关闭"), this);
    close_->setObjectName(QStringLiteral("cmdCloseCheck"));
    buttons->addWidget(recheck_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);

    connect(repeat_, &QSpinBox::valueChanged, this, &CommentCheckDialog::repeatLimitChanged);
    connect(recheck_, &QPushButton::clicked, this, &CommentCheckDialog::recheckRequested);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    resize(640, 420);
}

void CommentCheckDialog::setReport(const QString& cls, const QStringList& lines) {
    heading_->setText(QStringLiteral("班级：%1").arg(cls));
    report_->setPlainText(lines.join(QStringLiteral("\n\n")));
}

void CommentCheckDialog::setRepeatLimit(int limit) {
    const QSignalBlocker quiet(repeat_);
    repeat_->setValue(limit);
}

int CommentCheckDialog::repeatLimit() const {
    return repeat_->value();
}

QString CommentCheckDialog::reportText() const {
    return report_->toPlainText();
}

} // namespace comments
