// Palette coordinates, normals and turns, the colour scale, colour limits and GPU buffers.
#include "core/viewer3d/render3d.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/numerics/numtext.h"

namespace quor {

namespace {

// Fixed-point text with a number of decimals, locale-independent; "-0" becomes "0". A number
// whose text would pass 20 characters (from 1e20 on) takes the short exponent form shown
// everywhere else ("1.7E308"), not hundreds of digits.
std::string FixedText(double value, int decimals) {
    // Clamping keeps to_chars within its precision range; the 400-character buffer holds the 309
    // integer digits of the largest double plus sign, point and 17 decimals.
    decimals = std::clamp(decimals, 0, 17);
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) return FloatToShortText(value);
    std::string text(buf, res.ptr);
    // The limit counts decimals too: 1234 with 17 decimals is 22 characters and so takes the
    // exponent form as well.
    if (text.size() > 20) return FloatToShownText(0, true, value);
    // A negative value that rounds to zero, such as -0.001 at two decimals ("-0.00"), has only
    // zeros and points after the sign, so the sign is dropped; "-0.01" keeps it.
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    return text;
}

// log10 of the distance from tick k to its neighbour (the next one; the last tick its
// predecessor); -inf when there is no usable distance.
double NeighbourLog(const arofdoubleM& t, size_t k) {
    double d = 0.0;
    // For ticks {10, 20, 50}: tick 0 uses 10 (log 1), tick 2 its predecessor distance 30 (log
    // about 1.48); a single tick has no neighbour and gets -inf.
    if (k + 1 < t.size())
        d = t[k + 1] - t[k];
    else if (k > 0)
        d = t[k] - t[k - 1];
    d = std::fabs(d);
    if (!(d > 0.0) || !std::isfinite(d)) return -std::numeric_limits<double>::infinity();
    return std::log10(d);
}

// Floor of the smaller of the neighbour distance's and the tick's own magnitude (log10); a
// distance of zero leaves the magnitude alone.
double TickExponent(const arofdoubleM& t, size_t k) {
    // A zero tick gives own = -inf and so an exponent of -inf, which callers skip. Example: tick
    // 250 beside 300 has own 2.40 and near log10(50) = 1.70, so the exponent is 1.
    const double own = std::log10(std::fabs(t[k]));
    const double near = NeighbourLog(t, k);
    return std::floor(std::isfinite(near) ? std::min(near, own) : own);
}

}  // namespace

// ---- palette strip and texture coordinates ----

void UpdatePaletteStrip(const arofintM& table, arofintM& strip) {
    // The strip is always PaletteStripWidth long: a shorter table is padded with 0, a longer one
    // cut off.
    strip.assign(PaletteStripWidth, 0);
    const size_t n = std::min(table.size(), strip.size());
    std::copy_n(table.begin(), n, strip.begin());
}

// Logarithms need both limits positive; otherwise the linear scale is used even when the flag is
// set.
bool LogScaleUsable(bool logFlag, double lo, double hi) { return logFlag && lo > 0.0 && hi > 0.0; }

// For a log scale lo_ and span_ are kept as natural logarithms, so s() works the same way in both
// modes.
TexCoordMap::TexCoordMap(double lo, double hi, bool logFlag) : log_(LogScaleUsable(logFlag, lo, hi)) {
    if (log_) {
        lo_ = std::log(lo);
        span_ = std::log(hi) - lo_;
    } else {
        lo_ = lo;
        span_ = hi - lo;
    }
}

double TexCoordMap::s(double value) const {
    double t = 0.0;
    // A zero or non-finite span leaves t at 0, the bottom of the palette.
    if (span_ != 0.0 && std::isfinite(span_)) t = ((log_ ? std::log(value) : value) - lo_) / span_;
    // t is cut into 512 steps and clamped, then divided by 520, so s runs from 0.01 (lo and below;
    // the floor also covers k up to 5) to 511/520 = 0.983 (hi and above).
    const int32_t k = std::clamp(RoundToInt(t * 512.0), 0, 511);
    return std::max(k / 520.0, 0.01);
}

// Builds a map for one value; BuildSectionBuffers makes one TexCoordMap and reuses it for all
// points.
TexCoord ValueTexCoord(double value, double lo, double hi, bool logFlag) {
    return {TexCoordMap(lo, hi, logFlag).s(value), 1.0};
}

