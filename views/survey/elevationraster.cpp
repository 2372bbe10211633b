/*
 * Renders station heights as a grey band picture behind a chart, using one program-wide state that
 * holds the hidden section, the chart's image tool and corner series, the chart, the form and a
 * look callback. SetElevationRasterTargets stores the targets. DrawElevationRaster then makes
 * whatever is missing, feeds the distinct usable points into the section, applies the look,
 * triangulates and paints the bands into a square image, and sets the corner series at the points'
 * bounding box. SetTopographyLook is one such look and acts only once the section exists. The
 * three accessors return the current state.
 */
#include "views/survey/elevationraster.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/numerics/arrays.h"
#include "ui/chart/chart.h"
#include "ui/chart/charttools.h"
#include "ui/section/contourpaint.h"
#include "ui/section/sectiondata.h"

namespace quor {

namespace {

// Only the section is owned here; tool and corners live in the chart, while chart and form are
// QPointers that turn null when those widgets are destroyed.
struct RasterState {
    std::unique_ptr<PseudoSectionData> section;
    ImageTool* tool = nullptr;
    ChartSeries* corners = nullptr;
    QPointer<Chart> chart;
    QPointer<QWidget> form;
    std::function<void(QWidget*)> look;
};

// A function-local static: one state for the whole program, built on first use.
RasterState& state() {
    static RasterState s;
    return s;
}

// Used both for the bounding box and for the distinct points, so the box and the picture are built
// from the same points.
bool usable(const d3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && !IsMissing(p.x) && !IsMissing(p.y) &&
           !IsMissing(p.z);
}

// The points that are not within kElevationNearPoint of an earlier point of the list (kept or
// not), found through a grid of cells of that size: only the 3 x 3 cells around a point can hold
// such a neighbour.
std::vector<const d3*> DistinctPoints(const ar3d& points) {
    // Mixes the two cell indices by multiplying X by a fixed constant and xoring Y, so
    // neighbouring cells spread over the buckets.
    struct CellHash {
        size_t operator()(const std::pair<int64_t, int64_t>& c) const {
            return std::hash<uint64_t>()(static_cast<uint64_t>(c.first) * 0x9E3779B97F4A7C15ull ^
                                         static_cast<uint64_t>(c.second));
        }
    };
    std::unordered_map<std::pair<int64_t, int64_t>, std::vector<const d3*>, CellHash> cells;
    std::vector<const d3*> kept;
    // With cells of 0.001, x = 0.0025 gives floor(2.5) = 2. The clamp keeps huge coordinates
    // inside int64 before the cast, with room for the ±1 neighbour steps.
    auto cellOf = [](double v) {
        const double c = std::floor(v / kElevationNearPoint);
        return static_cast<int64_t>(std::clamp(c, -4e18, 4e18));
    };
    for (const d3& p : points) {
        if (!usable(p)) continue;
        const int64_t cx = cellOf(p.x), cy = cellOf(p.y);
        bool near = false;
        for (int64_t dx = -1; dx <= 1 && !near; ++dx)
            for (int64_t dy = -1; dy <= 1 && !near; ++dy) {
                const auto it = cells.find({cx + dx, cy + dy});
                if (it == cells.end()) continue;
                for (const d3* q : it->second)
                    if (std::hypot(p.x - q->x, p.y - q->y) < kElevationNearPoint) {
                        near = true;
                        break;
                    }
            }
        // Dropped points are recorded too, so the drop can chain: with X at 0, 0.0008 and 0.0016,
        // the second is near the first and the third is near the second, so only the first is kept
        // even though it lies 0.0016 from the third.
        cells[{cx, cy}].push_back(&p);
        if (!near) kept.push_back(&p);
    }
    return kept;
}

}  // namespace

// Only stores the targets and draws nothing. A null tool makes the next draw create a new series
// and tool in the chart, replacing any corners handed in.
void SetElevationRasterTargets(ImageTool* tool, ChartSeries* corners, Chart* chart, QWidget* form,
                               std::function<void(QWidget*)> look) {
    RasterState& s = state();
    s.tool = tool;
    s.corners = corners;
    s.chart = chart;
    s.form = form;
    s.look = std::move(look);
}

// Ignores its widget and does nothing before the first draw has made the section. UpdateColorTable
// follows the colour and stop changes so the table matches them.
void SetTopographyLook(QWidget*) {
    PseudoSectionData* section = state().section.get();
    if (section == nullptr) return;
    section->levelCount = 30;
    section->palette.colors = {0x808080, 0xFFFFFF};
    section->palette.stops = {0, 100};
    section->palette.UpdateColorTable();
    section->linesVisible = false;
    section->logScale = false;
}

void DrawElevationRaster(const ar3d& points) {
    RasterState& s = state();
    // The tool and the series belong to the chart: gone with it.
    if (s.chart.isNull()) {
        // Both were destroyed with the chart; clearing them makes a later chart get a new pair.
        s.tool = nullptr;
        s.corners = nullptr;
        return;
    }
    if (!s.section) {
        s.section = std::make_unique<PseudoSectionData>();
        s.section->dataKind = -1;  // heights: no data kind's limits
    }
    // The corner series is invisible, off the legend and out of autoscale, so it only gives the
    // image its extents.
    if (s.tool == nullptr) {
        s.corners = s.chart->addSeries(ChartSeriesType::Point);
        s.corners->seriesLook().pointer.visible = false;
        s.corners->showInLegend = false;
        s.corners->excludeFromXAuto = s.corners->excludeFromYAuto = true;
        s.tool = new ImageTool;
        s.chart->addTool(s.tool);
        s.chart->moveToolToFront(s.tool);
    }
    ImageTool& tool = *s.tool;
    // Set on every call, so the tool always uses the current corner series.
    tool.series = s.corners;

    // If no point is usable these sentinels stay, as the header describes.
    double minX = 1e19, minY = 1e19, maxX = -1e19, maxY = -1e19;
    for (const d3& p : points) {
        if (!usable(p)) continue;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }

    PseudoSectionData& section = *s.section;
    section.pointCount = 1;
    for (const d3* p : DistinctPoints(points)) section.AddPoint(false, p->x, p->y, p->z);
    // The look runs after the points are in and before ComputeLevels, so its level count and
    // palette shape the bands.
    if (s.look) s.look(s.form.data());

    // The image stays null unless triangles come out, and a null image then replaces the previous
    // picture.
    QImage picture;
    if (section.pointCount > 3) {
        section.Retriangulate(true);
        if (section.triangleCount > 0) {
            section.ComputeLevels();
            section.UpdateExtents();
            section.RenderContours();
            picture = QImage(kElevationRasterSide, kElevationRasterSide, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            // Without antialiasing the band edges are not blended, so only palette colours appear.
            painter.setRenderHint(QPainter::Antialiasing, false);
            // Row 0 of the bands is the smallest Y: at the picture's top when the tool puts the
            // top at the smallest Y, at its bottom otherwise, so the bands lie under their
            // stations whichever way the tool was set up.
            PaintContourPicture(painter, section.contourPicture,
                                ContourFrameTransform(QRectF(0, 0, kElevationRasterSide, kElevationRasterSide),
                                                      !tool.flipVertical));
        }
    }
    tool.picture = picture;
    tool.drawing.reset();
    if (s.corners != nullptr) {
        s.corners->clear();
        s.corners->addXY(minX, minY);
        s.corners->addXY(maxX, maxY);
    }
    tool.active = true;
    // A queued replot is merged into one later repaint instead of drawing now.
    s.chart->replot(QCustomPlot::rpQueuedReplot);
}

// All three are null until the targets are set and the first draw has run.
PseudoSectionData* ElevationRasterSection() { return state().section.get(); }
ImageTool* ElevationRasterTool() { return state().tool; }
ChartSeries* ElevationRasterCorners() { return state().corners; }

}  // namespace quor
