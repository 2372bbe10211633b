/*
 * Builds the text exports of a line's layered models from its working stations, in the order
 * StationsAlongLine gives. SectionPointTable writes the point rows and passes back the lowest row
 * elevation through minZ. SectionBlankingText needs that minZ to close its polygon, so the table
 * must be built first; ExportSectionBln does this and then writes both files in one save.
 * ModelColumnsText writes one fixed-column row per station, padded with "*" up to the deepest
 * model, and SaveModelText writes it to a single file.
 */
#include "core/files/sectionexport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/numerics/numtext.h"
#include "core/project/lineorder.h"
#include "core/settings/settings.h"
#include "core/files/textfile.h"

namespace quor {

namespace {

// Every row these exports write ends in CR LF, whatever the platform.
constexpr const char* CrLf = "\r\n";

std::string shortText(double v, int digits) {
    // Infinite and NaN values become "*" before any formatting.
    if (!std::isfinite(v)) return "*";
    return FloatToTextDigits(digits, true, v);
}

std::string longText(double v) {
    // Unlike shortText, this also turns the missing-value marker into "*", because station fields
    // written through it may hold that marker.
    if (!std::isfinite(v) || IsMissing(v)) return "*";
    return FloatToText23(v);
}

// Layer value of a parameter kind as written in the point table.
std::string layerValueText(const StationData& s, size_t kind, size_t layer) {
    const arofdoubleM& p = s.params[kind];
    if (!s.hasParamKind[kind] || layer >= p.size() || IsMissing(p[layer])) return "*";
    const double v = p[layer];
    // For a kind whose scale is 0, the value goes out as its base-10 logarithm, so 100 is written
    // as 2. Zero and negative values have no logarithm and become "*".
    if (paramScale[kind] == 0) return v > 0.0 ? shortText(std::log10(v), 2) : "*";
    return shortText(v, 2);
}

// The working stations in their order along the line: a project without lines keeps added
// stations after the others, whatever their positions.
std::vector<const StationData*> alongLine(const ProfileData& profile) {
    std::vector<const StationData*> stations;
    // StationsAlongLine gives indices into lineStations, so the pointers stay valid only while
    // that vector is not resized.
    for (int i : StationsAlongLine(profile.lineStations)) stations.push_back(&profile.lineStations[static_cast<size_t>(i)]);
    return stations;
}

}  // namespace

std::string SectionPointTable(const ProfileData& profile, double& minZ) {
    std::string t = "Xpr Z  X  Y ";
    for (size_t k = 0; k < 2; ++k) t += (paramScale[k] == 0 ? " log_" : " ") + paramNames[k];
    t += CrLf;
    // minZ starts far above any elevation so that the first layer row lowers it. When no station
    // has depths, it stays at 1e19.
    minZ = 1e19;
    for (const StationData* station : alongLine(profile)) {
        const StationData& s = *station;
        auto row = [&](double z, size_t layer) {
            t += shortText(s.linePos, 1) + " " + shortText(z, 2) + " " + shortText(s.x, 0) + " " + shortText(s.y, 0) +
                 " " + layerValueText(s, 0, layer) + " " + layerValueText(s, 1, layer) + CrLf;
        };
        const double z = s.z;
        // The surface row sits at the station elevation and carries the values of layer 0.
        row(z, 0);
        const size_t n = s.depth.size();
        // A station without depths gets only its surface row and leaves minZ unchanged.
        if (n == 0) continue;
        for (size_t j = 0; j + 1 < n && j < s.thickness.size(); ++j) {
            // Depths count from the first depth, and each row lies a third of its thickness below
            // the layer top. For example, z 100, depth[0] 0, depth[1] 10 and thickness[1] 6 put
            // row 1 at 100 - (10 + 2) = 88. The loop stops at the last depth or at the end of
            // thickness, whichever comes first.
            const double Z = z - (s.depth[j] - s.depth[0] + s.thickness[j] / 3);
            row(Z, j);
            minZ = std::min(minZ, Z);
        }
        // The closing row lies at the last depth below the first one: with depths 0, 10 and 25 it
        // is 25 below z.
        const double Z = z - (s.depth[n - 1] - s.depth[0]);
        row(Z, n - 1);
        minZ = std::min(minZ, Z);
    }
    return t;
}

std::string SectionBlankingText(const ProfileData& profile, double minZ) {
    const std::vector<const StationData*> st = alongLine(profile);
    // The header count is the station vertices plus the four closing ones. A line without stations
    // still gets this header.
    std::string t = std::to_string(st.size() + 4) + ",1" + CrLf;
    if (st.empty()) return t;
    auto vertex = [&](double x, double y) { t += longText(x) + "  " + longText(y) + CrLf; };
    // maxZ is the highest station elevation, so the polygon's top edge lies above every station.
    double maxZ = -1e19;
    for (const StationData* s : st) {
        vertex(s->linePos, s->z);
        maxZ = std::max(maxZ, s->z);
    }
    const StationData& first = *st.front();
    const StationData& last = *st.back();
    // The ring goes down at the last station to minZ, up to maxZ, across to the first station, and
    // down to its surface, which is the first vertex again.
    vertex(last.linePos, minZ);
    vertex(last.linePos, maxZ);
    vertex(first.linePos, maxZ);
    vertex(first.linePos, first.z);
    return t;
}

bool ExportSectionBln(const std::string& fileName, const ProfileData& profile) {
    // With no stations, nothing is written and the export reports failure.
    if (profile.lineStations.empty()) return false;
    double minZ = 0.0;
    const std::string table = SectionPointTable(profile, minZ);
    std::filesystem::path bln(fileName);
    // Replacing only the extension keeps the .bln file in the same folder as the table.
    bln.replace_extension(".bln");
    // The table and its blanking file are one save: neither replaces its file unless both are written.
    return WriteFilesAtomic({{fileName, table}, {bln.string(), SectionBlankingText(profile, minZ)}});
}

std::string ModelColumnsText(const ProfileData& profile) {
    size_t maxThick = 0;
    for (const StationData& s : profile.lineStations)
        if (!s.depth.empty()) maxThick = std::max(maxThick, s.depth.size() - 1);
    // N is the largest depth count among the stations, so three depths give rho1..rho3 and H1..H2.
    // It is 1 when no station has depths.
    const size_t N = maxThick + 1;
    std::string t = "x  z  eps ";
    for (size_t i = 1; i <= N; ++i) t += "rho" + std::to_string(i) + " ";
    for (size_t i = 1; i < N; ++i) t += "H" + std::to_string(i) + " ";
    t += CrLf;
    for (const StationData* station : alongLine(profile)) {
        const StationData& s = *station;
        t += longText(s.linePos) + " " + longText(s.elevation) + " " + longText(s.misfit) + " ";
        // A station whose model has no resistivity has none to write.
        for (size_t i = 0; i < N; ++i)
            t += (s.hasParamKind[0] && i < s.params[0].size() ? longText(s.params[0][i]) : "*") + " ";
        // There is one thickness column fewer than resistivity columns. Each station's missing
        // thicknesses become "*".
        for (size_t i = 0; i + 1 < N; ++i) t += (i < s.thickness.size() ? longText(s.thickness[i]) : "*") + " ";
        t += CrLf;
    }
    return t;
}

bool SaveModelText(const std::string& fileName, const ProfileData& profile) {
    // Writing goes through WriteFileAtomic, so a failed save leaves any earlier file as it was.
    return WriteFileAtomic(fileName, ModelColumnsText(profile));
}

}  // namespace quor
