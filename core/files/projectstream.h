// The project file (".qlp"): one stream of little-endian values that holds the whole project,
// a copy of the settings in force, the boreholes and the topography. An older text project
// form, which names a native data file and lists the station models, is still read.
//
// Reads are transactional: the stream is read into scratch state and the project and the
// globals are replaced only when the whole file was read; counts and lengths are checked against
// the bytes that remain before anything is allocated. Saves write a temporary file beside the
// target and rename it, so a failed save never destroys the previous file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/project/project.h"

namespace quor {

// Stream markers.
inline constexpr double StreamMarker = 1900.0;
inline constexpr double UtmBlockMarker = 200.0;
inline constexpr double WaterBlockMarker = 999.0;
inline constexpr double StreamEndMarker = 123.0;

// The whole stream of state as bytes. With observedAsObserved false the observed matrices and
// observed MT values are replaced by the computed ones. NaN elements of double arrays become
// the no-value marker, in the file and in memory. The working copies of the current line are
// stored into the array of all stations first.
std::string ProjectStreamBytes(po& state, bool observedAsObserved);
// The user's work in the project as bytes, to tell whether it changed: the data, models, stored
// models, lines, boreholes, coordinates and notes. Left out are what follows from them (misfits,
// computed curves), the settings, the current line and the file name, and with lines what showing
// a line sets anew (positions along it, elevations below its top, depths from the thicknesses). The working copies of
// the current line are stored into the array of all stations first.
std::string ProjectContentBytes(po& state);
// The length of those bytes and a hash of them, worked out without joining them: two contents
// of equal fingerprints are taken to be equal.
std::pair<size_t, uint64_t> ProjectContentFingerprint(po& state);
// Writes the stream atomically. False (with error set) when the file cannot be written; the
// previous file is then left as it was.
bool WriteProjectStream(const std::string& fileName, bool observedAsObserved, std::string& error);
bool WriteProjectStream(po& state, const std::string& fileName, bool observedAsObserved, std::string& error);

enum class StreamReadResult { Ok, NotAStream, Failed };
// Reads a stream held in memory into state and the globals. NotAStream when the bytes do not
// start with the stream marker; Failed (error set) for a truncated or implausible stream; in
// both cases nothing is changed.
StreamReadResult ReadProjectStreamBytes(std::string_view bytes, po& state, std::string& error);
// The same from a file, opened for reading only.
StreamReadResult ReadProjectStream(const std::string& fileName, po& state, std::string& error);

// "Save data": the project, or the project with the computed curves stored as observed data.
bool SaveProject(const std::string& fileName, std::string& error);
bool SaveComputedAsProject(const std::string& fileName, std::string& error);

// Opens a project file: the stream, or the older text form (which reads its data file unless
// modelsOnly and stations are loaded, then the models of the working stations).
bool OpenProject(const std::string& fileName, po& state, bool modelsOnly, std::string& error);

}  // namespace quor

namespace quor {

// The model part of the older text project form: from line `first` on, the station count and
// per station a "{" block with the name line and sixteen value lines (values, second range set,
// limits and fixed flags of parameter kind 0, kind 1, the thicknesses and the depths), "}".
// Fills the models of profile's working stations in order; depths are recomputed from the
// thicknesses. False, with nothing changed, when the count is below the number of working
// stations or a block's arrays do not fit together; a file that ends early keeps the complete
// blocks read before the end.
bool ReadTextProjectModels(const std::vector<std::string>& lines, size_t first, ProfileData& profile);

}  // namespace quor
