// Readers of foreign field-data formats. None of them builds stations itself: each converts
// its file into the native ".qlf" text (in memory) and hands that text to the native reader,
// which creates the stations and asks whether to add them to the open project.
//
// Every format has a pure converter (lines of the foreign file -> native or ".ves" text),
// tested on the exact text it produces, and a reader that reads the file, converts it,
// reads the native text into a scratch copy of the profile and replaces the profile only
// when the whole read succeeded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/numerics/arrays.h"
#include "core/project/dataconfig.h"

namespace quor {

// ---- shared pieces ----

class TextLineCursor;

// ---- ".dat" and ".dtg" value blocks and ".dpr" lines ----
//
// A value block is read as the file itself is read: whole lines are split at blanks and tabs into
// words until at least n are collected (at least one line, also for n = 0; the end of the text
// ends the block early), each word a number or no value (the no-value marker) in its place, and
// the first n are the block. A ".dpr" line is the row of every station where it holds at least as
// many numbers as stations (station k takes the k-th), else the positions or elevations stand one
// per line (the first number of each line). The program reads more than that only through the
// allowances below, each with its condition; where none applies, the file's own reading stands.
enum class ReadAllowance {
    None,
    // A word the own reading cannot read is the number it writes: "−5", "50m", "100Ohm.m", "120;",
    // "412 000" (digit groups after a no-break or thin space).
    NumberSpelling,
    // A unit in its own spelling ("m", "Ohm.m", "%", "mrad", "Ohm", "asl"; not "M", the mark of a
    // missing reading) or a group in brackets of units ("(Ohm.m)") right after a number or a
    // stand-in, or after such a unit, takes no place. It stops there: a unit that carries its own
    // separator ("100 m, , 120 m") closes its value's field, so a lone separator after it is an
    // empty field in its place.
    UnitAfterNumber,
    // A lone ',' or ';' right after a number or a stand-in that has no separator of its own, nor
    // its unit, takes no place ("100 , 110", "762 , * , 124"); so does one right after a unit
    // without a separator of its own, also after its value's own ("81; Ohm.m ; 50"). Any other lone separator ("110, ,
    // 130", "100 m, , 120 m") is an empty field: no value in its place. A line that ends with a
    // separator after a value ends with an empty field, no value in its place ("77, 18, 95.9, " of
    // four), only where that field is the block's last place (of the places that stay: a sign
    // with its number that leads the line and earlier lines' leading words that go hold none,
    // "No. 4 47.75 , 56.25 5.25;" goes on): where the block would still be
    // short, or where blocks end as the own reading ends them and that reading goes on to the next
    // line, the list goes on there and the separator opens no field. Except where the block so
    // reads past the own reading's end or misses its count and, with every line's closing
    // separator after a value an empty field, holds its count on fewer lines (on as many, where
    // it missed its count) with no value past it, or holds exactly its count on the same lines:
    // then those fields are empty ("100 , 110 , 120 ," then "130 , 140 , 150" of seven; "1399, "
    // then "1891, #DIV/0!" of four; "PK3 , 52.5, " then "29, 26, (-), 30.25" of seven), also where
    // the block otherwise fills its count only with a line of a sign and its number ("VES 2").
    SeparatorAfterNumber,
    // Before a line's first value, a label in its own form ("rho:", "AB/2:", "n=", "(Ohm.m)") or a
    // unit takes no place. A sign's number right after its sign at the line's start is no value
    // that starts the line ("VES 1 rho: 100"). A word without a digit right before a label that
    // ends in ':' is the label's first word ("eta, %:", "rho, Ohm.m:"). A group in brackets that
    // holds no letter is no label: "(-)" is a stand-in in its place, wherever it stands.
    LabelBeforeValues,
    // Where a value of the block would otherwise fall past the count, the words at the start of
    // its lines that may be a tag ("x", "rho", "PK3", "1.2k", "#5", a sign with its number "# 1",
    // "VES 3") take no place, from the left and line by line, until every value falls within the
    // count; and only where that brings every value within it. The values are the numbers and the
    // stand-ins ("PK1 85.9 12.9 145 *" of four), and the empty fields of a comma list ("VES 3 1155,
    // , 1937.5, 598, , , " of seven; a line whose first place is a tag ends with its closing
    // separator's field also past the count: "VES 3 10, 20, 30, 40, " of five). A lone separator
    // after a sign's number (and its units) that goes so is an empty field ("PK 2 , 2885, 1405" has
    // none at the first), and the line's leading words end there. A note in the place of the field
    // right past the count of a comma list counts too ("PK 2 , 2322, , 2178.5, 637.5,  see p. 12"
    // of six). A sign of letters with its number ("VES 3", "No. 4"; not "# 1") that leads a line
    // goes also where no value falls past the count ("VES 1 100 110" then "120 130" of four), and
    // also after a tag of an earlier line that stays ("PK3 100", "VES 1 120", "130 140" of five); so
    // does a number sign on its digits ("#5", "№5") that leads a line after the block's first
    // ("11 12", "#5 13 14", "15" of five), or the first where that line holds fewer places than the
    // count ("№5 400 410" then "420 430 440" of five; "#5 110 120 130 140" of five keeps it). A sign
    // whose number is the block's last value keeps its place. A block that the
    // tags leave short of its count reads on ("x 100 110", "VES 3 120 130", "140" of five); the
    // tags that made it read on stay out of place, and the values of the line read on that fall
    // past the count are past the block's end.
    LeadingWords,
    // A note takes no place, nor anything after it on its line: it starts at a word that is no
    // number or stand-in after the line's first value once the block holds its n places
    // ("(retry) 2", "note: 2", "ok"), or at a comment mark after the block's first value, wherever
    // it stands ("300 310 320 # note 7" then "330 340"): "//", or "#" before a word without a
    // digit. A label or a group in brackets after the line's values with one number after it to the
    // line's end or a comment is a note wherever the block stands ("100 110 (retry) 2" then "120
    // 130" of four). A lone "#" before a value, before a lone separator or at a line's end, and a
    // spreadsheet's error words ("#DIV/0!", "#REF!", "#NUM!", "#NAME?", "#NULL!"), are stand-ins:
    // no value in their place.
    // A note or comment that begins a field of a comma list stands in that field's place, as a
    // word without a value ("2187, 1380.5, , (-), (-),  (retry) 2" of six); a lone separator is
    // never a note. Such a note with its number after a row split at blanks takes no place
    // ("85.75 37.5; [rep] 2" is two values).
    Note,
    // ".dat": the lines after line 3 that hold no number or stand-in, up to the first that holds
    // one, are a caption of the spacings ("AB/2, m", or a caption wrapped over two lines), no part
    // of their block.
    CaptionLines,
    // ".dpr": a line holding fewer numbers than stations is their row where its places, after its
    // tag and up to its last number, stand-in or word with a digit, are as many as the stations
    // ("0 25 * 75", "z 101 102 103" of four); each station takes its own place, a stand-in ("*",
    // "(-)", "M", "#DIV/0!") or a word no value of its station. A unit, a separator that closes its
    // value's field, a tag or label before every value ("PK1 0 PK2 *", "PK1: 0") and a word repeated
    // after the values ("0 ft 25 ft *") take no place; a lone separator after a closed field is an
    // empty one ("0 m, , 50"); the words at the row's start give way while the places are too many
    // ("x 0 25 50 *"). It stops where a number falls past the stations, where the places are fewer
    // than the stations, or where plain words are as many as the numbers ("Station A 0", "x 25" of
    // two are one value per line).
    PlacesInRow,
    // ".dpr": a line holding as many numbers as stations is read by its places too (as above), each
    // station taking its own place rather than the k-th number; kept only where the file's reading
    // holds what the plain reading holds (ApplyPositionFile). A line of one value that holds no
    // number and whose value is a stand-in ("*", "(-)", "M", "#REF!", after a label "Station C *")
    // gives its station no value.
    StationsInPlace,
    // ".dpr": a line that starts with a station's number and its sign ("#1 0", "PK 1 0", "№ 1 100")
    // is the first of one value per line where the lines after it start so too, each before a number
    // or a stand-in; the number after the sign is no value. It stops at the first line that does not.
    NumberedLines,
    // ".dpr": of a line of one value, the station's number with its sign, a tag or a label of plain
    // words before the value ("No. 3 50", "PK 2 25", "x 25", "Top of hill 101") is no value: the
    // value is the first number after it.
    StationNumberBeforeValue,
};
// The allowance's name as the guide and the tests give it.
const char* ReadAllowanceName(ReadAllowance allowance);

// One word of a value block as the program read it.
struct BlockWord {
    size_t line = 0;  // the block's line, 0 for its first
    size_t word = 0;  // the word of that line, counted as SplitListWords splits it
    std::string text;
    bool place = true;             // it takes a place in the block
    double value = NoValueMarker;  // the value in that place
    ReadAllowance allowance = ReadAllowance::None;  // why it takes no place, or why its value is not the own reading's
};
struct ValueBlockReading {
    arofdoubleM values;  // the first n places (fewer when the lines hold fewer)
    size_t lines = 0;    // the lines read
    size_t ownWords = 0; // the words of those lines as the file's own reading splits them
    bool readOn = false; // lines were read after the own reading would have ended the block
    size_t openLineEnds = 0;  // lines that end with a separator after a value and open no field there
    std::vector<BlockWord> words;
};
// How a file's value blocks are read. The block reads lines until it holds n places; with
// plainEnds it ends where the plain reading ends it (at the line by which its words are n), the
// allowances still taking their words out of place. Without commentNotes a comment mark within
// the count is a word in its place, as the plain reading has it. Without allowances the block is
// the plain reading itself: whole lines split at blanks and tabs until they hold n words (at least
// one line), each word a number by TextToFloatChecked or no value in its place, the first n.
struct BlockReading {
    bool plainEnds = false;
    bool commentNotes = true;
    bool allowances = true;
};
constexpr BlockReading kPlainReading{true, false, false};
// The readings with allowances of a ".dat" or ".dtg" file in the order a reader tries them. The
// reader also reads the file plainly and takes the first of these that holds what the plain
// reading holds (every station it keeps, at its name line, with at least as many values of each
// kind and its name, and as many spacings); where none does, the plain reading stands.
constexpr BlockReading kBlockReadings[] = {{false, true, true}, {true, true, true}, {true, false, true}};
// The next value block of n.
ValueBlockReading ReadValueBlockWords(int n, TextLineCursor& in, BlockReading how = {});
// Its values. With exactCount the result always has n values: those past the file's end 0, a place
// whose word the lines hold (one taken out of place) the no-value marker. held: the places the
// lines hold (the first values; those after them are the file's end). tagNumbers: the numbers of the
// lines that the block took as the station's tag ("VES 2"), which the plain reading takes as values.
arofdoubleM ReadValueBlock(int n, TextLineCursor& in, bool exactCount = false, BlockReading how = {},
                           size_t* held = nullptr, size_t* tagNumbers = nullptr);

// Positions and elevations of the stations of a ".dat" or ".dtg" file after its position
// file (".dpr"). The lists start as 1, 2, 3, ... and 0. The file is read twice, by its plain
// reading and with the allowances, and the allowances' reading is taken only where it holds what
// the plain reading holds: where both lay each section out alike (a row, one per line), station by
// station every position and elevation the plain reading gives and never the plain reading's value
// of another station in place of a station's own; where they lay a section out otherwise, at least
// as many positions and elevations in all. Otherwise the plain reading stands for the file. With
// `why`, per station the allowance under which its position and its elevation were read (None
// where the plain reading gives them).
struct PositionFileReading {
    std::vector<ReadAllowance> position, elevation;
};
void ApplyPositionFile(const arofstrM& dprLines, arofdoubleM& positions, arofdoubleM& elevations,
                       PositionFileReading* why = nullptr);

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
    // What the converter hands on: the values per spacing, and the place.
    arofdoubleM resistivities, chargeabilities;
    double position = NoValueMarker, elevation = NoValueMarker;
    // The numbers of its resistivity and chargeability lines that the reading took as the
    // station's tag ("VES 2 529 ..."): read, as its number, not lost.
    size_t resistivityTags = 0, chargeabilityTags = 0;
    // Where the line after its name is no counts line (".dat": its first word a whole number from
    // 1 to the spacings' count; ".dtg": its first two words whole numbers): that line and why, for
    // the open's notice; the stations from it on may be read out of step.
    std::string uncounted;
};
// Where a file says how many stations it holds and fewer are read: the sentence that says so,
// naming the first station not read (kept: how many of the file's stations the read kept), or
// saying why the reading stopped (stopped, when the converter stopped at a station). Where a
// station read has no count of values, the notice names it, also when as many stations as the
// file declares are read (one of them made of another's lines). Empty when every declared station
// is read and each has its count.
std::string StationsNotReadText(size_t declared, const std::vector<ConvertedStation>& stations, size_t kept,
                                const std::string& stopped = {});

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
    arofdoubleM spacings;
    bool chargeability = false;
    size_t stationCount = 0;
    size_t stationsDeclared = 0;  // the count on line 3
    std::vector<ConvertedStation> stations;
    std::string refusal;  // when not ok: why the file is refused
};
// dprLines: the position file's lines, or nullptr. The array question goes to the host. The value
// blocks are read plainly and by each of kBlockReadings; the first of those that holds what the
// plain reading holds is taken, else the plain reading (with allowances, lines after line 3
// without a number or stand-in are a caption of the spacings).
DatConversion ConvertDatToNative(const arofstrM& lines, const arofstrM* dprLines);
bool ReadDatFile(const std::string& path, ProfileData& profile);