TexCoord ValueTexCoord(const SectionViewerState& state, double value) {
    // A negative parameterIndex is read as 0; a parameter without limits uses the unset pair
    // {1e10, -1e10} and the linear scale, since the log test fails on the negative maximum.
    const size_t p = static_cast<size_t>(std::max(state.parameterIndex, 0));
    const complex lim = p < state.colorLimits.size() ? state.colorLimits[p] : complex{1e10, -1e10};
    const bool flag = p < state.logFlags.size() && state.logFlags[p];
    return ValueTexCoord(value, lim.re, lim.im, flag);
}

// ---- normals and turns ----

Vec3 QuadNormal(const Vec3& c0, const Vec3& c1, const Vec3& c2) {
    // Cross product of the edges from c1 to c0 and to c2, normalised; a collinear, zero-length or
    // non-finite result gives the zero vector, which callers read as no normal.
    const Vec3 a{c0.x - c1.x, c0.y - c1.y, c0.z - c1.z};
    const Vec3 b{c2.x - c1.x, c2.y - c1.y, c2.z - c1.z};
    const Vec3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(len > 0.0) || !std::isfinite(len)) return {};
    return {n.x / len, n.y / len, n.z / len};
}

bool IsPositiveTurn(const std::vector<ScreenPoint>& q) {
    if (q.size() < 3) return false;
    long i = static_cast<long>(q.size()) - 3;  // m - 2 with m the last index
    double c = 0.0;
    for (;;) {
        const ScreenPoint& a = q[static_cast<size_t>(i)];
        const ScreenPoint& b = q[static_cast<size_t>(i + 1)];
        const ScreenPoint& d = q[static_cast<size_t>(i + 2)];
        // c is twice the signed area of triangle a, b, d; the walk moves back one point while |c|
        // stays below 1e-10, so a nearly straight run at the end defers to an earlier triple, and
        // the last triple tried decides.
        c = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
        --i;
        if (!(std::fabs(c) < 1e-10) || i <= 0) break;
    }
    return c > 0.0;
}

// ---- colour scale ----

int ColorScaleTickCount(int barHeight, int textHeight) {
    // At most one tick per two text heights, from 2 to 7: bar 200 with text 14 gives round(7.14) =
    // 7, bar 60 gives 2.
    const double th = std::max(std::abs(textHeight), 1);
    return std::clamp(RoundToInt(barHeight / (2.0 * th)), 2, 7);
}

arofdoubleM ColorScaleTickValues(double lo, double hi, int n, bool logScale) {
    // Evenly spaced from lo to hi, geometrically in log mode: lo 1, hi 1000, n 4 gives 1, 10, 100,
    // 1000 up to exp/log rounding, which RoundColorScaleTicks removes; linear lo 0, hi 90 gives 0,
    // 30, 60, 90.
    n = std::max(n, 2);
    const bool lg = LogScaleUsable(logScale, lo, hi);
    arofdoubleM ticks(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double f = static_cast<double>(k) / (n - 1);
        ticks[static_cast<size_t>(k)] =
            lg ? std::exp(std::log(lo) + f * (std::log(hi) - std::log(lo))) : lo + f * (hi - lo);
    }
    return ticks;
}

arofdoubleM RoundColorScaleTicks(const arofdoubleM& u) {
    arofdoubleM t = u;
    for (size_t k = 0; k < u.size(); ++k) {
        if (u[k] == 0.0 || !std::isfinite(u[k])) continue;
        // The exponent comes from the unrounded ticks in u, so rounding one tick never changes the
        // step of the next. Example: {123.4, 456.7} gives e = 2 for both, step 10, and ticks 120
        // and 460.
        const double e = TickExponent(u, k);
        if (!std::isfinite(e)) continue;
        // step 10^(e - 1); a negative power is applied as a division by its exact inverse.
        if (e - 1 >= 0) {
            const double step = std::pow(10.0, e - 1);
            t[k] = std::nearbyint(u[k] / step) * step;
        } else {
            // 10^(1 - e) is an exact double while 10^(e - 1) is not, so 0.0347 with e = -2 becomes
            // round(34.7) / 1000 = 0.035, the nearest double to it, rather than 35 times an
            // inexact 0.001.
            const double inverse = std::pow(10.0, 1 - e);
            t[k] = std::nearbyint(u[k] * inverse) / inverse;
        }
    }
    return t;
}

