// Section records, filling from the project's lines, preparation and extents.
#include "core/viewer3d/sections3d.h"

#include <algorithm>
#include <cmath>

#include "core/numerics/arrayops.h"
#include "core/numerics/numtext.h"
#include "core/project/lines.h"

namespace quor {

// Element 0 always exists and is visible; the first parameter is logarithmic, and (1e10, -1e10)
// marks each colour limit pair as not yet computed.
SectionViewerState::SectionViewerState()
    : sections(1), logFlags{true, false, false, false}, colorLimits(4, complex{1e10, -1e10}) {
    sections[0].visible = true;
}

// Finds the point at fraction f of the polyline's length. No vertices, or f beyond 1 + 1e-7,
// leaves point unchanged; a zero-length polyline gives its first vertex. Vertices (0,0), (3,0),
// (3,4) with f = 0.5 reach 3.5 of 7 units, so (3, 0.5).
void PointAtFraction(const arofcomplexM& vertices, double f, complex& point) {
    if (vertices.empty()) return;
    double total = 0.0;
    for (size_t i = 1; i < vertices.size(); ++i)
        total += std::hypot(vertices[i].re - vertices[i - 1].re, vertices[i].im - vertices[i - 1].im);
    if (!(total > 0.0)) {
        if (f <= 1.0 + 1e-7) point = vertices[0];
        return;
    }
    double c = 0.0;
    for (size_t i = 1; i < vertices.size(); ++i) {
        const complex& a = vertices[i - 1];
        const complex& b = vertices[i];
        const double next = c + std::hypot(b.re - a.re, b.im - a.im) / total;
        if (next + 1e-7 >= f) {
            point.re = InterpolateLinear(f, c, next, a.re, b.re);
            point.im = InterpolateLinear(f, c, next, a.im, b.im);
            return;
        }
        c = next;
    }
}

size_t SectionNodeCount(const fdata& section) {
    if (section.sourceKind == 0) {
        const size_t nx = section.xNodes.size(), nz = section.zNodes.size();
        // A grid too large to count without overflow reports one node over the limit, so it never
        // fits.
        return nz != 0 && nx > MaxViewerNodes / nz ? MaxViewerNodes + 1 : nx * nz;
    }
    return section.points.size();
}

// Counts the candidate plus every other section except the one it would replace; the sum stops
// once it is over the limit.
bool SectionFitsViewer(const SectionViewerState& state, const fdata& section, size_t row) {
    size_t total = SectionNodeCount(section);
    for (size_t n = 1; n < state.sections.size() && total <= MaxViewerNodes; ++n)
        if (n != row) total += SectionNodeCount(state.sections[n]);
    return total <= MaxViewerNodes;
}

std::string ViewerFullMessage(const std::string& fileName) {
    return fileName + " does not fit: the 3D view holds at most " + std::to_string(MaxViewerNodes) +
           " grid nodes in all its sections";
}

void BuildSectionPoints(SectionViewerState& state, size_t n) {
    if (n >= state.sections.size()) return;
    fdata& s = state.sections[n];
    if (s.sourceKind == 0) {
        s.ownCoordinates = 0;
        if (s.vertices.empty() && !s.xNodes.empty())
            s.vertices = {{s.xNodes.front(), 0.0}, {s.xNodes.back(), 0.0}};
        s.surface.assign(s.xNodes.size(), 0.0);
        if (s.topography.size() >= 2)
            for (size_t i = 0; i < s.xNodes.size(); ++i) s.surface[i] = InterpolateInPairs(s.topography, s.xNodes[i]);
        s.lowestSurface = MaxPositiveValue(s.surface, 0);
    } else {
        auto& snd = s.soundings;
        // Neighbour exchanges until a pass makes none: equal distances keep their order.
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (size_t i = 1; i < snd.size(); ++i)
                if (snd[i - 1].distance > snd[i].distance) {
                    std::swap(snd[i - 1], snd[i]);
                    swapped = true;
                }
        }
        for (soundrec& r : snd) {
            if (r.depths.empty()) continue;
            const double top = r.depths[0];
            // Shifts each sounding's depths so its first top is 0.
            for (double& d : r.depths) d -= top;
        }
        bool own = false;
        for (const soundrec& r : snd) {
            // Own coordinates are used when any sounding's y differs from the first one's, or its
            // x differs from both the first one's x and its own distance.
            if (r.y != snd[0].y || (r.x != snd[0].x && r.x != r.distance)) own = true;
        }
        s.ownCoordinates = own ? 1 : 0;
        if (!own && s.vertices.empty() && !snd.empty())
            s.vertices = {{snd.front().distance, 0.0}, {snd.back().distance, 0.0}};
    }
    // Reset so the mesh build recomputes the parameter count.
    s.parameterCount = -1;
}

