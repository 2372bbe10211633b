// The model chart of a station (pane kind 3): over one axis of spacing and depth, the
// apparent curves of the data kinds and the staircases of the model parameters the layout
// gives its two axis slots, with a marker on the layer last edited. The model is shaped here
// with the mouse: layer values and boundaries are dragged, layers split, deleted and merged,
// observed points graded or deleted. Up to three linked charts show consecutive stations.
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

class MarksTipTool;
class StripImageTool;

// Copies the borehole fields the model chart's strip keeps (file name, kind, position, title,
// curve, thicknesses, depths, colour, top offset, colours, patterns, normed curve, captions);
// every other field of the target is left as it is.
void CopyBoreholeRecord(carotagedata& target, const carotagedata& source);

class TModelChart : public Chart, public ModelChartView {
    Q_OBJECT
public:
    // The chart shows what display says (kept by reference: it must outlive the chart).
    explicit TModelChart(DisplayState& display, QWidget* parent = nullptr);
    ~TModelChart() override;

    // ---- fields ----
    QSize lastSize;
    QPointer<QMenu> chartMenu;  // built by SetProfile
    QMenu* layerMenu = nullptr;
    QMenu* pointMenu = nullptr;
    bool moveBusy = false;      // a mouse move or an axis fit is running
    int dragMode = 0;           // 0 none, 1 layer value, 2 thickness, 3 depth
    bool hasProfile = false;
    int mouseX = 0, mouseY = 0;
    // The observed point of the last point-menu press: its series and index, and the datum.
    ChartSeries* clickedCurve = nullptr;
    int clickedIndex = -1;
    int clickedStation = -1, clickedKind = -1, clickedCurveIndex = -1, clickedPoint = -1;
    QString statusLine;
    int labelStyle = 2;
    ChartSeries* cursorSeries = nullptr;  // the layer marker
    std::array<std::vector<ChartSeries*>, 2> observedSeries;
    std::array<std::vector<ChartSeries*>, 2> computedSeries;
    std::array<ChartSeries*, 2> modelSeries{};  // staircase per slot, or none
    std::array<double, 3> mouseValues{};        // bottom, left, right
    int hitKind = -1, hitLayer = -1, hitParam = -1, hitSlot = -1;
    int editLayer = -1, editParam = -1;
    bool showWeights = true;  // stored option only
    int stripBoreholeIndex = -1;
    MarksTipTool* marksTip = nullptr;

    // ---- borehole strip along the bottom of the plot (modelchart_borehole.cpp) ----
    // The copy of the borehole shown (kind -1: none yet); its picture tool and carrier series
    // belong to the chart.
    carotagedata stripBorehole;
    StripImageTool* stripTool = nullptr;
    ChartSeries* stripCarrier = nullptr;
    int stripPaintCount = 0;  // pictures painted so far
    static constexpr int StripHeight = 20;
    void CreateBoreholeStrip();
    void InvalidateBoreholeStrip();
    // Runs inside every drawing, after the layout and before the series and tools.
    void UpdateBoreholeStrip();
    void BottomAxisScaleChanged();
    // Takes the first borehole that belongs to the shown station; true when another borehole
    // was taken (its picture must be painted).
    bool FindStationBorehole();
    void PaintBoreholeStrip();

    // ---- view interface ----
    void SetProfile(po& state) override;
    void FillModelSeries(int parameter, bool clear) override;
    void FillObserved(int kind) override;
    void FillComputed(int kind, bool rebuild) override;
    void FitAxes(int axis, bool always = false) override;
    void MarkModelLayer(int parameter, int layer) override;
    void HideLayerMarker() override;
    void RefreshEditedLayer(int parameter, int quantity, int layer) override;
    void SetTitleColor(int32_t color) override;
    void SetShown(bool shown) override { setVisible(shown); }
    void SyncLinkedCharts() override;
    void SetEqualScale(bool on) override;
    bool DepthRange(double& minimum, double& maximum) const override;
    void DrawSummaryOverlay(const ararofdoubleM& values, const arofdoubleM& thicknesses) override;
    std::string statusText() const override { return statusLine.toStdString(); }
    QString statusText(QPointF) const override { return statusLine; }

    // The summarised model drawn over the staircases (values of both parameters per layer and
    // the thicknesses; none when empty). It goes with the next refresh of the chart's model or
    // station.
    ararofdoubleM summaryValues;
    arofdoubleM summaryThicknesses;
    void ClearSummaryOverlay();
    // The black staircases of the summarised model, in the chart's pixels (drawn after the series).
    void PaintSummaryOverlay(QPainter& painter) const;

    void CopyLooksTo(TModelChart& target) const;
    void SetupAxesForKinds();
    void SaveOptions();
    void LoadOptions();
    void DblClick();
    void ChartMenuClick(int index);

    // ---- mouse editing ----
    // The staircase element within 4 pixels of (x, y): layer, kind (0 value, 1 boundary) and
    // parameter; true when it lies under 3 pixels.
    bool HitTestModel(int x, int y, int& layer, int& kind, int& parameter);
    void SetEditCursor(int kind);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ClickSeries(ChartSeries* series, int index, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void LayerMenuClick(int item);
    void PointMenuClick(int item);
    QString GetMarksTipText(ChartSeries* series, int index) const;
    void DoChangeLayerParameter(int stationIndex, int field, EditMode mode, int layer, arofdoubleM& values);

    // The look names of the series.
    static std::string SeriesLookName(const char* what, int slot, int curve);
    static std::string AxesLookName();
    static std::string OptionsSection();
    const StationData* shownStation() const;
    TModelChart* linked(int i) const;
    po* projectState() const { return state_; }
    DisplayState& display() const { return display_; }

protected:
    void stationChanged(int s) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildChartMenu();
    void buildPointMenu();
    ChartSeries* createCurveSeries(int slot, int kind, int curve, int count, bool observed);
    void createStaircase(int slot);
    void createMarker();
    bool ownRange(int axis, double& lo, double& hi) const;
    ChartAxis* slotAxis(int slot) const { return slot == 0 ? leftAxis() : rightAxis(); }
    ChartAxis* fitAxis(int axis) const;

    // Makes the series match `station` when it was set without ShowStation.
    void ensureStationShown();

    DisplayState& display_;
    po* state_ = nullptr;
    int seriesStation_ = -1;  // the station the series were made for
};

}  // namespace quor