arofstrM ColorScaleLabels(const arofdoubleM& t) {
    arofstrM labels;
    labels.reserve(t.size());
    for (size_t k = 0; k < t.size(); ++k) {
        // Zero prints as "0" and non-finite ticks in short form; neither has a usable exponent.
        if (t[k] == 0.0 || !std::isfinite(t[k])) {
            labels.push_back(t[k] == 0.0 ? "0" : FloatToShortText(t[k]));
            continue;
        }
        const double e = TickExponent(t, k);
        // Decimals follow the tick's exponent: e = 2 for 120 and 460 gives none, e = -3 gives
        // three; positive exponents are clamped to no decimals.
        const int decimals = std::isfinite(e) ? std::clamp(static_cast<int>(-e), 0, 17) : 0;
        labels.push_back(FixedText(t[k], decimals));
    }
    return labels;
}

bool LayoutColorScale(SectionViewerState& state, int left, int top, int bottom, int right, int textHeight,
                      ColorScaleLayout& layout) {
    // Section 0 is the depth plane; without a further section there is nothing to scale.
    if (state.sections.size() <= 1) return false;
    const size_t p = static_cast<size_t>(std::max(state.parameterIndex, 0));
    // Grows the limits so this parameter has an entry, new entries holding the unset pair.
    if (state.colorLimits.size() <= p) state.colorLimits.resize(p + 1, complex{1e10, -1e10});
    const double lo = state.colorLimits[p].re;
    const double hi = state.colorLimits[p].im;
    // Limits never computed (no points at all): no scale to show.
    if (lo >= 1e10 && hi <= -1e10) return false;
    const int width = right - left + 1;
    const int bar = bottom - top + 1;
    if (width < 1 || bar < 1 || !std::isfinite(lo) || !std::isfinite(hi)) return false;
    const bool flag = p < state.logFlags.size() && state.logFlags[p];

    ColorScaleLayout L;
    L.textHeight = std::max(std::abs(textHeight), 1);
    L.width = width;
    L.barHeight = bar;
    L.pictureHeight = bar + 2 * L.textHeight;
    L.rowColorIndex.resize(static_cast<size_t>(bar));
    for (int r = 0; r < bar; ++r)
        L.rowColorIndex[static_cast<size_t>(r)] = bar > 1 ? 512 - RoundToInt(r * 512.0 / (bar - 1)) : 512;
    const int n = ColorScaleTickCount(bar, L.textHeight);
    L.ticks = RoundColorScaleTicks(ColorScaleTickValues(lo, hi, n, flag));
    L.labels = ColorScaleLabels(L.ticks);
    // The rounded end ticks become the scale's limits and, below, the stored colour limits, so the
    // bar's ends carry exactly their labels; buffers built with the old limits then no longer
    // match in BuffersMatchLimits.
    L.lo = L.ticks.front();
    L.hi = L.ticks.back();
    // Log use is decided again on the rounded limits.
    const bool lg = LogScaleUsable(flag, L.lo, L.hi);
    const double a = lg ? std::log(L.lo) : L.lo;
    const double span = (lg ? std::log(L.hi) : L.hi) - a;
    for (double t : L.ticks) {
        const double f = span != 0.0 ? ((lg ? std::log(t) : t) - a) / span : 0.0;
        // Ticks run from y = textHeight (the maximum) down to bar - 1 + textHeight (the minimum),
        // leaving a text height of picture above and below: bar 101, text 10 puts hi at 10 and lo
        // at 110.
        L.tickY.push_back((bar - 1 + L.textHeight) - f * (bar - 1));
    }
    state.colorLimits[p] = {L.lo, L.hi};
    layout = std::move(L);
    return true;
}

// ---- colour limits ----

void UpdateColorLimits(SectionViewerState& state, bool automatic) {
    const size_t p = static_cast<size_t>(std::max(state.parameterIndex, 0));
    if (state.colorLimits.size() <= p) state.colorLimits.resize(p + 1, complex{1e10, -1e10});
    complex& lim = state.colorLimits[p];
    // Limits are recomputed when asked or while the minimum is still unset (above 1e9), starting
    // from the unset pair; section 0, the depth plane, and sections without cells are left out.
    if (automatic || lim.re > 1e9) {
        lim = {1e10, -1e10};
        for (size_t n = 1; n < state.sections.size(); ++n) {
            // A section without the shown parameter keeps the points of the last one it had:
            // they are not drawn, and their values are not this parameter's.
            const fdata& s = state.sections[n];
            if (s.cells.empty() || s.parameterCount < state.parameterIndex) continue;
            for (const point3d& pt : s.points) {
                if (IsMissing(pt.value) || !std::isfinite(pt.value)) continue;
                lim.re = std::min(lim.re, pt.value);
                lim.im = std::max(lim.im, pt.value);
            }
        }
    }
    // With no points the unset pair stays, which LayoutColorScale reads as no scale. Equal limits
    // are widened by a factor of two each way: 5 gives 2.5 to 10, -4 gives -8 to -2, 0 gives -1 to
    // 1.
    if (lim.re == lim.im) {
        const double v = lim.re;
        if (v > 0.0)
            lim = {v / 2, v * 2};
        else if (v < 0.0)
            lim = {v * 2, v / 2};
        else
            lim = {-1.0, 1.0};
    }
}

