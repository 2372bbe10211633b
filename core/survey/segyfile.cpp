/*
 * Writes the layered models of a line's stations as SEG-Y traces, and reads SEG-Y traces back for
 * a grey picture. WriteSegY sizes every trace from the deepest SampleCount, fills each sample with
 * TraceSample and lays down header fields and samples little-endian through put16 and put32.
 * ReadSegyTraces finds the byte order from the sample format code and decodes the samples into
 * SegyTraces. SegyTracesToGrey averages those into bins, magnifies them by bilinear interpolation
 * and maps values to 0–255. IbmToFloat and FloatToIbm convert between IBM hexadecimal floats and
 * IEEE floats.
 */
#include "core/survey/segyfile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/files/textfile.h"
#include "core/numerics/arrays.h"

namespace quor {

int segyParameter = 0;

namespace {

constexpr int kTextHeader = 3200;
constexpr int kHeaders = 3600;      // text and binary header
constexpr int kTraceHeader = 240;
// The writer stores both the trace count and the samples per trace with put16, so both are checked
// against this bound before writing.
constexpr int kMaxCount = 32767;    // the signed 16-bit count fields
constexpr int kMaxReadTraces = 32000;
// Samples kept for a picture at most (200 MB of floats): the traces after them are not read.
constexpr int64_t kMaxReadSamples = 50'000'000;
// The picture bins: every trace and sample falls into one of at most 200 × 400 averaging cells.
constexpr int kPictureTraces = 200;
constexpr int kPictureSamples = 400;
constexpr int kDeadTrace = 2;       // trace identification code of a trace without data

// Narrows to 16 bits and writes the low byte first. A value above 32767 would wrap, which is why
// callers check kMaxCount first.
void put16(char* p, int32_t v) {
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    p[0] = static_cast<char>(u & 0xff);
    p[1] = static_cast<char>(u >> 8);
}

// A double as a 4-byte float; values beyond the float range become its largest values.
float toFloat(double v) {
    // NaN is handled before the clamp, which cannot order it.
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(std::clamp(v, -static_cast<double>(std::numeric_limits<float>::max()),
                                         static_cast<double>(std::numeric_limits<float>::max())));
}

// Little-endian, low byte first: 0x01020304 is written as 04 03 02 01.
void put32(char* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xff);
}

// The Group X and Group Y of a station's trace: its map X and Y, or its position along the line
// and 0, rounded. A coordinate that is not known (a station without a location on the map) is
// written as 0, 0, which seismic packages take for a trace without coordinates; the no-value
// marker would place the trace 123,000 km away.
struct GroupCoordinates {
    int32_t x = 0, y = 0;
};
// Both coordinates fall back to 0 together when either one is unknown.
GroupCoordinates groupCoordinates(const StationData& st, bool mapXy) {
    const double x = mapXy ? st.x : st.linePos, y = mapXy ? st.y : 0.0;
    if (IsMissing(x) || IsMissing(y) || !std::isfinite(x) || !std::isfinite(y)) return {};
    return {RoundToInt(x), RoundToInt(y)};
}

// Top of the station's layer l below the line's datum.
double layerTop(const StationData& st, size_t l) { return st.depth[l] - st.depth[0] + st.elevation; }

}  // namespace

// Floors the deepest boundary over the step. For example, a last top at 5.25 with step 0.5 gives
// 10. The clamp keeps the int cast in range, and a boundary above the datum gives at most -1.
int SampleCount(const StationData& station, double step) {
    if (station.depth.empty()) return 0;
    const double q = layerTop(station, station.depth.size() - 1) / step;
    return static_cast<int>(std::clamp(std::floor(q), -1.0, 1e9));
}

