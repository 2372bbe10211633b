// Drawing side of the 3D sections viewer without a window: values to palette texture
// coordinates, the palette strip, section normals and the turn of projected corners, the colour
// scale's ticks and labels (which round the colour limits), the colour limits themselves, the
// axis ranges with their relative factors, the 3D view's projection and the GPU-ready buffers of
// the meshes.
//
// Safe forms chosen where the plain arithmetic has no answer: equal automatic limits v give
// (v / 2, 2 v) for v > 0, (2 v, v / 2) for v < 0 and (-1, 1) for 0, so the lower limit stays
// below the upper; a logarithmic parameter whose limits are not both positive is mapped and
// ticked linearly, and a typed limit <= 0 for such a parameter is refused; equal limits map every
// value to the lower end; a zero extent of the axis scales counts as one unit centred on its
// value, and an extent still at its sentinels leaves that axis as it is; a section whose corners
// give no normal is drawn unlit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/viewer3d/sections3d.h"

namespace quor {

// ---- palette strip and texture coordinates ----
inline constexpr int PaletteStripWidth = 512;
// The strip of a 514-colour palette table (TGradPalette.GetColors(513)): entries 0..511, one
// per texel (TColor values); entries the table lacks are black.
void UpdatePaletteStrip(const arofintM& table, arofintM& strip);

struct TexCoord {
    double s = 0.01;
    double t = 1.0;
};

// Maps values of one parameter to the strip: s = max(k / 520, 0.01) with k the value's place
// between the limits in 512 steps (clamped to 0..511).
class TexCoordMap {
public:
    TexCoordMap(double lo, double hi, bool logFlag);
    double s(double value) const;
    bool logarithmic() const { return log_; }

private:
    bool log_ = false;
    double lo_ = 0.0;
    double span_ = 0.0;
};

TexCoord ValueTexCoord(double value, double lo, double hi, bool logFlag);
// With the limits and flag of the shown parameter.
TexCoord ValueTexCoord(const SectionViewerState& state, double value);
// The logarithmic scale is used only when its flag is set and both limits are positive.
bool LogScaleUsable(bool logFlag, double lo, double hi);

// ---- normals and turns ----
struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
// The unit vector of (c0 - c1) x (c2 - c1); (0, 0, 0) when the three points give no plane.
Vec3 QuadNormal(const Vec3& c0, const Vec3& c1, const Vec3& c2);

struct ScreenPoint {
    double x = 0.0;
    double y = 0.0;
};
// Turn of a screen polygon (y down): the cross product of the last three points, stepping back
// one point while it is below 1e-10 in magnitude; true when positive. Four points examine only
// 1, 2, 3. Fewer than three points: false.
bool IsPositiveTurn(const std::vector<ScreenPoint>& q);

// ---- colour scale ----
// Tick count of a bar H pixels high with text th pixels high: round(H / (2 th)) within 2..7.
int ColorScaleTickCount(int barHeight, int textHeight);
// n tick values from lo to hi, evenly in the logarithms when logScale.
arofdoubleM ColorScaleTickValues(double lo, double hi, int n, bool logScale);
// Each non-zero tick rounded to one digit below the smaller of its neighbour distance and its
// own magnitude (the last tick uses the distance to its predecessor).
arofdoubleM RoundColorScaleTicks(const arofdoubleM& ticks);
// Labels with as many decimals as the rounding keeps ("0" for 0, never an exponent).
arofstrM ColorScaleLabels(const arofdoubleM& ticks);

struct ColorScaleLayout {
    int textHeight = 0;
    int width = 0;          // of the picture
    int barHeight = 0;      // H
    int pictureHeight = 0;  // H + 2 th
    // Per bar row r (picture row th + r): its index into the 514-colour palette table.
    std::vector<int> rowColorIndex;
    arofdoubleM ticks;      // rounded
    arofstrM labels;
    arofdoubleM tickY;      // picture row of each tick mark
    double lo = 0.0;        // the new colour limits: first and last rounded tick
    double hi = 0.0;
};
// Lays out the colour scale of the shown parameter for the rectangle (left, top, bottom, right)
// and moves its colour limits to the rounded end ticks. False (nothing changed) when there is
// no section beyond element 0, when the limits were never computed (no points) or the rectangle
// is empty.
bool LayoutColorScale(SectionViewerState& state, int left, int top, int bottom, int right, int textHeight,
                      ColorScaleLayout& layout);

// ---- colour limits ----
// Automatic (or never computed) limits: the range of the values of every point of sections
// 1..last; then equal limits are spread (see above). With no points the limits stay
// (1e10, -1e10).
void UpdateColorLimits(SectionViewerState& state, bool automatic);
// The text of a limit in its edit: FloatToTextDigits with one extra digit.
std::string ColorLimitText(double value);
// A typed limit of the shown parameter (upper when isMax). Refused (false, nothing changed)
// when the text is not a number, or is <= 0 for a logarithmic parameter.
bool SetTypedColorLimit(SectionViewerState& state, bool isMax, std::string_view text);

// ---- axis scales ----
struct AxisRange {
    double min = 0.0;
    double max = 1.0;
    bool operator==(const AxisRange&) const = default;
};
// The chart's bottom (plan X), depth (plan Y) and left (z) axes.
struct AxisRanges3 {
    AxisRange bottom;
    AxisRange depth;
    AxisRange left;
};
// Sets the ranges from the extents; with the equal-scale option and three axes of non-zero
// length in pixels, every axis is widened to the largest units per pixel (times its factor).
// False, the ranges untouched, when no extent is set (no section).
bool ApplyAxisScales(const SectionViewerState& state, double bottomLength, double depthLength, double leftLength,
                     AxisRanges3& ranges);
// Track bar position 0..100 to its factor 10^(pos * 2 / 100 - 1) and back (rounded, 0..100).
double TrackBarFactor(int position);
int TrackBarPosition(double factor);
// "X:Y:Z", each factor by FloatToTextDigits with no extra digit.
std::string AxisFactorsText(const std::array<double, 3>& factors);
// Reads "X:Y:Z" (':' or blanks between the numbers): the first three numbers become the
// factors in order, each at least 0.01. False, factors untouched, when the text holds no number.
bool ReadAxisFactorsText(std::string_view text, std::array<double, 3>& factors);

// ---- 3D view ----
struct View3DState {
    int zoom = 20;          // percent-like: 20 fits the chart box into the canvas
    int rotation = 360;     // degrees about the vertical axis; 360 (= 0) faces the front
    int elevation = 360;    // degrees; 360 (= 0) looks level, 315 looks 45 degrees down
    int horizOffset = 0;    // pixels
    int vertOffset = 0;
    int perspective = 50;   // 0 orthographic
};

// The ranges the mouse, the wheel and the rotation timer keep the view in: zoom 1..2000 (below 1
// draws as 1; 2000 is a hundred times the fitted box), rotation 0..360 (both ends face the
// front), elevation 270..360 (straight down to level).
constexpr int kMinViewZoom = 1;
constexpr int kMaxViewZoom = 2000;
constexpr int kMinViewElevation = 270;
constexpr int kMaxViewElevation = 360;
// A view number (as a viewer project holds it) rounded and brought into its range: a zoom to the
// nearer end; a rotation modulo 360; an elevation modulo 360 and, when it then looks up, to the
// nearer end on the circle (a small upward look becomes level, one far beyond the ground straight
// down). A number within its range is kept as it is; a missing one gives the first view's.
int ViewZoomInRange(double zoom);
int ViewRotationInRange(double degrees);
int ViewElevationInRange(double degrees);

// The chart's box in its own pixels (bottom axis along x, left axis down along y, depth axis
// into the screen along z), the axis mappings into it and the projection of the box onto the
// canvas. Column-major 4 x 4 matrices, as OpenGL takes them.
class Projection3D {
public:
    // Canvas size in pixels, axis ranges and view.
    void setup(int canvasWidth, int canvasHeight, const AxisRanges3& axes, const View3DState& view);

