// Number text, whitespace-separated lists and mechanical array copies.
//
// Conventions: the no-value marker (or NaN) is written as "*"; a ',' in a number reads
// as the decimal point; list items are separated by runs of blanks and tabs; numbers are
// written in fixed-point form with a chosen count of decimals and integral values without
// a point. Nothing here depends on the process locale.
#pragma once

#include <string>
#include <string_view>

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
// U+202F, U+2009), except that a group of three digits joined by one of those spaces to the digit
// before it continues that word: "412 000" (a no-break space between) is the word "412000".
arofstrM SplitListWords(std::string_view text);
// How a word of a list whose items have places is taken (the first that fits):
// - Value: a number ("−", U+2212, is a minus, and so are "–", "‐", "‒" and "－" directly before a
//   digit; a trailing ',' or ';' is a separator, while "1040,5" keeps its decimal comma), or a
//   number with a unit of the data's quantities glued to it, in any case: "m", the forms of
//   Ohm-metre (Ohm.m, Ohm-m, Ohmm, Ohm*m, Ohm·m, Om, Ω, Ωm, Ω.m, Ω-m, Ω·m, Ом, Омм, Ом.м, Ом·м),
//   "%", "mV/V", "ms", "°", or a hemisphere letter E, N, S, W (perhaps after '°'); no other
//   letters are read off a number ("1.2k", "10cm", "3D", "1st", "7O" are none);
// - Missing: a stand-in for a missing value, no value in its place: a run of '*' or '-', the
//   dashes "—" and "–", "?", "n/a", "na", "н/д", "#N/A", "N.A.", "NULL", "None", nan and inf
//   (any case, with or without a sign);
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
// "[m]"). The line's tag is no item either: the words holding a letter before its first number or
// stand-in ("3D 150 0", "P10 100", "Station 1A 10 20"); a line without a number has no tag, so
// "PK0 PK25" is two damaged items. "pos (m): 0 * 50m" gives [0, marker, 50]. skip counts every
// word, labels included, as in the other parsers.
arofdoubleM ParseValueList(std::string_view text, int skip = 0);
// The same for the text after the key of a line ("data = 100; ~200"): its words stand after the
// key, so none of them is a tag.
arofdoubleM ParseValueListAfterKey(std::string_view text);
// The items of ParseValueList (afterKey: of ParseValueListAfterKey), each with its text as the
// line has it (a group's words joined by one blank), so that a reader can name a damaged item.
struct ListItem {
    double value = NoValueMarker;
    std::string word;
};
std::vector<ListItem> ParseValueListItems(std::string_view text, bool afterKey = false);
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
