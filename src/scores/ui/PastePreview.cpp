#include "PastePreview.h"

#include "frmStudenCJ.h"
#include "shell/ui/MessageBox.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace scores {

namespace {

// The cells of a plan as a table, read as the view asks for them: a block
// of thousands of cells is shown at once.
class PlanTable : public QAbstractTableModel {
public:
    PlanTable(const QList<PasteCell>& cells, QObject* parent) : QAbstractTableModel(parent), cells_(cells) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(cells_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole || !i.isValid()) return {};
        const PasteCell& c = cells_[i.row()];
        switch (i.column()) {
        case 0:
            return c.student;
        case 1:
            return c.field;
        case 2:
            return c.from;
        default:
            return c.to;
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        static const char* const names[] = {"学生", "项目", "原值", "新值"};
        return QString::fromUtf8(names[section]);
    }

private:
    const QList<PasteCell>& cells_;
};

} // namespace

PastePreview::PastePreview(frmStudenCJ* window, PastePlan plan)
    : QDialog(window), window_(window), plan_(std::move(plan)) {
    setObjectName(QStringLiteral("dlgPastePreview"));
    setWindowTitle(QStringLiteral("粘贴预览"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("labPasteSummary"));
    QString text = QStringLiteral("将修改%1个单元格").arg(plan_.cells.size());
    if (!plan_.refusals.isEmpty()) text += QStringLiteral("，%1个单元格不能粘贴").arg(plan_.refusals.size());
    summary->setText(text + QStringLiteral("。确定后一次保存，可以撤销。"));
    layout->addWidget(summary);

    auto* cells = new QTableView(this);
    cells->setObjectName(QStringLiteral("tabPasteCells"));
    cells->setModel(new PlanTable(plan_.cells, cells));
    cells->verticalHeader()->hide();
    cells->horizontalHeader()->setStretchLastSection(true);
    cells->setColumnWidth(0, 160);
    cells->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(cells, 3);

    if (!plan_.refusals.isEmpty()) {
        auto* label = new QLabel(QStringLiteral("不能粘贴的单元格："), this);
        layout->addWidget(label);
        auto* refused = new QListWidget(this);
        refused->setObjectName(QStringLiteral("lstPasteRefused"));
        refused->addItems(plan_.refusalLines());
        layout->addWidget(refused, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* yes = new QPushButton(QStringLiteral("确定"), this);
    yes->setObjectName(QStringLiteral("cmdPasteYes"));
    yes->setEnabled(!plan_.cells.isEmpty());
    yes->setDefault(true);
    auto* no = new QPushButton(QStringLiteral("取消"), this);
    no->setObjectName(QStringLiteral("cmdPasteNo"));
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    connect(yes, &QPushButton::clicked, this, &PastePreview::confirm);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 420);
}

void PastePreview::confirm() {
    const Outcome o = writePaste(window_->model(), plan_);
    if (!o) {
        // Nothing of the block was written; the preview stays.
        shell::MessageBox::showAll(this, o.messages);
        return;
    }
    window_->pushChange(QStringLiteral("粘贴"), plan_.change);
    window_->notify(o.messages);
    accept();
}

} // namespace scores
