// Model files of the current line: the ".mod1d" keyword text (export and import), the 2D grid
// model import, the smoothing of the models along the line, and the layer-averaging routine
// they share.
#pragma once

#include <string>
#include <vector>

#include "core/project/project.h"

namespace quor {

// ---- ".mod1d" ----
// The file text for the working stations of the profile (lines end with CR LF).
// exeFileName: the executable's file name (its folder is dropped); selectedLine: index of the
// line shown by the main window's line selector, -1 when the selector is hidden.
std::string Mod1dText(const ProfileData& profile, const std::string& exeFileName, int selectedLine);
// Writes the models of the current line to fileName with its extension replaced by ".mod1d",
// atomically. False when the file cannot be written.
bool ExportMod1d(const std::string& fileName);

// One layered resistivity column along the line: a sounding of a ".mod1d" file or a column
// of a grid model.
struct ModelSounding {
    double position = 0.0;
    arofdoubleM values;  // one per layer
    arofdoubleM tops;    // depth of each layer's top, the first 0; the last layer reaches down without limit
    arofdoubleM thicknesses;  // a ".mod1d" sounding's layer thicknesses as the file gives them; empty for a grid column
};
// The accepted soundings of a ".mod1d" text (already split into lines): those with a position,
// one value more than thicknesses, every value a resistivity within the allowed range and every
// thickness a positive number. A word of a list that is not a number keeps its place.
std::vector<ModelSounding> ParseMod1dLines(const std::vector<std::string>& lines);
// The soundings of a file sorted by position once (stably), so that the soundings around each
// station are found by a binary search rather than by a pass over the whole file. The soundings
// must outlive it; one without a position (NaN) is never found, as it lies nowhere.
class SoundingsByPosition {
public:
    explicit SoundingsByPosition(const std::vector<ModelSounding>& soundings);
    struct Around {
        const ModelSounding* before = nullptr;  // the nearest below x; of a tie the last in the file
        const ModelSounding* after = nullptr;   // the nearest above x; of a tie the first in the file
        std::vector<const ModelSounding*> at;   // those at x to the digits the export writes, in file order
    };
    Around around(double x) const;

private:
    const std::vector<ModelSounding>& soundings_;
    std::vector<size_t> order_;  // indices into soundings_ by position; equal positions in file order
};
// Gives every working station resistivities interpolated between the soundings before and after
// it along the line (linearly in position, in the logarithm of the value), averaged over the
// station's own layers. Those are the nearest soundings by position on either side, in whatever
// order the file lists them; of several at the nearest place the first in the file is taken
// after the station and the last before it. A station with a ".mod1d" sounding at its own position that has its
// layers (count and thicknesses as the export prints them) takes that sounding's values layer
// by layer, keeping a value the sounding holds only to its printed digits; a station with any
// other sounding at its position (the first such) takes it alone, averaged over its layers.
// Refreshes each station it reaches. When a model changes, the line's models before and after
// are recorded as undo steps.
void ApplySoundingsToStations(const std::vector<ModelSounding>& soundings);
// Reads a ".mod1d" file into the resistivities of the working stations. False when the file
// cannot be read; a file without acceptable soundings changes nothing and returns true.
bool LoadMod1d(const std::string& fileName);

// Thickness-weighted mean of the source layers (values from tops) over each of the target
// layers between consecutive bounds. A bound within 1e-5 of a source top is set exactly to it.
// A target layer that receives no source interval (zero thickness, no source above it) gets
// the no-value marker.
arofdoubleM ResampleLayerValues(const arofdoubleM& values, const arofdoubleM& tops, arofdoubleM& bounds);
// Index of the first element within 1e-5 of value; -1 for none, an empty list or the marker.
int FindBoundaryIndex(const arofdoubleM& list, double value);

// ---- 2D grid models ----
struct GridModel {
    std::string unit = "m";
    int32_t paramCount = 1;
    arofdoubleM xGrid, zGrid, topoGrid;
    double topoShift = 0.0;
    double topoConstant = 0.0;
    arofboolM isLog;
    arofstrM names;
    arofcomplexM colorRanges;
    arofcomplexM endPoints;                   // two (x, y) points when the file gives them
    std::vector<ararofdoubleM> values;        // [parameter][column][cell]
};
// Parses a grid model text (already split into lines); a cell that is not a number is NaN in
// its place. False for a parameter count or a parameter index out of range.
bool ParseGridModelLines(const std::vector<std::string>& lines, GridModel& grid);
bool ParseGridModelFile(const std::string& fileName, GridModel& grid);
// Gives every working station the resistivity of the grid's columns; a column with a cell that
// is not a resistivity within the allowed range is not used, and a z grid that does not go down
// by positive steps gives no column. exePath decides the unit of the program (a path
// containing "de2r" works in km). False when the file cannot be read or parsed; a grid without
// a resistivity parameter changes nothing and returns true.
bool LoadDe2rModel(const std::string& fileName, const std::string& exePath);
bool LoadDe2rModel(const std::string& fileName);

// Two passes of averaging every station's layer values with its two neighbours on the line.
void SmoothModel();

}  // namespace quor
