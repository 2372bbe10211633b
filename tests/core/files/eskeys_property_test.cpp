// Generated ".es" files read as the plain reading of their key lines reads them, or otherwise only
// by a named allowance. The plain reading, written here from its steps: every line lower-cased;
// a line belongs to every key whose text it contains; a list key takes the numbers of the line
// (';', '=', '[' and ']' read as blanks, a word that is no number passed over), a key of one
// number its first number, "name" the last word of the line (and its first number the distance);
// "ip" is no key on a line containing "mode"; the line that ends the array section starts the
// first point and gives nothing else.
//
// The generator writes each point's fields in the forms files use (keys inside longer phrases,
// units, qualifiers, two keys on one line, stand-ins between the values, per-mille chargeability,
// notes holding keys, names of several words) and notes for every field the allowances its lines
// call on. The property: the program starts a point exactly where the file does; every station the
// plain reading keeps is kept; every value the plain reading reads at a place the program reads
// there, or the generator named an allowance for that field; every point left out is named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/files/foreign_readers.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"

namespace quor {
namespace eskeys_property {

constexpr double kNone = 123456789.0;

// ---------------------------------------------------------------- the plain reading

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::vector<std::string> wordsOf(std::string s) {
    for (char& c : s)
        if (c == ';' || c == '=' || c == '[' || c == ']') c = ' ';
    std::vector<std::string> out;
    std::string w;
    for (char c : s + ' ') {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    return out;
}

// A number by the plain syntax: [+|-]digits[.digits][(E|e)[+|-]digits], the first ',' read as '.',
// with a digit before or after the point ("5." and ".5" are numbers, "." is none).
bool plainNumber(std::string w, double& v) {
    if (const size_t comma = w.find(','); comma != std::string::npos) w[comma] = '.';
    size_t i = 0;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    size_t digits = 0;
    while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i, ++digits;
    if (i < w.size() && w[i] == '.') {
        ++i;
        while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
        const size_t expAt = i;
        while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i;
        if (i == expAt) return false;
    }
    if (i != w.size()) return false;
    v = std::strtod(w.c_str(), nullptr);
    return true;
}

std::vector<double> numbersOf(const std::string& line) {
    std::vector<double> out;
    for (const std::string& w : wordsOf(line)) {
        double v;
        if (plainNumber(w, v)) out.push_back(v);
    }
    return out;
}

struct RefArray {
    std::vector<double> a1m, a1n, b1m, b1n, abscissa;
    bool symmetric = false;
};
struct RefPoint {
    size_t line = 0;  // 1-based
    std::string name;
    double distance = 0, altitude = 0;
    int array = 1;
    std::vector<double> data, ip, modelH, modelRo, modelIp;
};
struct RefFile {
    std::vector<RefArray> arrays;
    std::vector<RefPoint> points;
};

RefFile plainReading(const std::vector<std::string>& lines) {
    RefFile f;
    auto has = [](const std::string& l, const char* t) { return l.find(t) != std::string::npos; };
    size_t i = 0;
    for (; i < lines.size(); ++i) {
        const std::string l = lower(lines[i]);
        if (has(l, "point")) break;
        if (has(l, "[array")) f.arrays.emplace_back();
        if (f.arrays.empty()) continue;
        RefArray& a = f.arrays.back();
        if (has(l, "a1m")) a.a1m = numbersOf(l);
        if (has(l, "a1n")) a.a1n = numbersOf(l);
        if (has(l, "b1m")) a.b1m = numbersOf(l);
        if (has(l, "b1n")) a.b1n = numbersOf(l);
        if (has(l, "abscissa")) a.abscissa = numbersOf(l);
        if (has(l, "symmetr")) a.symmetric = has(l, "yes");
    }
    if (i == lines.size()) return f;
    f.points.push_back(RefPoint{});
    f.points.back().line = i + 1;
    for (++i; i < lines.size(); ++i) {
        const std::string l = lower(lines[i]);
        if (has(l, "point")) {
            f.points.push_back(RefPoint{});
            f.points.back().distance = static_cast<double>(f.points.size() - 1);
            f.points.back().line = i + 1;
        }
        RefPoint& p = f.points.back();
        const std::vector<double> n = numbersOf(l);
        if (has(l, "data")) p.data = n;
        if (has(l, "ip") && !has(l, "mode")) p.ip = n;
        if (has(l, "model h")) p.modelH = n;
        if (has(l, "model ro")) p.modelRo = n;
        if (has(l, "model ip")) p.modelIp = n;
        if (has(l, "name")) {
            const std::vector<std::string> w = wordsOf(lines[i]);
            if (!w.empty()) p.name = w.back();
            if (!n.empty()) p.distance = n[0];
        }
        if (has(l, "distance") && !n.empty()) p.distance = n[0];
        if (has(l, "altitude") && !n.empty()) p.altitude = n[0];
        if (has(l, "array") && !n.empty()) p.array = static_cast<int>(std::lround(n[0]));
    }
    return f;
}

// ---------------------------------------------------------------- the generator

// The allowances that may explain a difference, per field.
using Reasons = std::map<std::string, std::set<std::string>>;

struct GenPoint {
    Reasons reasons;  // per field; "*" for every field
    bool arrayDefined = true;
};
struct GenFile {
    std::vector<std::string> lines;
    Reasons arrayReasons;  // per list name of every array
    std::vector<GenPoint> points;
};

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    GenFile file() {
        GenFile f;
        const size_t n = 4 + pick(2);
        const size_t arrays = 1 + pick(2);
        for (size_t a = 0; a < arrays; ++a) arraySection(f, n, a);
        const size_t points = 2 + pick(3);
        laterDistance_.clear();
        for (size_t k = 0; k < points; ++k) point(f, n, k, arrays);
        return f;
    }

private:
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }
    template <class T>
    const T& oneOf(const std::vector<T>& v) {
        return v[pick(v.size())];
    }
    std::string oneOf(std::initializer_list<const char*> v) { return *(v.begin() + pick(v.size())); }
    std::string oneOf(std::initializer_list<std::string> v) { return *(v.begin() + pick(v.size())); }

