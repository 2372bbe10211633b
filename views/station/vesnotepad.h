// The VES notepad: field data of vertical electrical soundings typed in, pasted from a
// spreadsheet or read from a table, checked on a chart and levelled before interpretation.
//
// One sounding ("sheet") fills a grid of 49 rows, one per electrode spacing:
//   column 1 spacing, 2 MN, 3 potential difference, 4 current, 5 geometric factor K (computed,
//   not editable), 6 apparent resistivity (K * dU / I, or typed), 7 apparent chargeability.
// Column numbers are logical: hiding the MN column (Wenner, Pole-Pole) keeps every number.
// The chart shows resistivity (left axis) and chargeability (right axis) over the spacing, one
// line per MN segment; points are dragged vertically (with Ctrl a resistivity point moves its
// whole MN segment) and the segments can be levelled to one of them.
//
// The notepad holds any number of sheets, keeps them in its own text database or a one-station
// table, and hands them to interpretation as a ".ves" station file ("Goto interpretation mode",
// modal result 1), which the main window then opens.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/numerics/arrays.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolButton;

namespace quor {

class Chart;
class ChartSeries;
class DragPointTool;
class NearestPointTool;
class StringGrid;

// One sounding of the notepad.
struct datasheet {
    // Cell texts of grid columns 1 to 7, indexed [column - 1][row - 1], 49 rows each (empty until
    // the sheet is first stored).
    std::vector<arofstrM> columns;
    double x = 0, y = 0, z = 0;
    double binf = 500;  // remote electrode B of the Sapozhnikov array
    std::string name = "name";
    int32_t arrayType = 0;  // index of the array list
};

// A data row of the grid, as the chart and the segment levelling use it.
struct NotepadDataRow {
    double x = 0;     // spacing
    double mn = 0;    // MN (the no-value marker when the row has none)
    double rhoA = 0;
    double etaA = 0;  // the no-value marker when the cell is empty
    int row = 0;      // grid row
};
using adata = std::vector<NotepadDataRow>;

// The levelling record of one MN segment.
struct asegm {
    double up = 0, down = 0;
    std::vector<std::pair<int, int>> pairsUp, pairsDown;  // (row of the segment, row of another)
    double total = 0;
};

class Tfrmeditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int DataRows = 49;
    static constexpr int DataCols = 7;

    explicit Tfrmeditor(QWidget* parent = nullptr);
    ~Tfrmeditor() override;

    // ---- one sheet: calculations ----
    // The geometric factor of an electrode array (index of the array list) for spacing s, MN m
    // and the remote electrode binf; the no-value marker when the electrodes cannot give one
    // (an electrode distance or the denominator zero, a value not finite).
    static double GeometricFactor(int arrayType, double s, double m, double binf);
    // The geometric factor of a grid row (signed); the marker when it cannot be computed.
    double CalcKoeff(int row) const;
    void RecalcRow(int row);
    void RecalcAll();
    void ClearData();
    // Applies the array type (headers, MN column, the "Binf" edit); with a sender also RecalcAll.
    void ComboBox1Change(QObject* sender);
    void Edit5Change();
    // The array type shown (index of ComboBox1).
    int arrayType() const;

    // ---- chart ----
    void BuildRows(adata& rows) const;
    void RedrawChart();
    // mode -1 the first segment, -2 the last, k >= 1 the k-th.
    void ShiftSegments(adata& rows, int mode);
    // Appends value unless it is the no-value marker or an element lies within tolerance of it.
    static void AddUniqueValue(arofdoubleM& values, double tolerance, double value);
    static void SortAscending(arofdoubleM& values);
    // A point of Series1 or Series2 was moved to its present value.
    void ChartTool1DragPoint(ChartSeries* series, int index);

    // ---- editing commands ----
    void Deletepoint1Click();
    void Insertpoint1Click();
    void Copyline1Click();
    void Pasteline1Click();
    void PastefromExcel1Click();
    void Shiftsegmentstofirst1Click();
    void Shiftsegmentstolast1Click();
    void Shiftsegmentstouser1Click();
    // The selected cells (hidden columns left out) as tab-separated cells and newline-separated
    // rows; pastes such text at the selection, over the shown columns, each non-empty cell
    // validated as if typed (an empty cell clears), never beyond the grid; then RecalcAll.
    QString selectionText() const;
    void copySelection();
    int pasteText(const QString& text);
    void pasteClipboard();
    // Fill-down of a column (2 or 4) from row `from` to row `to` with the text of row `from`.
    void FillDown(int col, int from, int to);