std::string ColorLimitText(double value) { return FloatToShownText(1, true, value); }

bool SetTypedColorLimit(SectionViewerState& state, bool isMax, std::string_view text) {
    double v = 0.0;
    // Rejects text that does not parse, non-finite numbers and values IsMissing flags; the other
    // limit is left as it is.
    if (!TryParseNumber(text, v) || !std::isfinite(v) || IsMissing(v)) return false;
    const size_t p = static_cast<size_t>(std::max(state.parameterIndex, 0));
    // A log-scaled parameter takes only positive limits, since its mapping takes their logarithms.
    if (p < state.logFlags.size() && state.logFlags[p] && v <= 0.0) return false;
    if (state.colorLimits.size() <= p) state.colorLimits.resize(p + 1, complex{1e10, -1e10});
    (isMax ? state.colorLimits[p].im : state.colorLimits[p].re) = v;
    return true;
}

// ---- drawing decisions and buffers ----

bool SectionDrawable(const SectionViewerState& state, size_t n) {
    if (n >= state.sections.size()) return false;
    const fdata& s = state.sections[n];
    // A section needs the shown parameter (parameterCount at least parameterIndex), corners and
    // cells; points alone are not drawn.
    return s.visible && s.parameterCount >= state.parameterIndex && !s.corners.empty() && !s.cells.empty();
}

Vec3 SectionNormal(const fdata& section, const Projection3D& projection, bool& lit) {
    lit = false;
    if (section.corners.size() < 3) return {};
    std::array<Vec3, 3> c;
    std::vector<ScreenPoint> screen;
    for (size_t i = 0; i < section.corners.size() && i < 4; ++i) {
        const point3d& q = section.corners[i];
        // The first three corners give the plane's normal in chart space with y and z negated; up
        // to four corners are projected for the winding test.
        const Vec3 chart = projection.chartPoint(q.x, q.y, q.z);
        if (i < 3) c[i] = {chart.x, -chart.y, -chart.z};
        screen.push_back(projection.project(chart));
    }
    Vec3 n = QuadNormal(c[0], c[1], c[2]);
    if (n.x == 0.0 && n.y == 0.0 && n.z == 0.0) return {};
    // The normal is flipped when the projected outline does not turn positively, so its side
    // follows the winding seen on screen; lit stays false for fewer than three corners or a
    // degenerate plane.
    if (!IsPositiveTurn(screen)) n = {-n.x, -n.y, -n.z};
    lit = true;
    return n;
}

