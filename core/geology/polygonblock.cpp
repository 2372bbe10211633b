/*
 * Writes and reads the text block that stores a polygon body model: box, relief, nodes, polygons
 * with their value slots, and free lines. PolygonBlockText writes each item on its own line, and
 * ReadPolygonBlock reads them back in the same order with a single cursor, so the two must change
 * together. The helpers in the anonymous namespace turn slot values and labels into single words
 * and back, because the reader splits value lines at blanks. The node searches compare coordinates
 * relatively rather than exactly.
 */
#include "core/geology/polygonblock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/files/textfile.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

constexpr int LabelSlot = SlotLabelText;
constexpr int LabelModeSlot = SlotLabelMode;

// Tabs and line breaks also become the mark, so they come back as plain blanks when the label is
// read.
std::string labelToWord(const std::string& text) {
    if (text.empty()) return std::string(LabelBlankMark);
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            out += LabelBlankMark;
        else
            out += c;
    }
    return out;
}

// Scans byte by byte and replaces each whole two-byte mark with one blank; all other bytes pass
// through unchanged.
std::string wordToLabel(const std::string& word) {
    std::string out;
    for (size_t i = 0; i < word.size();) {
        if (word.compare(i, LabelBlankMark.size(), LabelBlankMark) == 0) {
            out += ' ';
            i += LabelBlankMark.size();
        } else {
            out += word[i++];
        }
    }
    return out;
}

// An integer word: a number without a fractional part inside the 32-bit range.
std::optional<int32_t> integerWord(const std::string& word) {
    double v = 0.0;
    // Rejects values such as 3.5 or 5000000000, so a damaged integer word makes the whole value
    // line fail instead of being truncated.
    if (!TryParseNumber(word, v) || v != std::trunc(v) || v < -2147483648.0 || v > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(v);
}

std::string slotText(int slot, const BodyValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return "*";
    if (const double* d = std::get_if<double>(&value)) return FloatToTextDigits(2, true, *d);
    if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    const std::string& s = std::get<std::string>(value);
    // A label-mode slot that holds a string is written as its rounded number (for example "2.6" as
    // 3) so that the reader's integer test accepts it; a string that is not a number becomes "*".
    if (slot == LabelModeSlot) {
        double v = 0.0;
        return TryParseNumber(s, v) ? std::to_string(RoundToInt(v)) : std::string("*");
    }
    if (slot == LabelSlot) return labelToWord(s);
    return s.empty() ? std::string("*") : s;
}

bool relativelyEqual(double a, double b, double tolerance) {
    // The difference is taken relative to the larger magnitude, and the 1e-8 avoids a division by
    // zero, so two zeros are equal and values near zero compare almost absolutely. For example,
    // 1000 and 1000.005 differ by about 5e-6 relatively and pass a tolerance of 1e-5.
    return std::fabs(a - b) / (std::max(std::fabs(a), std::fabs(b)) + 1e-8) < tolerance;
}

std::string realText(double v) { return FloatToText23(v); }

// Numbers of a line of a free line: "*" is the missing marker, other words that are no number
// are passed over.
arofdoubleM lineNumbers(const std::string& text) {
    arofdoubleM out;
    for (const std::string& word : ParseStringList(text)) {
        double v = 0.0;
        if (word == "*")
            out.push_back(NoValueMarker);
        else if (TryParseNumber(word, v))
            out.push_back(v);
    }
    return out;
}

// A text without line breaks, so that one field stays one line of the block.
std::string oneLine(const std::string& text) {
    std::string s = text;
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

}  // namespace

std::string PolygonValuesToText(const aaa& slots) {
    std::string out;
    for (int i = 0; i < BodyValueCount; ++i) {
        out += slotText(i, slots[i]);
        out += ' ';
    }
    return out;
}

bool TextToPolygonValues(aaa& slots, const std::string& line) {
    const arofstrM words = ParseStringList(line);
    // Fifteen words cover every slot that is read, up to word 14.
    if (words.size() < 15) return false;
    // The words are parsed into a copy that is assigned only at the end, so a bad integer leaves
    // the caller's slots unchanged.
    aaa read = slots;
    for (int i : {0, 4, 8}) {
        if (words[i] == "*") continue;
        const std::optional<int32_t> v = integerWord(words[i]);
        if (!v) return false;
        read[i] = *v;
    }
    for (int i : {1, 2, 3})
        if (words[i] != "*") read[i] = words[i];
    if (words[LabelSlot] != "*") read[LabelSlot] = wordToLabel(words[LabelSlot]);
    for (int i = 10; i <= 14; ++i)
        if (words[i] != "*") read[i] = TextToFloatChecked(words[i], false, 0.0, 0.0);
    slots = read;
    return true;
}

int AddNodeUnique(Tnodes& nodes, const node& n) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        // The search is linear, and the first node within tolerance is returned even if a closer
        // one follows.
        if (relativelyEqual(nodes[i].x, n.x, 1e-5) && relativelyEqual(nodes[i].z, n.z, 1e-5))
            return static_cast<int>(i);
    }
    nodes.push_back(CopyNode(n));
    return static_cast<int>(nodes.size()) - 1;
}