    std::string sep() { return oneOf({" = ", ": ", " ", " =", "="}); }

    std::string number(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }

    // A list of values in a written form; stand-ins where `missing` says. Notes for the field
    // the allowances its form calls on.
    std::string list(const std::vector<double>& values, const std::vector<bool>& missing, std::set<std::string>& r) {
        const std::string between = oneOf({"; ", " ", ";", "  "});
        std::string out;
        for (size_t i = 0; i < values.size(); ++i) {
            if (i) out += between;
            if (missing[i]) {
                out += oneOf({"*", "n.d.", "\xE2\x80\x94", "-", "nan", "#N/A"});
                r.insert("ItemsInPlace");
            } else {
                out += number(values[i]);
            }
        }
        return out;
    }

    void note(GenFile& f, GenPoint* p) {
        struct Note {
            const char* text;
            std::vector<std::string> fields;
            const char* reason;
        };
        static const std::vector<Note> pointNotes = {
            {"description = data logger 2, ip meter 3", {"data", "ip"}, "NoteLine"},
            {"data logger = 5", {"data"}, "ListKept"},
            {"comment = model h 7 from the log", {"modelH"}, "NoteLine"},
            {"metadata: 2024", {"data"}, "WholeWords"},
            {"altitude of the base = 90", {"altitude"}, "AnotherThing"},
            {"distance to the road = 250", {"distance"}, "AnotherThing"},
            {"instrument name = ERA 2", {"name", "distance"}, "AnotherThing"},
            {"Remark: data checked 2 times", {"data"}, "NoteLine"},
            {"equipment = ERA-MAX 3", {"ip"}, "WholeWords"},
            {"# repeated reading 7", {}, ""},
            {"operator: J. Smith", {}, ""},
            {"description = near the checkpoint", {"*"}, "WholeWords"},
        };
        static const std::vector<Note> arrayNotes = {
            {"remark = a1m 5, b1m 7, abscissa 3", {"a1m", "b1m", "abscissa"}, "NoteLine"},
            {"symmetry axis = none", {"symmetric"}, "SymmetryAnswered"},
            {"# layout of the field crew 2", {}, ""},
        };
        const Note& n = p ? oneOf(pointNotes) : oneOf(arrayNotes);
        f.lines.push_back(n.text);
        Reasons& r = p ? p->reasons : f.arrayReasons;
        for (const std::string& field : n.fields) r[field].insert(n.reason);
        if (p && std::string(n.text).find("checkpoint") != std::string::npos) laterDistance_.insert("WholeWords");
    }

