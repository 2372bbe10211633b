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
// How a word of a list whose items have places is taken (the first that fits):
// - Value: a number ("−", U+2212, is a minus; a trailing ',' or ';' is a separator, while
//   "1040,5" keeps its decimal comma), or a number with its unit glued to it, the unit made of
//   letters with perhaps '%', '°', '.' or '*' ("50m", "3.5%", "100Ohm.m", "1100E");
// - Missing: a stand-in for a missing value, no value in its place: a run of '*' or '-', the
//   dashes "—" and "–", "?", "n/a", "na", "н/д", "#N/A", "N.A.", "NULL", "None", nan and inf
//   (any case, with or without a sign);
// - Label: no item: a word ending in ':' or '=', a group in brackets (a word that begins with '('
//   or '[' up to the word that holds the closing ')' or ']'; see ParseValueList), a word that
//   does not begin like a number ("X", "m", "values", "AB/2", "+"), a lone ',' or ';';
//   "key=number" ("X=1090") is the number after the '=' sorted as a word of its own;
// - Damaged: anything else that begins like a number (a digit, or a sign, point or comma before
//   a digit) and is none ("1.2.3", "12:00", "2024-05-01", "1x0"): no value in its place.
enum class ListWordSort { Value, Missing, Label, Damaged };
struct SortedListWord {
    ListWordSort sort = ListWordSort::Label;
    double value = NoValueMarker;  // the number of a Value, else the no-value marker
};
SortedListWord SortListWord(std::string_view word);
// The value of one word of a column table: its number (units and the minus sign as above), else
// the no-value marker.
double ListWordValue(std::string_view word);
// The items of a list whose place means something (the value of a spacing, a coordinate of a
// position), each in its place by SortListWord: a Value gives its number, a Missing or Damaged
// word the no-value marker, so that no value moves to the place before its own; a Label is no
// item and is left out, and so is a group in brackets, all its words, whatever they hold
// ("(UTM zone 37N):", "[m]"): "pos (m): 0 * 50m" gives [0, marker, 50]. skip counts every word,
// labels included, as in the other parsers.
arofdoubleM ParseValueList(std::string_view text, int skip = 0);
// Whether the list holds an item with a value (ParseValueList would give a number).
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
