// Readers of foreign field-data formats. None of them builds stations itself: each converts
// its file into the native ".qlf" text (in memory) and hands that text to the native reader,
// which creates the stations and asks whether to add them to the open project.
//
// Every format has a pure converter (lines of the foreign file -> native or ".ves" text),
// tested on the exact text it produces, and a reader that reads the file, converts it,
// reads the native text into a scratch copy of the profile and replaces the profile only
// when the whole read succeeded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/numerics/arrays.h"
#include "core/project/dataconfig.h"

namespace quor {

// ---- shared pieces ----

class TextLineCursor;

// The next n values of the text, read line by line: whole lines are split into items until at
// least n items are collected (at least one line is always read, also for n = 0; the end of
// the text ends the block early). Items that are not numbers give the no-value marker. With
// exactCount the result always has n values, the missing ones 0. The block reads lines until they
// hold n words, explicit labels ("rho:", "m") not counted; with plainEnds, labels counted, as the
// plain reading ends it.
arofdoubleM ReadValueBlock(int n, TextLineCursor& in, bool exactCount = false, bool plainEnds = false);

// Positions and elevations of the stations of a ".dat" or ".dtg" file after its position
// file (".dpr"). The lists start as 1, 2, 3, ... and 0.
void ApplyPositionFile(const arofstrM& dprLines, arofdoubleM& positions, arofdoubleM& elevations);

// One layered model of a model file (".res") or of an ".es" point.
struct FileModel {
    double position = NoValueMarker;  // ".res" of ".dat" files: the station position it belongs to
    int layers = 0;
    arofdoubleM resistivities;  // cut or padded to layers
    arofdoubleM thicknesses;    // cut or padded to layers - 1
    bool hasChargeability = false;
    arofdoubleM chargeabilities;  // cut or padded to layers
};

// Parses a model file. dtgVariant: the model count must equal stationCount, and the line before
// each model is ignored; otherwise it must not exceed stationCount and that line gives the
// position. withChargeability: each model has a line of chargeabilities. Returns no models
// when the file is to be ignored (no count, count out of range, a layer count below 1 or
// beyond the limit, or the file ends inside a model).
std::vector<FileModel> ParseModelFile(const arofstrM& lines, bool dtgVariant, bool withChargeability,
                                      size_t stationCount);

// Gives the station the model: layer count, resistivities, thicknesses, depths and, when the
// model has them, chargeabilities.
void ApplyFileModel(StationData& station, const FileModel& model);

// Hands native text to the native reader in a scratch copy of the profile and, on success,
// runs `after` on the scratch copy with the index of the first station this read appended to
// lineStations, then replaces the profile. The survey lines are those the native reader leaves:
// none for a new project, the loaded ones when data are added.
using AfterNativeRead = std::function<void(ProfileData& profile, size_t firstAppended)>;
bool ReadNativeText(const std::string& nativeText, ProfileData& profile, const AfterNativeRead& after = {});

// A station that a ".dat" or ".dtg" file holds as the converter read it: its name line, the line
// of the file that holds it (1-based), and whether it gives the native reader enough values to
// be kept.
struct ConvertedStation {
    std::string name;
    size_t line = 0;
    bool givesValues = false;
};
// Where a file says how many stations it holds and fewer are read: the sentence that says so,
// naming the first station not read (kept: how many of the file's stations the read kept). Empty
// when every declared station is read.
std::string StationsNotReadText(size_t declared, const std::vector<ConvertedStation>& stations, size_t kept);

// A line of the user's file as a message quotes it: blanks and line ends after it removed, cut to
// 60 bytes (at the start of a character) with "...".
std::string ShownFileText(std::string text);
// A station's name line as a message names it: in quotes, without the blanks around it and cut as
// ShownFileText cuts it; "without a name" when it holds nothing.
std::string ShownStationName(const std::string& name);

// ---- ".dat" ----
struct DatConversion {
    bool ok = false;
    std::string text;       // native text
    bool chargeability = false;
    size_t stationCount = 0;
    size_t stationsDeclared = 0;  // the count on line 3
    std::vector<ConvertedStation> stations;
    std::string refusal;  // when not ok: why the file is refused
};
// dprLines: the position file's lines, or nullptr. The array question goes to the host. The value
// blocks read on past a line whose labels leave it short of its count ("rho: 100 110 120 130" of
// five takes "140" on the next line); where the blocks ended as the plain reading ends them give
// more stations their values, the file is read so, and never keeps fewer stations.
DatConversion ConvertDatToNative(const arofstrM& lines, const arofstrM* dprLines);
bool ReadDatFile(const std::string& path, ProfileData& profile);

// ---- ".dtg" ----
struct DtgConversion {
    bool ok = false;
    std::string text;
    bool chargeability = false;
    size_t stationCount = 0;  // stations declared by the file
    size_t stationsDeclared = 0;  // the count on line 3
    std::vector<ConvertedStation> stations;
};
// The value blocks read as in ConvertDatToNative: never fewer stations than the plain reading.
DtgConversion ConvertDtgToNative(const arofstrM& lines, const arofstrM* dprLines);
bool ReadDtgFile(const std::string& path, ProfileData& profile);

// ---- ".vmd" ----
struct TextConversion {
    bool ok = false;
    std::string text;
    std::string refusal;  // when not ok: why the file is refused, if the converter says it
};
TextConversion ConvertVmdToNative(const arofstrM& lines);
bool ReadVmdFile(const std::string& path, ProfileData& profile);

// ---- ".ves" and ".usf" ----
struct VesStationResult {
    std::string name;            // the name line written to the native text
    bool keptByNativeReader = false;  // holds at least 3 values of a data kind
};
// A station of the file that the read leaves out for want of values, or whose table ended before
// rows of its form: its name, the count of values its table gives (of its better data kind), and,
// when its table ended at a line that holds a number and is neither a station's own line nor the
// next header, that line (1-based number, text, count of words), the header's count of words and
// how many lines of the header's count holding a number follow it before the next header or
// station line (rows that were not read).
struct VesLeftOut {
    std::string name;
    size_t values = 0;
    size_t endLine = 0;  // 0: the table ended as a table ends
    std::string endText;
    size_t endWords = 0, headerWords = 0;
    size_t rowsNotRead = 0;
    bool kept = false;  // the station holds 3 values: only rows after its table's end are lost
};
struct VesConversion {
    bool ok = false;
    std::string text;
    std::vector<VesStationResult> stations;  // in native file order
    std::vector<VesLeftOut> leftOut;         // in file order
    std::string refusal;  // when not ok: why the file gives no station
};
// The sentences that tell the user which stations a ".ves" read leaves out and why, and which
// stations lost rows after their table's end, one per station (at most ten, then how many more);
// withLines: name the line at which a table ended (the lines are the user's file, not a converted
// text); without it a kept station is not named. Empty when there is nothing to say.
std::string VesLeftOutText(const std::vector<VesLeftOut>& leftOut, bool withLines);
VesConversion ConvertVesToNative(const arofstrM& lines);
bool ReadVesFile(const std::string& path, ProfileData& profile);
// The geometric factor of the electrode layout that a row of a ".ves" table with the given header
// line gives, at the positions the conversion hands on (centred, in the native text's exponent
// form): the factor by which the preparation turns the row's resistance into an apparent
// resistivity in a file of resistance data. NaN when the row gives no layout.
double VesRowReadFactor(const std::string& headerLine, const std::string& row);

VesConversion ConvertUsfToNative(const arofstrM& lines);
bool ReadUsfFile(const std::string& path, ProfileData& profile);

// ---- ".es", ".xml", ".amp": converted into ".ves" text first ----
struct EsPointModel {
    std::string vesName;  // the station name the ".ves" reader gives this point
    bool hasModel = false;
    FileModel model;
};
// An array definition of an ".es" file as its lines give it.
struct EsArrayRead {
    arofdoubleM a1m, a1n, b1m, b1n, abscissa;
    bool symmetric = false;
};
// A point of an ".es" file as its lines give it.
struct EsPointRead {
    size_t line = 0;  // the line that starts it (1-based)
    std::string name;
    double distance = 0.0, altitude = 0.0;
    int array = 1;
    arofdoubleM data, ip, modelH, modelRo, modelIp;
};
struct EsConversion {
    bool ok = false;
    std::string vesText;
    std::vector<EsPointModel> points;  // the points written, in order
    std::vector<EsArrayRead> arraysRead;  // every array definition of the file, in order
    std::vector<EsPointRead> pointsRead;  // every point of the file, in order
    std::string notice;   // the points left out and why, for the open to show
    std::string refusal;  // when not ok: why the file is refused, if the converter says it
};
// The reader of ".es" lines is the plain reading of each line (a line belongs to every key it
// contains) with a short list of allowances, each of which reads a line otherwise only under its
// condition: EsAllowances() names them. plainReading: the plain reading alone.
EsConversion ConvertEsToVes(const arofstrM& lines, bool plainReading = false);
struct EsAllowanceText {
    const char* name;
    const char* condition;
};
const std::vector<EsAllowanceText>& EsAllowances();
bool ReadEsFile(const std::string& path, ProfileData& profile);

TextConversion ConvertXmlToVes(const arofstrM& lines);
bool ReadXmlFile(const std::string& path, ProfileData& profile);

TextConversion ConvertAmpToVes(const arofstrM& lines);
bool ReadAmpFile(const std::string& path, ProfileData& profile);

// Attribute and geometry helpers of the ".ves" reader.
struct VesAttributes {
    double x = NoValueMarker;
    double y = 0.0;
    double z = 0.0;
    std::string name;
    double latitude = NoValueMarker;
    double longitude = NoValueMarker;
};
// True for a table header line; otherwise parses the line's attributes into attr.
bool ParseVesAttributeLine(const std::string& line, VesAttributes& attr);

}  // namespace quor