int FindNodeX(const Tnodes& nodes, double x) {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (relativelyEqual(nodes[i].x, x, 1e-7)) return static_cast<int>(i);
    return -1;
}

int FindPointX(const arofcomplexM& points, double x) {
    for (size_t i = 0; i < points.size(); ++i)
        if (relativelyEqual(points[i].re, x, 1e-7)) return static_cast<int>(i);
    return -1;
}

double PolygonBlockUnitFactor(std::string_view lowerHeader, bool mtVariant) {
    // "units:km" does not contain "units:m", so the two tests cannot both match, and a block read
    // by the variant that wrote it keeps the factor 1.
    if (!mtVariant && lowerHeader.find("units:km") != std::string_view::npos) return 1000.0;
    if (mtVariant && lowerHeader.find("units:m") != std::string_view::npos) return 0.001;
    return 1.0;
}

std::string PolygonBlockText(const PolygonBlock& b, const std::string& programFileName, bool mtVariant) {
    std::string s;
    const auto line = [&s](const std::string& text) {
        s += text;
        s += "\r\n";
    };
    // Coordinates are written as held, with no scaling; the header's unit word names the writing
    // variant so that a reader of the other variant can scale them.
    line(std::string(PolygonBlockMagic) + " " + programFileName + (mtVariant ? " units:km" : " units:m"));
    line(realText(b.headerValue1) + " " + realText(b.headerValue2));
    line(realText(b.box.X1) + " " + realText(b.box.X2) + " " + realText(b.box.Z1) + " " + realText(b.box.Z2));
    line(std::string(b.hasRelief ? "1" : "0") + " " + std::to_string(b.relief.size()));
    std::string relief;
    for (const complex& p : b.relief) relief += realText(p.re) + " " + realText(p.im) + " ";
    line(relief);
    line(std::to_string(b.nodes.size()));
    for (const node& n : b.nodes) {
        line(realText(n.x) + " " + realText(n.z) + " " + (n.fixed ? "1" : "0") + " " + std::to_string(n.linkClass) +
             " " + std::to_string(n.placement));
    }
    line(std::to_string(b.polygons.size()));
    for (const SPolygon& polygon : b.polygons) {
        line(std::to_string(polygon.size()));
        for (const Polygon& sub : polygon) {
            line(PolygonValuesToText(sub.aaa));
            std::string ring;
            for (int32_t e : sub.ring) ring += std::to_string(e) + " ";
            line(ring);
        }
    }
    line(std::to_string(b.lines.size()));
    for (const quor::line& l : b.lines) {
        line(DoubleArrayToText(PairsToDoubles(l.points), "", 0, true));
        line(DoubleArrayToText(l.values, "", 0, true));
        line(oneLine(l.name));
        line(oneLine(l.style));
    }
    line(std::string(PolygonBlockEnd));
    return s;
}