// ---- ".dtg" ----
struct DtgConversion {
    bool ok = false;
    std::string text;
    arofdoubleM spacings;  // the AB/2 and MN values of the expanded spacings, in turn
    bool chargeability = false;
    size_t stationCount = 0;  // stations declared by the file
    size_t stationsDeclared = 0;  // the count on line 3
    std::vector<ConvertedStation> stations;
    std::string stopped;  // why the stations from one on are not read, when they are not
    std::string refusal;  // when not ok: why the file is refused, if the converter says it
};
// The value blocks read as in ConvertDatToNative (the reading that holds what the plain reading
// holds). A station whose counts line gives no count of
// AB/2 values ends the reading: the stations before it are kept, `stopped` says why; with none
// before it the file is refused with that reason.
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
// What a reading holds of one station: the lines of the file whose rows gave it values (the first
// and the last), the lines of the rows that gave each of its resistivities and chargeabilities, and
// the lines that gave its name, x, y and z (SIZE_MAX: none).
struct VesHolding {
    size_t firstRow = 0, lastRow = 0;
    std::vector<size_t> rhoLines, etaLines;
    size_t nameLine = SIZE_MAX, xLine = SIZE_MAX, yLine = SIZE_MAX, zLine = SIZE_MAX;
};
struct VesConversion {
    bool ok = false;
    std::string text;
    std::vector<VesStationResult> stations;  // in native file order
    std::vector<VesLeftOut> leftOut;         // in file order
    std::vector<VesHolding> holdings;        // per station, in native file order
    std::string refusal;  // when not ok: why the file gives no station
    bool plainStood = false;  // the allowances' reading held less: this is the plain reading
};
// Whether a reading holds all that the plain reading holds. Of the stations each reading keeps (3
// values of a kind), those that share rows form groups; in each group the reading holds at least
// as many stations (of the plain reading's, those with a name or a place), resistivities,
// chargeabilities, names, x, y and z as the plain reading. A name or coordinate of the plain
// reading whose line the reading takes as a row counts for nothing, and so does a value of the
// plain reading whose row the reading takes as a station's name or coordinate line.
bool VesHoldsAtLeast(const std::vector<VesHolding>& plain, const std::vector<VesHolding>& read);
// The sentences that tell the user which stations a ".ves" read leaves out and why, and which
// stations lost rows after their table's end, one per station (at most ten, then how many more);
// withLines: name the line at which a table ended (the lines are the user's file, not a converted
// text); without it a kept station is not named. Empty when there is nothing to say.
std::string VesLeftOutText(const std::vector<VesLeftOut>& leftOut, bool withLines);
// The reading of a ".ves" table: the plain reading (the file's own rules) and the reading with the
// allowances, each under its condition; the allowances' reading stands where it holds all that the
// plain one holds (VesHoldsAtLeast), else the plain reading does. plainReading: the plain reading
// alone.
VesConversion ConvertVesToNative(const arofstrM& lines, bool plainReading = false);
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
    bool distanceGiven = false, altitudeGiven = false;  // the file gives them (else the defaults)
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
// condition: EsAllowances() names them. The allowances' reading is taken only where it holds, point
// by point, every point the plain reading keeps with at least as many values of each kind and a
// name where the plain one has one; otherwise the plain reading stands. plainReading: the plain
// reading alone.
EsConversion ConvertEsToVes(const arofstrM& lines, bool plainReading = false);
struct EsAllowanceText {
    const char* name;
    const char* condition;
};
const std::vector<EsAllowanceText>& EsAllowances();
bool ReadEsFile(const std::string& path, ProfileData& profile);

TextConversion ConvertXmlToVes(const arofstrM& lines);
bool ReadXmlFile(const std::string& path, ProfileData& profile);

// The reading of an ".amp" file: its plain reading and its reading with the allowances, as for
// ".ves" (ConvertVesToNative). plainReading: the plain reading alone.
TextConversion ConvertAmpToVes(const arofstrM& lines, bool plainReading = false);
bool ReadAmpFile(const std::string& path, ProfileData& profile);

// Attribute and geometry helpers of the ".ves" reader.
struct VesAttributes {
    double x = NoValueMarker;
    double y = 0.0;
    double z = 0.0;
    bool hasY = false, hasZ = false;  // a line gave y, z
    std::string name;
    double latitude = NoValueMarker;
    double longitude = NoValueMarker;
};
// True for a table header line; otherwise parses the line's attributes into attr.
bool ParseVesAttributeLine(const std::string& line, VesAttributes& attr);

}  // namespace quor
