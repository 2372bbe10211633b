/*
 * Writes and reads the binary borehole list as a flat run of little-endian doubles, and turns a
 * freshly read list into drawable records. ValueWriter and ValueReader hold the encoding of single
 * values, strings and arrays. CrtFileBytes and readBlock walk a block in the same field order, so
 * a field added to one must be added to the other and counted in CrtMinBlockValues. ReadCrtFile
 * parses into a copy of the list, and only a complete parse reaches prepare, which scales, shapes,
 * ranges and norms the records before the list is replaced.
 */
#include "core/geology/crtfile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>

#include "core/files/textfile.h"
#include "core/geology/boreholes.h"
#include "core/geology/boreholesection.h"
#include "core/numerics/linalg.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

// Reserved values, written by fill and skipped by the reader by count without looking at them.
constexpr int CrtHeaderFillers = 100;
constexpr int CrtBlockFillers = 93;
// Values of a block whose strings and arrays are all empty.
constexpr size_t CrtMinBlockValues = 123;

// Reverses the byte order on big-endian hosts and returns the value unchanged elsewhere; the
// reversal is its own inverse, so writing and reading both use it.
uint64_t toLittle(uint64_t v) {
    if constexpr (std::endian::native == std::endian::big) {
        uint64_t r = 0;
        for (int i = 0; i < 8; ++i) r |= ((v >> (8 * i)) & 0xFF) << (8 * (7 - i));
        return r;
    }
    return v;
}

// Appends each value as eight little-endian bytes to out; integers, Booleans and characters go
// through d as doubles, and each string or array is preceded by its element count.
class ValueWriter {
public:
    void d(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        bits = toLittle(bits);
        char buf[8];
        std::memcpy(buf, &bits, 8);
        out.append(buf, 8);
    }
    void i(int64_t v) { d(static_cast<double>(v)); }
    void b(bool v) { d(v ? 1.0 : 0.0); }
    void s(const std::string& text) {
        i(static_cast<int64_t>(text.size()));
        // Each byte is taken as unsigned, so bytes above 127 are stored as 128..255 and pass the
        // reader's 0..255 check.
        for (unsigned char c : text) d(c);
    }
    void doubles(const arofdoubleM& a) {
        i(static_cast<int64_t>(a.size()));
        for (double v : a) d(v);
    }
    void ints(const arofintM& a) {
        i(static_cast<int64_t>(a.size()));
        for (int32_t v : a) i(v);
    }
    void points(const arofcomplexM& a) {
        i(static_cast<int64_t>(a.size()));
        for (const complex& p : a) {
            d(p.re);
            d(p.im);
        }
    }
    void strings(const arofstrM& a) {
        i(static_cast<int64_t>(a.size()));
        for (const std::string& t : a) s(t);
    }
    void fill(int count) {
        for (int k = 0; k < count; ++k) d(NoValueMarker);
    }
    std::string out;
};

struct BadFile {};

// Reads values from the bytes; anything that runs past the end or cannot be a count, an integer
// or a character code throws BadFile.
class ValueReader {
public:
    // Only whole eight-byte values count, so a trailing partial value is ignored; data is a
    // reference, so the bytes must outlive the reader.
    explicit ValueReader(const std::string& bytes) : data(bytes), total(bytes.size() / 8) {}
    size_t left() const { return total - pos; }
    double d() {
        if (pos >= total) throw BadFile{};
        uint64_t bits;
        std::memcpy(&bits, data.data() + 8 * pos, 8);
        ++pos;
        bits = toLittle(bits);
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    int32_t i() {
        const double v = std::nearbyint(d());
        // The negated range test also rejects NaN and infinities.
        if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())) throw BadFile{};
        return static_cast<int32_t>(v);
    }
    bool b() { return i() != 0; }
    // A count of items that take at least `perItem` values each.
    size_t count(size_t perItem) {
        const double v = std::nearbyint(d());
        // The negated test also rejects NaN. A count whose items could not fit in the values left
        // is refused before anything is allocated: with 246 values left and perItem 123, at most 2
        // is accepted.
        if (!(v >= 0.0) || v > static_cast<double>(left() / perItem)) throw BadFile{};
        return static_cast<size_t>(v);
    }
    std::string s() {
        std::string text(count(1), '\0');
        for (char& c : text) {
            const double v = std::nearbyint(d());
            if (!(v >= 0.0 && v <= 255.0)) throw BadFile{};
            c = static_cast<char>(static_cast<unsigned char>(v));
        }
        return text;
    }
    arofdoubleM doubles() {
        arofdoubleM a(count(1));
        for (double& v : a) v = d();
        return a;
    }
    arofintM ints() {
        arofintM a(count(1));
        for (int32_t& v : a) v = i();
        return a;
    }
    arofcomplexM points() {
        arofcomplexM a(count(2));
        for (complex& p : a) {
            p.re = d();
            p.im = d();
        }
        return a;
    }
    arofstrM strings() {
        arofstrM a(count(1));
        for (std::string& t : a) t = s();
        return a;
    }
    void skip(size_t values) {
        if (values > left()) throw BadFile{};
        pos += values;
    }

