// The profile plot (pane kind 4): one data kind of every station of the current line along
// the line. Every spacing is one level, drawn as a line through all stations; the observed
// levels and, on request, the computed ones are two multi-curve groups. A row of markers along
// the top names the stations (the current one red). Levels are hidden and shown through the
// legend or held alone with the left button; weights and values are edited per point, per part
// of a level, on the shown levels, or with the Alt brush (a circle around the pointer).
#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>

#include <string>
#include <vector>

#include "ui/chart/chart.h"
#include "ui/chart/multigraph.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/editroute.h"
#include "ui/viewkit/viewinterfaces.h"

namespace quor {

class CursorTool;
class MarksTipTool;

class TProfileChart : public Chart, public ProfileChartView {
    Q_OBJECT
public:
    // The chart shows what display says (kept by reference: it must outlive the chart).
    explicit TProfileChart(DisplayState& display, QWidget* parent = nullptr);
    ~TProfileChart() override;

    // ---- fields ----
    bool singleLevel = false;          // one level shown alone while the left button is held
    QPointer<QMenu> chartMenu;
    int firstKindItem = 0;             // items of chartMenu before the data-kind items
    QPointer<QMenu> pointMenu;
    MarksTipTool* tipTool = nullptr;
    QString cursorText;                // "x y" of the mouse position
    ChartSeries* stationSeries = nullptr;
    multigraph computedGroup;
    multigraph observedGroup;
    double cursorX = 0, cursorY = 0;   // axis values under the mouse
    int station = 0;                   // current station (index into the line's stations)
    int curveIndex = 0;                // curve of each station shown
    CursorTool* cursorTool = nullptr;  // the circle of the Alt brush
    bool profileSet = false;
    bool showObserved = true;
    bool showComputed = false;
    int labelStyle = 2;                // 0 first point, 1 staggered, 2 last point
    // The observed level series of the last clicked level point: Chart::clickedSeries.
    int clickedPoint = -1;
    int mouseX = 0, mouseY = 0;

    // ---- view interface ----
    void SetProfile(po& state) override;
    void BuildSeries() override;
    void SetCurrentStation(int s) override;
    void UpdateStation(int s) override;
    std::string statusText() const override { return cursorText.toStdString(); }
    QString statusText(QPointF) const override { return cursorText; }
    void SaveSettings() override;

    void FillSeries();
    void SaveOptions();
    void LoadOptions();
    // Hands a data edit to the edit route, which refills the station views of data kind `kind`
    // (-1 every kind; weightsOnly: observed curves only); a plot outside the layout refills itself.
    void ApplyDataEdit(DataEdit edit, int kind, bool weightsOnly);
    void DeleteInvisibleLevels();
    void ApplyGroupVisibility();
    // Chart menu item by its position, point menu item by its position.
    void PopupMenuClick(int item);
    void PointMenuClick(int item);
    // Opens the chart menu (check marks set) at a global position.
    void ShowChartMenu(const QPoint& globalPos);
    // The Alt brush at a pixel position with the buttons held.
    void BrushEdit(QPointF pos, Qt::MouseButtons buttons);
    // Slides the block of shown levels: direction < 0 towards the first level (wheel up).
    void MoveLevelWindow(int direction);
    QString TipText(ChartSeries* series, int index) const;
    // The level index of a level series, -1 for any other series.
    int levelOf(const ChartSeries* series, bool* observed = nullptr) const;

    std::string OptionsSection() const;
    static std::string AxesLookName();
    static std::string StationLookName();
    po* projectState() const { return state_; }
    DisplayState& display() const { return display_; }

signals:
    void OnChangeStation(int station);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateLayout() override;

private:
    void buildChartMenu();
    void buildPointMenu();
    void setLeftAxisTitle(bool withLegendSize);
    void stationClicked(int index);
    void levelPointClicked(ChartSeries* series, int index, QMouseEvent* event);
    void holdSingleLevel(int level);
    void releaseSingleLevel();
    bool mouseOverChart() const;
    StationData* lineStation(int t) const;
    // The points of the clicked level a point menu item works on: (series, index) pairs.
    std::vector<std::pair<ChartSeries*, int>> menuRange(int item) const;

    DisplayState& display_;
    po* state_ = nullptr;
    std::vector<bool> savedObserved_, savedComputed_;  // visibility before a single-level hold
    bool appliedObserved_ = true, appliedComputed_ = false;
    std::vector<int> kindOfItem_;  // per chartMenu item: the data kind it shows, -1 for others
    // The level labels ("Sp1", ...): level, point index and text. Several levels end at the same
    // place; those whose labels would cover another's are left unlabelled as the chart is drawn.
    struct LevelLabel {
        int level;
        int point;
        QString text;
    };
    std::vector<LevelLabel> levelLabels_;
    void thinLevelLabels(const QPaintDevice* device);
};

}  // namespace quor