    void arraySection(GenFile& f, size_t n, size_t index) {
        f.lines.push_back(oneOf({"[Array " + std::to_string(index + 1) + "]", std::string("[array]"),
                                 "[ARRAY" + std::to_string(index + 1) + "]"}));
        std::vector<double> ab(n), am(n), an(n);
        for (size_t i = 0; i < n; ++i) {
            ab[i] = 5.0 * static_cast<double>(1 << i);
            am[i] = ab[i] - 1, an[i] = ab[i] + 1;
        }
        const std::vector<bool> none(n, false);
        std::set<std::string> unused;
        auto listLine = [&](const std::string& key, const std::vector<double>& v) {
            if (chance(15)) note(f, nullptr);
            f.lines.push_back(key + sep() + list(v, none, unused));
        };
        listLine(oneOf({"abscissa", "Abscissa (m)", "abscissa AB/2, m", "Abscissa, m"}), ab);
        listLine(oneOf({"a1m", "A1M [m]", "a1m (AM)"}), am);
        listLine("a1n", an);
        listLine("b1m", an);
        listLine("b1n", am);
        f.lines.push_back(oneOf({"symmetric = yes", "Symmetrical: yes", "symmetric yes"}));
        if (chance(15)) note(f, nullptr);
    }

    void point(GenFile& f, size_t n, size_t k, size_t arrays) {
        GenPoint p;
        for (const std::string& r : laterDistance_) p.reasons["distance"].insert(r);
        const bool firstLineKeys = k == 0 && chance(10);
        const std::string name = oneOf({"E", "PK ", "VES ", "North ", "P-"}) + std::to_string(k + 1);
        if (name.find(' ') != std::string::npos) p.reasons["name"].insert("WholeName");
        std::vector<std::string> fieldLines;
        // The point's own line, perhaps with its name on it.
        if (firstLineKeys) {
            f.lines.push_back("[Point] name = " + name);
            p.reasons["name"].insert("NumbersAfterKey");
            p.reasons["distance"].insert("NumbersAfterKey");
        } else if (chance(12)) {
            // "Point name = ..." right after the point's line: the plain reading starts a point there.
            f.lines.push_back("[Point]");
            f.lines.push_back("Point name" + sep() + name);
            p.reasons["*"].insert("PointQualifier");
            laterDistance_.insert("PointQualifier");
        } else {
            f.lines.push_back(
                oneOf({std::string("[Point]"), "[Point " + std::to_string(k + 1) + "]", std::string("Point")}));
            fieldLines.push_back(oneOf({"name", "Station name", "Site name", "Name"}) + sep() + name);
        }
        // Position and height: one line each, or both on one line.
        const double distance = 10.0 * static_cast<double>(k) + 5, altitude = 100.0 + static_cast<double>(k);
        const bool giveDistance = chance(80), giveAltitude = chance(70);
        auto numberForm = [&](double v, const char* field) {
            if (chance(15)) {
                p.reasons[field].insert("NumberForms");
                return number(v) + "m";
            }
            return number(v);
        };
        if (giveDistance && giveAltitude && chance(25)) {
            const std::string d = numberForm(distance, "distance"), a = numberForm(altitude, "altitude");
            fieldLines.push_back(chance(50) ? "distance " + d + " m, altitude " + a
                                            : "distance = " + d + "; altitude = " + a);
            p.reasons["altitude"].insert("NumbersAfterKey");
        } else {
            if (giveDistance)
                fieldLines.push_back(
                    oneOf({"distance", "Distance from start", "distance along line", "Distance [m]", "Distance, m"}) +
                    sep() + numberForm(distance, "distance"));
            if (giveAltitude)
                fieldLines.push_back(oneOf({"altitude", "Altitude above sea level", "Altitude amsl",
                                            "altitude (m a.s.l.)", "Altitude, m asl"}) +
                                     sep() + numberForm(altitude, "altitude"));
        }
        // The array: mostly the first, sometimes one the file does not define.
        if (chance(40)) {
            const size_t a = k > 0 && chance(10) ? arrays + 1 : 1 + pick(arrays);
            p.arrayDefined = a <= arrays;
            fieldLines.push_back(oneOf({"array", "Array No.", "Array"}) + sep() + std::to_string(a));
        }
        // Measured data with a stand-in at most at one place; chargeability perhaps per mille.
        std::vector<double> data(n), ip(n);
        std::vector<bool> missing(n, false), ipMissing(n, false);
        for (size_t i = 0; i < n; ++i)
            data[i] = 100.0 + 10.0 * static_cast<double>(i + k), ip[i] = 1.0 + static_cast<double>(i);
        if (chance(30)) missing[pick(n)] = true;
        if (chance(20)) ipMissing[pick(n)] = true;
        std::string dataLine =
            oneOf({"data", "Measured data", "Observed data", "data (Ohm.m)", "Data, Ohm.m", "data Ohm m", "DATA"}) +
            sep() + list(data, missing, p.reasons["data"]);
        // A unit or a note past the last value, its numbers past the spacings.
        if (chance(15)) dataLine += oneOf({" Ohm.m", " # note 7", " // ok 2", " (repeated 2 times)"});
        std::string ipLine;
        if (chance(60)) {
            const bool perMille = chance(40);
            std::vector<double> written = ip;
            if (perMille) {
                for (double& v : written) v *= 10.0;
                p.reasons["ip"].insert("PerMille");
            }
            ipLine = (perMille ? oneOf({"ip (mrad)", "ip mrad", "ip, mV/V", "ip \xE2\x80\xB0", "IP (mV/V)"})
                               : oneOf({"ip", "IP measured", "ip (%)", "IP %"})) +
                     sep() + list(written, ipMissing, p.reasons["ip"]);
        }
        if (!ipLine.empty() && chance(15)) {
            // Both lists on one line.
            fieldLines.push_back(dataLine + "; " + ipLine);
            p.reasons["data"].insert("NumbersAfterKey");
            p.reasons["ip"].insert("NumbersAfterKey");
        } else {
            fieldLines.push_back(dataLine);
            if (!ipLine.empty()) fieldLines.push_back(ipLine);
        }
        if (chance(30)) {
            fieldLines.push_back("model ro = 100; 10; 1000");
            fieldLines.push_back("model h = 5; 20");
        }
        // The field lines in any order, with notes among them.
        std::shuffle(fieldLines.begin(), fieldLines.end(), rng_);
        for (const std::string& l : fieldLines) {
            if (chance(12)) note(f, &p);
            f.lines.push_back(l);
        }
        if (chance(12)) note(f, &p);
        f.points.push_back(std::move(p));
    }

