// The chart of every view: a QCustomPlot with our own axes, series, legend, title and tools,
// mouse hit test, rectangle zoom and panning, and rendering into pictures.
#pragma once

#include "ui/chart/printpanel.h"
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include <qcustomplot.h>

#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "core/looks/chartlook.h"

namespace quor {

class Chart;
class ChartTool;

// Deletes a series the chart owns; a series owned elsewhere is only taken off the chart.
struct ChartSeriesRelease {
    void operator()(ChartSeries* s) const;
};

// The cursor of a series look's cursor value (-21 the hand, -7 north-south, ...).
Qt::CursorShape SeriesCursorShape(int32_t cursor, Qt::CursorShape fallback = Qt::ArrowCursor);

// What lies under a mouse position.
struct ChartHit {
    enum Kind { None, Legend, Axis, Series, Title, Background };
    Kind kind = None;
    ChartAxis* axis = nullptr;
    ChartSeries* series = nullptr;
    int pointIndex = -1;
    int legendIndex = -1;        // entry among the series listed in the legend
    bool legendCheckBox = false; // the press was on the entry's check box
};

// The legend at the right of the plot: one entry per series that has points.
class ChartLegend : public QCPLayoutElement {
public:
    explicit ChartLegend(Chart* chart);
    ChartFont font;
    bool visible = true;
    bool checkBoxes = false;
    int maxRows = 0;         // rows shown at most (0: as many as fit)
    int scrollPosition = 0;  // index of the first entry shown
    // The series listed, in chart order.
    std::vector<ChartSeries*> entries() const;
    // Entry rectangles of the last layout (index into entries(), -1 when none).
    int entryAt(QPointF pos, bool* onCheckBox = nullptr) const;
    bool scrollBarShown() const { return scrollBar_; }
    QRect upArrowRect() const;
    QRect downArrowRect() const;
    int visibleEntryCount() const { return shownCount_; }
    QSize minimumOuterSizeHint() const override;
    bool checked(ChartSeries* s) const;

protected:
    void draw(QCPPainter* painter) override;

private:
    int rowHeight() const;
    Chart* chart_;
    mutable bool scrollBar_ = false;
    mutable int shownCount_ = 0;
};

// The chart title above the plot: one HTML-like text per line.
class ChartTitle : public QCPLayoutElement {
public:
    explicit ChartTitle(Chart* chart);
    QStringList lines;
    ChartFont font;
    bool visible = true;
    QSize minimumOuterSizeHint() const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    Chart* chart_;
};

// Corner titles, marks and tools, drawn above the series.
class ChartDecoration : public QCPLayerable {
public:
    // `behind`: the tools drawn under the series (pictures); otherwise marks, corner titles
    // and the other tools, over the series.
    ChartDecoration(Chart* chart, bool behind);

protected:
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter* painter) override;

private:
    Chart* chart_;
    bool behind_;
};

// The zoom rectangle while the left button drags.
class ChartRubberBand : public QCPLayerable {
public:
    explicit ChartRubberBand(Chart* chart);
    QRect rect;
    bool shown = false;

protected:
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter* painter) override;
};

class Chart : public QCustomPlot, public PrintPanel {
    Q_OBJECT
public:
    // ---- the chart on a print page ----
    QObject* panelObject() override { return this; }
    QSize panelSize() const override { return size(); }
    void renderPanel(QPainter& painter, const QRect& target) override { renderTo(painter, target); }
    QString panelName() const override { return objectName(); }
    QImage renderPanelImage(const QSize& size, qreal ratio) override { return renderToImage(size, ratio); }

    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    // ---- axes ----
    ChartAxis* leftAxis() const { return axes_[0].get(); }
    ChartAxis* rightAxis() const { return axes_[1].get(); }
    ChartAxis* topAxis() const { return axes_[2].get(); }
    ChartAxis* bottomAxis() const { return axes_[3].get(); }
    // Left, right, top, bottom.
    std::vector<ChartAxis*> chartAxes() const;
    void StoreDefaultAxes();  // left, right, top, bottom

    // ---- series ----
    ChartSeries* addSeries(ChartSeriesType type = ChartSeriesType::Line, ChartAxis* horiz = nullptr,
                           ChartAxis* vert = nullptr);
    void removeSeries(ChartSeries* s);
    // A series owned elsewhere (a multi-curve group): the chart draws it and lists it but never
    // deletes it; it is taken off its present chart first (chartattach.cpp).
    void attachSeries(ChartSeries* s, ChartAxis* horiz = nullptr, ChartAxis* vert = nullptr);
    // Takes a series off the chart without deleting it (its adapter goes).
    void detachSeries(ChartSeries* s);
    void clearSeries();
    int seriesCount() const { return static_cast<int>(series_.size()); }
    ChartSeries* series(int i) const { return series_[i].get(); }
    int seriesIndex(const ChartSeries* s) const;
    // The n-th colour of the chart's series palette.
    static QColor paletteColor(int n);

