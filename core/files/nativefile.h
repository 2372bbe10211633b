// The native text data file (".qlf"): the one text form in which field data enter a project.
// Every reader of a foreign format converts its file into this form (in memory or in a private
// temporary file) and ends in ReadNativeDataFile / ReadNativeDataText.
//
// Layout, line by line (items separated by blanks or tabs, ',' read as the decimal point):
//   [lines L                        optional lines block: L groups of three lines:
//    x1 y1 x2 y2 ...                  polyline vertices
//    i0 i1 ...                        0-based indices of the line's stations in file order
//    c0 c1 ...]                       chainage of each of those stations
//   freq code [h2 h3 ...]           header row (code < 0: a "water" line follows somewhere)
//   [... water rho ...]             only for a negative code: first number = water resistivity
//   s1 s2 s3 ...                    spacing row (at least three spacings, every item a number)
//   code 5:     electrode rows "ax ...", "bx ...", "mx ...", "nx ...", "mn ...", "ay ...",
//               "by ...", "my ...", "ny ..." (one value per spacing, "*" = at infinity) up to "{"
//   code 0..4:  optional MN row (one MN length per spacing)
//   [topo                           optional topography: lines of exactly two numbers (x z)]
//   {                               station block
//   name                            the whole line is the station name
//   p [e [x [y]]]                   position along the line, elevation, X (= p), Y (= 0); an
//                                   item that is not a number ("*") is no value in its place
//                                   (an elevation then 0)
//   ro_a v1 v2 ...                  apparent resistivity per spacing ("*" = no value)
//   ro_a_w w1 w2 ...                their weights (1 when absent)
//   eta_a v1 v2 ... / eta_a_w ...   apparent chargeability and weights
//   }
//
// Reads are transactional: the file is read into a scratch profile and the project (profile,
// topography, water layer) is replaced only when the whole read succeeded. Every count and
// index of the file is checked; a bad one fails the read and leaves everything as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// A station is read when the first curve of one of its data kinds holds MinStationValues
// values; it then has every data kind (and the matching model parameter) whose first curve
// holds MinDataKindValues: two points are a curve, the start model builds two layers from them.
constexpr size_t MinStationValues = 3;
constexpr size_t MinDataKindValues = 2;

// True outside of a read; false after a successful read that added the file's stations to
// the loaded project (the user answered Yes to "Add data in existing project").
extern bool newProjectFlag;

// Reads a native data file into profile. When profile already holds stations the host is asked
// "Add data in existing project" (Yes adds, No starts a new project). On success the stations
// of the file are in profile.lineStations (after the existing ones when adding) and the result
// is true; on failure profile and the globals are unchanged and the result is false. The
// topography becomes the file's list for a new project; added data keep the project's relief as
// it was read (topographyPointsOriginal), extended by the file's points beyond its stretch.
bool ReadNativeDataFile(const std::string& fileName, ProfileData& profile);
// The same from text held in memory (bytes: UTF-8 or Windows-1251, LF or CR LF line ends).
// fileName is only used to set ProfileData.fileName of a new project when it contains ".qlf";
// converters pass an empty name.
bool ReadNativeDataText(std::string_view bytes, ProfileData& profile, const std::string& fileName = {});
// The same from lines already decoded and split.
bool ReadNativeDataLines(const std::vector<std::string>& lines, ProfileData& profile, const std::string& fileName = {});

// Why the last read did not add the file's stations to the loaded project although the user
// chose to add them: the file's frequency, or its kind (the EM sounding of array code 100
// against the direct-current layouts), or the EM sounding's height differs from the project's,
// so the project's one header row could not serve both. Empty when the last read did not
// refuse. The text is taken (and cleared) by the call; the open routine shows it in place of
// "Error in data file".
std::string TakeDataAddRefusal();
// A converter that refuses a foreign file for a reason of its own (a list that cannot be placed)
// leaves the reason here, for TakeDataAddRefusal to hand to the open routine.
void SetDataReadRefusal(std::string reason);
// What a read that succeeded left out of the file and why (stations with too few values), for the
// open routine to show once the file is open; taken (and cleared) by the call.
void SetDataReadNotice(std::string notice);
std::string TakeDataReadNotice();

// ---- parts of the reader, exposed for the converters and the tests ----

// The values of an electrode row: the items after the line's first word, each read as a number
// without bounds; an unreadable item ("*") gives the no-value marker.
void ParseElectrodeRow(std::string_view line, arofdoubleM& values);
// Data kind named by the first word of a data row: 0 for a name containing "ro_a", 1 for one
// containing "eta_a", -1 otherwise (the word is compared lower-cased).
int DataKindOfRowName(std::string_view firstWord);
// The first column of profile's spacing table equal to column fileColumn of table in all ten
// values (an array that is empty, or too short, in either table is not compared); -1 when none.
int FindSpacingColumn(const ProfileData& profile, const ProfileData& table, size_t fileColumn);
// FindSpacingColumn, or, when there is none, appends the column to every array of profile's
// spacing table and returns its index.
int FindOrAppendSpacingColumn(ProfileData& profile, const ProfileData& table, size_t fileColumn);

}  // namespace quor