void RebuildSection(SectionViewerState& state, size_t n) {
    // Element 0 is skipped: only sections 1 onward carry meshes.
    if (n == 0 || n >= state.sections.size()) return;
    if (state.sections[n].sourceKind == 0)
        BuildGridSection(state, n);
    else
        BuildSectionMesh(state, n);
}

void RebuildAllSections(SectionViewerState& state) {
    for (size_t n = 1; n < state.sections.size(); ++n) RebuildSection(state, n);
    BuildDepthPlane(state);
}

void ComputeSectionExtents(SectionViewerState& state) {
    auto& e = state.extents;
    // Entries: plan x min/max and plan y min/max from the vertices, then z min/max from the
    // points; with nothing to measure they stay at ±1e19.
    e = {1e19, -1e19, 1e19, -1e19, 1e19, -1e19};
    for (size_t n = 1; n < state.sections.size(); ++n) {
        const fdata& s = state.sections[n];
        for (const complex& v : s.vertices) {
            e[0] = std::min(e[0], v.re);
            e[1] = std::max(e[1], v.re);
            e[2] = std::min(e[2], v.im);
            e[3] = std::max(e[3], v.im);
        }
        for (const point3d& p : s.points) {
            e[4] = std::min(e[4], p.z);
            e[5] = std::max(e[5], p.z);
        }
    }
}

bool FillSectionsFromProject(SectionViewerState& state, ProfileData& profile, ProjectSectionsFill& fill) {
    // No lines: returns false with the state untouched.
    if (profile.lines.empty()) return false;
    state.logFlags.resize(4, false);
    state.logFlags[0] = true;
    state.logFlags[1] = false;
    StoreLineStations(profile);
    state.parameterIndex = 0;
    // Drops every old section before making one sounding section per line.
    state.sections.resize(1);
    state.sections[0].parameterCount = -1;  // the running maximum over the new sections
    state.sections.resize(profile.lines.size() + 1);
    int32_t largest = -1;
    for (size_t i = 0; i < profile.lines.size(); ++i) {
        const linedata& line = profile.lines[i];
        fdata& s = state.sections[i + 1];
        s.vertices = line.points;
        for (size_t k = 0; k < line.stations.size(); ++k) {
            const int32_t index = line.stations[k];
            // Stations with an index outside the project's station list are skipped.
            if (index < 0 || static_cast<size_t>(index) >= profile.stations.size()) continue;
            const StationData& st = profile.stations[static_cast<size_t>(index)];
            soundrec r;
            // A station without a line value sits at distance 0.
            r.distance = k < line.values.size() ? line.values[k] : 0.0;
            r.elevation = st.z;
            r.depths = st.depth;
            for (int kind = 0; kind < 2; ++kind) {
                // Takes at most two parameter kinds and stops at the first empty or absent one, so
                // the second is used only after the first.
                if (st.params[kind].empty() || !st.hasParamKind[kind]) break;
                r.parameters.push_back(st.params[kind]);
            }
            s.soundings.push_back(std::move(r));
        }
        s.sourceKind = 1;
        s.visible = true;
        BuildSectionPoints(state, i + 1);
        RebuildSection(state, i + 1);
        largest = std::max(largest, state.sections[i + 1].parameterCount);
    }
    fill = ProjectSectionsFill{};
    for (size_t n = 1; n < state.sections.size(); ++n) {
        const fdata& s = state.sections[n];
        SectionGridRow row;
        row.number = static_cast<int32_t>(n);
        row.name = "line" + std::to_string(n);
        if (!s.vertices.empty()) {
            row.ends = {FloatToShownText(0, true, s.vertices.front().re), FloatToShownText(0, true, s.vertices.front().im),
                        FloatToShownText(0, true, s.vertices.back().re), FloatToShownText(0, true, s.vertices.back().im)};
        }
        fill.rows.push_back(std::move(row));
    }
    fill.parameterCount = largest;
    // The parameter choice is offered only when some section carries a second parameter.
    fill.showParameterChoice = largest > 0;
    if (fill.showParameterChoice) fill.parameterItems = {"Resistivity", "Polarizability"};
    ComputeSectionExtents(state);
    // The depth plane crosses the new sections (the parameter shown is the first again).
    BuildDepthPlane(state);
    return true;
}

}  // namespace quor