// parameter & 1 picks kind 0 or 1. With elevation 3 and depth {0, 2}, the tops are 3 and 5; with
// step 1, s = 3 gives layer 0, s = 6 the half-space and s = 2 gives 0, above the ground.
double TraceSample(const StationData& station, int parameter, int s, double step) {
    const arofdoubleM& d = station.depth;
    const arofdoubleM& v = station.params[static_cast<size_t>(parameter & 1)];
    if (d.empty()) return 0.0;
    const double t = static_cast<double>(s) * step;
    auto value = [&](size_t l) { return l < v.size() ? v[l] : 0.0; };
    for (size_t l = 0; l + 1 < d.size(); ++l)
        if (layerTop(station, l) <= t && t <= layerTop(station, l + 1)) return value(l);
    // Below the last boundary the half-space; a one-layer model has it from its top on.
    const double last = layerTop(station, d.size() - 1);
    // In a one-layer model the loop runs no pass, so the top itself must be taken here.
    if (t > last || (d.size() == 1 && t == last)) return value(d.size() - 1);
    return 0.0;
}

bool WriteSegY(const std::string& fileName, const std::vector<StationData>& stations, const SegyExportOptions& options,
               std::string& error) {
    const double step = options.step;
    if (IsMissing(step) || !std::isfinite(step) || step <= 0.0) {
        error = "The depth step must be a positive number.";
        return false;
    }
    // The step times 1000, rounded, is the integer interval written in both headers: 0.1 gives
    // 100.
    const double interval = std::nearbyint(step * 1000.0);
    if (interval > 2147483647.0) {
        error = "The depth step is too large.";
        return false;
    }
    if (stations.empty()) {
        error = "The line has no stations.";
        return false;
    }
    if (stations.size() > static_cast<size_t>(kMaxCount)) {
        error = "A SEG-Y file holds at most " + std::to_string(kMaxCount) + " traces; the line has " +
                std::to_string(stations.size()) + " stations.";
        return false;
    }
    // Sample 0 lies at the datum, so a deepest count of 10 needs 11 samples to reach the last
    // boundary.
    int maxCount = 0;
    for (const StationData& st : stations) maxCount = std::max(maxCount, SampleCount(st, step));
    const int64_t n64 = 1 + static_cast<int64_t>(maxCount);
    if (n64 > kMaxCount) {
        error = std::to_string(n64) + " samples per trace are more than a SEG-Y trace holds (" +
                std::to_string(kMaxCount) + "); choose a larger depth step.";
        return false;
    }
    const int N = static_cast<int>(n64);
    const auto dt = static_cast<int32_t>(interval);

    // The text header and unused binary fields stay zero bytes.
    std::string bytes(static_cast<size_t>(kHeaders), '\0');
    char* h = bytes.data();
    // These are the writer's binary header fields. The trace count, the interval, the samples per
    // trace at 3220 (which the reader uses for a trace header count of 0) and format code 5 at
    // 3224, which the reader checks first in little-endian order.
    put16(h + 3212, static_cast<int32_t>(stations.size()));
    put32(h + 3216, dt);
    put16(h + 3220, N);
    put16(h + 3224, 5);
    put16(h + 3254, 0);

    // Every trace, dead or live, has the same length, so the reserve is exact.
    const size_t traceBytes = static_cast<size_t>(kTraceHeader + 4 * N);
    bytes.reserve(bytes.size() + traceBytes * stations.size());
    std::string trace(traceBytes, '\0');
    for (size_t i = 0; i < stations.size(); ++i) {
        const StationData& st = stations[i];
        // The buffer is reused, so clearing it keeps a dead trace from carrying the previous
        // station's samples.
        std::fill(trace.begin(), trace.end(), '\0');
        char* t = trace.data();
        // Trace numbers start at 1.
        put32(t + 8, static_cast<int32_t>(i + 1));
        put16(t + 68, 1);
        put16(t + 70, 1);
        const GroupCoordinates group = groupCoordinates(st, options.xyCoordinates);
        put32(t + 80, group.x);
        put32(t + 84, group.y);
        // The per-trace sample count, read back by the reader at the same offset.
        put16(t + 114, N);
        put32(t + 116, dt);
        // A station whose model does not use the kind has no value to give: its trace is a dead
        // trace (trace identification code 2) of zero samples, as SEG-Y marks a trace without data.
        if (!st.hasParamKind[static_cast<size_t>(options.parameter & 1)]) {
            put16(t + 28, kDeadTrace);
            bytes += trace;
            continue;
        }
        for (int s = 0; s < N; ++s) {
            float f = toFloat(TraceSample(st, options.parameter, s, step));
            // Zero stays 0 and is not turned into minus infinity.
            if (options.logarithms && f != 0.0f) f = toFloat(std::log10(static_cast<double>(f)));
            // The IEEE bits of the float, stored little-endian like every other field.
            put32(t + kTraceHeader + 4 * s, static_cast<int32_t>(std::bit_cast<uint32_t>(f)));
        }
        bytes += trace;
    }
    // The whole file is built in memory first, so an earlier refusal writes nothing.
    if (!WriteFileAtomic(fileName, bytes)) {
        error = "Cannot write the file " + fileName + ".";
        return false;
    }
    return true;
}

