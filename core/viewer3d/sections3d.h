// Data side of the 3D sections viewer: the section records, filling them from the project's
// survey lines, reading 2D inversion result files, and the coloured section meshes.
//
// Vertical convention: z grows downward from the zero level of heights, so a ground height h has
// z = -h and a point d metres below that ground has z = d - h.
//
// Safe forms chosen where the plain arithmetic would divide by zero or read outside an array:
// a grid with fewer than two x nodes, no z nodes or a column without values gives a section
// without cells; every cell index is clamped into its own column; soundings all at one chainage
// and a polyline of zero length place everything at fraction 0; a one-layer sounding has a
// constant profile; a geometric node mean that meets a value <= 0 falls back to the arithmetic
// mean; a strip next to a sounding without usable layers is left out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/numerics/arrays.h"
#include "core/project/dataconfig.h"

namespace quor {

// One mesh point; columnTop is the index (in the same array) of the top point of its column.
struct point3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double value = 0.0;
    int32_t columnTop = 0;
};
using arp3d = std::vector<point3d>;

// One sounding of a section built from the project.
struct soundrec {
    double distance = 0.0;  // chainage along the line
    double x = 0.0;         // own plan position (0 when filled from the project)
    double y = 0.0;
    double elevation = 0.0;
    ararofdoubleM parameters;  // [0] resistivity, [1] polarizability when present; top layer first
    arofdoubleM depths;        // layer tops; made relative (entry 0 = 0) by BuildSectionPoints
};

// One section of the viewer.
struct fdata {
    bool visible = false;
    int32_t sourceKind = 0;  // 0 result file, 1 project soundings
    std::string fileName;
    arofcomplexM vertices;   // plan polyline (x, y)
    int32_t ownCoordinates = 0;
    ararofintM cells;        // 4 point indexes per quadrilateral
    arp3d points;
    arp3d corners;           // upper left, upper right, lower right, lower left
    int32_t parameterCount = -1;
    double flattening = 0.0;
    double lowestSurface = 0.0;
    arararofdoubleM cellValues;  // [parameter][column][row]
    arofdoubleM xNodes;
    arofdoubleM zNodes;
    arofdoubleM surface;         // ground z per x node
    arofcomplexM topography;     // (distance, z = -height)
    std::vector<soundrec> soundings;
};

// The viewer's state, held apart from its window so that it can be filled and meshed without one.
struct SectionViewerState {
    SectionViewerState();

    std::vector<fdata> sections;  // element 0: the depth plane; sections from element 1
    int32_t parameterIndex = 0;
    arofboolM logFlags;           // 4 entries, per parameter index
    arofcomplexM colorLimits;     // 4 entries of (min, max); (1e10, -1e10) = not computed
    std::array<double, 6> extents{};  // Xmin, Xmax, Ymin, Ymax, Zmin, Zmax
    bool equalScale = false;
    std::array<double, 3> axisFactors{1.0, 1.0, 1.0};
    std::string maximalDepthText = "*";  // "Maximal depth for sections"
    bool withoutTopography = false;      // "Without topography"
};

// One row of the sections grid after filling from the project.
struct SectionGridRow {
    int32_t number = 0;
    std::string name;                     // "line1", "line2", ...
    std::array<std::string, 4> ends;      // first vertex x, y; last vertex x, y
    bool checked = true;
};

// What the window shows after filling from the project.
struct ProjectSectionsFill {
    std::string nameHeader = "Line";
    std::vector<SectionGridRow> rows;     // one per section 1..last
    bool showParameterChoice = false;
    arofstrM parameterItems;              // "Resistivity", "Polarizability" when shown
    int32_t parameterCount = -1;          // largest over the sections
};

// Largest node count of a grid section that is meshed; larger grids give no cells.
inline constexpr size_t MaxGridSectionNodes = 4'000'000;

// Replaces sections 1..last with one section per survey line of profile (the working copies
// are stored first) and meshes them. Returns false, changing nothing, when there are no lines.
bool FillSectionsFromProject(SectionViewerState& state, ProfileData& profile, ProjectSectionsFill& fill);

// Prepares section n after it was filled or read (sorting, relative depths, default vertices,
// ground per x node); its parameterCount becomes -1.
void BuildSectionPoints(SectionViewerState& state, size_t n);
// Rebuilds the mesh of section n from its source fields.
void RebuildSection(SectionViewerState& state, size_t n);
void RebuildAllSections(SectionViewerState& state);
void ComputeSectionExtents(SectionViewerState& state);

// The point at fraction f of the polyline's length. Beyond the end (f > 1 + 1e-7) or for an empty
// polyline, point is left as it is; a polyline of zero length gives its first vertex.
void PointAtFraction(const arofcomplexM& vertices, double f, complex& point);

// Reads a result file of the 2D inversion program into section. On success section is replaced by
// the record read and twoBlocks tells whether the file held a polarizability block. On failure
// (missing or unreadable file, no model, unusable grid nodes) section and twoBlocks are untouched.
bool ReadSectionFile(const std::string& fileName, fdata& section, bool& twoBlocks);

// The meshes.
void BuildGridSection(SectionViewerState& state, size_t n);
void BuildSectionMesh(SectionViewerState& state, size_t n);
double GridNodeZ(const fdata& section, double depth, double surface);
arofcomplexM StepProfile(const arofdoubleM& depths, const arofdoubleM& values);
void AddDistinctDepth(arofdoubleM& list, double value);
void SortValues(arofdoubleM& list);

}  // namespace quor