PolygonBlockRead ReadPolygonBlock(const std::vector<std::string>& lines, bool mtVariant, PolygonBlock& block) {
    size_t at = 0;
    while (at < lines.size() && lines[at].find(PolygonBlockMagic) == std::string::npos) ++at;
    if (at >= lines.size()) return PolygonBlockRead::NoBlock;

    PolygonBlock b;
    b.header = lines[at];
    const std::string lower = LowerAscii(b.header);
    const double f = PolygonBlockUnitFactor(lower, mtVariant);
    // "uorgm2d" is tested first, so a header that names both counts as kind 2.
    const int kind = lower.find("uorgm2d") != std::string::npos   ? 2
                     : lower.find("uorst2d") != std::string::npos ? 1
                                                                  : 0;
    ++at;
    const auto left = [&]() { return static_cast<int64_t>(lines.size() - std::min(at, lines.size())); };
    const auto next = [&](std::string& text) {
        if (at >= lines.size()) return false;
        text = lines[at++];
        return true;
    };
    // A count at the start of its line that the remaining lines can hold, `linesEach` per item.
    const auto count = [&](int64_t linesEach, int& n) {
        std::string text;
        if (!next(text)) return false;
        const arofintM v = ParseIntList(text);
        // A count is accepted only if count times linesEach fits in the lines left. The product is
        // taken in 64 bits, so a count near the int limit cannot overflow, and a damaged count
        // fails before any resize. For example, 30 free lines need 120 lines.
        if (v.empty() || v[0] < 0 || static_cast<int64_t>(v[0]) * linesEach > left()) return false;
        n = v[0];
        return true;
    };
    const auto fail = PolygonBlockRead::Failed;

    std::string text;
    if (!next(text)) return fail;
    arofdoubleM v = ParseDoubleList(text);
    if (v.empty()) return fail;
    b.headerValue1 = v[0];
    b.headerValue2 = v.size() > 1 ? v[1] : 0.0;
    if (kind != 0) b.headerValue1 = b.headerValue2 = 1.0;

    if (!next(text)) return fail;
    v = ParseDoubleList(text);
    if (v.size() < 4) return fail;
    b.box = {v[0] * f, v[1] * f, v[2] * f, v[3] * f};
    // Positions that are not finite once in metres could not be written back.
    if (!std::isfinite(b.box.X1) || !std::isfinite(b.box.X2) || !std::isfinite(b.box.Z1) || !std::isfinite(b.box.Z2))
        return fail;

    if (!next(text)) return fail;
    const arofintM reliefHead = ParseIntList(text);
    if (reliefHead.size() < 2) return fail;
    // Only the flag of this line is used; the relief points are the numbers of the next line,
    // taken in pairs.
    b.hasRelief = reliefHead[0] != 0;
    if (!next(text)) return fail;
    b.relief = DoublesToPairs(ParseDoubleList(text));

    int nodeCount = 0;
    if (!count(1, nodeCount)) return fail;
    b.nodes.resize(static_cast<size_t>(nodeCount));
    for (node& n : b.nodes) {
        // The result of next is not checked here because count(1, nodeCount) has already made sure
        // there is a line for every node.
        next(text);
        v = ParseDoubleList(text);
        if (v.size() < 5) return fail;
        n.x = v[0] * f;
        n.z = v[1] * f;
        if (!std::isfinite(n.x) || !std::isfinite(n.z)) return fail;
        n.fixed = RoundToInt(v[2]) != 0;
        n.linkClass = RoundToInt(v[3]);
        n.placement = RoundToInt(v[4]);
    }

    int polygonCount = 0;
    if (!count(1, polygonCount)) return fail;
    b.polygons.resize(static_cast<size_t>(polygonCount));
    for (SPolygon& polygon : b.polygons) {
        int subCount = 0;
        // Each sub-polygon takes two lines, its value line and its ring, and this count check also
        // covers the unchecked next calls below.
        if (!count(2, subCount)) return fail;
        polygon.resize(static_cast<size_t>(subCount));
        for (Polygon& sub : polygon) {
            next(text);
            if (!TextToPolygonValues(sub.aaa, text)) return fail;
            next(text);
            sub.ring = ParseIntList(text);
            for (int32_t e : sub.ring)
                if (e < 0 || e >= nodeCount) return fail;
            // This move must come before the overwrite below; otherwise density and susceptibility
            // would get 1 instead of the stored values.
            if (kind == 2) {
                sub.aaa[SlotDensity] = sub.aaa[SlotResistivity];
                sub.aaa[SlotSusceptibility] = sub.aaa[SlotChargeability];
            }
            if (kind != 0) {
                sub.aaa[SlotResistivity] = 1.0;
                sub.aaa[SlotChargeability] = 1.0;
            }
        }
    }

    int lineCount = 0;
    // Each free line takes four lines: its points, its values, its name and its style.
    if (!count(4, lineCount)) return fail;
    b.lines.resize(static_cast<size_t>(lineCount));
    for (quor::line& l : b.lines) {
        next(text);
        // "*" gives NoValueMarker, so a missing coordinate still keeps its place in the x, z
        // pairing.
        l.points = DoublesToPairs(lineNumbers(text));
        next(text);
        l.values = lineNumbers(text);
        // The name and style are taken whole, without splitting, as oneLine wrote them.
        next(l.name);
        next(l.style);
    }
    // Only a complete read gets here; every earlier return leaves block as it was.
    block = std::move(b);
    return PolygonBlockRead::Read;
}

}  // namespace quor
