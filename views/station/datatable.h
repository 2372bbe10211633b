// The layer parameter grid: the layered model of the current station as a table, one row per
// layer, one column per parameter kind the station uses, then the thickness and the depth of
// the layer's top (relative to the model top). Cells are coloured by their inversion state
// (fixed, bounded, free) and may print their limits; values are typed in, cells fixed and freed
// by double click or the popup menu, limits set in the limits dialog, and C, P, S, D, M run the
// layer commands for the layer of the current row.
#pragma once

#include <QMenu>

#include <array>
#include <vector>

#include "ui/grid/stringgrid.h"
#include "ui/viewkit/viewinterfaces.h"
#include "views/station/tablecolors.h"

namespace quor {

class TDataTable : public StringGrid, public LayerGridView {
    Q_OBJECT
public:
    // Cell states.
    enum CellState { StateNone = -1, StateFree = 0, StateRange = 1, StateLocked = 2 };

    explicit TDataTable(QWidget* parent = nullptr);
    // Writes the column widths, precision and colours into the settings file.
    ~TDataTable() override;

    // ---- LayerGridView ----
    // Keeps the project state; the widget given by setKeyHost (the model table window) passes
    // its keys to KeyPress from then on.
    void SetProfile(po& state) override;
    void SetStation(int s) override;
    void RefreshTable() override;
    void RefreshEditedLayer(int paramIndex, int kind, int layer) override;

    void setKeyHost(QWidget* host) { keyHost_ = host; }

    // ---- layout and content ----
    void AdjustLayout();
    // kind 0: parameter column index + 1; kind 1 or 2: the thickness and depth columns.
    void FillColumn(int index, int kind);
    // Depths relative to the model top; 123456789 stays. With limit set, 0 stays 0 (a limit pair
    // (0, 0) means "none").
    double DepthToDisplay(double v, bool limit = false) const;
    double DepthFromDisplay(double v) const;
    // The parameter kind shown in parameter column c (1 .. groupCount), else -1.
    int KindOfColumn(int c) const;
    // Column of parameter kind k, or -1 when the station does not use it.
    int ColumnOfKind(int k) const;
    bool CellEditable(int col, int row) const;
    CellState StateOfCell(int col, int row) const;
    // Value and limits of a data cell (depth limits through DepthToDisplay); false for others.
    bool CellValues(int col, int row, double& value, double& lower, double& upper, bool& fixed) const;

    // ---- events ----
    void SelectCell(int col, int row);
    void CellValidate(int col, int row, QString& text, bool& valid);
    double CommitCell(int col, int row, const QString& text);
    bool KeyPress(QKeyEvent* event);
    void MouseDown(int col, int row, Qt::MouseButton button, const QPoint& globalPos);
    void DblClick();
    void MouseMove(int col, int row);
    void PopupMenuClick(int index);
    bool DrawCell(QPainter& painter, const QRect& rect, int col, int row, const GridCellState& state);
    // The width DrawCell needs for a cell (value and printed limits side by side); -1 for the
    // cells it leaves to the grid.
    int MeasureCell(int col, int row) const;
    void DoChangeLayerParameter(int station, int field, EditMode mode, int layer, arofdoubleM& values);

    // ---- fields ----
    bool stationAssigned = false;
    int editCol = -1, editRow = -1;
    int popupCol = -1, popupRow = -1;
    int menuKind = -1;  // -1 none, 0 cell, 1 row, 2 column
    int groupCount = -1;
    bool keyHandled = false;
    bool showLimits = true;
    int precision = 1;
    Ttablecolors colors;
    QMenu* popupMenu() const { return popupMenu_; }
    QAction* popupItem(int i) const { return items_[static_cast<size_t>(i)]; }

    StationData* shownStation() const;
    // Applies the colours' font and cell height to the grid.
    void applyColors();

signals:
    // The grid shows the model of `station` anew (a whole refill or one edited layer).
    void modelShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHeaders();
    void showLimitsDialog(bool toLineEnd);
    QString numberText(double v) const;
    void writeDepthCell(int row);
    void writeThicknessCell(int row);
    // The printed limits of a cell and their font.
    QFont limitFont() const;
    void limitTexts(double lower, double upper, QString& minText, QString& maxText) const;

    po* state_ = nullptr;
    QWidget* keyHost_ = nullptr;
    std::vector<int> kinds_;  // parameter kinds of the station, in column order
    QMenu* popupMenu_ = nullptr;
    std::array<QAction*, 14> items_{};
};

}  // namespace quor
