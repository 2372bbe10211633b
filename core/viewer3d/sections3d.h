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
#include <functional>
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

// One row of the sections grid: after filling from the project, or for a section loaded from a
// viewer project file.
struct SectionGridRow {
    int32_t number = 0;
    std::string name;                     // "line1", "line2", ... or the result file's name
    std::array<std::string, 4> ends;      // first vertex x, y; last vertex x, y
    bool checked = true;
    bool secondBlock = false;             // the result file also holds polarizability
};

// One triangle of the depth plane: three indexes into element 0's points.
using PlaneTriangle = std::array<int32_t, 3>;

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
    // Where the colour scale is drawn in the 3D chart (pixels): left, right, top, bottom.
    std::array<int32_t, 4> colorBarRect{10, 60, 10, 150};
    std::string maximalDepthText = "*";  // "Maximal depth for sections"
    bool withoutTopography = false;      // "Without topography"

    // The 3D view's zoom (percent), rotation and elevation (degrees), kept in viewer projects.
    int32_t viewZoom = 20;
    int32_t viewRotation = 360;
    int32_t viewElevation = 360;

    // The depth plane (element 0): its level text and "Depth from topo" (checked: depth below the
    // local ground; unchecked: the text is an absolute height).
    std::string planeLevelText = "0";
    bool planeFromTopo = false;
    // Crossing points of the plane: entries 1..planePointCount of element 0's points (after them
    // may follow the three vertices of the triangulation's enclosing triangle).
    size_t planePointCount = 0;
    // Work table of the plane triangulation; grows as needed.
    std::vector<PlaneTriangle> triangles;

    // Called at the end of a successful OpenViewerProject with the grid rows of the sections it
    // loaded (rows 2 onward; row 1 keeps its texts): the window fills its grid and refreshes the
    // axis scales, colour limits, palette strip and plan.
    std::function<void(const std::vector<SectionGridRow>& rows)> afterProjectOpen;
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
// Largest node count of all sections of the viewer together: a result file that would take the
// viewer beyond it is not loaded.
inline constexpr size_t MaxViewerNodes = 4'000'000;

// Mesh nodes of a section: x nodes times z nodes of a result file, the points of a section of
// the project's soundings.
size_t SectionNodeCount(const fdata& section);
// True when section fits into the viewer in place of element `row` (an element beyond the last
// is a new one): the nodes of all sections 1..last stay within MaxViewerNodes.
bool SectionFitsViewer(const SectionViewerState& state, const fdata& section, size_t row);
// The message for a result file that does not fit (SectionFitsViewer false).
std::string ViewerFullMessage(const std::string& fileName);

// Replaces sections 1..last with one section per survey line of profile (the working copies
// are stored first), meshes them and rebuilds the depth plane across them. Returns false,
// changing nothing, when there are no lines.
bool FillSectionsFromProject(SectionViewerState& state, ProfileData& profile, ProjectSectionsFill& fill);

// Prepares section n after it was filled or read (sorting, relative depths, default vertices,
// ground per x node); its parameterCount becomes -1.
void BuildSectionPoints(SectionViewerState& state, size_t n);
// Rebuilds the mesh of section n from its source fields.
void RebuildSection(SectionViewerState& state, size_t n);
// Rebuilds the meshes of sections 1..last, then the depth plane.
void RebuildAllSections(SectionViewerState& state);
void ComputeSectionExtents(SectionViewerState& state);

// The point at fraction f of the polyline's length. Beyond the end (f > 1 + 1e-7) or for an empty
// polyline, point is left as it is; a polyline of zero length gives its first vertex.
void PointAtFraction(const arofcomplexM& vertices, double f, complex& point);

// Reads a result file of the 2D inversion program into section. On success section is replaced by
// the record read and twoBlocks tells whether the file held a polarizability block. On failure
// (missing or unreadable file, no model, unusable grid nodes) section and twoBlocks are untouched.
bool ReadSectionFile(const std::string& fileName, fdata& section, bool& twoBlocks);

// ---- depth plane (element 0) ----
// Rebuilds the horizontal plane at the level of planeLevelText: nothing unless element 0 is
// visible and the text reads as a number. The crossings of every vertical cell edge of every
// meshed section with the level become its points (one per plan position, the first found), and
// their Delaunay triangles its cells; four crossings or fewer give no cells. In depth mode a
// crossing lies at the level below its own column's top.
void BuildDepthPlane(SectionViewerState& state);
// Delaunay triangulation of points 1..n of element 0 into state.triangles, in a plan whose y is
// stretched to the x extent, within an enclosing triangle two extents around the points' middle
// (the triangles touching its corners left out). Exact tests, O(n log n) expected; for points in
// general position the triangles of inserting the points one by one in their stored order
// (Bowyer-Watson); points on one circle are decided the same way whatever their order. Each
// triangle runs counter-clockwise in the stretched plan from its smallest index; the triangles
// are sorted. Sets the plane's corners to the points' plan box and points n + 1..n + 3 to the
// enclosing triangle. Returns the triangle count; 0 for fewer than 3 points or when all points
// share one x or one y.
int32_t TriangulatePlane(SectionViewerState& state, int32_t n);
// True when (xp, yp) lies inside or on the circle through the three points (y already stretched);
// the level and collinear triples follow their own rules. The floating-point test of the one by
// one construction; the triangulation itself decides with exact tests.
bool InCircumcircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3);
// Writes the plane's crossing points as a table: the header "x   y    z    par", then x, y,
// height (-z) and value of each point, in the 23-character form, CR LF. Atomic; false when the
// file cannot be written (the previous file is kept).
bool WritePlanePointTable(const SectionViewerState& state, const std::string& fileName);

// ---- viewer project files (".prj") ----
// Loads the result files of a viewer project into elements 2 onward (elements 0 and 1 are kept; a
// blank element 1 is added when missing), sets the view angles, rebuilds every section and the
// plane and recomputes the extents, then calls afterProjectOpen. A result file named by a
// relative path is looked for beside the project first, then as the path stands (a full path
// only as it stands); one found in neither place is looked for by its name in the project's
// folder; one that is still not there gives the message "File not found " with its name, one
// that holds no model "Error in data file" with its name, and the others load. Loaded sections
// keep their result files' full paths. A project file that cannot be read or whose five header
// lines are not usable changes nothing and gives a message; the result is false then.
bool OpenViewerProject(SectionViewerState& state, const std::string& fileName);
// Writes the view angles and, for each element 1..last that has a result file, its path and line
// ends (CR LF, atomic); an entry equal to one written before is left out. A result file in the
// project file's folder is written by its name, so the project moves with its files; any other
// by its full path. False when the file cannot be written (the previous file is kept).
bool SaveViewerProject(const SectionViewerState& state, const std::string& fileName);
// The part of a path after its last '/' or '\\'.
std::string FileNamePart(const std::string& path);

// The meshes.
void BuildGridSection(SectionViewerState& state, size_t n);
void BuildSectionMesh(SectionViewerState& state, size_t n);
double GridNodeZ(const fdata& section, double depth, double surface);
arofcomplexM StepProfile(const arofdoubleM& depths, const arofdoubleM& values);
void AddDistinctDepth(arofdoubleM& list, double value);
void SortValues(arofdoubleM& list);

}  // namespace quor