    // ---- chart parts ----
    ChartTitle* title() const { return title_; }
    ChartLegend* chartLegend() const { return legend_; }
    QColor backColor = Qt::white;
    // Margins around everything, in pixels.
    void setChartMargins(int left, int top, int right, int bottom);
    QMargins chartMargins() const { return margins_; }
    // The plotting area of the last layout.
    QRect plotRect() const;

    // ---- the program's chart fields ----
    int legendMode = 0;  // 0 "Visible", 1 "X auto", 2 "Y auto"
    ChartSeries* clickedSeries = nullptr;
    ChartAxis* clickedAxis = nullptr;
    bool shiftRightClick = false;
    int axisHintCount = 0;
    bool overAxis = false;
    std::function<void(QObject* sender)> onAfterMenu;
    std::function<void(QObject* sender)> onAfterAxisMenu;
    // Called after every mouse move with the status text (the values under the mouse).
    std::function<void(const QString& status)> onAfterMouseMove;
    // Set by a click handler to end the chart's own handling of the current press.
    bool cancelMouse = false;

    // ---- looks in the settings file (chartpersist.cpp) ----
    // Section name + "_axes", keys "left", "right", "top", "bottom".
    void SaveAxes(const std::string& name);
    // Unless noLoadChartLooks: applies the saved looks without placement, then makes the four
    // axes automatic (also when nothing was saved).
    void LoadAxes(const std::string& name);
    // Section name + "_series", keys "ser_" + index + "_" + type name.
    void SaveAllSeries(const std::string& name);
    void LoadAllSeries(const std::string& name);
    // Section name + "_serie", key "ser_" + type name.
    void SaveSeries(const std::string& name, ChartSeries* s);
    void LoadSeries(const std::string& name, ChartSeries* s);

    // ---- popup menus (chartpopups.cpp) ----
    // The commands of the legend, axis and series popups by item position.
    void LegendMenuClick(int item);
    void AxisMenuClick(int item);
    void SeriesMenuClick(int item);
    // Builds a popup at the press and shows it through the dialog seam.
    void popupLegendMenu(const QPoint& globalPos);
    void popupAxisMenu(const QPoint& globalPos);
    void popupSeriesMenu(const QPoint& globalPos);
    // Legend placement beside the plot: 0 right, 1 left.
    int legendPosition() const { return legendPosition_; }
    void setLegendPosition(int position);

    // ---- mouse ----
    ChartHit hitTest(QPointF pos) const;
    bool zoomEnabled = true;     // rectangle zoom with the left button
    bool panningEnabled = true;  // panning with the right button
    bool zoomed() const { return zoomed_; }
    void undoZoom();
    // Zooms every axis to a pixel rectangle (the zoom state is saved first).
    void zoomToRect(const QRect& pixels);
    // Shifts every axis by a pixel offset (the zoom state is saved first).
    void panBy(QPointF pixelDelta);
    // The legend click by the legend mode: switches Active (and the linked series), or the
    // series' exclusion from the automatic range.
    void legendEntryClicked(ChartSeries* s);

    // ---- tools, drawn in this order ----
    void addTool(ChartTool* tool);  // the chart takes ownership
    void removeTool(ChartTool* tool);
    // Puts a tool of this chart first in the order, so that it is drawn before (under) the others.
    void moveToolToFront(ChartTool* tool);
    const std::vector<std::unique_ptr<ChartTool>>& tools() const { return tools_; }

    // ---- replots ----
    // As QCustomPlot::replot, but a queued replot (rpQueuedReplot) is made once, at the next
    // pass of the event loop, however often it is asked for; a whole replot that comes first
    // (from a resize, or an earlier queued one still pending in QCustomPlot) takes its place,
    // as it draws the chart as it is then.
    void replot(QCustomPlot::RefreshPriority priority = QCustomPlot::rpRefreshHint);

    // ---- the marker layer ----
    // Puts a series on a layer of its own, right above the other series and with a paint
    // buffer of its own (what the chart draws above it keeps its place): the series' markers
    // can change colour without the rest of the picture being drawn again.
    void putOnMarkerLayer(ChartSeries* s);
    // Shows new point colours of the series on the marker layer: at the next pass of the event
    // loop only that layer is drawn again, unless a replot of the whole chart comes first. A
    // chart without a marker layer is replotted as a whole (queued).
    void replotMarkers();

    // ---- a chart being filled ----
    // While held the chart paints its background only: what it drew before (another line's
    // axes, the empty axes of a chart just made) is not shown while its new data are put in.
    // A held chart stays held through the replots of its laying out; once its data are in,
    // holdPictureUntilReplot lets the next whole replot, the one that draws them, end the hold.
    void holdPicture() { pictureHeld_ = true; }
    void holdPictureUntilReplot() {
        pictureHeld_ = true;
        holdEndsAtReplot_ = true;
    }
    bool pictureHeld() const { return pictureHeld_; }
    // From beginHoldingNewCharts on, every chart made is held from its birth (a window being
    // built may be painted before its views have their data); endHoldingNewCharts stops that
    // and gives the charts made meanwhile that still exist.
    static void beginHoldingNewCharts();
    static std::vector<Chart*> endHoldingNewCharts();