    double boxWidth() const { return w_; }
    double boxHeight() const { return h_; }
    double boxDepth() const { return d_; }
    // Axis positions in box pixels (the left axis inverted: z grows downward).
    double bottomPos(double x) const;
    double leftPos(double z) const;
    double depthPos(double y) const;
    // (bottomPos(x), leftPos(z), depthPos(y)).
    Vec3 chartPoint(double x, double y, double z) const;
    // Box pixels to canvas pixels (y down).
    ScreenPoint project(const Vec3& chart) const;
    ScreenPoint projectData(double x, double y, double z) const { return project(chartPoint(x, y, z)); }

    // Matrix from positions (x, y, z) - origin in data units to clip space, and to eye space
    // (pixels, camera looking down -z) for the lighting.
    std::array<float, 16> clipMatrix(const Vec3& origin) const;
    std::array<float, 16> eyeMatrix(const Vec3& origin) const;
    // A chart-space direction (x right, y up, z toward the viewer) in eye space.
    Vec3 eyeDirection(const Vec3& d) const;
    // The light: at the canvas centre, 100 pixels in front of the nearest possible point.
    Vec3 eyeLightPosition() const;

private:
    // (x, y, z) box pixels -> eye space.
    Vec3 toEye(const Vec3& chart) const;
    ScreenPoint eyeToScreen(const Vec3& e) const;
    std::array<double, 16> eyeAffine(const Vec3& origin) const;  // data-minus-origin -> eye

