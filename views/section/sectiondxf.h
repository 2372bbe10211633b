// The model section as a neutral CAD drawing (core/files/dxfdrawing.h): one coloured column per
// station with its layer boundaries, labels and marker, the section's outline, the borehole
// columns of the line, the colour bar and the two axes, each group on its own layer. A point at
// distance x along the line and elevation e is drawn at X = Round(x * S * H), canvas Y =
// -Round(e * S * V) (S drawing units per metre, H and V the horizontal and vertical scales;
// rounding half to even in double precision). Nothing here uses Qt.
#pragma once

#include <string>
#include <vector>

#include "core/files/dxfdrawing.h"
#include "core/project/dataconfig.h"
#include "ui/viewkit/modelsectionstate.h"

namespace quor {

struct SectionDxfScales {
    double horizontal = 1.0;  // H
    double vertical = 1.0;    // V
    double scale = 10000.0;   // S: drawing units per metre
    bool params = true;       // layer labels show the parameter values
    bool elevation = false;   // layer labels show the elevation of the layer top
};

// One label of an axis: its value (the position along the line on the bottom axis, the
// elevation on the depth axis) and the text the axis shows for it.
struct SectionDxfAxisLabel {
    double value = 0.0;
    std::string text;
};

// The section's axes: the depth axis' limits (depths) and the offset that turns a depth into the
// negated elevation (depth + offset = -elevation), the bottom axis' limits, and the labels each
// axis drew, in order.
struct SectionDxfAxes {
    double leftMinimum = 0.0, leftMaximum = 0.0, leftOffset = 0.0;
    double bottomMinimum = 0.0, bottomMaximum = 0.0;
    std::vector<SectionDxfAxisLabel> bottomLabels, leftLabels;
};

// What the drawing is made of: the line's stations in line order, the section (its parameter,
// levels and colours), the project's boreholes and the current line.
struct SectionDxfSource {
    const std::vector<StationData>* stations = nullptr;
    const ModelSectionState* section = nullptr;
    const arcar* boreholes = nullptr;
    int currentLine = 0;
    SectionDxfAxes axes;
};

// The layers of the drawing, in the order of the file's layer table.
const std::vector<std::string>& SectionDxfLayers();

// A layer label's number: above 2 its rounded integer, otherwise in the significant form with
// no further digits (1.5 -> "1.5", 2.4 -> "2", 150.6 -> "151").
std::string FormatDxfLabelNumber(double value);

// Builds the drawing. False with a message when the scales are not positive numbers, there is no
// section or it shows no parameter, or the line has no station.
bool BuildSectionDxf(const SectionDxfSource& source, const SectionDxfScales& scales, DxfDrawing& drawing,
                     std::string& error);

}  // namespace quor
