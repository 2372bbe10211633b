// The interfaces through which the view framework (station navigation, view refresh, window
// layouts) reaches the views of a profile. Each family of views implements one of these
// abstract classes; the shell's view registry holds references to them (null where the
// layout has none). The framework never includes a view's own header, and the views never
// include the main window: both meet here.
//
// Header-only on purpose: the view libraries include it without linking the main window.
// Colours are RGB values with red in the low byte (0x0000FF red, 0xFF0000 blue).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/section/sectiondata.h"
#include "ui/viewkit/modelsectionstate.h"
#include "core/project/project.h"

class QImage;

namespace quor {

class Chart;
class PseudoSectionData;
class TGradPalette;

// Pane kinds of the profile windows, in the order of their names (messages 86 to 90).
enum PaneKind : int {
    PanePseudoSection = 0,
    PaneModelSection = 1,
    PaneCurvePlot = 2,
    PaneModelChart = 3,
    PaneProfileChart = 4,
};
inline constexpr int PaneKindCount = 5;

inline constexpr int32_t ColorRed = 0x0000FF;
inline constexpr int32_t ColorBlue = 0xFF0000;
inline constexpr int32_t ColorWhite = 0xFFFFFF;

// What every pane of a profile window offers the window that holds it.
class PaneView {
public:
    virtual ~PaneView() = default;
    // The kind of pane this view is (PaneKind).
    virtual int paneKind() const = 0;
    // The status text the view prepared on its last mouse move (pointer position and values);
    // the window shows it in status panel 1.
    virtual std::string statusText() const { return {}; }
    // Called by the view after its own mouse-move handling; set by the profile window.
    std::function<void()> onAfterMouseMove;
    // The window's orientation (0 side by side, 1 stacked); curve plots and model charts
    // keep a copy.
    virtual void setOrientation(int orientation) {}
    // Saves the view's look into the settings file (also done by the view's destructor).
    virtual void SaveSettings() {}
};

// A model chart (the staircase model of one station with its observed and computed curves).
class ModelChartView : public PaneView {
public:
    int paneKind() const override { return PaneModelChart; }

    // Station shown (index into the current line); -1 before the first one.
    int station = -1;
    // Position 0..2 among the linked charts (their index in the view registry).
    int plotIndex = 0;
    // The other charts of the row (two references, null when absent).
    std::array<ModelChartView*, 2> linkedCharts{};

    virtual void SetProfile(po& state) = 0;
    // Shows station s; a negative s is ignored and the chart keeps its station.
    void ShowStation(int s) {
        if (s < 0) return;
        station = s;
        stationChanged(s);
    }
    // Model series of parameter 0/1; rebuild recreates the series, otherwise its points are updated.
    virtual void FillModelSeries(int parameter, bool rebuild) = 0;
    virtual void FillObserved(int kind) = 0;
    virtual void FillComputed(int kind, bool rebuild) = 0;
    // Fits an axis to the data: 0 bottom (depth), 1 left (kind or parameter 0), 2 right.
    virtual void FitAxes(int axis, bool always) = 0;
    // Shows the layer marker on the layer of the parameter (-1 layer: none).
    virtual void MarkModelLayer(int parameter, int layer) = 0;
    // Switches the layer marker series off.
    virtual void HideLayerMarker() = 0;
    // Repaints the part of the model that one layer edit touched (mode 0 value, 1 thickness,
    // 2 depth).
    virtual void RefreshEditedLayer(int parameter, int mode, int layer) = 0;
    // Colour of the chart's title text (red on the chart of the current station).
    virtual void SetTitleColor(int32_t color) = 0;
    // Shown or hidden as one of the linked charts.
    virtual void SetShown(bool shown) {}
    // Makes the linked charts take this chart's axis ranges and look.
    virtual void SyncLinkedCharts() {}
    // Equal scales of the left and bottom axes ("BiLog equal scale").
    virtual void SetEqualScale(bool on) {}
    // Depth range of the bottom axis; false when the chart has none.
    virtual bool DepthRange(double& minimum, double& maximum) const { return false; }
    // Draws a summarised model over the chart until it is repainted.
    virtual void DrawSummaryOverlay(const ararofdoubleM& values, const arofdoubleM& thicknesses) {}

protected:
    // The chart now shows station s (station is already set).
    virtual void stationChanged(int s) = 0;
};

// A curve plot (the observed and computed curves of one station).
class CurvePlotView : public PaneView {
public:
    int paneKind() const override { return PaneCurvePlot; }

