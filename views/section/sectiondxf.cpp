/*
 * Turns a model section into DXF entities, each group on its own layer: coloured cells, layer
 * lines with station markers and names, layer labels, the section's outline, borehole columns, and
 * a colour bar with axes. BuildSectionDxf validates its inputs, then resets the drawing and fills
 * it through Builder. Builder converts section units to whole drawing units and negates
 * elevations. The colour bar and axes are placed from source.axes with the same scale products.
 */
#include "views/section/sectiondxf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/geology/boreholes.h"
#include "core/numerics/arrayops.h"
#include "core/numerics/numtext.h"
#include "ui/section/levelset.h"

namespace quor {

namespace {

// The colour of every line, outline and text.
constexpr int32_t Black = 0;

// Integer division of canvas units, as the drawing's integer arithmetic does it.
double Div(double a, double b) { return std::trunc(a / b); }

// Appends entities on the current layer, which starts as "0". add returns a reference into the
// entity vector, which stays valid only until the next entity is added.
class Builder {
public:
    Builder(DxfDrawing& drawing, const SectionDxfScales& s) : d_(drawing), s_(s) {}

    double X(double x) const { return std::nearbyint(x * s_.scale * s_.horizontal); }
    double Y(double e) const { return -std::nearbyint(e * s_.scale * s_.vertical); }

    void layer(const char* name) { layer_ = name; }
    void solid(DxfPoint a, DxfPoint b, DxfPoint c, DxfPoint e, int32_t color) {
        add(DxfKind::Solid, {a, b, c, e}, color);
    }
    // A filled rectangle between two corners.
    void filledRect(double x1, double y1, double x2, double y2, int32_t color) {
        solid({x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, color);
    }
    void line(double x1, double y1, double x2, double y2) { add(DxfKind::Line, {{x1, y1}, {x2, y2}}, Black); }
    void outline(std::vector<DxfPoint> points) { add(DxfKind::Outline, std::move(points), Black); }
    void rect(double x1, double y1, double x2, double y2) { outline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}); }
    void text(double x, double y, const std::string& t, double height, DxfHAlign h, DxfVAlign v) {
        // An empty label adds no entity.
        if (t.empty()) return;
        DxfEntity& e = add(DxfKind::Text, {{x, y}}, Black);
        e.text = t;
        e.height = height;
        e.hAlign = h;
        e.vAlign = v;
    }

private:
    DxfEntity& add(DxfKind kind, std::vector<DxfPoint> points, int32_t color) {
        DxfEntity e;
        e.layer = layer_;
        e.kind = kind;
        e.points = std::move(points);
        e.color = color;
        d_.entities.push_back(std::move(e));
        return d_.entities.back();
    }
    DxfDrawing& d_;
    const SectionDxfScales& s_;
    std::string layer_ = "0";
};

// A station's column: layer tops and the bottom of its last layer (elevations).
struct Column {
    // x is the line position and z the surface elevation. tops are the elevations of each layer
    // top, and bottom extends the last depth by 10% of the model's thickness.
    double x = 0.0, z = 0.0;
    arofdoubleM tops;
    double bottom = 0.0;
    bool hasLayers() const { return !tops.empty(); }
};

// Joins the station's values for the used kinds, then its elevation, with ", ", e.g. "120, 35,
// 412". An empty result adds no text.
std::string LayerLabel(const StationData& st, int j, double top, const SectionDxfScales& s) {
    std::string label;
    // A layer beyond a value list reads as NoValueMarker, which prints as "*".
    const auto at = [j](const arofdoubleM& v) { return static_cast<size_t>(j) < v.size() ? v[static_cast<size_t>(j)] : NoValueMarker; };
    if (s.params) {
        // The values of the kinds the station's model uses: one it does not use has none.
        for (size_t k = 0; k < 2; ++k) {
            if (!st.hasParamKind[k]) continue;
            const std::string v = FormatDxfLabelNumber(at(st.params[k]));
            label = label.empty() ? v : label + ", " + v;
        }
    }
    if (s.elevation) {
        const std::string z = FloatToTextDigits(0, true, top);
        label = label.empty() ? z : label + ", " + z;
    }
    return label;
}

}  // namespace

const std::vector<std::string>& SectionDxfLayers() {
    static const std::vector<std::string> layers = {"colorbar", "0", "mesh", "labels", "box", "boreholes"};
    return layers;
}

// Values above 2 are rounded to a whole number first, e.g. 3.6 becomes 4. Values of 2 and below
// keep their fraction.
std::string FormatDxfLabelNumber(double value) {
    if (IsMissing(value)) return "*";
    if (value > 2) return FloatToTextDigits(0, true, std::nearbyint(value));
    return FloatToTextDigits(0, true, value);
}