// Bit layout: a sign bit, a 7-bit base-16 exponent offset by 64 and a 24-bit fraction. 0x41100000
// gives exponent 1 and fraction 2^20, which is 2^20 × 2^(4−24) = 1. A zero fraction gives 0
// whatever the sign and exponent.
float IbmToFloat(uint32_t ibm) {
    const uint32_t fraction = ibm & 0x00ffffffu;
    if (fraction == 0) return 0.0f;
    const int exponent = static_cast<int>((ibm >> 24) & 0x7f) - 64;
    const double value = std::ldexp(static_cast<double>(fraction), 4 * exponent - 24);
    return toFloat((ibm & 0x80000000u) ? -value : value);
}

// Normalizes the magnitude into [1/16, 1) in powers of 16. For 1.0, one division gives 1/16 and
// exponent 65, and the fraction 2^20 makes 0x41100000 again. Too small gives 0; too large gives
// the largest magnitude, with the sign kept.
uint32_t FloatToIbm(float value) {
    if (value == 0.0f || !std::isfinite(value)) return 0;
    const uint32_t sign = std::signbit(value) ? 0x80000000u : 0u;
    double a = std::fabs(static_cast<double>(value));
    int exponent = 64;
    while (a >= 1.0) a /= 16.0, ++exponent;
    while (a < 1.0 / 16.0) a *= 16.0, --exponent;
    auto fraction = static_cast<uint32_t>(std::ldexp(a, 24));  // truncated, as the format does
    if (exponent < 0) return 0;
    if (exponent > 127) return sign | 0x7fffffffu;
    return sign | (static_cast<uint32_t>(exponent) << 24) | fraction;
}