void BuildSectionBuffers(const SectionViewerState& state, SectionBuffers& buffers) {
    SectionBuffers b;
    const auto& e = state.extents;
    // Origin at the middle of the extents, 0 on an axis whose minimum exceeds its maximum;
    // positions are stored relative to it so the float cast keeps their small differences at
    // survey-sized coordinates.
    const auto mid = [](double lo, double hi) { return lo <= hi ? (lo + hi) / 2 : 0.0; };
    b.origin = {mid(e[0], e[1]), mid(e[2], e[3]), mid(e[4], e[5])};
    const size_t p = static_cast<size_t>(std::max(state.parameterIndex, 0));
    const complex lim = p < state.colorLimits.size() ? state.colorLimits[p] : complex{1e10, -1e10};
    b.parameterIndex = state.parameterIndex;
    b.lo = lim.re;
    b.hi = lim.im;
    b.logFlag = p < state.logFlags.size() && state.logFlags[p];
    const TexCoordMap map(b.lo, b.hi, b.logFlag);

    size_t vertices = 0, cells = 0;
    for (const fdata& s : state.sections) {
        vertices += s.points.size();
        cells += s.cells.size();
    }
    // Past half the 32-bit range the count is zeroed, so nothing is reserved and the loop below
    // adds no section: the buffers come out empty. Reservations: three floats per vertex, six
    // indices per quad cell.
    if (vertices > std::numeric_limits<uint32_t>::max() / 2) vertices = 0;  // beyond 32-bit indexes
    b.positions.reserve(3 * vertices);
    b.texCoords.reserve(vertices);
    b.indices.reserve(6 * cells);

    for (size_t n = 0; n < state.sections.size() && vertices > 0; ++n) {
        const fdata& s = state.sections[n];
        // Sections without cells add no vertices either, keeping base equal to the vertices
        // actually stored.
        if (s.cells.empty() || s.points.empty()) continue;
        // Cell entries index this section's points; base shifts them into the shared vertex array.
        const uint32_t base = static_cast<uint32_t>(b.texCoords.size());
        for (const point3d& q : s.points) {
            b.positions.push_back(static_cast<float>(q.x - b.origin.x));
            b.positions.push_back(static_cast<float>(q.y - b.origin.y));
            b.positions.push_back(static_cast<float>(q.z - b.origin.z));
            b.texCoords.push_back(static_cast<float>(map.s(q.value)));
        }
        const size_t count = s.points.size();
        const auto valid = [count](int32_t i) { return i >= 0 && static_cast<size_t>(i) < count; };
        // Each section with at least one valid cell gets one range: its first index in the shared
        // index array and its index count.
        SectionDrawRange range{n, static_cast<uint32_t>(b.indices.size()), 0};
        for (const arofintM& cell : s.cells) {
            if (cell.size() < 3) continue;
            // Four or more entries draw the first four as a quad split along corners 0-2 into two
            // triangles; three draw one; entries past four are ignored, and a cell with any bad
            // index is dropped whole.
            const size_t corners = cell.size() >= 4 ? 4 : 3;
            bool ok = true;
            for (size_t j = 0; j < corners; ++j) ok = ok && valid(cell[j]);
            if (!ok) continue;
            const auto at = [&](size_t j) { return base + static_cast<uint32_t>(cell[j]); };
            b.indices.insert(b.indices.end(), {at(0), at(1), at(2)});
            if (corners == 4) b.indices.insert(b.indices.end(), {at(0), at(2), at(3)});
        }
        range.indexCount = static_cast<uint32_t>(b.indices.size()) - range.firstIndex;
        if (range.indexCount > 0) b.ranges.push_back(range);
    }
    buffers = std::move(b);
}

bool BuffersMatchLimits(const SectionViewerState& state, const SectionBuffers& buffers) {
    const size_t p = static_cast<size_t>(std::max(state.parameterIndex, 0));
    const complex lim = p < state.colorLimits.size() ? state.colorLimits[p] : complex{1e10, -1e10};
    const bool flag = p < state.logFlags.size() && state.logFlags[p];
    // Buffers store the parameter, limits and log flag they were coloured with; any exact
    // difference, including limits LayoutColorScale has rounded, means the texture coordinates are
    // stale.
    return buffers.parameterIndex == state.parameterIndex && buffers.lo == lim.re && buffers.hi == lim.im &&
           buffers.logFlag == flag;
}

// ---- axis ticks ----

arofdoubleM AxisTickValues(double min, double max, int maxCount) {
    if (min > max) std::swap(min, max);
    const double span = max - min;
    // Reversed limits are swapped; a zero or non-finite span gives the single tick min.
    if (!(span > 0.0) || !std::isfinite(span)) return {min};
    const double raw = span / std::max(maxCount, 1);
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / mag;
    // The step is the raw span per tick rounded up to 1, 2, 5 or 10 times a power of ten: min 0,
    // max 37, maxCount 5 gives raw 7.4, step 10 and ticks 0, 10, 20, 30.
    const double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * mag;
    arofdoubleM ticks;
    // Tolerances of 1e-9 steps keep ticks sitting on min or max despite rounding; values within
    // that of zero become exactly 0, and at most 1000 ticks are made.
    for (double k = std::ceil(min / step - 1e-9); ticks.size() < 1000; k += 1) {
        const double v = k * step;
        if (v > max + step * 1e-9) break;
        ticks.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
    }
    return ticks;
}

std::string AxisTickLabel(double value, double step) {
    int decimals = 0;
    // Decimals are those of the step: 0.5 gives one, 20 gives none; the 1e-9 keeps a power of ten
    // whose log10 comes out just below an integer, such as -2 for 0.01, from taking an extra
    // decimal.
    if (step > 0.0 && std::isfinite(step)) decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    return FixedText(value, decimals);
}

}  // namespace quor
