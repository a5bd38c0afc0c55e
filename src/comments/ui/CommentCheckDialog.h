#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace comments {

// The check of the class's comments as the check menu shows it: the
// findings, the number of comments above which a sentence counts as
// repeated, and a button to check again after comments were changed. The
// comment writer fills it; the dialog only shows what it is given.
class CommentCheckDialog : public QDialog {
    Q_OBJECT
public:
    explicit CommentCheckDialog(QWidget* parent);

    void setReport(const QString& cls, const QStringList& lines);
    void setRepeatLimit(int limit);
    int repeatLimit() const;
    QString reportText() const;

Q_SIGNALS:
    // The teacher set another count (Enter, leaving the box or the arrows).
    void repeatLimitChanged(int limit);
    void recheckRequested();

private:
    QLabel* heading_ = nullptr;
    QSpinBox* repeat_ = nullptr;
    QPlainTextEdit* report_ = nullptr;
    QPushButton* recheck_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace comments