    int station = -1;
    int plotIndex = 0;
    std::array<CurvePlotView*, 2> linkedPlots{};

    virtual void SetProfile(po& state) = 0;
    // Shows station s; a negative s is ignored.
    void ShowStation(int s, bool force) {
        if (s < 0) return;
        station = s;
        stationChanged(s, force);
    }
    virtual void FillObserved(int kind) = 0;
    virtual void FillComputed(int kind, bool rebuild) = 0;
    // Axis 0 bottom, 1 left (kind 0), 2 right (kind 1).
    virtual void UpdateAxes(int axis, bool always) = 0;
    // Undoes the user's zoom of the plot.
    virtual void UndoZoom() = 0;
    virtual void SetTitleColor(int32_t color) = 0;
    virtual void SetShown(bool shown) {}
    virtual void SyncLinkedPlots() {}
    virtual void SetEqualScale(bool on) {}

protected:
    virtual void stationChanged(int s, bool force) = 0;
};

// A profile chart (one data kind of every station along the line).
class ProfileChartView : public PaneView {
public:
    int paneKind() const override { return PaneProfileChart; }

    int dataKind = -1;

    virtual void SetProfile(po& state) = 0;
    virtual void BuildSeries() = 0;
    virtual void SetCurrentStation(int s) = 0;
    // The computed values of station s changed.
    virtual void UpdateStation(int s) = 0;
};

// A model section (one model parameter of every station as coloured columns).
class ModelSectionView : public PaneView, public ModelSectionState {
public:
    int paneKind() const override { return PaneModelSection; }

    virtual void SetProfile(po& state) = 0;
    // Remembers the current station; a negative index is ignored.
    virtual void SetCurrentStation(int s) = 0;
    // Colours the marker of station s; an index outside the line is ignored.
    virtual void HighlightStation(int s, int32_t color) = 0;
    virtual void PaintColumn(int s) = 0;
    // Repaints the cells of one layer edit: mode 0 the layer, 1 the layer and all below,
    // 2 the two cells at the moved boundary.
    virtual void RefreshEditedLayer(int s, int mode, int layer) = 0;
    // Slot (0 or 1) of the pseudo-section of the data kind belonging to the parameter, else -1.
    virtual int FindJoinedPseudoSection() = 0;
    virtual void LoadSettings() = 0;
    // Rebuilds the section from the models and redraws it (after a boundaries import).
    virtual void RebuildSection() {}
    // Saves the section's picture and its placement file under fileName (an extension of its
    // own is added); false when nothing could be written, with the name of the file that was
    // not (the picture when there was none to write) in failedFile.
    virtual bool SavePicture(const std::string& fileName, std::string& failedFile) {
        failedFile = fileName;
        return false;
    }

    // What a joined pseudo-section needs when its own levels change: the section's palette
    // (null when it has none), then the level and repaint steps.
    virtual TGradPalette* sectionPalette() { return nullptr; }
    // Columns, extents and value range from the section's profile (the plot settings dialog
    // rebuilds with it before the level and repaint steps).
    virtual void BuildSection() {}
    virtual void UpdateLevels() {}
    virtual void BuildPaletteTexture() {}
    virtual void ResizeImage() {}
    virtual void ClearImage() {}
    virtual void RepaintSection() {}
    // Asks the chart for a repaint.
    virtual void RequestRepaint() {}
    // The project's boreholes (drawn by the first section only): their place on the current
    // line, and drawing them again after they were read, edited or removed.
    virtual void AttachBoreholes() {}
    virtual void BoreholesChanged() {}
    // The chart that shows the section (its axes: offsets, factors, titles, log flag) and the
    // coloured section picture; null when the view has none.
    virtual const Chart* sectionChart() const { return nullptr; }
    virtual const QImage* sectionPicture() const { return nullptr; }
};

// A pseudo-section (the measured values of one data kind over position and spacing).
class PseudoSectionView : public PaneView {
public:
    int paneKind() const override { return PanePseudoSection; }

