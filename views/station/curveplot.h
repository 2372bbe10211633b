// The curve plot of a station (pane kind 2): the observed curves of the data kinds the layout
// gives it, with point weights as error bars, and the computed curves with their misfit, on
// log-log axes; up to three plots side by side show consecutive stations and share their
// axis ranges and looks.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>

#include <array>
#include <string>
#include <vector>

#include "ui/chart/chart.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/viewinterfaces.h"

namespace quor {

class CursorTool;
class MarksTipTool;

class TMultiCurvePlot : public Chart, public CurvePlotView {
    Q_OBJECT
public:
    // The plot shows what display says (kept by reference: it must outlive the plot).
    explicit TMultiCurvePlot(DisplayState& display, QWidget* parent = nullptr);
    ~TMultiCurvePlot() override;

    // ---- fields ----
    int mouseX = 0, mouseY = 0;
    QPointer<QMenu> chartMenu;      // built by SetProfile
    bool hasProfile = false;
    MarksTipTool* marksTip = nullptr;
    bool curveDragged = false;
    // The press was a Ctrl press on a shiftable curve and its undo is recorded: only then
    // do moves with Ctrl shift the curve.
    bool curveDragArmed = false;
    bool brushDone = false;
    QString statusLine;             // the coordinate text last put into the status bar
    int labelStyle = 2;             // kept, offered and stored; the drawing does not use it
    // [0] observed left, [1] observed right, [2] computed left, [3] computed right,
    // [4] spare left, [5] spare right: one series per curve.
    std::array<std::vector<ChartSeries*>, 6> curveSeries;
    std::array<double, 3> mouseValues{};  // bottom, left, right axis values of the mouse
    int curveShift = 30;            // percent of a decade per curve index
    bool showWeights = false;
    bool fitLinked = true;
    CursorTool* cursorCircle = nullptr;

    // ---- point editing (curveplot_edit.cpp) ----
    // The point menu: grading (messages 64 to 72), deletion and "Edit data".
    QPointer<QMenu> pointMenu;
    // The datum under the last press on an observed point (-1: none): the slot and curve
    // series, the point's index in the series, data kind, curve, spacing index and station.
    int clickedSlot = -1, clickedSeriesNo = -1, clickedIndex = -1;
    int clickedKind = -1, clickedCurve = -1, clickedPoint = -1, clickedStation = -1;
    // The chart's click on a series: captures the datum, opens the point menu on a plain right
    // press, records undo before a Ctrl drag of a shiftable curve.
    void ClickSeries(ChartSeries* series, int index, QMouseEvent* event);
    // The point menu's commands by item position (0 to 16).
    void PopupMenuClick(int item);
    // Fills the curve editor's chart and series from an observed series of this plot.
    void CopyToEditForm(ChartSeries* source, ChartSeries* target, Chart* chart);
    // The observed point nearest to a position within the pointer's reach (-1: none).
    int ObservedPointAt(QPointF pos, ChartSeries** series) const;
    // The Alt brush at a press: halves, doubles or deletes the points within the circle.
    void PaintBrush(QPointF pos, Qt::MouseButtons buttons);

    // ---- view interface ----
    void SetProfile(po& state) override;
    void FillObserved(int kind) override;
    void FillComputed(int kind, bool rebuild) override;
    void UpdateAxes(int axis, bool always = false) override;
    void UndoZoom() override { undoZoom(); }
    // The kinds of the display's slots changed (data of a kind the project did not hold were
    // added): a slot that shows a kind it did not show gets its axis.
    void SlotKindsChanged();
    void SetTitleColor(int32_t color) override;
    void SetShown(bool shown) override { setVisible(shown); }
    void SyncLinkedPlots() override;
    void SetEqualScale(bool on) override;
    std::string statusText() const override { return statusLine.toStdString(); }
    QString statusText(QPointF) const override { return statusLine; }

    // The plot's abscissa of spacing x on curve `curve`.
    double ShiftedSpacing(int curve, double x) const;
    void CopyLooksTo(TMultiCurvePlot& target) const;
    void SaveOptions();
    void LoadOptions();
    void ChartMenuClick(int index);
    // The double click's chart menu (also the right press outside the plot).
    void DblClick();
    QString GetMarksTipText(ChartSeries* series, int index) const;
    // The look name of a series: style + "MCP_os"/"MCP_ts" + slot + "_" + curve.
    static std::string LookName(bool observed, int slot, int curve);
    static std::string AxesLookName();
    static std::string OptionsSection();
    // The stations of the line (empty without a profile).
    const StationData* shownStation() const;
    po* projectState() const { return state_; }
    DisplayState& display() const { return display_; }
    // Whether the mouse pointer lies inside the plot's client area.
    bool MouseInPlot() const;
    // The plot in the linked slot i (null when none or not a curve plot).
    TMultiCurvePlot* linked(int i) const;

protected:
    void stationChanged(int s, bool force) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setupSlotAxis(int slot);
    void buildPointMenu();
    void clearClicked();
    // The Ctrl drag of the clicked curve to the mouse's value at pixel y.
    void dragClickedCurve(int y);
    // "Edit data" for the clicked curve.
    void editClickedCurve();
    StationData* clickedStationData() const;
    void buildChartMenu();
    void createSlotSeries(int slot, int kind, int count);
    void freeSlotSeries(int slot, bool saveLooks);
    void fillComputedSeries(ChartSeries* s, const StationData& st, int kind, int curve, bool rebuild);
    void setCircleActive(bool on);
    ChartAxis* axisAt(int axis) const;
    bool ownRange(int axis, double& lo, double& hi) const;

    // Makes the series match `station` when it was set without ShowStation.
    void ensureStationShown();

    DisplayState& display_;
    po* state_ = nullptr;
    int seriesStation_ = -1;  // the station the series were made for
};

}  // namespace quor