// out is reset first, so a failure leaves it empty apart from fields set before the error.
bool ReadSegyTraces(std::string_view bytes, SegyTraces& out, std::string& error) {
    out = SegyTraces();
    const auto size = static_cast<int64_t>(bytes.size());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (size < kHeaders + kTraceHeader) {
        error = "The file is too short for a SEG-Y file.";
        return false;
    }
    bool big = false;
    // The readers capture big by reference: setting it after the first format check switches every
    // later read to big-endian.
    auto u16 = [&](int64_t at) -> uint32_t {
        return big ? (b[at] << 8) | b[at + 1] : b[at] | (b[at + 1] << 8);
    };
    auto u32 = [&](int64_t at) -> uint32_t {
        const uint32_t v0 = b[at], v1 = b[at + 1], v2 = b[at + 2], v3 = b[at + 3];
        return big ? (v0 << 24) | (v1 << 16) | (v2 << 8) | v3 : v0 | (v1 << 8) | (v2 << 16) | (v3 << 24);
    };
    auto s16 = [&](int64_t at) { return static_cast<int16_t>(static_cast<uint16_t>(u16(at))); };
    int format = s16(3224);
    if (format < 1 || format > 8) {
        big = true;
        format = s16(3224);
    }
    if (format < 1 || format > 8) {
        error = "The file has no valid SEG-Y sample format code.";
        return false;
    }
    if (format != 1 && format != 2 && format != 3 && format != 5) {
        error = "SEG-Y samples of format " + std::to_string(format) + " cannot be shown; formats 1, 2, 3 and 5 can.";
        return false;
    }
    out.format = format;
    out.bigEndian = big;
    const int headerCount = static_cast<int>(u16(3220));
    // Format 3 samples are 2 bytes, formats 1, 2 and 5 are 4.
    const int width = format == 3 ? 2 : 4;

    int64_t pos = kHeaders;
    int64_t kept = 0;
    // A trace header must fit after pos before its count is read.
    while (pos + kTraceHeader < size && static_cast<int>(out.traces.size()) < kMaxReadTraces) {
        int count = static_cast<int>(u16(pos + 114));
        if (count == 0) count = headerCount;
        const int64_t length = kTraceHeader + static_cast<int64_t>(count) * width;
        if (pos + length > size) break;  // a trace cut off at the end of the file
        // This counts what will be stored: after the first trace each trace adds at most the first
        // trace's count. For example, a first trace of 1000 and a second of 1500 add 1000 each.
        kept += out.traces.empty() ? count : std::min(count, out.samplesPerTrace);
        if (kept > kMaxReadSamples) break;
        std::vector<float> samples(static_cast<size_t>(count));
        const int64_t at = pos + kTraceHeader;
        for (int s = 0; s < count; ++s) {
            const int64_t p = at + static_cast<int64_t>(s) * width;
            float v = 0.0f;
            switch (format) {
                case 1: v = IbmToFloat(u32(p)); break;
                case 2: v = static_cast<float>(static_cast<int32_t>(u32(p))); break;
                case 3: v = static_cast<float>(s16(p)); break;
                default: v = std::bit_cast<float>(u32(p)); break;
            }
            // Non-finite samples become 0, so the picture's sort and averages stay finite.
            samples[static_cast<size_t>(s)] = std::isfinite(v) ? v : 0.0f;
        }
        if (out.traces.empty()) out.samplesPerTrace = count;
        // Longer traces are cut to the first trace's count; shorter ones stay short.
        if (count > out.samplesPerTrace) samples.resize(static_cast<size_t>(out.samplesPerTrace));
        out.traces.push_back(std::move(samples));
        pos += length;
    }
    if (out.traces.empty() || out.samplesPerTrace == 0) {
        error = "The SEG-Y file holds no whole trace with samples.";
        return false;
    }
    return true;
}

namespace {

// Smallest e >= 0 with (n - 1)(e + 1) + n > 200; 0 for fewer than two values.
int magnification(int n) {
    if (n < 2) return 0;
    int e = 0;
    while (static_cast<int64_t>(n - 1) * (e + 1) + n <= 200) ++e;
    return e;
}

}  // namespace

