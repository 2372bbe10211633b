// The "Edit data" window: one observed curve of one station as a chart (the curve as it was at
// opening, grey, and the edited copy) and as a table. Points move up and down with the mouse,
// alone or with the rest of their MN segment; values are typed or pasted; points are excluded
// (they become the no-value marker in the station) by a click in the table's first column, a
// right click on the point or the Alt circle; the curve is smoothed; "UnDo" returns to the
// curve as opened; apply writes the station and OK hands the curve back to the curve plot.
//
// The window is created once (by the main window, or on first use) and reused; the curve plot
// fills it (CopyToEditForm) and shows it modally through the dialog seam.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <vector>

#include "core/looks/chartlook.h"
#include "ui/viewkit/displaystate.h"

class QSplitter;
class QToolBar;
class QToolButton;

namespace quor {

class Chart;
class ChartSeries;
class CursorTool;
class DragPointTool;
class NearestPointTool;
class StringGrid;
class TMultiCurvePlot;

struct DataEdit;

// Readies an edit of the window's curve for the edit route: false when it would change no datum
// (nothing is to be applied, and nothing recorded for undo); otherwise the state before it is
// recorded first unless the undo record shows that state already.
bool PrepareCurveEdit(DataEdit& edit);

// One point of a curve handed to the editor.
struct EditedCurvePoint {
    double x = 0, y = 0;       // the plot's abscissa and the value
    double errLow = 0, errHigh = 0;  // the plot's error-bar ends ("ind1", "ind2")
    int kind = 0;              // "ind3"
    int curve = 0;             // "ind4"
    int spacing = 0;           // "ind5": index into ProfileData.sp / mn and the observed curve
    bool segmentEnd = false;   // last point of an MN segment
};

// A curve for the editor: points, axis titles and scales, the station it belongs to.
struct EditedCurve {
    std::vector<EditedCurvePoint> points;
    QString bottomTitle = QStringLiteral("<font name=arial>sp,m");
    QString leftTitle = QStringLiteral("<font name=symbol>r<font name=arial size=-3>a");
    bool logBottom = true;
    bool logLeft = true;
    ChartColor color = 0x0000FF;  // the series colour
    int station = -1;             // -1: the current station
};

class Tedidfrm : public QDialog {
    Q_OBJECT
public:
    // The editor applies its edits to the views display lays out (kept by reference).
    explicit Tedidfrm(DisplayState& display, QWidget* parent = nullptr);
    ~Tedidfrm() override;

    // ---- controls ----
    QToolBar* ToolBar1 = nullptr;
    QToolButton* SpeedButton10 = nullptr;  // "UnDo"
    QToolButton* SpeedButton1 = nullptr;   // "Shift": checked = group shift while dragging
    QToolButton* SpeedButton3 = nullptr;   // smoothing
    QToolButton* SpeedButton2 = nullptr;   // apply
    QToolButton* SpeedButton9 = nullptr;   // OK
    QSplitter* abcBiSplit1 = nullptr;
    Chart* Chart1 = nullptr;
    ChartSeries* Series1 = nullptr;  // the curve as opened (grey, dotted)
    ChartSeries* Series2 = nullptr;  // the edited curve, lists "ind1".."ind5" and "vis1"
    DragPointTool* ChartTool1 = nullptr;
    NearestPointTool* ChartTool2 = nullptr;
    CursorTool* curstool = nullptr;
    StringGrid* AdvStringGrid1 = nullptr;

    // ---- fields ----
    TMultiCurvePlot* plot = nullptr;  // the curve plot that opened the window
    int dragIndex = -1;
    double lastY = 0;
    bool editable = true;
    int mouseX = 0, mouseY = 0;
    Qt::KeyboardModifiers shiftState;
    int station = -1;  // the station the curve belongs to (-1: the current one)
    int tableFillCount = 0;  // DrawdataTotable calls since opening (tests)

    // ---- filling ----
    // Empties both series and the marks; the axis looks stay.
    void ClearCurve();
    // Appends one point to both series: Series2 gets `color` (ChartColorNone at a segment end)
    // and the lists, Series1 the automatic colour.
    void AddCurvePoint(const EditedCurvePoint& p, ChartColor color);
    // Loads a whole curve the way the curve plot does (a plain look: titles, log axes, the
    // series colour with filled circles) and gets the window ready to be shown.
    void LoadCurve(const EditedCurve& curve);
    // Before showing: the table, the layout, and the left axis' automatic scale off.
    void PrepareToShow();
    // Shows the window modally through the dialog seam; the modal result (1 after OK).
    int Execute();

    // ---- operations ----
    void DrawdataTotable();
    void SpeedButton10Click();  // "UnDo"
    void SpeedButton1Click();   // "Shift" toggled
    void SpeedButton3Click();   // smoothing
    void SpeedButton2Click();   // apply
    void SpeedButton9Click();   // OK
    // A typed value for a row: false (and nothing changed) when refused.
    bool SetRowValue(int row, const QString& text);
    // Ctrl+V with the grid's current column 3: pastes text at the selection, no rows added.
    void PasteValues(const QString& text);
    // Toggles the exclusion of point i.
    void ToggleExcluded(int i);
    // Excludes (exclude) or restores every point of Series2 within the circle around pos.
    void ExcludeInCircle(QPointF pos, bool exclude);
    // The grid's current row moved: the marker to that row's point.
    void RowSelected(int row);
    bool excluded(int i) const;
    // Whether the "Shift" button is down (the group shift while dragging).
    bool groupShift() const;
    bool IsMouseOverChart() const;
    // Axis and split proportions.
    double splitFraction() const { return splitFraction_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void setupGrid();
    void dragPoint(int index, bool held);
    void clickSeries(ChartSeries* s, int index, QMouseEvent* event);
    bool chartMouseDown(QMouseEvent* event);
    void chartMouseMove(QMouseEvent* event);
    bool chartWheel(QWheelEvent* event);
    bool keyDown(QKeyEvent* event);
    void keyUp(QKeyEvent* event);
    bool pointUsable(int i) const;
    void redraw();
    // The error bars follow their points: each keeps its size relative to the value.
    void syncErrorBars();
    DisplayState& display_;
    std::vector<double> relLow_, relHigh_;
    double splitFraction_ = 376.0 / 706.0;
    bool applyingSplit_ = false;
};

// The window of the program (null until created). InstallCurveEditor creates it once as a
// child window of the main window; EditDataForm creates it on first use when nobody did.
extern QPointer<Tedidfrm> edidfrm;
Tedidfrm* InstallCurveEditor(QWidget* mainWindow, DisplayState& display);
Tedidfrm* EditDataForm(DisplayState& display, QWidget* parentIfNew = nullptr);

// The program variant whose executable name contains "tem" (the editor's third header is "T").
bool TemVariant();
void SetTemVariantForTests(int on);  // -1: by the executable's name again

}  // namespace quor
