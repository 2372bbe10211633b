// Number text, whitespace-separated lists and mechanical array copies.
//
// Conventions: the no-value marker (or NaN) is written as "*"; a ',' in a number reads
// as the decimal point; list items are separated by runs of blanks and tabs; numbers are
// written in fixed-point form with a chosen count of decimals and integral values without
// a point. Nothing here depends on the process locale.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/numerics/arrays.h"

namespace quor {

// ---- number to text ----
std::string FloatToTextDigits(int digits, bool significant, double value);
std::string FloatToTextOrStar(int digits, double value);
std::string FractionToText(double value);
std::string DoubleArrayToText(const arofdoubleM& values, std::string_view lead, int digits, bool significant);
std::string ArrayToText(const arofcomplexM& values, std::string_view lead, int digits, bool significant);
std::string IntArrayToText(const arofintM& values, std::string_view lead);
std::string BoolArrayToText(const arofboolM& values, std::string_view lead);
// The fixed 23-character scientific form of the text exports: a blank or '-', one digit,
// '.', 14 digits, 'E', the exponent's sign and four digits (1000 -> " 1.00000000000000E+0003").
std::string FloatToText23(double value);
// Shortest text that reads back to the same double ('.' as decimal point).
std::string FloatToShortText(double value);
// A number shown to the user (a position in the status bar, a chart title, a table cell):
// FloatToTextDigits's text while it has at most 20 characters, else the shortest exponent form
// that reads back to the same double ("1.7E308", "-2.5E-30"), never hundreds of digits.
std::string FloatToShownText(int digits, bool significant, double value);

// ---- text to number ----
// Parses one number by the program's syntax ([+|-]digits[.digits][(E|e)[+|-]digits], leading
// blanks skipped, first ',' read as '.'). Returns false for anything else.
bool TryParseNumber(std::string_view text, double& value);
double TextToFloatChecked(std::string_view text, bool inclusive, double low, double high);
arofdoubleM ParseDoubleList(std::string_view text, int skip = 0);
// The words of a list: the text split at blanks, tabs and the no-break and thin spaces (U+00A0,
// U+202F, U+2009), except that an integer written in groups of three keeps its digits together: a
// first group of one to three digits (perhaps signed), then each group of exactly three digits
// after such a space ("412 000", "6 170 000", "1 000,5"). Nothing joins after a decimal point or
// an exponent, nor after a group of four or more digits: "95.5 120" and "1000 500" are two words.
arofstrM SplitListWords(std::string_view text);
// How a word of a list whose items have places is taken (the first that fits):
// - Value: a number ("−", U+2212, is a minus, and so are "–", "‐", "‒" and "－" directly before a
//   digit; a trailing ',' or ';' is a separator, while "1040,5" keeps its decimal comma), or a
//   number with a unit of the data's quantities glued to it, in any case: "m", the forms of
//   Ohm-metre (Ohm.m, Ohm-m, Ohmm, Ohm*m, Ohm·m, Om, Ω, Ωm, Ω.m, Ω-m, Ω·m, Ом, Омм, Ом.м, Ом·м),
//   "%", "mV/V", "ms", "°", or a hemisphere letter E, N, S, W (perhaps after '°'); no other
//   letters are read off a number ("1.2k", "10cm", "3D", "1st", "7O" are none);
// - Missing: a stand-in for a missing value, no value in its place: a run of '*' or '-', the
//   dashes "—" and "–" and a lone "‐", "‒" or "－", a run of '?', "n/a", "na", "n.d.", "N/D",
//   "#N/A", "#N/D", "N.A.", "#NV", "#VALUE!", a spreadsheet's other error values "#DIV/0!", "#REF!",
//   "#NUM!", "#NAME?" and "#NULL!", "NULL", "None", "н/д", "н.д.", "#Н/Д", nan and inf
//   (any case, with or without a sign), and the C libraries' "nan(ind)", "1.#IND", "1.#QNAN",
//   "1.#SNAN" and "1.#INF" (with or without a sign);
// - Label: no item: a word ending in ':' or '=', a group in brackets that holds a letter ("(Ohm.m)";
//   over several words, see ParseValueList), a word without a digit ("X", "m", "values", "+"), a
//   lone ',' or ';'; "key=number" ("X=1090") is the number after the '=' sorted as a word of its own;
// - Damaged: every other word holding a digit (">120", "~5", "(120)", "1.2k", "PK25", "12:00",
//   "2024-05-01", "1.2.3"): no value in its place.
enum class ListWordSort { Value, Missing, Label, Damaged };
struct SortedListWord {
    ListWordSort sort = ListWordSort::Label;
    double value = NoValueMarker;  // the number of a Value, else the no-value marker
};
SortedListWord SortListWord(std::string_view word);
// The value of one word of a column table: its number (units and the minus signs as above), else
// the no-value marker.
double ListWordValue(std::string_view word);
// Whether the word is a unit of the data's quantities ("m", "Ohm.m", "%", "mV/V", "ms", "°"; any case).
bool IsQuantityUnit(std::string_view word);
// The items of a line whose place means something (the value of a spacing, a coordinate of a
// position), each in its place by SortListWord: a Value gives its number, a Missing or Damaged
// word the no-value marker, so that no value moves to the place before its own; a Label is no
// item, and so is a group in brackets that holds a letter, all its words ("(UTM zone 37N):",
// "[m]"; a group over several words holds no number: in "( 100 (m)" the "(" is a word of its
// own and 100 a value). The line's tag is no item either: the words holding a letter before its first number or
// stand-in ("3D 150 0", "P10 100", "Station 1A 10 20"), a number sign directly before digits
// ("#5 250 0", "№5 250 0") and the number after "No" or "No." ("No 5 250 0"), when the line
// holds a number or a stand-in after it; so "PK0 PK25" is two damaged items. "pos (m): 0 * 50m"
// gives [0, marker, 50]. skip counts every word, labels included, as in the other parsers.
arofdoubleM ParseValueList(std::string_view text, int skip = 0);
// The same for the text after the key of a line ("data = 100; ~200"): its words stand after the
// key, so none of them is a tag.
arofdoubleM ParseValueListAfterKey(std::string_view text);
// The items of ParseValueList (afterKey: of ParseValueListAfterKey), each with its text as the
// line has it (a group's words joined by one blank), so that a reader can name a damaged item.
// After a key, a word without a digit between two items is an item without a value in its place
// ("100 200 x 400" is four items, the third no value), unless it is an explicit label (a unit,
// "n=", a group in brackets) or a lone hemisphere letter.
struct ListItem {
    double value = NoValueMarker;
    std::string word;
};
std::vector<ListItem> ParseValueListItems(std::string_view text, bool afterKey = false);
// A row whose count n of values the file fixes (a ".vmd" ratio row against its distances, a ".usf"
// or ".ves" table row against its header, the three coordinates of a station), over one or more
// lines. (The value blocks of ".dat" and ".dtg" files and the ".dpr" lines are read by their own
// reading and its allowances, ReadValueBlockWords.)
// Every word is read in its place as ParseValueList sorts it, with three differences, each of which
// only reads more of the row: a word that is no number is no value in its place (there is no
// line tag), the row holds its first n items, and two kinds of word take no place:
// - an explicit label, anywhere: a word ending in ':' or '=' or holding a '=' ("n=3", "I=50": in a
//   coordinate line "X=1090" is the number 1090), a group in brackets (over several words only
//   when none of them is a number), a unit standing alone in its own spelling ("m", "Ohm.m", "%",
//   "Ohm", "asl", "mE", "mN"; a lone "M" is the mark of a missing reading, a word in its place),
//   a lone ',' or ';';
// - where a number of the row would otherwise stand past the count, the labels and tags at the
//   start of one of its lines (a word without a digit, a letter word with digits such as "PK25"
//   or "1.2k", a number sign on digits "#5"), taken from the left one at a time, a sign together
//   with the number after it ("# 1", "№ 1", "No. 1", "VES 1", "PK 1"), the lines in order, until
//   every number stands within the count; and only where that brings every number within it:
//   otherwise every word keeps its place. Where the first n items hold every number nothing is
//   dropped: "x 110 120 130 140 ok" of five keeps "x" as no value first. Only the numbers of a
//   line's own run of values count: a word without a digit after the line's first number,
//   stand-in or damaged item that stands past the count starts a note, whose numbers never move
//   a value ("x 110 120 130 140 # repeated 2 times" of five keeps "x" in its place).
// In a coordinate line a number with a hemisphere letter is a coordinate only beside one of the
// other axis ("1100E 2100N 150"); alone ("37N 412000 6102000") it is a zone: no value, and a tag.
// The reading takes time in proportion to the length of its lines.
struct CountedRowOptions {
    int skip = 0;              // the words before this one (every word counted) are no part of the row
    bool afterKey = false;     // the text after a key: nothing at its start is dropped
    bool coordinates = false;  // a coordinate line
};
// One item of a counted row: a word, or a group in brackets that is no label.
struct CountedRowItem {
    size_t firstWord = 0, lastWord = 0;  // its words, counted as SplitListWords splits the line
    double value = NoValueMarker;
    bool number = false;  // a number
    bool tag = false;     // a label or tag that may stand at a line's start
    bool sign = false;    // a sign written before a number ("#", "№", "No.", "VES", "PK")
    bool word = false;    // a word without a digit ("x", "M", "rho", "#"): after a value, a note starts
};
struct CountedRow {
    arofdoubleM values;             // the row's first n items (fewer when the row holds fewer)
    bool numberPastCount = false;   // a number still stands past the count
    // Per line, the words (as SplitListWords counts them) that take no place: explicit labels,
    // and the labels and tags dropped at the line's start.
    std::vector<std::vector<size_t>> labels, dropped;
};
class CountedRowReader {
public:
    explicit CountedRowReader(size_t n, CountedRowOptions options = {});
    void addLine(std::string_view text);
    // The items of the lines added so far, explicit labels left out: a value block reads lines
    // until this holds n.
    size_t counted() const { return counted_; }
    // Whether the first line's first item is a label or tag.
    bool startsWithTag() const { return !lines_.empty() && !lines_[0].items.empty() && lines_[0].items[0].tag; }
    CountedRow read() const;

private:
    struct Line {
        std::vector<CountedRowItem> items;
        std::vector<std::string> texts;
        std::vector<size_t> labels;
    };
    size_t n_;
    CountedRowOptions options_;
    std::vector<Line> lines_;
    size_t counted_ = 0;
};
CountedRow ReadCountedRow(std::string_view text, size_t n, CountedRowOptions options = {});
// The values of a one-line counted row.
arofdoubleM ParseValueListOfCount(std::string_view text, size_t n, CountedRowOptions options = {});
// The words of a line as the readers of rows with places see them: each word (split as
// SplitListWords splits, a group in brackets that holds no number one entry over its words) with
// what it is. The readers of ".dat" and ".dtg" value blocks and of ".dpr" lines start from the
// file's own reading (the words split at blanks and tabs, each a number or no value in its place)
// and read a word otherwise only under an allowance; these flags say which ones may apply.
struct RowWord {
    size_t firstWord = 0, lastWord = 0;  // its words, counted as SplitListWords splits the line
    std::string text;                    // the word, or the words of a group joined by one blank
    SortedListWord sorted;               // as a list with places sorts it
    bool group = false;                  // a group in brackets over several words
    bool unit = false;          // a unit in its own spelling ("m", "Ohm.m", "%", "asl"; not "M"), or a
                                // group in brackets of units only ("(Ohm.m)", "[m]", "(%)")
    bool separator = false;     // a lone ',' or ';'
    bool ownSeparator = false;  // a word that ends in ',' or ';' after its text ("120,")
    bool label = false;         // a label in its own form: a word ending in ':' or '=' or holding '='
                                // ("rho:", "n=3"), a group in brackets that holds a letter ("(Ohm.m)",
                                // "(retry)"; "(-)" is a stand-in, "()" a word)
    bool commentMark = false;   // "//" alone or before letters ("//ok"), "#" before letters ("#note"), a
                                // lone "#" before a word without a digit ("# note 7")
    bool tag = false;           // may be a line's tag: a word without a digit ("x", "rho"), a letter
                                // word with digits ("PK25", "1.2k"), a number sign on digits ("#5")
    bool sign = false;          // a sign written before a number, apart from it ("#", "No.", "VES", "PK")
    bool number = false;        // a number (in any of the spellings SortListWord reads)
    bool standIn = false;       // a stand-in for a missing value ("*", "n.d.", "—", "#DIV/0!"), a group
                                // in brackets of one ("(-)"), a lone "#" before a value or at the line's
                                // end (which may still be a sign: "# 1 100 110")
};
std::vector<RowWord> RowWordsOf(std::string_view text);

// The axis a number's hemisphere letter names: 1 for E or W (x, easting, longitude), 2 for N or S
// (y, northing, latitude), 0 for a word without one ("6102000N" is 2, "37.62E" 1).
int HemisphereAxis(std::string_view word);
// The three coordinates x, y and z of a coordinate line: its first three numbers. Where the line
// holds three numbers by the plain syntax (ParseDoubleList), they are its first three, whatever
// stands between them ("X (m): 1000.5 Y (m): 2000 Z (m): 150 m.", "E 412000 N 6102000 Z 150",
// "412000 mE 6102000 mN 150 m"). Otherwise its numbers as a list reads them ("50m", "X=1090",
// "1100E"), labels, stand-ins and other words passed over; a number with a hemisphere letter is a
// coordinate only beside one of the other axis, and of such a pair the east one is x and the north
// one y, whichever stands first ("6102000N 412000E 150" is x 412000, y 6102000); alone it names a
// zone and is no number ("37N 412000 6102000" holds two). False when the line holds fewer than
// three.
bool ReadCoordinateTriple(std::string_view text, double& x, double& y, double& z);
// Whether the line holds an item with a value (ParseValueList would give a number).
bool ListHoldsValue(std::string_view text);
arofintM ParseIntList(std::string_view text, int skip = 0);
arofintM ParseIntListSM2(std::string_view text, int skip = 0);
arofboolM ParseBoolList(std::string_view text, int skip = 0);
arofstrM ParseStringList(std::string_view text, int skip = 0);
arofcomplexM ParseFloatList(std::string_view text, int skip = 0);

arofcomplexM DoublesToPairs(const arofdoubleM& values);
arofdoubleM PairsToDoubles(const arofcomplexM& values);

// ---- copies, fills and swaps ----
arofdoubleM CopyDoubleArray(const arofdoubleM& a);
arofintM CopyIntArray(const arofintM& a);
arofboolM CopyBoolArray(const arofboolM& a);
arofstrM CopyStringArray(const arofstrM& a);
arofcomplexM CopyComplexArray(const arofcomplexM& a);
ararofdoubleM CopyDoubleMatrix(const ararofdoubleM& a);
ararofcomplexM CopyComplexMatrix(const ararofcomplexM& a);
arararofdoubleM CopyDoubleCube(const arararofdoubleM& a);

void FillDoubleArray(arofdoubleM& a, double v);
void FillIntArray(arofintM& a, int32_t v);
void FillBoolArray(arofboolM& a, bool v);
void FillComplexArray(arofcomplexM& a, complex v);
void FillDoubleMatrix(ararofdoubleM& a, double v);
void FillComplexMatrix(ararofcomplexM& a, complex v);

void SwapDoubles(double& a, double& b);
void SwapIntegers(int32_t& a, int32_t& b);
void SwapIntegers2d(int32_t& a, int32_t& b);
void SwapComplex(complex& a, complex& b);

}  // namespace quor