private:
    const std::string& data;
    size_t total;
    size_t pos = 0;
};

// Reads one block in exactly the order CrtFileBytes writes it; only the fields the file carries
// are assigned, so a record already in the list keeps its other fields.
void readBlock(ValueReader& r, carotagedata& b) {
    b.title = r.s();
    b.x = r.d();
    b.widthPercent = r.d();
    b.kind = r.i();
    b.normMode = r.i();
    b.dataIndex = r.i();
    b.logScale = r.b();
    b.fileName = r.s();
    b.columnLeft = r.d();
    b.columnRight = r.d();
    b.curve = r.points();
    b.colors = r.ints();
    b.patterns = r.ints();
    b.captions = r.strings();
    b.valueRange[0] = r.d();
    b.valueRange[1] = r.d();
    b.color = r.i();
    b.median = r.d();
    b.thicknesses = r.doubles();
    b.depths = r.doubles();
    b.crtValue = r.d();
    b.elevation = r.d();
    b.topOffset = r.d();
    b.mapX = r.d();
    b.mapY = r.d();
    b.lineIndex = r.i();
    b.stationIndex = r.i();
    b.hasMapXY = r.b();
    r.skip(CrtBlockFillers);
    const double angle = r.d();
    // The marker means no angle was stored, and the record's current angle is kept.
    if (angle != NoValueMarker) b.angle = angle;
    // The trailing array is read only as its count and skipped; that count is checked like any
    // other.
    r.skip(r.count(1));
}

// Scales x, each known depth, the thicknesses that have a matching depth index, and each curve
// point's depth (re); curve values (im) are not touched.
void scaleRecord(carotagedata& b, double s) {
    if (s == 1.0) return;
    // A missing depth stays the marker: scaled it would become a depth like any other.
    const auto scaled = [s](double& v) {
        if (KnownDepth(v)) v *= s;
    };
    b.x *= s;
    for (double& d : b.depths) scaled(d);
    for (size_t i = 0; i < b.thicknesses.size() && i < b.depths.size(); ++i) scaled(b.thicknesses[i]);
    for (complex& p : b.curve) scaled(p.re);
}

// Range of the finite curve values; with logScale the range of their natural logarithms,
// positive values only; missing values are left out. No usable value leaves the empty range
// (1e19, -1e19), as the borehole list reader and the editor's norming leave it.
void computeValueRange(carotagedata& b) {
    double lo = 1e19, hi = -1e19;
    for (const complex& p : b.curve) {
        if (IsMissing(p.im)) continue;
        if (b.logScale && !(p.im > 0.0)) continue;
        const double v = b.logScale ? std::log(p.im) : p.im;
        if (!LogValueScalable(v)) continue;  // no scale could hold it
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    b.valueRange = {lo, hi};
}

// Prepares each record, then shifts the normed curves of norm modes 1 and 2 so that each record of
// a data index is normed against the group's mean of robust means.
void prepare(arcar& list, double scale, bool editorVisible) {
    for (carotagedata& b : list) {
        scaleRecord(b, scale);
        // Only columns (kind not 0), only while the editor is hidden, and only when the curve is
        // empty or holds two points per depth, are turned stepped.
        if (b.kind != 0 && !editorVisible && (b.curve.empty() || b.curve.size() == 2 * b.depths.size()))
            LayersToStepped(b);
        computeValueRange(b);
        // A log-scaled log curve is drawn, scaled and normed as logarithms: its normed curve and
        // its robust mean are taken from them, like its value range.
        b.normCurve = CurveValuesToNorm(b);
        const bool logarithmic = b.kind == 0 && b.logScale;
        arofdoubleM values;
        values.reserve(b.normCurve.size());
        for (const complex& p : b.normCurve)
            if (!logarithmic || std::isfinite(p.im)) values.push_back(p.im);
        b.median = RobustMean(values);
    }
    // Mean of the robust means per data index; records without one take no part and no shift.
    std::map<int32_t, std::pair<double, int>> sums;
    for (const carotagedata& b : list)
        if (!IsMissing(b.median)) {
            auto& [sum, n] = sums[b.dataIndex];
            sum += b.median;
            ++n;
        }
    for (carotagedata& b : list) {
        if ((b.normMode != 1 && b.normMode != 2) || IsMissing(b.median)) continue;
        const auto& [sum, n] = sums[b.dataIndex];
        // A record reaching this line has a known median and was counted in its group, so n is at
        // least 1. Example: medians 10 and 20 in one data index give a mean of 15; the first
        // record's shift is 10 - 15 = -5, which raises its range and normed curve by 5.
        const double shift = b.median - sum / n;
        b.valueRange[0] -= shift;
        b.valueRange[1] -= shift;
        for (complex& p : b.normCurve) p.im -= shift;
    }
}

}  // namespace