bool BuildSectionDxf(const SectionDxfSource& source, const SectionDxfScales& s, DxfDrawing& drawing,
                     std::string& error) {
    // NaN fails !(v > 0), so each scale must be finite and positive.
    for (double v : {s.horizontal, s.vertical, s.scale})
        if (IsMissing(v) || !std::isfinite(v) || !(v > 0)) {
            error = "The scales must be numbers above 0.";
            return false;
        }
    const ModelSectionState* ms = source.section;
    if (ms == nullptr || ms->parameter < 0 || ms->parameter > 1) {
        error = "Open a model section that shows a model parameter first.";
        return false;
    }
    if (source.stations == nullptr || source.stations->empty()) {
        error = "The current line has no stations.";
        return false;
    }
    const std::vector<StationData>& stations = *source.stations;
    const size_t p = static_cast<size_t>(ms->parameter);
    const size_t n = stations.size();
    const double xFirst = stations.front().linePos, xLast = stations.back().linePos;
    // Column width is a quarter of the average spacing, e.g. 4 stations from 0 to 300 give 300/16
    // = 18.75.
    double w = std::fabs(xLast - xFirst) / (4.0 * static_cast<double>(n));
    // A single station, or stations that share one position: columns one metre wide.
    if (n == 1 || !(w > 0) || !std::isfinite(w)) w = 1.0;

    drawing = DxfDrawing();
    drawing.layers = SectionDxfLayers();
    Builder b(drawing, s);

    // Layer tops and bottoms.
    std::vector<Column> columns(n);
    // Only stations with depths lower this sentinel.
    double zLow = 1e19;
    for (size_t i = 0; i < n; ++i) {
        const StationData& st = stations[i];
        Column& c = columns[i];
        c.x = st.linePos;
        c.z = st.z;
        if (st.depth.empty()) continue;
        // With depths 0, 5, 12 at z 100, the tops are 100, 95, 88 and the bottom is 100 - 13.2 =
        // 86.8.
        const double top = st.depth.front();
        for (double dj : st.depth) c.tops.push_back(st.z - (dj - top));
        c.bottom = st.z - 1.1 * (st.depth.back() - top);
        zLow = std::min(zLow, c.bottom);
    }
    if (zLow == 1e19) {
        // No station has a model: the outline closes at the lowest surface.
        for (const Column& c : columns) zLow = std::min(zLow, c.z);
    }

    // Cells on layer "0".
    b.layer("0");
    for (size_t i = 0; i < n; ++i) {
        const Column& c = columns[i];
        const arofdoubleM& values = stations[i].params[p];
        // A station whose model does not use the shown kind has no value to colour a cell with.
        if (!stations[i].hasParamKind[p]) continue;
        for (size_t j = 0; j < c.tops.size(); ++j) {
            // A column with fewer values than tops stops at the last value.
            if (j >= values.size()) break;
            const double lower = j + 1 < c.tops.size() ? c.tops[j + 1] : c.bottom;
            const double x1 = b.X(c.x - w / 2), x2 = b.X(c.x + w / 2);
            b.filledRect(x1, b.Y(c.tops[j]), x2, b.Y(lower), ms->ValueToColor(values[j]));
        }
    }

    // Layer tops, station axes, markers and names.
    const double fontSize = std::nearbyint(w / 8 * s.scale * s.horizontal);
    b.layer("mesh");
    for (size_t i = 0; i < n; ++i) {
        const Column& c = columns[i];
        if (!c.hasLayers()) continue;
        const double x1 = b.X(c.x - w / 2), x2 = b.X(c.x + w / 2);
        for (double t : c.tops) b.line(x1, b.Y(t), x2, b.Y(t));
        const double xs = b.X(c.x), ys = b.Y(c.z);
        b.line(xs, ys, xs, b.Y(c.bottom));
        // The marker is a triangle from the surface point, with half-width w/20 and height w/10;
        // the name sits two text heights past its base.
        const double dx = std::nearbyint(w / 20 * s.scale * s.horizontal);
        const double dy = std::nearbyint(w / 10 * s.scale * s.vertical);
        b.line(xs, ys, xs - dx, ys - dy);
        b.line(xs - dx, ys - dy, xs + dx, ys - dy);
        b.line(xs + dx, ys - dy, xs, ys);
        b.text(xs, ys - 2 * fontSize, stations[i].name, fontSize, DxfHAlign::Center, DxfVAlign::Top);
    }

    // Layer labels, written downward from the layer tops.
    b.layer("labels");
    for (size_t i = 0; i < n; ++i) {
        const Column& c = columns[i];
        for (size_t j = 0; j < c.tops.size(); ++j)
            b.text(b.X(c.x), b.Y(c.tops[j]), LayerLabel(stations[i], static_cast<int>(j), c.tops[j], s), fontSize,
                   DxfHAlign::Center, DxfVAlign::Top);
    }

    // The section's outline.
    b.layer("box");
    std::vector<DxfPoint> box;
    // Runs from the left edge at the first surface, through each station's surface, to the right
    // edge, then down to zLow and back to the left edge.
    box.push_back({b.X(xFirst - w / 2), b.Y(columns.front().z)});
    for (const Column& c : columns) box.push_back({b.X(c.x), b.Y(c.z)});
    box.push_back({b.X(xLast + w / 2), b.Y(columns.back().z)});
    box.push_back({b.X(xLast + w / 2), b.Y(zLow)});
    box.push_back({b.X(xFirst - w / 2), b.Y(zLow)});
    // The left axis is drawn at this x.
    const double xa = box.front().x;
    b.outline(std::move(box));

    // The columns of the boreholes the section shows: those of this line and those of every
    // line.
    b.layer("boreholes");
    if (source.boreholes != nullptr) {
        arofcomplexM relief;
        for (const Column& c : columns) AppendDistinctPoint(relief, {c.x, c.z}, 1e-5);
        // The relief is looked up by position: a line drawn from right to left is read
        // left to right.
        std::stable_sort(relief.begin(), relief.end(), [](const complex& a, const complex& c) { return a.re < c.re; });
        const double lo = std::min(xFirst, xLast), hi = std::max(xFirst, xLast);
        for (const carotagedata& h : *source.boreholes) {
            // A borehole with lineIndex -1 is shown on every line. Kind 0 and positions outside
            // the stations' span are skipped.
            const bool shown = h.lineIndex == -1 || h.lineIndex == source.currentLine;
            if (!shown || h.kind == 0 || !(lo <= h.x && h.x <= hi) || relief.empty()) continue;
            const double r = InterpolateInPairs(relief, h.x);
            // curve holds pairs: an even entry's re is a layer's top depth and the next entry's re
            // is its bottom, both measured down from the surface elevation r.
            for (size_t k = 0; 2 * k + 1 < h.curve.size(); ++k)
                // A layer with an unknown end (a missing depth of the file) has no box.
                if (KnownDepth(h.curve[2 * k].re) && KnownDepth(h.curve[2 * k + 1].re))
                    b.rect(b.X(h.columnLeft), b.Y(r - h.curve[2 * k].re), b.X(h.columnRight), b.Y(r - h.curve[2 * k + 1].re));
        }
    }

    // The colour bar right of the section, then the axes.
    b.layer("colorbar");
    const SectionDxfAxes& ax = source.axes;
    const double sv = s.scale * s.vertical, sh = s.scale * s.horizontal;
    const double y0 = std::nearbyint((ax.leftMinimum + ax.leftOffset) * sv);
    const double hb = std::nearbyint(std::fabs(ax.leftMaximum - ax.leftMinimum) * sv);
    // The bar is one twentieth of its height wide and starts four widths right of the bottom
    // axis's maximum.
    const double wb = Div(hb, 20);
    const double x0 = std::nearbyint(ax.bottomMaximum * sh + 4 * wb);
    const size_t m = ms->levelColors.size();
    const double bands = static_cast<double>(std::max<size_t>(m, 1));
    if (m > 0) {
        const double barFont = std::nearbyint(hb / bands / 4);
        const double step = hb / bands;
        const arofdoubleM& levels = ms->levels;
        for (size_t k = 0; k < m; ++k) {
            const double kk = static_cast<double>(k);
            b.filledRect(x0, std::nearbyint(y0 + kk * step), x0 + wb, std::nearbyint(y0 + (kk + 1) * step),
                         ms->levelColors[m - 1 - k]);
            if (k == 0) continue;
            // Each inner band boundary gets a tick and the label of level m-1-k.
            const double y = std::nearbyint(y0 + kk * step);
            b.line(x0 + wb, y, x0 + wb + Div(wb, 10), y);
            const size_t i = m - 1 - k;
            if (i >= levels.size()) continue;
            // The decimals come from the level's gap to the previous level, or from the first gap
            // for level 0.
            const double gap = i >= 1 ? levels[i] - levels[i - 1] : levels.size() > 1 ? levels[1] - levels[0] : 0.0;
            const std::string label = LevelLabelText(levels[i], LevelLabelMinimumDecimals(levels[i], gap));
            b.text(x0 + wb + 2 * Div(wb, 10), y, label, barFont, DxfHAlign::Left, DxfVAlign::Middle);
        }
        b.rect(x0, y0, x0 + wb, y0 + hb);
    }
    const double axisFont = std::nearbyint(hb / bands / 8);
    // The unit of tick lengths and label offsets for both axes.
    const double t = Div(hb, 40);
    const double ya = std::nearbyint((ax.leftMinimum + ax.leftOffset) * sv);
    for (const SectionDxfAxisLabel& l : ax.bottomLabels) {
        const double xl = std::nearbyint(l.value * sh);
        b.line(xl, ya - 4 * t, xl, ya - 5 * t);
        b.text(xl, ya - 5 * t, l.text, axisFont, DxfHAlign::Center, DxfVAlign::Bottom);
    }
    b.line(std::nearbyint(ax.bottomMinimum * sh), ya - 4 * t, std::nearbyint(ax.bottomMaximum * sh), ya - 4 * t);
    for (const SectionDxfAxisLabel& l : ax.leftLabels) {
        // Left labels are placed at -value*sv, as Y places elevations.
        const double yl = std::nearbyint(-l.value * sv);
        b.line(xa, yl, xa - t, yl);
        b.text(xa - t, yl, l.text, axisFont, DxfHAlign::Right, DxfVAlign::Middle);
    }
    b.line(xa, ya, xa, std::nearbyint((ax.leftMaximum + ax.leftOffset) * sv));
    return true;
}

}  // namespace quor
