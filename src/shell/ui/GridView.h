#pragma once

#include "shell/core/Grid.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>

namespace shell {

// Adapts a Grid to Qt's item views. The grid is held by value; setGrid()
// replaces it and resets the view.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    const Grid& grid() const { return grid_; }
    void setGrid(const Grid& g);
    // Rows first..last of `g`, which is laid out as the grid held.
    void updateRows(const Grid& g, int first, int last);

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : grid_.rows();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : grid_.cols();
    }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A typed value is offered through edited() and never written into the
    // grid held: the owner stores it and shows the grid again, so what is
    // shown is always what was stored.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void setEditable(std::function<bool(int row, int col)> editable) { editable_ = std::move(editable); }
    bool isEditable(int row, int col) const { return editable_ && editable_(row, col); }

Q_SIGNALS:
    void edited(int row, int col, const QString& text);

private:
    Grid grid_;
    std::function<bool(int, int)> editable_;
};

// A flex-grid look: fixed row and column drawn grey, sizes in twips, no
// Qt headers. Emits cellClicked(row, col) for clicks on any cell, fixed
// cells included.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    void setGrid(const Grid& g);
    // Shows `g` where only rows first..last (and column widths) may differ
    // from the grid shown: those rows are repainted and nothing is reset, so
    // the cost does not grow with the grid. Any other difference of layout
    // shows `g` as setGrid() does.
    void updateRows(const Grid& g, int first, int last);
    const Grid& grid() const { return model_->grid(); }
    GridModel* gridModel() const { return model_; }
    // The cell under a point of the viewport, or (-1, -1).
    QPair<int, int> cellAt(const QPoint& viewportPos) const;
    // Lets the teacher type into the cells `editable` accepts: typing or F2
    // opens the cell's editor (a double click keeps its own meaning), Enter
    // or leaving the cell offers the text through cellEdited() once the
    // editor has closed, Esc drops it.
    void setEditable(std::function<bool(int row, int col)> editable);
    // Keys as a spreadsheet has them while typing into cells: Enter stores
    // and goes to the cell below, Tab stores and goes right, Shift+Tab
    // left, without opening the next cell's editor; Enter on a closed cell
    // goes down as well. Off unless asked for.
    void setSpreadsheetKeys(bool on) { spreadsheetKeys_ = on; }

Q_SIGNALS:
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    void cellEdited(int row, int col, const QString& text);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applySizes();
    // The current cell moved by (dr, dc), kept inside the grid.
    void step(int dr, int dc);
    GridModel* model_;
    bool spreadsheetKeys_ = false;
};

} // namespace shell
