// SEG-Y files of a line's layered models: the writer (one trace per station, one sample per
// depth step) and the reader that turns a SEG-Y file into a grey picture.
//
// The writer's files follow the SEG-Y layout (3200-byte text header area, 400-byte binary
// header, traces of a 240-byte header and 4-byte IEEE samples) but store every binary value
// little-endian; seismic packages read them in their little-endian mode. The reader takes
// either byte order, decided by the sample format code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// The parameter kind the last export wrote (0 resistivity, 1 chargeability).
extern int segyParameter;

struct SegyExportOptions {
    double step = 0.1;          // depth step, metres
    bool logarithms = false;    // samples as log10 of the value (0 stays 0)
    bool xyCoordinates = false; // trace coordinates are the map X, Y instead of the line position
                                // (0, 0 for a station without a location)
    int parameter = 0;          // parameter kind written
};

// Whole steps from the datum down to the station's last layer boundary (0 without a model).
int SampleCount(const StationData& station, double step);
// The model value at depth s x step below the datum: the layer holding it (a depth on a boundary
// belongs to the upper layer), the half-space below the last boundary, 0 above the ground. A
// layer whose value is missing from the parameter list gives 0.
double TraceSample(const StationData& station, int parameter, int s, double step);

// Writes the traces of the stations in the given order; the trace of a station whose model does
// not use the parameter kind is a dead trace (identification code 2, every sample 0). Refuses (error set, nothing written) a
// step that is not a positive number, more than 32767 samples per trace or more than 32767
// stations. The file is replaced atomically.
bool WriteSegY(const std::string& fileName, const std::vector<StationData>& stations, const SegyExportOptions& options,
               std::string& error);

// Samples of a SEG-Y file, trace by trace, each trace cut to the first trace's sample count. A
// shorter trace keeps only the samples the file holds; the picture takes the samples below its
// end as 0 (what the file holds bounds what is kept, whatever counts its headers announce).
struct SegyTraces {
    int format = 0;
    bool bigEndian = false;
    int samplesPerTrace = 0;  // of the first trace
    std::vector<std::vector<float>> traces;
};

// Reads at most 32000 whole traces of the file's bytes, and no trace that would take the samples
// kept beyond 50 million; formats 1 (IBM float), 2, 3 and 5. False with a message for other
// formats and for a file without one whole trace.
bool ReadSegyTraces(std::string_view bytes, SegyTraces& out, std::string& error);
// Grey levels of the picture of traces, row by row (traces across, samples down), averaged to at
// most 200 traces and 400 samples, magnified and grey-scaled between the 2 % and 98 % values.
// Empty (0 x 0) without traces.
struct SegyGreyPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> grey;
};
SegyGreyPicture SegyTracesToGrey(const SegyTraces& data);

// IBM System/360 single-precision hexadecimal float to IEEE (the SEG-Y format 1 samples).
float IbmToFloat(uint32_t ibm);
// IEEE to IBM single precision (for writing test files and foreign-format exports).
uint32_t FloatToIbm(float value);

}  // namespace quor