    // ---- sheets ----
    void StoreSheet(datasheet& sheet) const;
    void ShowSheet(const datasheet& sheet);
    static void CopySheet(const datasheet& source, datasheet& target);
    void AddSheet();
    void DeleteSheet();
    void CreateFirstSheet();
    // Stepping: 0 previous, 1 next, 2 first, 3 last.
    void StepSheet(int how);
    void UpdateSheetLabel();
    // Empties the sheet list (the main window does so before each showing).
    void ClearSheets();

    // ---- files (true on success; a failure is reported and changes nothing) ----
    bool SaveDatabase(const QString& fileName);
    bool LoadDatabase(const QString& fileName);
    bool SaveStationTable(const QString& fileName);
    bool LoadStationTable(const QString& fileName);
    bool SaveInterpretationFile(const QString& fileName);
    void BuildSheetRows(int sheetIndex, adata& rows) const;
    // Where "Goto interpretation mode" writes the station file: "tempd.ves" in the user's data
    // folder of the program (created with user-only rights).
    static QString InterpretationFilePath();

    // ---- buttons ----
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5MouseDown(Qt::MouseButton button);
    void SpeedButton6MouseDown(Qt::MouseButton button);
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();

    // ---- form fields ----
    int clickedCol = -1;
    int clickedRow = -1;
    arofstrM clipLine;
    Qt::KeyboardModifiers shiftState;
    std::vector<datasheet> sheets;
    int currentSheet = 0;
    datasheet clipSheet;

    // ---- controls ----
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QSplitter* abcBiSplit1 = nullptr;
    StringGrid* AdvStringGrid1 = nullptr;
    Chart* Chart1 = nullptr;
    ChartSeries* Series1 = nullptr;
    ChartSeries* Series2 = nullptr;
    DragPointTool* ChartTool1 = nullptr;
    NearestPointTool* ChartTool2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QMenu* PopupMenu3 = nullptr;

    // The header of grid column 1 and of the chart's bottom axis for an array type.
    static QString SpacingHeader(int arrayType);
    // The texts of grid row 0.
    static QString ColumnHeader(int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void buildToolbar();
    void buildGrid();
    void buildChart();
    void buildMenus();
    void setupChartTools();
    void AdvStringGrid1CellValidate(int col, int row, QString& text, bool& valid);
    void AdvStringGrid1MouseDown(int col, int row, Qt::MouseButton button, const QPoint& globalPos);
    void AdvStringGrid1MouseMove(int col, int row);
    bool AdvStringGrid1DrawCell(QPainter& painter, const QRect& rect, int col, int row);
    bool FormShortCut(QKeyEvent* event);
    bool Chart1MouseDown(QMouseEvent* event);
    void Chart1ClickSeries(ChartSeries* series, int index);

    // Cell access that sees a text under validation as already in its cell.
    QString cellText(int col, int row) const;
    double cellValue(int col, int row, double low, double high) const;
    void setCellText(int col, int row, const QString& text);
    // The MN of a row as the chart's segments take it (none for Wenner).
    double rowMn(int row) const;
    double currentBinf() const;
    // The rows of a sheet that go into the station file; true when the sheet has at least two.
    bool interpretationRows(size_t sheet, adata& rows) const;
    void reportError(const QString& text);
    QString dialogFolder() const;

    int pendingCol_ = -1, pendingRow_ = -1;
    QString pendingText_;
    bool batch_ = false;          // a paste or fill: the chart is redrawn once at the end
    bool fillActive_ = false;     // left button held since a press on a cell
    // The point being dragged and its value at the last call.
    ChartSeries* dragSeries_ = nullptr;
    int dragIndex_ = -1;
    double dragPrevious_ = 0;
    QString lastFolder_;
};

// The notepad of the program (the main window creates it once).
extern Tfrmeditor* frmeditor;

}  // namespace quor