    std::mt19937 rng_;
    std::set<std::string> laterDistance_;
};

// ---------------------------------------------------------------- the property

bool same(double a, double b) {
    const bool ma = a == kNone || std::isnan(a), mb = b == kNone || std::isnan(b);
    if (ma || mb) return ma == mb;
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

std::string fileText(const GenFile& f) {
    std::string t;
    for (size_t i = 0; i < f.lines.size(); ++i) t += std::to_string(i + 1) + ": " + f.lines[i] + "\n";
    return t;
}

// The allowances that may explain a difference in a field: those of the field and those of every
// field.
std::set<std::string> reasonsOf(const Reasons& r, const std::string& field) {
    std::set<std::string> out;
    if (auto it = r.find(field); it != r.end()) out.insert(it->second.begin(), it->second.end());
    if (auto it = r.find("*"); it != r.end()) out.insert(it->second.begin(), it->second.end());
    return out;
}

struct Tally {
    std::map<std::string, size_t> explained;  // how often each allowance explained a difference
    size_t stationsKept = 0, valuesCompared = 0;
};

// Checks one file; the first fault found, or "".
std::string checkFile(const GenFile& f, const std::set<std::string>& known, Tally& tally) {
    const RefFile ref = plainReading(f.lines);
    const EsConversion es = ConvertEsToVes(f.lines);
    if (!es.ok) return "refused: " + es.refusal;
    // A point starts exactly where the file starts one.
    if (es.pointsRead.size() != f.points.size())
        return "the program reads " + std::to_string(es.pointsRead.size()) + " points";
    if (es.arraysRead.size() != ref.arrays.size())
        return "the program reads " + std::to_string(es.arraysRead.size()) + " arrays";

    std::string fault;
    auto differs = [&](const std::set<std::string>& reasons, const std::string& what) {
        if (reasons.empty()) {
            if (fault.empty()) fault = what + ", and no allowance explains it";
            return;
        }
        for (const std::string& r : reasons) {
            if (!known.count(r) && fault.empty()) fault = "the allowance " + r + " is not the reader's";
            ++tally.explained[r];
        }
    };
    auto check = [&](double plain, double read, const std::set<std::string>& reasons, const std::string& what) {
        ++tally.valuesCompared;
        if (!same(plain, read))
            differs(reasons, what + ": the plain reading gives " + FloatToShortText(plain) + ", the program " +
                                 FloatToShortText(read));
    };
    auto checkList = [&](const std::vector<double>& plain, const arofdoubleM& read, size_t places,
                         const std::set<std::string>& reasons, const std::string& what) {
        for (size_t i = 0; i < plain.size() && i < places; ++i) {
            ++tally.valuesCompared;
            const double r = i < read.size() ? read[i] : kNone;
            if (!same(plain[i], r))
                differs(reasons, what + " item " + std::to_string(i + 1) + ": the plain reading gives " +
                                     FloatToShortText(plain[i]) + ", the program " + FloatToShortText(r));
        }
    };

    for (size_t a = 0; a < ref.arrays.size(); ++a) {
        const RefArray& r = ref.arrays[a];
        const EsArrayRead& p = es.arraysRead[a];
        const std::string at = "array " + std::to_string(a + 1);
        checkList(r.a1m, p.a1m, r.a1m.size(), reasonsOf(f.arrayReasons, "a1m"), at + " a1m");
        checkList(r.a1n, p.a1n, r.a1n.size(), reasonsOf(f.arrayReasons, "a1n"), at + " a1n");
        checkList(r.b1m, p.b1m, r.b1m.size(), reasonsOf(f.arrayReasons, "b1m"), at + " b1m");
        checkList(r.b1n, p.b1n, r.b1n.size(), reasonsOf(f.arrayReasons, "b1n"), at + " b1n");
        checkList(r.abscissa, p.abscissa, r.abscissa.size(), reasonsOf(f.arrayReasons, "abscissa"), at + " abscissa");
        check(r.symmetric, p.symmetric, reasonsOf(f.arrayReasons, "symmetric"), at + " symmetric");
    }

    // The stations of the program's reading; every point or station left out is named.
    const VesConversion ves = ConvertVesToNative(SplitTextLines(es.vesText));
    const std::string leftOut = VesLeftOutText(ves.leftOut, false);
    std::vector<bool> kept(es.pointsRead.size(), false);
    for (size_t k = 0, written = 0; k < es.pointsRead.size(); ++k) {
        const EsPointRead& p = es.pointsRead[k];
        if (p.array < 1 || static_cast<size_t>(p.array) > es.arraysRead.size()) {
            if (es.notice.find("(line " + std::to_string(p.line) + ")") == std::string::npos)
                return "point " + std::to_string(k + 1) + " is left out without a word";
            continue;
        }
        if (written >= ves.stations.size()) return "fewer stations than points written";
        kept[k] = ves.stations[written++].keptByNativeReader;
        if (!kept[k] && leftOut.find(ShownStationName(p.name)) == std::string::npos)
            return "point " + std::to_string(k + 1) + " is left out without a word";
    }

    for (const RefPoint& r : ref.points) {
        const bool arrayKnown = r.array >= 1 && static_cast<size_t>(r.array) <= ref.arrays.size();
        const size_t places = arrayKnown ? ref.arrays[static_cast<size_t>(r.array - 1)].a1m.size() : 0;
        size_t values = 0;
        for (size_t i = 0; i < r.data.size() && i < places; ++i) values += r.data[i] != kNone;
        if (!arrayKnown || values < 3) continue;  // a station the plain reading does not keep
        ++tally.stationsKept;
        // The program's point that holds the line the plain reading's point starts at.
        size_t k = 0;
        while (k + 1 < es.pointsRead.size() && es.pointsRead[k + 1].line <= r.line) ++k;
        const EsPointRead& p = es.pointsRead[k];
        const Reasons& reasons = f.points[k].reasons;
        const std::string at = "point " + std::to_string(k + 1);
        if (!kept[k]) {
            std::set<std::string> why = reasonsOf(reasons, "data");
            const std::set<std::string> arrayWhy = reasonsOf(reasons, "array");
            why.insert(arrayWhy.begin(), arrayWhy.end());
            differs(why, at + " is not kept");
        }
        if (r.name != p.name)
            differs(reasonsOf(reasons, "name"), at + ": name \"" + r.name + "\" read as \"" + p.name + "\"");
        check(r.distance, p.distance, reasonsOf(reasons, "distance"), at + " distance");
        check(r.altitude, p.altitude, reasonsOf(reasons, "altitude"), at + " altitude");
        check(r.array, p.array, reasonsOf(reasons, "array"), at + " array");
        checkList(r.data, p.data, places, reasonsOf(reasons, "data"), at + " data");
        checkList(r.ip, p.ip, places, reasonsOf(reasons, "ip"), at + " ip");
        checkList(r.modelRo, p.modelRo, r.modelRo.size(), reasonsOf(reasons, "modelRo"), at + " model ro");
        checkList(r.modelH, p.modelH, r.modelH.size(), reasonsOf(reasons, "modelH"), at + " model h");
    }
    return fault;
}

TEST(EsKeysProperty, EveryValueOfThePlainReadingIsReadOrANamedAllowanceExplainsIt) {
    std::set<std::string> known;
    for (const EsAllowanceText& a : EsAllowances()) known.insert(a.name);
    Tally tally;
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        Generator gen(seed);
        const GenFile f = gen.file();
        const std::string fault = checkFile(f, known, tally);
        ASSERT_EQ(fault, "") << "file " << seed << ":\n" << fileText(f);
    }
    EXPECT_GT(tally.stationsKept, 3000u);
    EXPECT_GT(tally.valuesCompared, 40000u);
    // Each allowance the generator calls on explains some difference.
    for (const char* a : {"ItemsInPlace", "PerMille", "NumbersAfterKey", "WholeName", "NoteLine", "ListKept",
                          "WholeWords", "AnotherThing", "PointQualifier", "NumberForms", "SymmetryAnswered"})
        EXPECT_GT(tally.explained[a], 0u) << a;
}

// The reader's own plain reading (all allowances off) is the reading written above.
TEST(EsKeysProperty, TheReadersPlainReadingIsThePlainReading) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Generator gen(seed);
        const GenFile f = gen.file();
        SCOPED_TRACE(fileText(f));
        const RefFile ref = plainReading(f.lines);
        const EsConversion es = ConvertEsToVes(f.lines, true);
        ASSERT_EQ(es.pointsRead.size(), ref.points.size());
        ASSERT_EQ(es.arraysRead.size(), ref.arrays.size());
        for (size_t a = 0; a < ref.arrays.size(); ++a) {
            EXPECT_EQ(es.arraysRead[a].a1m, ref.arrays[a].a1m);
            EXPECT_EQ(es.arraysRead[a].abscissa, ref.arrays[a].abscissa);
            EXPECT_EQ(es.arraysRead[a].symmetric, ref.arrays[a].symmetric);
        }
        for (size_t k = 0; k < ref.points.size(); ++k) {
            const RefPoint& r = ref.points[k];
            const EsPointRead& p = es.pointsRead[k];
            EXPECT_EQ(p.line, r.line);
            EXPECT_EQ(p.name, r.name);
            EXPECT_EQ(p.distance, r.distance);
            EXPECT_EQ(p.altitude, r.altitude);
            EXPECT_EQ(p.array, r.array);
            EXPECT_EQ(p.data, r.data);
            EXPECT_EQ(p.ip, r.ip);
            EXPECT_EQ(p.modelH, r.modelH);
        }
        if (HasFailure()) return;
    }
}

}  // namespace eskeys_property
}  // namespace quor
