// Axis ranges and their factors, and the projection of the 3D view.
#include <algorithm>
#include <cmath>

#include "core/numerics/numtext.h"
#include "core/viewer3d/render3d.h"

namespace quor {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The extent of one axis from the extents (min > max: not set, the axis's own range instead); a
// zero extent counts as one unit centred on its value.
AxisRange ExtentOf(double lo, double hi, const AxisRange& current, bool& set) {
    // A range whose min exceeds its max counts as not set, and the axis keeps its current range.
    set = lo <= hi;
    AxisRange r = set ? AxisRange{lo, hi} : current;
    // A zero extent widens to one unit: 5..5 becomes 4.5..5.5, so later divisions by the width
    // stay finite.
    if (r.min == r.max) r = {r.min - 0.5, r.max + 0.5};
    return r;
}

// A zero width counts as 1, so the position maps below never divide by zero.
double Span(const AxisRange& r) { return r.max != r.min ? r.max - r.min : 1.0; }

// Infinite, NaN or missing values read from a project fall back to the default view.
bool IsViewNumber(double v) { return std::isfinite(v) && !IsMissing(v); }

// A whole number of degrees to 0 <= d < 360.
double Modulo360(double degrees) {
    // std::fmod keeps the sign of degrees: -90 gives -90, then 270; 725 gives 5.
    const double m = std::fmod(degrees, 360.0);
    return m < 0 ? m + 360.0 : m + 0.0;  // + 0.0: -0 reads as 0
}

}  // namespace

// ---- view ranges ----

int ViewZoomInRange(double zoom) {
    // The zoom is rounded to a whole number, then clamped into kMinViewZoom..kMaxViewZoom.
    if (!IsViewNumber(zoom)) return View3DState{}.zoom;
    return static_cast<int>(std::clamp(std::nearbyint(zoom), double(kMinViewZoom), double(kMaxViewZoom)));
}

int ViewRotationInRange(double degrees) {
    if (!IsViewNumber(degrees)) return View3DState{}.rotation;
    // Angles 0..360 stay as they are, 360 included. Others wrap: 370 gives 10, -30 gives 330.
    const double d = std::nearbyint(degrees) + 0.0;
    return static_cast<int>(d >= 0 && d <= 360 ? d : Modulo360(d));
}

int ViewElevationInRange(double degrees) {
    if (!IsViewNumber(degrees)) return View3DState{}.elevation;
    double d = std::nearbyint(degrees);
    // An angle already in range is kept unwrapped, so a saved view reads back unchanged.
    if (d >= kMinViewElevation && d <= kMaxViewElevation) return static_cast<int>(d);
    d = Modulo360(d);
    if (d >= kMinViewElevation) return static_cast<int>(d);
    // 0 <= d < 270: d degrees from level (360), 270 - d from straight down.
    return d <= kMinViewElevation - d ? kMaxViewElevation : kMinViewElevation;
}

// ---- axis scales ----

bool ApplyAxisScales(const SectionViewerState& state, double bottomLength, double depthLength, double leftLength,
                     AxisRanges3& ranges) {
    const auto& e = state.extents;
    bool setX = false, setY = false, setZ = false;
    AxisRange x = ExtentOf(e[0], e[1], ranges.bottom, setX);
    AxisRange y = ExtentOf(e[2], e[3], ranges.depth, setY);
    AxisRange z = ExtentOf(e[4], e[5], ranges.left, setZ);
    // With no extent set, ranges stay as they were.
    if (!setX && !setY && !setZ) return false;
    if (state.equalScale && bottomLength > 0 && depthLength > 0 && leftLength > 0) {
        // Data units per pixel of each axis. Each axis is widened about its middle to the largest
        // of these, times its factor. Example: x 0..100 on 200 px (0.5) and z 0..10 on 100 px
        // (0.1) give m = 0.5, so z widens by 20 on each side to -20..30.
        const double uX = std::fabs(x.min - x.max) / bottomLength;
        const double uY = std::fabs(y.min - y.max) / depthLength;
        const double uZ = std::fabs(z.min - z.max) / leftLength;
        const double m = std::max({uX, uY, uZ});
        const auto widen = [m](AxisRange& r, double u, double factor) {
            const double w = std::fabs(r.min - r.max) * (m / u * factor - 1) / 2;
            r = {r.min - w, r.max + w};
        };
        widen(x, uX, state.axisFactors[0]);
        widen(y, uY, state.axisFactors[1]);
        widen(z, uZ, state.axisFactors[2]);
    }
    ranges = {x, y, z};
    return true;
}

// Maps slider positions 0..100 onto factors 0.1..10 on a log scale: 0 gives 0.1, 50 gives 1, 100
// gives 10.
double TrackBarFactor(int position) { return std::pow(10.0, position * 2.0 / 100.0 - 1.0); }

int TrackBarPosition(double factor) {
    // Zero, negative or NaN factors give position 0. The result is clamped to 0..100, so factor 1
    // gives 50.
    if (!(factor > 0.0)) return 0;
    return std::clamp(RoundToInt((std::log10(factor) + 1.0) / 2.0 * 100.0), 0, 100);
}

// Writes the three factors separated by colons, the form ReadAxisFactorsText takes back.
std::string AxisFactorsText(const std::array<double, 3>& factors) {
    return FloatToShownText(0, true, factors[0]) + ":" + FloatToShownText(0, true, factors[1]) + ":" +
           FloatToShownText(0, true, factors[2]);
}

bool ReadAxisFactorsText(std::string_view text, std::array<double, 3>& factors) {
    std::string blanks(text);
    // Colons become blanks so the values parse as one list. An empty list fails and leaves the
    // factors untouched.
    std::replace(blanks.begin(), blanks.end(), ':', ' ');
    const arofdoubleM values = ParseDoubleList(blanks);
    if (values.empty()) return false;
    // Only given entries change: "1:2" sets x and y and keeps z. Each finite value is raised to at
    // least 0.01.
    for (size_t i = 0; i < values.size() && i < 3; ++i)
        if (std::isfinite(values[i]) && !IsMissing(values[i])) factors[i] = std::max(values[i], 0.01);
    return true;
}

// ---- projection ----

void Projection3D::setup(int canvasWidth, int canvasHeight, const AxisRanges3& axes, const View3DState& view) {
    cw_ = std::max(canvasWidth, 1);
    ch_ = std::max(canvasHeight, 1);
    axes_ = axes;
    view_ = view;
    // The box leaves room for the axis labels; its depth is the smaller of its sides.
    w_ = std::max(cw_ - 120, 10);
    h_ = std::max(ch_ - 120, 10);
    d_ = std::min(w_, h_);
    // Half the box diagonal: the farthest a corner can be from the centre under any turn.
    const double radius = 0.5 * std::sqrt(w_ * w_ + h_ * h_ + d_ * d_);
    // Zoom 20 fits the box, whatever its turn, into the canvas.
    scale_ = 0.9 * std::min(cw_, ch_) / (2 * radius) * std::max(view.zoom, 1) / 20.0;
    radius_ = radius * scale_;
    const int perspective = std::clamp(view.perspective, 0, 100);
    // Perspective 0 is orthographic (dist_ 0). 100 puts the eye 3 radii away, 50 puts it 5 radii
    // away.
    dist_ = perspective > 0 ? radius_ * (1.0 + 200.0 / perspective) : 0.0;
    const double r = view.rotation * kPi / 180.0;
    // Elevation 360 gives a level view (el 0).
    const double el = (360.0 - view.elevation) * kPi / 180.0;
    cosR_ = std::cos(r);
    sinR_ = std::sin(r);
    cosE_ = std::cos(el);
    sinE_ = std::sin(el);
}

double Projection3D::bottomPos(double x) const { return (x - axes_.bottom.min) / Span(axes_.bottom) * w_; }
double Projection3D::leftPos(double z) const { return (z - axes_.left.min) / Span(axes_.left) * h_; }
double Projection3D::depthPos(double y) const { return (y - axes_.depth.min) / Span(axes_.depth) * d_; }

// Data z is vertical, so it feeds the chart's second axis and data y its depth.
Vec3 Projection3D::chartPoint(double x, double y, double z) const { return {bottomPos(x), leftPos(z), depthPos(y)}; }

Vec3 Projection3D::eyeDirection(const Vec3& d) const {
    // Turns about the vertical axis by the rotation, then tilts about the eye's x axis by the
    // elevation.
    const double x = cosR_ * d.x + sinR_ * d.z;
    const double z = -sinR_ * d.x + cosR_ * d.z;
    return {x, cosE_ * d.y - sinE_ * z, sinE_ * d.y + cosE_ * z};
}

Vec3 Projection3D::toEye(const Vec3& c) const {
    // Centres the box at the origin and flips chart y and z so that up and away point the right
    // way.
    const Vec3 g{(c.x - w_ / 2) * scale_, -(c.y - h_ / 2) * scale_, -(c.z - d_ / 2) * scale_};
    Vec3 e = eyeDirection(g);
    // Pushes the scene away from the eye; the orthographic case uses 3 radii so every point has
    // negative eye z.
    e.z -= dist_ > 0 ? dist_ : 3 * radius_;
    return e;
}

ScreenPoint Projection3D::eyeToScreen(const Vec3& e) const {
    // Points at or behind the eye, and the orthographic view, get factor 1. A point at e.z =
    // -dist_ also gets 1.
    const double f = dist_ > 0 && e.z < 0 ? dist_ / -e.z : 1.0;
    return {cw_ / 2.0 + view_.horizOffset + e.x * f, ch_ / 2.0 + view_.vertOffset - e.y * f};
}

ScreenPoint Projection3D::project(const Vec3& chart) const { return eyeToScreen(toEye(chart)); }

Vec3 Projection3D::eyeLightPosition() const {
    // The light sits radius_ + 100 nearer the eye than the box centre.
    return {0.0, 0.0, -(dist_ > 0 ? dist_ : 3 * radius_) + radius_ + 100.0};
}

std::array<double, 16> Projection3D::eyeAffine(const Vec3& origin) const {
    // Row-major 4 x 4: eye = M * (r, 1) with r = data - origin. Each data axis feeds one chart
    // axis: x -> bottom (chart x), z -> left (chart y), y -> depth (chart z).
    const double ax = w_ / Span(axes_.bottom), az = h_ / Span(axes_.left), ay = d_ / Span(axes_.depth);
    const Vec3 chartOrigin = chartPoint(origin.x, origin.y, origin.z);
    const Vec3 e0 = toEye(chartOrigin);
    // Each column is the eye change per data unit along one axis, with the same flips and scale as
    // toEye.
    const Vec3 ex = eyeDirection({ax * scale_, 0, 0});    // d eye / d r.x
    const Vec3 ez = eyeDirection({0, -az * scale_, 0});   // d eye / d r.z
    const Vec3 ey = eyeDirection({0, 0, -ay * scale_});   // d eye / d r.y
    return {ex.x, ey.x, ez.x, e0.x,  //
            ex.y, ey.y, ez.y, e0.y,  //
            ex.z, ey.z, ez.z, e0.z,  //
            0, 0, 0, 1};
}

std::array<float, 16> Projection3D::eyeMatrix(const Vec3& origin) const {
    const auto m = eyeAffine(origin);
    std::array<float, 16> out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[static_cast<size_t>(c * 4 + r)] = static_cast<float>(m[static_cast<size_t>(r * 4 + c)]);
    return out;
}

std::array<float, 16> Projection3D::clipMatrix(const Vec3& origin) const {
    // Row-major projection P (eye -> clip), matching eyeToScreen.
    std::array<double, 16> p{};
    const double hx = 2.0 * view_.horizOffset / cw_, vy = -2.0 * view_.vertOffset / ch_;
    if (dist_ > 0) {
        // Generous depth range: points beyond the axis ranges (factors below 1) stay visible.
        const double n = std::max(dist_ - 20 * radius_, 0.05 * dist_), f = dist_ + 20 * radius_;
        p = {2 * dist_ / cw_, 0, -hx, 0,  //
             0, 2 * dist_ / ch_, -vy, 0,  //
             0, 0, -(f + n) / (f - n), -2 * f * n / (f - n),  //
             0, 0, -1, 0};
    } else {
        const double zc = 3 * radius_, depth = 20 * radius_;
        p = {2.0 / cw_, 0, 0, hx,  //
             0, 2.0 / ch_, 0, vy,  //
             0, 0, -1 / depth, -zc / depth,  //
             0, 0, 0, 1};
    }
    const auto e = eyeAffine(origin);
    std::array<float, 16> out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += p[static_cast<size_t>(r * 4 + k)] * e[static_cast<size_t>(k * 4 + c)];
            // The product P times the eye matrix is stored column-major, like eyeMatrix.
            out[static_cast<size_t>(c * 4 + r)] = static_cast<float>(s);
        }
    return out;
}

}  // namespace quor