SegyGreyPicture SegyTracesToGrey(const SegyTraces& data) {
    int nt = static_cast<int>(data.traces.size());
    int ns = data.samplesPerTrace;
    if (nt < 1 || ns < 1) return SegyGreyPicture();
    // value(t, s) after averaging into at most 200 x 400 bins
    std::vector<double> grid;
    {
        const int bt = nt > kPictureTraces ? kPictureTraces : nt;
        const int bs = ns > kPictureSamples ? kPictureSamples : ns;
        std::vector<double> sum(static_cast<size_t>(bt) * bs, 0.0);
        std::vector<int64_t> hits(static_cast<size_t>(bt) * bs, 0);
        const auto sampleBin = [&](int s) {
            // A sample's bin is s × 400 / ns. For ns = 1000, samples 0–2 fall in bin 0 and sample
            // 3 in bin 1.
            return bs == ns ? s : static_cast<int>(static_cast<int64_t>(s) * kPictureSamples / ns);
        };
        // Every trace counts ns samples in its column; those beyond a short trace's end are 0 and
        // add nothing to the sums.
        std::vector<int64_t> perBin(static_cast<size_t>(bs), 0);
        // Hits come from the full ns, so samples missing from a short trace count as zeros in the
        // mean.
        for (int s = 0; s < ns; ++s) ++perBin[static_cast<size_t>(sampleBin(s))];
        for (int t = 0; t < nt; ++t) {
            const int ti = bt == nt ? t : static_cast<int>(static_cast<int64_t>(t) * kPictureTraces / nt);
            const std::vector<float>& trace = data.traces[static_cast<size_t>(t)];
            const int held = static_cast<int>(std::min(trace.size(), static_cast<size_t>(ns)));
            for (int s = 0; s < held; ++s) sum[static_cast<size_t>(ti) * bs + sampleBin(s)] += trace[static_cast<size_t>(s)];
            for (int si = 0; si < bs; ++si) hits[static_cast<size_t>(ti) * bs + si] += perBin[static_cast<size_t>(si)];
        }
        grid.resize(sum.size());
        for (size_t k = 0; k < sum.size(); ++k) grid[k] = hits[k] ? sum[k] / static_cast<double>(hits[k]) : 0.0;
        // From here on the bins stand for the traces and samples.
        nt = bt;
        ns = bs;
    }
    auto value = [&](int t, int s) { return grid[static_cast<size_t>(t) * ns + s]; };

    const int E = magnification(nt);
    const int F = magnification(ns);
    const int w = (nt - 1) * (E + 1) + 1;
    const int h = (ns - 1) * (F + 1) + 1;

    std::vector<double> sorted = grid;
    std::sort(sorted.begin(), sorted.end());
    const auto count = static_cast<int64_t>(sorted.size());
    // k is 2 % of the values, rounded, so low and high cut off the extremes. With one value k is
    // 0, low equals high and every pixel gets 128.
    const int64_t k = RoundToInt64(0.02 * static_cast<double>(count));
    const double low = sorted[static_cast<size_t>(k)];
    const double high = sorted[static_cast<size_t>(count - 1 - k)];

    SegyGreyPicture image;
    image.width = w;
    image.height = h;
    // Pixels start white, at 255.
    image.grey.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
    auto grey = [&](double v) {
        if (!(high != low)) return 128;
        return std::clamp(RoundToInt((v - low) / (high - low) * 255.0), 0, 255);
    };
    // Each cell spans a pair of neighbouring bins. With a single bin, t1 and s1 point back at it.
    const int lastT = std::max(nt - 2, 0), lastS = std::max(ns - 2, 0);
    for (int t = 0; t <= lastT; ++t) {
        const int t1 = std::min(t + 1, nt - 1);
        // Only the last cell also draws its far edge (E + 1). Every other cell leaves that column
        // to the next cell's first column.
        const int oMax = nt < 2 ? 0 : E + (t == lastT ? 1 : 0);
        for (int s = 0; s <= lastS; ++s) {
            const int s1 = std::min(s + 1, ns - 1);
            const int dMax = ns < 2 ? 0 : F + (s == lastS ? 1 : 0);
            const double a = value(t, s), b = value(t1, s), c = value(t, s1), d = value(t1, s1);
            for (int o = 0; o <= oMax; ++o) {
                const double fx = static_cast<double>(o) / (E + 1);
                for (int dd = 0; dd <= dMax; ++dd) {
                    const double fy = static_cast<double>(dd) / (F + 1);
                    // Bilinear interpolation between the cell's four corner values.
                    const double v = (1 - fx) * (1 - fy) * a + fx * (1 - fy) * b + (1 - fx) * fy * c + fx * fy * d;
                    const int g = grey(v);
                    const int x = t * (E + 1) + o, y = s * (F + 1) + dd;
                    // Keeps the extra pixel of a last cell inside the picture.
                    if (x < w && y < h) image.grey[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = static_cast<uint8_t>(g);
                }
            }
        }
    }
    return image;
}

}  // namespace quor
