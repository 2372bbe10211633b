// Reader of 2D inversion result files (".q2d"; ".cht" without the node lines).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "core/numerics/arrayops.h"
#include "core/numerics/numtext.h"
#include "core/viewer3d/sections3d.h"

namespace quor {

namespace {

// Wraps the stream so callers get lines without any trailing carriage return; the file is opened
// in binary mode, so CRLF and LF files read alike.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in) {}
    // Next line without its line end; false at the end of the file.
    bool next(std::string& line) {
        if (!std::getline(in_, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

private:
    std::istream& in_;
};

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Plain substring search, so a keyword counts anywhere in the line, even inside a longer word.
bool Has(const std::string& lowered, const char* word) { return lowered.find(word) != std::string::npos; }

// Takes the last four numbers of the line as two plan points, so leading labels or extra numbers
// are ignored: "geocoord 7 1 2 3 4" gives (1, 2) and (3, 4). With fewer than four numbers the
// vertices are left as they were.
void ReadLineEnds(const std::string& line, arofcomplexM& vertices) {
    const arofdoubleM v = ParseDoubleList(line);
    if (v.size() < 4) return;
    const size_t k = v.size() - 4;
    vertices = {{v[k], v[k + 1]}, {v[k + 2], v[k + 3]}};
}

bool AllFinite(const arofdoubleM& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// Uses !(a < b) so equal neighbours or NaN fail the test; an empty or one-element list passes.
bool StrictlyAscending(const arofdoubleM& v) {
    for (size_t i = 1; i < v.size(); ++i)
        if (!(v[i - 1] < v[i])) return false;
    return true;
}

bool EndsWithQ2d(const std::string& fileName) {
    const std::string lowered = Lower(fileName);
    return lowered.size() >= 4 && lowered.compare(lowered.size() - 4, 4, ".q2d") == 0;
}

}  // namespace

// Builds into the local record s and moves it into section only on success, so every false return
// leaves the caller's section and twoBlocks untouched. The first line alone decides whether a
// second value block follows.
bool ReadSectionFile(const std::string& fileName, fdata& section, bool& twoBlocks) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) return false;
    LineReader reader(file);
    fdata s;  // every read starts from a fresh record
    std::string line;
    if (!reader.next(line)) return false;
    const bool eta = Has(Lower(line), "eta");

    bool found = false;
    std::string lowered;
    while (reader.next(line)) {
        lowered = Lower(line);
        if (Has(lowered, "geocoord")) ReadLineEnds(line, s.vertices);
        // Geocoord lines are read both before and after a topo line; when one line holds both
        // words, the topography scan below is skipped.
        if (Has(lowered, "model") || Has(lowered, "topo")) {
            found = true;
            break;
        }
    }
    if (!found) return false;
    if (!Has(lowered, "model")) {
        found = false;
        while (reader.next(line)) {
            lowered = Lower(line);
            const arofdoubleM pair = ParseDoubleList(line);
            // Only lines of exactly two numbers are topography pairs; the second number's sign is
            // flipped.
            if (pair.size() == 2) s.topography.push_back({pair[0], -pair[1]});
            if (Has(lowered, "geocoord")) ReadLineEnds(line, s.vertices);
            if (Has(lowered, "model")) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }

    s.visible = true;
    s.sourceKind = 0;
    // Only .q2d files carry the header (flattening is its fourth number), the x-node and z-node
    // lines and one further line, which is skipped. Other files keep empty nodes and so get no
    // cell rows.
    if (EndsWithQ2d(fileName)) {
        const bool header = reader.next(line);
        const arofdoubleM head = header ? ParseDoubleList(line) : arofdoubleM{};
        s.flattening = head.size() >= 4 ? head[3] : 0.0;
        if (reader.next(line)) s.xNodes = ParseDoubleList(line);
        if (reader.next(line)) s.zNodes = ParseDoubleList(line);
        reader.next(line);
    }
    // Grid nodes that cannot place a mesh make the file unusable rather than the picture wrong.
    if (!std::isfinite(s.flattening) || !AllFinite(s.xNodes) || !AllFinite(s.zNodes) || !StrictlyAscending(s.xNodes) ||
        !StrictlyAscending(s.zNodes))
        return false;
    // Tests nx * nz > MaxGridSectionNodes by division so the product cannot overflow.
    if (!s.zNodes.empty() && s.xNodes.size() > MaxGridSectionNodes / s.zNodes.size()) return false;

    const size_t columns = s.xNodes.empty() ? 0 : s.xNodes.size() - 1;
    // One block per parameter, each with one line per column of cells (node count minus one); a
    // missing line leaves that column empty.
    s.cellValues.assign(eta ? 2 : 1, ararofdoubleM(columns));
    for (size_t c = 0; c < columns; ++c)
        if (reader.next(line)) s.cellValues[0][c] = ParseDoubleList(line);
    if (eta) {
        // Skips columns + 1 lines between the two blocks before the second block is read.
        for (size_t c = 0; c < columns + 1; ++c) reader.next(line);
        for (size_t c = 0; c < columns; ++c)
            if (reader.next(line)) s.cellValues[1][c] = ParseDoubleList(line);
    }
    // Without geocoord ends, the section lies along the plan x axis from the first to the last
    // node.
    if (s.vertices.empty() && !s.xNodes.empty()) s.vertices = {{s.xNodes.front(), 0.0}, {s.xNodes.back(), 0.0}};
    s.surface.assign(s.xNodes.size(), 0.0);
    if (s.topography.size() >= 2)
        for (size_t i = 0; i < s.xNodes.size(); ++i) s.surface[i] = InterpolateInPairs(s.topography, s.xNodes[i]);
    s.lowestSurface = MaxPositiveValue(s.surface, 0);
    s.fileName = fileName;
    section = std::move(s);
    twoBlocks = eta;
    return true;
}

}  // namespace quor