    // ---- rendering ----
    // Computes the ranges and the layout for the widget's size.
    void prepare();
    // Draws the whole chart into an image of the given size (the widget keeps its layout); with
    // a ratio above 1 the image has that many pixels per pixel of the size (lines and text
    // scaled with it).
    QImage renderToImage(const QSize& size, qreal ratio = 1);
    // The size of a picture (renderToImage) in which the bottom and the left axis span the given
    // pixel lengths from their Minimum to their Maximum, searched from a first guess: what lies
    // around them (margins, labels, titles, the axes' start and end positions) is taken as the
    // layout at that size has it. The closest size found when no size meets both to half a pixel.
    QSize pictureSizeForAxisSpans(double bottomSpan, double leftSpan, QSize guess);
    // Draws the whole chart into a rectangle of a painter (printing).
    void renderTo(QPainter& painter, const QRect& target);
    // The fonts a picture's font change walks: axis labels (left, top, bottom, right), axis
    // titles (same order), chart title, legend, the marks of every series, and the fonts added.
    std::vector<ChartFont*> fontList();
    void addExtraFont(ChartFont* font) { extraFonts_.push_back(font); }

    // The text under a position for the status bar ("X=... Y=..."); views give their own.
    virtual QString statusText(QPointF pos) const;
    // Cursor over the plot where no axis and no series with a cursor of its own lies.
    Qt::CursorShape plotCursor = Qt::ArrowCursor;
    // Runs at every drawing after the axes are laid out, before the series are drawn.
    std::function<void(QPainter&)> onBeforeDrawSeries;
    // Draws an axis title with tags at the axis' normal place.
    void drawAxisTitle(QPainter& painter, const ChartAxis* axis) const;
    // The band of an axis: its line, ticks, labels and title beside the plot.
    QRect axisBand(const ChartAxis* axis) const;
    // Where a corner title is drawn (empty when the axis has none).
    QRect cornerTitleRect(const ChartAxis* axis) const;

signals:
    void clickLegend(int entry, QMouseEvent* event);
    void clickAxis(ChartAxis* axis, QMouseEvent* event);
    void clickSeries(ChartSeries* series, int pointIndex, QMouseEvent* event);
    void dblClickSeries(ChartSeries* series, int pointIndex, QMouseEvent* event);
    void clickTitle(QMouseEvent* event);
    void clickBackground(QMouseEvent* event);
    void zoomChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The layout, then the equal-scale adjustment of the axes that take part (and the layout
    // again when it changed a range).
    void updateLayout() override;

public:
    // The layout the next replot draws in, made ahead of it (the replot makes it again from
    // the same state, alike): the axes' ranges and the places of the plot and its axes, for
    // work on the drawing done before the replot.
    void LayOutAhead();

private:
    friend class ChartDecoration;
    void onBeforeReplot();
    void saveZoomState();
    void handlePress(QMouseEvent* event, bool doubleClick);
    // A picture's layout: the chart laid out at the picture's size, then at its own again with
    // the limits, label steps and viewport it had before.
    struct OwnLimits {
        QRect viewport;
        struct {
            double minimum, maximum, increment;
        } axes[4];
    };
    OwnLimits layOutAsPicture(const QSize& size);
    void layOutAgainForOwnSize(const OwnLimits& own);

    std::unique_ptr<ChartAxis> axes_[4];
    std::vector<std::unique_ptr<ChartSeries, ChartSeriesRelease>> series_;
    std::vector<std::unique_ptr<ChartTool>> tools_;
    std::vector<ChartFont*> extraFonts_;
    ChartTitle* title_ = nullptr;
    ChartLegend* legend_ = nullptr;
    ChartDecoration* decoration_ = nullptr;
    ChartDecoration* behind_ = nullptr;
    ChartRubberBand* rubberBand_ = nullptr;
    QCPLayer* markerLayer_ = nullptr;
    bool markersQueued_ = false;  // a marker layer replot waits for the event loop
    bool replotQueued_ = false;   // a whole replot waits for the event loop
    bool pictureHeld_ = false;       // the background only
    bool holdEndsAtReplot_ = false;  // the next whole replot ends the hold
    bool keepEqualIncrements_ = false;  // a layout that keeps the equal-scale label steps
    QCPLayoutGrid* innerGrid_ = nullptr;
    QMargins margins_{4, 4, 4, 4};
    int legendPosition_ = 0;
    int nextPalette_ = 0;

    // Mouse state.
    enum class Drag { None, Zoom, Pan };
    Drag drag_ = Drag::None;
    QPoint pressPos_;
    QPoint lastPos_;
    ChartTool* mouseTool_ = nullptr;

    // Zoom state: the limits and automatic flags of the four axes before the zoom.
    struct SavedAxis {
        double minimum, maximum;
        bool automatic, automaticMinimum, automaticMaximum;
    };
    bool zoomed_ = false;
    SavedAxis saved_[4]{};
};

}  // namespace quor
