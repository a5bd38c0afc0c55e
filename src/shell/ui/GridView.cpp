#include "GridView.h"

#include "shell/core/Units.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>

namespace shell {

void GridModel::setGrid(const Grid& g) {
    beginResetModel();
    grid_ = g;
    endResetModel();
}

void GridModel::updateRows(const Grid& g, int first, int last) {
    for (int r = first; r <= last; ++r)
        grid_.copyRow(g, r);
    for (int c = 0; c < g.cols(); ++c)
        grid_.setColWidth(c, g.colWidth(c));
    Q_EMIT dataChanged(index(first, 0), index(last, grid_.cols() - 1));
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int r = index.row(), c = index.column();
    const bool fixed = r < grid_.fixedRows() || c < grid_.fixedCols();
    switch (role) {
    case Qt::EditRole:
        return grid_.text(r, c);
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const QString t = grid_.text(r, c);
        if (role == Qt::ToolTipRole) return t.isEmpty() ? QVariant() : QVariant(t);
        return t;
    }
    case Qt::TextAlignmentRole: {
        if (fixed) return int(Qt::AlignCenter);
        switch (grid_.colAlign(c)) {
        case Grid::Align::Left:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Grid::Align::Center:
            return int(Qt::AlignCenter);
        case Grid::Align::Right:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Grid::Align::Default:
            break;
        }
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        if (grid_.hasBackColor(r, c)) return QBrush(QColor::fromRgb(grid_.backColor(r, c)));
        if (fixed) return QBrush(QColor(0xd4, 0xd0, 0xc8));
        return {};
    case Qt::ForegroundRole:
        if (grid_.hasForeColor(r, c)) return QBrush(QColor::fromRgb(grid_.foreColor(r, c)));
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && isEditable(index.row(), index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !isEditable(index.row(), index.column())) return false;
    const QString text = value.toString();
    if (text == grid_.text(index.row(), index.column())) return false;
    Q_EMIT edited(index.row(), index.column(), text);
    return false;
}

GridView::GridView(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setGridStyle(Qt::SolidLine);
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex& i) { Q_EMIT cellClicked(i.row(), i.column()); });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { Q_EMIT cellDoubleClicked(i.row(), i.column()); });
    // Queued: the owner stores the text and may show a new grid, which must
    // not happen while the view is still closing the cell's editor.
    connect(
        model_, &GridModel::edited, this,
        [this](int row, int col, const QString& text) { Q_EMIT cellEdited(row, col, text); },
        Qt::QueuedConnection);
}

void GridView::setGrid(const Grid& g) {
    const QModelIndex cur = currentIndex();
    model_->setGrid(g);
    setWordWrap(g.wordWrap());
    applySizes();
    if (cur.isValid() && cur.row() < g.rows() && cur.column() < g.cols())
        setCurrentIndex(model_->index(cur.row(), cur.column()));
}

void GridView::updateRows(const Grid& g, int first, int last) {
    const Grid& shown = model_->grid();
    bool sameLayout = g.rows() == shown.rows() && g.cols() == shown.cols() &&
                      g.wordWrap() == shown.wordWrap() && g.fixedRows() == shown.fixedRows() &&
                      g.fixedCols() == shown.fixedCols() && first >= 0 && first <= last && last < g.rows();
    for (int c = 0; sameLayout && c < g.cols(); ++c)
        sameLayout = g.colAlign(c) == shown.colAlign(c);
    if (!sameLayout) {
        setGrid(g);
        return;
    }
    model_->updateRows(g, first, last);
    for (int c = 0; c < g.cols(); ++c)
        if (const int w = qMax(1, twipsToPx(g.colWidth(c))); columnWidth(c) != w) setColumnWidth(c, w);
    for (int r = first; r <= last; ++r)
        if (const int h = qMax(1, twipsToPx(g.rowHeight(r))); rowHeight(r) != h) setRowHeight(r, h);
}

void GridView::applySizes() {
    const Grid& g = model_->grid();
    for (int c = 0; c < g.cols(); ++c)
        setColumnWidth(c, qMax(1, twipsToPx(g.colWidth(c))));
    // Sizing every row on its own makes the header recompute the positions
    // of all rows each time, which a class of thousands of students feels
    // (quadratic). The most common height becomes the header's default and
    // only the rows that differ are sized.
    QHash<int, int> heights;
    for (int r = 0; r < g.rows(); ++r)
        ++heights[qMax(1, twipsToPx(g.rowHeight(r)))];
    int common = 0, most = 0;
    for (auto it = heights.cbegin(); it != heights.cend(); ++it)
        if (it.value() > most) most = it.value(), common = it.key();
    QHeaderView* rows = verticalHeader();
    if (common > 0) {
        rows->setMinimumSectionSize(1); // rows as low as the grid says, as setRowHeight allows
        rows->setDefaultSectionSize(common);
    }
    for (int r = 0; r < g.rows(); ++r) {
        const int h = qMax(1, twipsToPx(g.rowHeight(r)));
        if (h != common || rowHeight(r) != h) setRowHeight(r, h);
    }
}

void GridView::setEditable(std::function<bool(int row, int col)> editable) {
    const bool any = bool(editable);
    model_->setEditable(std::move(editable));
    setEditTriggers(any ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

void GridView::step(int dr, int dc) {
    const QModelIndex at = currentIndex();
    if (!at.isValid()) return;
    const int r = qBound(0, at.row() + dr, model_->rowCount() - 1);
    const int c = qBound(0, at.column() + dc, model_->columnCount() - 1);
    setCurrentIndex(model_->index(r, c));
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (!spreadsheetKeys_) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // The delegate commits before it closes: the text is already offered.
    using Hint = QAbstractItemDelegate::EndEditHint;
    const bool move =
        hint == Hint::SubmitModelCache || hint == Hint::EditNextItem || hint == Hint::EditPreviousItem;
    QTableView::closeEditor(editor, move ? Hint::NoHint : hint);
    if (hint == Hint::SubmitModelCache)
        step(1, 0);
    else if (hint == Hint::EditNextItem)
        step(0, 1);
    else if (hint == Hint::EditPreviousItem)
        step(0, -1);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (spreadsheetKeys_ && state() != EditingState && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        step(1, 0);
        return;
    }
    QTableView::keyPressEvent(event);
}

QPair<int, int> GridView::cellAt(const QPoint& p) const {
    const QModelIndex i = indexAt(p);
    return i.isValid() ? qMakePair(i.row(), i.column()) : qMakePair(-1, -1);
}

} // namespace shell
