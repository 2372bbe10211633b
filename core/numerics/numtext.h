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
// Whether a list item stands for a number: a number; a stand-in for a missing value (a run of
// '*', the no-value marker's text, a run of '-', "?", "n/a", "na"); a spelling of not-a-number
// or infinity ("nan", "inf", "infinity", with or without a sign, in any case); or a damaged
// number, that is a word that begins like one: a digit, or a sign, point or comma followed by
// a digit ("12x", "1.2.3", "-5m", ".5q"). Every other word ("pos:", "X:", "n=", "(Ohm.m)", "m",
// "values", ".", "+") is a label or a unit.
bool ItemStandsForNumber(std::string_view item);
// The items of a list whose place means something (the value of a spacing, a coordinate of a
// position), each in its place: an item that stands for a number gives its value, or the
// no-value marker when it is not a number ("*", "nan", "12x"), so that no value moves to the
// place before its own. A label or unit word (see ItemStandsForNumber) is no item and is left
// out, as ParseDoubleList leaves it out: "pos: 0 * 50 m" gives [0, marker, 50]. skip counts
// every word, labels included, as in the other parsers.
arofdoubleM ParseValueList(std::string_view text, int skip = 0);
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