    int dataKind = -1;   // -1 while nothing is shown
    int subIndex = 0;    // selectors handed to the fill; reset to 0 by it
    int axisMode = 0;
    int pointCount = 1;  // next free point index; point 0 is not a data point
    int triangleCount = 0;
    arofcomplexM stationMarks;    // per contributing station: marker (x, y)
    double userMax = NoValueMarker;  // NoValueMarker = automatic
    bool logScale = true;

    // Appends a point at index pointCount and increments it (ignored beyond the capacity).
    virtual void AddPoint(bool firstOfColumn, double x, double y, double value) = 0;
    // Sets the per-point flag of point index (the ends of a station's column).
    virtual void SetPointFlag(int index, bool flag) = 0;
    virtual void Retriangulate(bool withAdjacency) = 0;
    // Retriangulate in two steps: StartRetriangulate may leave the triangles to another thread
    // (which reads nothing of the view but its points), FinishRetriangulate completes them and
    // throws what that thread threw. With a lender the triangles are first taken from it
    // (AdoptTriangulation; the caller has found that they can be), which may also be left to
    // that thread: the lender is not changed until FinishRetriangulate. By default the triangles
    // are made at once.
    virtual void StartRetriangulate(bool withAdjacency, const PseudoSectionData* lender = nullptr) {
        if (lender != nullptr && sectionData() != nullptr) sectionData()->AdoptTriangulation(*lender);
        Retriangulate(withAdjacency);
    }
    virtual void FinishRetriangulate() {}
    virtual void UpdateLevels() = 0;
    virtual void RenderContours() = 0;
    // RenderContours in two steps: StartContours may leave the picture to another thread
    // (which reads nothing of the view but its points and triangles), FinishContours waits for
    // it and throws what it threw. By default the picture is made at once.
    virtual void StartContours() { RenderContours(); }
    virtual void FinishContours() {}
    virtual void Redraw() = 0;
    virtual void RefreshImage() = 0;
    // After a fill: work on the next replot's drawing that can be done ahead of it, on another
    // thread (a long line's contour picture painted for the chart's buffer). None by default.
    virtual void PrepareImage() {}
    virtual void UpdateStationMarkers(int s) = 0;
    // Reads the look from the settings file; an empty name selects the default section.
    virtual void LoadSettings(const std::string& sectionName) = 0;
    virtual void SetShown(bool shown) {}
    // No station of the line has data to show: empty axes over the line's positions (x) and
    // spacings (y), nothing of an earlier fill left.
    virtual void ShowEmpty(double xMin, double xMax, double yMin, double yMax) {}

    // ---- a section that a window fills with values of its own (dataKind -1) ----
    // Caption of the colour bar: the unit of the values.
    std::string valueSuffix;
    // False: a click picks no station of the line and a double click opens no menu (the values
    // belong to the window, not to the line).
    bool lineCommands = true;
    // The chart that shows the section (axes and margins) and its store of points with the
    // levels, colours and switches (level count, image mode, isolines, user limits); null where
    // the view has none.
    virtual Chart* sectionChart() { return nullptr; }
    virtual PseudoSectionData* sectionData() { return nullptr; }
};

// The layer parameter grid of the model table window.
class LayerGridView {
public:
    virtual ~LayerGridView() = default;

    int station = -1;  // station shown

    virtual void SetProfile(po& state) = 0;
    virtual void SetStation(int s) = 0;
    virtual void RefreshTable() = 0;
    virtual void RefreshEditedLayer(int parameter, int mode, int layer) = 0;
};

// The model table window as far as the framework writes it: its caption
// ("Model table Err=...%").
class ModelTableWindowView {
public:
    virtual ~ModelTableWindowView() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual std::string Caption() const = 0;
};

// The MT plot of the main window.
class MtPlotView {
public:
    virtual ~MtPlotView() = default;
    // Draws the MT samples of the station when it is the current station's record.
    virtual void DrawMtPlot(StationData& station) = 0;
};

}  // namespace quor
