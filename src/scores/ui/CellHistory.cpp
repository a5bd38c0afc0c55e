#include "CellHistory.h"

#include "shell/ui/MessageBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace scores {

QDialog* showCellHistory(QWidget* parent, ScoreModel& model, int row, int col) {
    QString title;
    QList<classes::changelog::Entry> entries;
    const Outcome read = model.cellHistory(row, col, title, entries);
    if (!read) {
        shell::MessageBox::showAll(parent, read.messages);
        return nullptr;
    }
    auto* dlg = new QDialog(parent);
    dlg->setObjectName(QStringLiteral("dlgCellHistory"));
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowTitle(QStringLiteral("改动记录"));
    auto* layout = new QVBoxLayout(dlg);
    auto* heading = new QLabel(entries.isEmpty() ? title + QStringLiteral("：还没有改动记录。") : title, dlg);
    heading->setObjectName(QStringLiteral("labHistoryTitle"));
    layout->addWidget(heading);
    auto* table = new QTableWidget(int(entries.size()), 4, dlg);
    table->setObjectName(QStringLiteral("tabHistory"));
    table->setHorizontalHeaderLabels(
        {QStringLiteral("时间"), QStringLiteral("方式"), QStringLiteral("原值"), QStringLiteral("新值")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < entries.size(); ++i) {
        const classes::changelog::Entry& e = entries[i];
        const QStringList cells{e.time.toString(QStringLiteral("yyyy-M-d H:mm:ss")), e.way, e.from, e.to};
        for (int c = 0; c < cells.size(); ++c)
            table->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dlg);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::close);
    layout->addWidget(buttons);
    dlg->resize(520, 320);
    dlg->show();
    if (!entries.isEmpty()) table->scrollToBottom();
    return dlg;
}

} // namespace scores