double CrtUnitsScale(double mark, bool mtVariant) {
    // Worked values: mark 1000 read by a variant other than mt gives 1000, mark 1 read by the mt
    // variant gives 0.001, a mark matching the reading variant's own gives 1.
    if (mark == NoValueMarker) return 1.0;
    if (mtVariant) return mark == 1.0 ? 0.001 : 1.0;
    return mark == 1.0 ? 1.0 : 1000.0;
}

// Writes the header (mark, reserved values, the writing variant's units mark, block count), then
// each block in the field order readBlock reads.
std::string CrtFileBytes(arcar& list, bool mtVariant) {
    ValueWriter w;
    w.d(CrtFileMark);
    w.fill(CrtHeaderFillers);
    w.d(mtVariant ? 1000.0 : 1.0);
    w.i(static_cast<int64_t>(list.size()));
    for (carotagedata& b : list) {
        if (b.title.empty()) b.title = FloatToTextDigits(0, true, b.x);
        w.s(b.title);
        w.d(b.x);
        w.d(b.widthPercent);
        w.i(b.kind);
        w.i(b.normMode);
        w.i(b.dataIndex);
        w.b(b.logScale);
        w.s(b.fileName);
        w.d(b.columnLeft);
        w.d(b.columnRight);
        w.points(b.curve);
        w.ints(b.colors);
        w.ints(b.patterns);
        w.strings(b.captions);
        w.d(b.valueRange[0]);
        w.d(b.valueRange[1]);
        w.i(b.color);
        w.d(b.median);
        w.doubles(b.thicknesses);
        w.doubles(b.depths);
        w.d(b.crtValue);
        w.d(b.elevation);
        w.d(b.topOffset);
        w.d(b.mapX);
        w.d(b.mapY);
        w.i(b.lineIndex);
        w.i(b.stationIndex);
        w.b(b.hasMapXY);
        w.fill(CrtBlockFillers);
        w.d(b.angle);
        // The trailing array's count of zero, so the array takes a single value.
        w.i(0);
    }
    return std::move(w.out);
}

bool WriteCrtFile(const std::string& path, arcar& list, bool mtVariant) {
    return WriteFileAtomic(path, CrtFileBytes(list, mtVariant));
}

CrtReadResult ReadCrtFile(const std::string& path, arcar& list, const CrtReadOptions& options) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return CrtReadResult::NotCrt;
    ValueReader r(bytes);
    // Checking left() first keeps the mark read, which lies outside the try, from throwing; a file
    // without the mark is reported as NotCrt rather than Failed.
    if (r.left() == 0 || r.d() != CrtFileMark) return CrtReadResult::NotCrt;
    // Blocks are read into a copy, so a failed parse leaves the caller's list untouched; resizing
    // keeps the leading records' unstored fields and default-constructs any extra records.
    arcar read = list;
    double scale = 1.0;
    try {
        r.skip(CrtHeaderFillers);
        scale = CrtUnitsScale(r.d(), options.mtVariant);
        // Each block takes at least CrtMinBlockValues values, so the block count is checked before
        // the list grows.
        read.resize(r.count(CrtMinBlockValues));
        for (carotagedata& b : read) readBlock(r, b);
    } catch (const BadFile&) {
        return CrtReadResult::Failed;
    }
    prepare(read, scale, options.editorVisible);
    list = std::move(read);
    boreholeFilePath = path;
    return CrtReadResult::Read;
}

}  // namespace quor