    int cw_ = 1, ch_ = 1;
    double w_ = 1, h_ = 1, d_ = 1;
    AxisRanges3 axes_;
    View3DState view_;
    double scale_ = 1.0;
    double radius_ = 1.0;  // of the scaled box
    double dist_ = 1.0;    // camera to box centre (eye pixels); 0 orthographic
    double cosR_ = 1, sinR_ = 0, cosE_ = 1, sinE_ = 0;
};

// The lighting normal of section n in chart space (x right, y up, z toward the viewer): from
// corners 0, 1, 2, reversed when the projected corners turn negatively. lit is false (and the
// normal zero) when the corners give no plane.
Vec3 SectionNormal(const fdata& section, const Projection3D& projection, bool& lit);

// True when section n is drawn: shown, with cells and corners, and able to show the parameter.
bool SectionDrawable(const SectionViewerState& state, size_t n);

// ---- GPU buffers ----
struct SectionDrawRange {
    size_t section = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};
// Every section's points as vertices (positions relative to origin, in data units, and palette
// coordinates s) and its cells as triangles (a quadrilateral as two), element 0 first. Built
// when a mesh or the colour limits change, never per frame; shown-or-not is decided when drawn.
struct SectionBuffers {
    Vec3 origin;
    std::vector<float> positions;  // 3 per vertex
    std::vector<float> texCoords;  // s per vertex
    std::vector<uint32_t> indices;
    std::vector<SectionDrawRange> ranges;
    // What the texture coordinates were made with.
    int32_t parameterIndex = -1;
    double lo = 0.0, hi = 0.0;
    bool logFlag = false;
};
void BuildSectionBuffers(const SectionViewerState& state, SectionBuffers& buffers);
// True when the buffers' texture coordinates were made with the state's current limits.
bool BuffersMatchLimits(const SectionViewerState& state, const SectionBuffers& buffers);

// ---- axis ticks ----
// About maxCount round tick values (1, 2 or 5 times a power of ten apart) within min..max.
arofdoubleM AxisTickValues(double min, double max, int maxCount);
// A tick label: integral values without decimals, others with as many as the step needs.
std::string AxisTickLabel(double value, double step);

}  // namespace quor
