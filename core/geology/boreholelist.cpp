#include "core/geology/boreholelist.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "core/files/textfile.h"
#include "core/numerics/arrays.h"
#include "core/numerics/numtext.h"
#include "core/project/lineorder.h"

namespace quor {

namespace {

namespace fs = std::filesystem;

int32_t roundedInt(double v) {
    const double r = std::nearbyint(v);
    if (std::isnan(r)) return 0;
    if (r <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (r >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    for (std::string& w : ParseStringList(line)) {
        if (!w.empty() && w.back() == '\r') w.pop_back();
        if (!w.empty()) out.push_back(std::move(w));
    }
    return out;
}

bool number(const std::string& word, double& v) { return TryParseNumber(word, v); }

// The depth word of a layer line: a number, or "*" or "nan" (any case) for a depth the file does
// not know, read as the marker. Such a line keeps its place, so the points after it stay with
// their layers and the layer it bounds is one of unknown extent.
bool layerDepth(const std::string& word, double& v) {
    if (word == "*" || LowerAscii(word) == "nan") {
        v = NoValueMarker;
        return true;
    }
    return number(word, v);
}

// The layer file of a list entry: as given when absolute, else next to the list, else in the
// current folder. Empty when there is none.
std::string findLayerFile(const std::string& given, const fs::path& listFolder) {
    if (given.empty()) return {};
    std::error_code ec;
    const fs::path p(given);
    if (p.is_absolute()) return fs::is_regular_file(p, ec) ? given : std::string();
    const fs::path beside = listFolder / p;
    if (fs::is_regular_file(beside, ec)) return beside.string();
    if (fs::is_regular_file(p, ec)) return given;
    return {};
}

}  // namespace

bool ParseBoreholeListNumbers(const std::string& line, carotagedata& b) {
    std::vector<double> n;
    for (const std::string& w : words(line)) {
        double v;
        if (number(w, v)) n.push_back(v);
    }
    if (n.size() < 6) return false;
    b.x = n[0];
    b.mapX = n[0];
    b.widthPercent = n[1];
    b.kind = roundedInt(n[2]);
    b.normMode = roundedInt(n[3]);
    b.dataIndex = roundedInt(n[4]);
    b.color = roundedInt(n[5]);
    b.logScale = n.size() > 6 && roundedInt(n[6]) != 0;
    b.hasMapXY = n.size() > 9;
    b.mapY = b.hasMapXY ? n[8] : 0.0;
    if (b.hasMapXY) b.mapX = n[9];
    b.lineIndex = n.size() > 10 ? roundedInt(n[10]) : -1;
    return true;
}

bool BoreholeListFieldsUsable(const carotagedata& b) {
    const auto position = [](double v) { return std::fabs(v) < OpenLimit; };
    return position(b.x) && position(b.mapX) && position(b.mapY) && b.widthPercent >= 0.0 && b.widthPercent <= 100.0 &&
           b.kind >= 0 && b.kind <= 4 && b.normMode >= 0 && b.normMode <= 2 && b.dataIndex >= 0 && b.dataIndex <= 5 &&
           b.lineIndex >= -2;
}

void ParseBoreholeLayerLines(const std::vector<std::string>& lines, carotagedata& b) {
    int32_t color = -1, pattern = -1;
    for (const std::string& line : lines) {
        const std::vector<std::string> w = words(line);
        double depth, value;
        if (w.size() < 2 || !layerDepth(w[0], depth) || !number(w[1], value)) continue;
        std::string caption;
        size_t numbers = w.size();
        double v;
        if (w.size() > 2 && !number(w.back(), v)) {
            caption = w.back();
            for (char& c : caption)
                if (c == '_') c = ' ';
            --numbers;
        }
        if (numbers > 2 && number(w[2], v)) color = roundedInt(v);
        if (numbers > 3 && number(w[3], v)) pattern = roundedInt(v);
        // A column's values are kept as logarithms with logScale (drawn through their
        // exponential); a log curve keeps its measured values, normed as logarithms later. A
        // missing value stays the marker it is: its logarithm would be a value like any other.
        if (b.logScale && b.kind != 0 && !IsMissing(value))
            value = value > 0.0 ? std::log(value) : std::numeric_limits<double>::quiet_NaN();
        b.curve.push_back({depth, value});
        b.colors.push_back(color);
        b.patterns.push_back(pattern);
        b.captions.push_back(caption);
    }
}

bool ReadBoreholeList(const std::string& path, arcar& list) {
    std::vector<std::string> lines;
    if (!ReadTextFileLines(path, lines)) return false;
    const fs::path folder = fs::path(path).parent_path();
    arcar read;
    for (size_t i = 0; i < lines.size(); i += 3) {
        const std::string layerFile = findLayerFile(lines[i], folder);
        if (layerFile.empty() || i + 2 >= lines.size()) continue;
        carotagedata b;
        b.title = lines[i + 1];
        if (!ParseBoreholeListNumbers(lines[i + 2], b)) continue;
        if (!BoreholeListFieldsUsable(b)) return false;  // a damaged list replaces nothing
        std::vector<std::string> layerLines;
        if (!ReadTextFileLines(layerFile, layerLines)) continue;
        b.fileName = layerFile;
        ParseBoreholeLayerLines(layerLines, b);
        read.push_back(std::move(b));
    }
    list = std::move(read);
    return true;
}

bool ReadBoreholeFile(const std::string& path, arcar& list, const CrtReadOptions& options) {
    switch (ReadCrtFile(path, list, options)) {
        case CrtReadResult::Read: return true;
        case CrtReadResult::Failed: return false;
        case CrtReadResult::NotCrt: break;
    }
    return ReadBoreholeList(path, list);
}

double PseudoBoreholeWidth(size_t stations) {
    return std::min(std::max(static_cast<double>(stations) / 400.0, 0.1), 1.0);
}

bool WritePseudoBoreholes(const std::string& chosenPath, const std::vector<StationData>& stations, std::string& error) {
    fs::path listPath(chosenPath);
    listPath.replace_extension(".crt");
    const fs::path folder = listPath.parent_path();
    const std::string width = FloatToText23(PseudoBoreholeWidth(stations.size()));
    std::string list;
    std::vector<std::pair<std::string, std::string>> files;
    std::set<std::string> taken;
    // One borehole per station along the line, whatever order the stations were read in
    // (stations added to a project without lines stand after the others).
    for (int index : StationsAlongLine(stations)) {
        const StationData& st = stations[static_cast<size_t>(index)];
        std::string base = FloatToTextDigits(0, true, st.linePos);
        for (char& c : base)
            if (c == '.') c = '_';
        // Each station keeps its own layer file: a name already taken (a repeated sounding at one
        // position, or two positions written alike) gets "(2)", "(3)", ..., which no position's
        // text holds, so it never takes a later station's plain name either.
        std::string name = base + ".txt";
        for (int copy = 2; !taken.insert(name).second; ++copy) name = base + "(" + std::to_string(copy) + ").txt";
        list += name + "\r\n" + st.name + "\r\n" + FloatToText23(st.linePos) + " " + width + " 3 0 0 0 1\r\n";

        const arofdoubleM& depth = st.depth;
        const arofdoubleM& rho = st.params[0];
        std::string layers;
        auto line = [&](double d, size_t j) {
            // A missing resistivity is written as the marker, which the list reader keeps
            // missing (a NaN would be written as a word the reader skips with its line).
            // So is the resistivity of a model that has none (a chargeability-only station).
            const double value = st.hasParamKind[0] && j < rho.size() && !IsMissing(rho[j]) ? rho[j] : NoValueMarker;
            layers += FloatToText23(d) + " " + FloatToText23(value) + " 0 0\r\n";
        };
        for (size_t j = 0; j < depth.size(); ++j) {
            const double top = depth[j] - depth[0];
            line(top, j);
            line(j + 1 < depth.size() ? depth[j + 1] - depth[0] : 1.2 * top, j);
        }
        files.emplace_back((folder / name).string(), std::move(layers));
    }
    files.emplace_back(listPath.string(), std::move(list));
    // The layer files and the list are one save: none replaces its file unless all are written.
    std::string failed;
    if (!WriteFilesAtomic(files, &failed)) {
        error = "Cannot write " + failed;
        return false;
    }
    return true;
}

}  // namespace quor
