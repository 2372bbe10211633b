// Generated ".es" files judged by the points they were written from. The generator knows every
// point (name, distance, altitude, array, resistivity and chargeability per spacing, model) and
// every array, writes them as field files do (keys inside phrases, qualifiers holding digits, "of"
// phrases, keys listed before one "=", "Point name =" opening a point, per-mille units, empty
// fields, stand-ins, units, notes holding keys) and notes which of those dressings each value
// wore. The property: wherever the plain reading gives the truth, the program gives the truth; a
// point of a defined array that the program does not read is named in the open's notice. The
// tally shows where the plain reading fails and the program does not.
//
// The plain reading, written here from its steps: every line lower-cased; a line belongs to every
// key whose text it contains; a list key takes the numbers of the line (';', '=', '[' and ']' read
// as blanks, a word that is no number passed over), a key of one number its first number, "name"
// the last word of the line (and its first number the distance); "ip" is no key on a line
// containing "mode"; the line that ends the array section starts the first point and gives
// nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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

// ---------------------------------------------------------------- the truth and its dressing

// The ways a value is written besides the plain "key = value".
enum Dress {
    Phrase,          // the key inside a longer phrase ("Measured data =")
    DigitQualifier,  // a qualifier holding a digit ("data rho1 =", "abscissa 1/2AB =")
    OfPhrase,        // "Name of point =", "Altitude of point ="
    ListedKeys,      // "distance, altitude = 25, 120"
    PointName,       // "Point name = E1" opening a point
    PointQualifier,  // "Point distance = 30" inside a point, "name = A1; Point distance = 30"
    PerMille,        // "ip (mrad) =", chargeability written per mille
    EmptyField,      // "100, , 300"
    StandIn,         // "*", "(-)", "n.d.", "—"
    Unit,            // "25m", "data (Ohm.m)"
    NoEquals,        // "distance 25", "data 100 110 ..."
    TwoKeys,         // "distance = 25; altitude = 120"
    TrailingComma,   // "data = 77, 18, 95.9,"
    NoteNear,        // a note holding a key among the point's lines
    DressCount
};
const char* const kDressNames[DressCount] = {"phrase",     "digit qualifier", "of phrase",  "listed keys", "point name",
                                             "point qualifier", "per mille",   "empty field", "stand-in",   "unit",
                                             "no equals",  "two keys",        "trailing comma", "note"};
using Dresses = std::set<int>;

struct TruthArray {
    std::vector<double> a1m, a1n, b1m, b1n, abscissa;
    bool symmetric = true;
};
struct TruthPoint {
    std::string name;
    double distance = 0, altitude = 0;
    int array = 1;
    bool arrayDefined = true;
    std::vector<double> data, ip;  // kNone where the file gives no value; ip in percent, empty when not given
    std::vector<double> modelRo, modelH;
    size_t dataLine = 0;  // 0-based line of its data
    std::map<std::string, Dresses> dress;  // per field: the dressings its value wore
};
struct GenFile {
    std::vector<std::string> lines;
    std::vector<TruthArray> arrays;
    std::map<std::string, Dresses> arrayDress;  // per list name
    std::vector<TruthPoint> points;
};

// A key as a line writes it, with the dressing it wears (none: -1).
struct KeyForm {
    const char* text;
    int dress = -1;
};
constexpr KeyForm kDistanceKeys[] = {{"distance"},
                                     {"Distance from start", Phrase},
                                     {"distance along line", Phrase},
                                     {"Distance [m]", Unit},
                                     {"Distance of point", OfPhrase},
                                     {"Point distance", PointQualifier}};
constexpr KeyForm kAltitudeKeys[] = {{"altitude"},
                                     {"Altitude above sea level", Phrase},
                                     {"altitude (m a.s.l.)", Unit},
                                     {"Altitude, m asl", Unit},
                                     {"Altitude of point", OfPhrase},
                                     {"Point altitude", PointQualifier}};


class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    GenFile file() {
        GenFile f;
        const size_t n = 4 + pick(2);
        const size_t arrays = 1 + pick(2);
        for (size_t a = 0; a < arrays; ++a) arraySection(f, n, a);
        const size_t points = 2 + pick(3);
        for (size_t k = 0; k < points; ++k) point(f, n, k, arrays);
        return f;
    }

private:
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }
    std::string oneOf(std::initializer_list<std::string> v) { return *(v.begin() + pick(v.size())); }

    static std::string number(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }

    // A qualifier holding a digit and an "of" phrase stand before their "=" or ":".
    std::string keyLine(const KeyForm& key, const std::string& values, Dresses& d) {
        if (key.dress >= 0) d.insert(key.dress);
        if (key.dress == DigitQualifier || key.dress == OfPhrase)
            return std::string(key.text) + oneOf({" = ", "=", ": "}) + values;
        const std::string sep = oneOf({" = ", ": ", " ", "="});
        if (sep == " ") d.insert(NoEquals);
        return key.text + sep + values;
    }

    // A list of values, kNone written as a stand-in or an empty field.
    std::string list(const std::vector<double>& values, Dresses& d, bool units = false) {
        const std::string between = oneOf({"; ", " ", ", ", ";"});
        std::string out;
        for (size_t i = 0; i < values.size(); ++i) {
            if (i) out += between;
            if (values[i] == kNone) {
                if (between != " " && chance(40)) {
                    d.insert(EmptyField);  // nothing between the separators
                } else {
                    out += oneOf({"*", "(-)", "n.d.", "\xE2\x80\x94", "-", "#N/A"});
                    d.insert(StandIn);
                }
            } else if (units && chance(10)) {
                out += number(values[i]) + "m";
                d.insert(Unit);
            } else {
                out += number(values[i]);
            }
        }
        if (between == ", " && chance(25)) {
            out += ",";
            d.insert(TrailingComma);
        }
        return out;
    }

    void note(GenFile& f, TruthPoint* p) {
        static const std::vector<std::string> pointNotes = {
            "description = data logger 2, ip meter 3", "data logger = 5", "comment = model h 7 from the log",
            "metadata: 2024", "altitude of the base = 90", "distance to the road = 250", "instrument name = ERA 2",
            "Remark: data checked 2 times", "equipment = ERA-MAX 3", "# repeated reading 7", "operator: J. Smith",
            "measured at 10:30",
        };
        static const std::vector<std::string> arrayNotes = {"remark = a1m 5, b1m 7, abscissa 3", "symmetry axis = none",
                                                            "# layout of the field crew 2"};
        if (p) {
            f.lines.push_back(pointNotes[pick(pointNotes.size())]);
            for (const char* field : {"name", "distance", "altitude", "data", "ip", "model"}) p->dress[field].insert(NoteNear);
        } else {
            f.lines.push_back(arrayNotes[pick(arrayNotes.size())]);
            for (const char* field : {"a1m", "a1n", "b1m", "b1n", "abscissa", "symmetric"}) f.arrayDress[field].insert(NoteNear);
        }
    }

    void arraySection(GenFile& f, size_t n, size_t index) {
        f.lines.push_back(oneOf({"[Array " + std::to_string(index + 1) + "]", "[array]", "[ARRAY" + std::to_string(index + 1) + "]"}));
        TruthArray a;
        const double scale = index == 0 ? 5.0 : 3.0;
        for (size_t i = 0; i < n; ++i) {
            a.abscissa.push_back(scale * static_cast<double>(1 << i));
            a.a1m.push_back(a.abscissa[i] - 1), a.a1n.push_back(a.abscissa[i] + 1);
        }
        a.b1m = a.a1n, a.b1n = a.a1m;
        auto listLine = [&](const std::string& name, const std::vector<KeyForm>& forms, const std::vector<double>& v) {
            if (chance(12)) note(f, nullptr);
            const KeyForm& key = forms[pick(forms.size())];
            f.lines.push_back(keyLine(key, list(v, f.arrayDress[name]), f.arrayDress[name]));
        };
        listLine("abscissa",
                 {{"abscissa"}, {"Abscissa (m)", Phrase}, {"abscissa AB/2, m", Phrase}, {"abscissa 1/2AB", DigitQualifier},
                  {"abscissa L/2", DigitQualifier}, {"abscissa AB2", DigitQualifier}},
                 a.abscissa);
        listLine("a1m", {{"a1m"}, {"A1M [m]", Phrase}, {"a1m (AM)", Phrase}, {"a1m AM1", DigitQualifier}}, a.a1m);
        listLine("a1n", {{"a1n"}, {"a1n AN1", DigitQualifier}}, a.a1n);
        listLine("b1m", {{"b1m"}, {"b1m BM1", DigitQualifier}}, a.b1m);
        listLine("b1n", {{"b1n"}}, a.b1n);
        f.lines.push_back(oneOf({"symmetric = yes", "Symmetrical: yes", "symmetric yes"}));
        if (chance(12)) note(f, nullptr);
        f.arrays.push_back(std::move(a));
    }

    void point(GenFile& f, size_t n, size_t k, size_t arrays) {
        TruthPoint p;
        const bool giveDistance = chance(75), giveAltitude = chance(65);
        // A name whose words are plain numbers gives the distance: such names only beside a distance.
        p.name = giveDistance ? oneOf({"E", "VES ", "North ", "P-", "A"}) + std::to_string(k + 1)
                              : oneOf({"E", "P-", "A", "PK-"}) + std::to_string(k + 1);
        const bool oneWord = p.name.find(' ') == std::string::npos;
        p.distance = giveDistance ? 10.0 * static_cast<double>(k) + 5 : static_cast<double>(k);
        p.altitude = giveAltitude ? 100.0 + static_cast<double>(k) : 0.0;
        std::vector<std::string> fieldLines;
        bool distanceWritten = false, altitudeWritten = false;
        auto dressName = [&](int d) { p.dress["name"].insert(d); };

        // The point's opening line and its name.
        const int opening = static_cast<int>(pick(100));
        if (opening < 15) {
            f.lines.push_back("Point name" + oneOf({" = ", ": "}) + p.name);
            dressName(PointName);
            for (const char* field : {"distance", "altitude", "data", "ip", "model"}) p.dress[field].insert(PointName);
        } else {
            f.lines.push_back(oneOf({"[Point]", "[Point " + std::to_string(k + 1) + "]", "Point"}));
            std::string nameLine;
            const int form = static_cast<int>(pick(100));
            if (form < 12) {
                nameLine = "Name of point = " + p.name;
                dressName(OfPhrase);
            } else if (form < 22 && giveDistance && oneWord) {
                nameLine = "name, distance = " + p.name + ", " + number(p.distance);
                dressName(ListedKeys), p.dress["distance"].insert(ListedKeys);
                distanceWritten = true;
            } else if (form < 32 && giveDistance) {
                nameLine = "name = " + p.name + "; Point distance = " + number(p.distance);
                dressName(PointQualifier), dressName(TwoKeys), p.dress["distance"].insert(PointQualifier);
                distanceWritten = true;
            } else if (form < 45) {
                nameLine = "name " + p.name;
                dressName(NoEquals);
            } else if (form < 60) {
                nameLine = oneOf({"Station name", "Site name"}) + oneOf({" = ", ": "}) + p.name;
                dressName(Phrase);
            } else {
                nameLine = oneOf({"name", "Name"}) + oneOf({" = ", ": ", "="}) + p.name;
            }
            f.lines.push_back(nameLine);
        }
        // Distance and altitude.
        auto value = [&](double v, const char* field) {
            if (chance(12)) {
                p.dress[field].insert(Unit);
                return number(v) + "m";
            }
            return number(v);
        };
        if (giveDistance && giveAltitude && !distanceWritten && chance(35)) {
            const std::string d = value(p.distance, "distance"), a = value(p.altitude, "altitude");
            const int form = static_cast<int>(pick(3));
            if (form == 0) {
                fieldLines.push_back("distance, altitude = " + d + ", " + a);
                p.dress["distance"].insert(ListedKeys), p.dress["altitude"].insert(ListedKeys);
            } else {
                fieldLines.push_back(form == 1 ? "distance = " + d + "; altitude = " + a : "distance " + d + " m, altitude " + a);
                p.dress["distance"].insert(TwoKeys), p.dress["altitude"].insert(TwoKeys);
            }
            distanceWritten = altitudeWritten = true;
        }
        if (giveDistance && !distanceWritten)
            fieldLines.push_back(keyLine(*std::next(std::begin(kDistanceKeys), static_cast<std::ptrdiff_t>(pick(std::size(kDistanceKeys)))),
                                         value(p.distance, "distance"), p.dress["distance"]));
        if (giveAltitude && !altitudeWritten)
            fieldLines.push_back(keyLine(*std::next(std::begin(kAltitudeKeys), static_cast<std::ptrdiff_t>(pick(std::size(kAltitudeKeys)))),
                                         value(p.altitude, "altitude"), p.dress["altitude"]));
        // The array: mostly the first, sometimes one the file does not define.
        if (chance(40)) {
            p.array = static_cast<int>(k > 0 && chance(10) ? arrays + 1 : 1 + pick(arrays));
            fieldLines.push_back(oneOf({"array", "Array No.", "Array"}) + oneOf({" = ", ": "}) + std::to_string(p.array));
        }
        p.arrayDefined = static_cast<size_t>(p.array) <= arrays;
        // Resistivity with at most one place without a value; chargeability perhaps per mille.
        p.data.resize(n), p.ip.resize(n);
        for (size_t i = 0; i < n; ++i)
            p.data[i] = 100.0 + 10.0 * static_cast<double>(i + k), p.ip[i] = 1.0 + static_cast<double>(i) + 0.5 * static_cast<double>(k);
        if (chance(35)) p.data[pick(n)] = kNone;
        if (chance(25)) p.ip[pick(n)] = kNone;
        const KeyForm dataKeys[] = {{"data"}, {"Measured data", Phrase}, {"Observed data", Phrase}, {"data (Ohm.m)", Unit},
                                    {"Data, Ohm.m", Unit}, {"data rho1", DigitQualifier}, {"DATA"}};
        const std::string dataLine = keyLine(dataKeys[pick(std::size(dataKeys))], list(p.data, p.dress["data"]), p.dress["data"]);
        std::string ipLine;
        if (chance(60)) {
            const bool perMille = chance(35);
            std::vector<double> written = p.ip;
            if (perMille) {
                for (double& v : written)
                    if (v != kNone) v *= 10.0;
                p.dress["ip"].insert(PerMille);
            }
            const KeyForm ipKeys[] = {{"ip"}, {"IP measured", Phrase}, {"ip (%)", Unit}, {"ip ch2", DigitQualifier}};
            const KeyForm perMilleKeys[] = {{"ip (mrad)", PerMille}, {"ip mrad", PerMille}, {"ip, mV/V", PerMille},
                                            {"IP (mV/V)", PerMille}};
            const KeyForm& key = perMille ? perMilleKeys[pick(std::size(perMilleKeys))] : ipKeys[pick(std::size(ipKeys))];
            ipLine = keyLine(key, list(written, p.dress["ip"]), p.dress["ip"]);
        } else {
            p.ip.clear();
        }
        size_t dataAt = fieldLines.size();
        fieldLines.push_back(dataLine);
        if (!ipLine.empty()) fieldLines.push_back(ipLine);
        if (chance(30)) {
            p.modelRo = {100, 10, 1000}, p.modelH = {5, 20};
            fieldLines.push_back("model ro = 100; 10; 1000");
            fieldLines.push_back("model h = 5; 20");
        }
        // The field lines in any order after the name, with notes among them.
        std::vector<size_t> order(fieldLines.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng_);
        for (size_t i : order) {
            if (chance(10)) note(f, &p);
            if (i == dataAt) p.dataLine = f.lines.size();
            f.lines.push_back(fieldLines[i]);
        }
        if (chance(10)) note(f, &p);
        f.points.push_back(std::move(p));
    }

    std::mt19937 rng_;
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

// What a reading (the program's or the plain one) makes of each place of the truth.
struct Reading {
    EsConversion es;
    std::vector<long> pointOf;  // per truth point: the reading's point that holds its data line, or -1
    std::vector<bool> kept;     // per point of the reading: whether it becomes a station
};

Reading readingOf(const GenFile& f, bool plain) {
    Reading r;
    r.es = ConvertEsToVes(f.lines, plain);
    // A point of a defined array is a station where it gives 3 values of a kind at its spacings
    // (the generated arrays place every spacing).
    for (const EsPointRead& p : r.es.pointsRead) {
        const bool defined = r.es.ok && p.array >= 1 && static_cast<size_t>(p.array) <= r.es.arraysRead.size();
        const size_t places = defined ? r.es.arraysRead[static_cast<size_t>(p.array - 1)].a1m.size() : 0;
        size_t data = 0, ip = 0;
        for (size_t i = 0; i < places; ++i) {
            data += i < p.data.size() && !same(p.data[i], kNone);
            ip += i < p.ip.size() && !same(p.ip[i], kNone);
        }
        r.kept.push_back(data >= 3 || ip >= 3);
    }
    for (const TruthPoint& t : f.points) {
        long at = -1;
        for (size_t k = 0; k < r.es.pointsRead.size(); ++k)
            if (r.es.pointsRead[k].line <= t.dataLine + 1) at = static_cast<long>(k);
        r.pointOf.push_back(at);
    }
    return r;
}

// One place of the truth: its text and, per reading, whether the reading gives the truth there.
struct Place {
    std::string what;
    const Dresses* dress;
    bool plainRight, programRight;
};

struct Tally {
    size_t places = 0, plainRight = 0, programRight = 0;
    std::map<int, size_t> programOnly;  // per dressing: places the program reads right and the plain reading does not
    std::map<int, size_t> dressed;      // per dressing: places that wore it
};

// The places of one file, judged in both readings.
std::vector<Place> placesOf(const GenFile& f, const Reading& program, const Reading& plain) {
    std::vector<Place> out;
    static const Dresses none;
    auto lookup = [](const std::map<std::string, Dresses>& m, const std::string& field) -> const Dresses* {
        auto it = m.find(field);
        return it == m.end() ? &none : &it->second;
    };
    // The arrays: compared where the reading has the array.
    auto arrayList = [](const EsArrayRead& a, const std::string& name) -> const arofdoubleM& {
        return name == "a1m" ? a.a1m : name == "a1n" ? a.a1n : name == "b1m" ? a.b1m : name == "b1n" ? a.b1n : a.abscissa;
    };
    auto truthList = [](const TruthArray& a, const std::string& name) -> const std::vector<double>& {
        return name == "a1m" ? a.a1m : name == "a1n" ? a.a1n : name == "b1m" ? a.b1m : name == "b1n" ? a.b1n : a.abscissa;
    };
    for (size_t a = 0; a < f.arrays.size(); ++a) {
        for (const std::string name : {"a1m", "a1n", "b1m", "b1n", "abscissa"}) {
            const std::vector<double>& t = truthList(f.arrays[a], name);
            for (size_t i = 0; i < t.size(); ++i) {
                auto right = [&](const Reading& r) {
                    if (a >= r.es.arraysRead.size()) return false;
                    const arofdoubleM& l = arrayList(r.es.arraysRead[a], name);
                    return i < l.size() && same(l[i], t[i]);
                };
                out.push_back({"array " + std::to_string(a + 1) + " " + name + " item " + std::to_string(i + 1),
                               lookup(f.arrayDress, name), right(plain), right(program)});
            }
        }
        auto symmetric = [&](const Reading& r) { return a < r.es.arraysRead.size() && r.es.arraysRead[a].symmetric == f.arrays[a].symmetric; };
        out.push_back({"array " + std::to_string(a + 1) + " symmetric", lookup(f.arrayDress, "symmetric"), symmetric(plain),
                       symmetric(program)});
    }
    for (size_t k = 0; k < f.points.size(); ++k) {
        const TruthPoint& t = f.points[k];
        const std::string at = "point " + std::to_string(k + 1) + " (\"" + t.name + "\")";
        // The reading's point for this one: its own, not shared with the truth point before.
        auto point = [&](const Reading& r) -> const EsPointRead* {
            const long i = r.pointOf[k];
            if (i < 0 || (k > 0 && r.pointOf[k - 1] == i)) return nullptr;
            return &r.es.pointsRead[static_cast<size_t>(i)];
        };
        const EsPointRead* pp = point(plain);
        const EsPointRead* gp = point(program);
        auto judge = [&](const std::string& what, const std::string& field, auto right) {
            out.push_back({at + " " + what, lookup(t.dress, field), pp && right(*pp), gp && right(*gp)});
        };
        judge("name", "name", [&](const EsPointRead& p) { return p.name == t.name; });
        judge("distance", "distance", [&](const EsPointRead& p) { return same(p.distance, t.distance); });
        judge("altitude", "altitude", [&](const EsPointRead& p) { return same(p.altitude, t.altitude); });
        judge("array", "data", [&](const EsPointRead& p) { return p.array == t.array; });
        if (!t.arrayDefined) continue;
        for (size_t i = 0; i < t.data.size(); ++i)
            judge("data item " + std::to_string(i + 1), "data",
                  [&](const EsPointRead& p) { return same(i < p.data.size() ? p.data[i] : kNone, t.data[i]); });
        for (size_t i = 0; i < t.ip.size(); ++i)
            judge("ip item " + std::to_string(i + 1), "ip",
                  [&](const EsPointRead& p) { return same(i < p.ip.size() ? p.ip[i] : kNone, t.ip[i]); });
        judge("model", "model", [&](const EsPointRead& p) { return p.modelRo == t.modelRo && p.modelH == t.modelH; });
    }
    return out;
}

// Checks one file; the first fault found, or "".
std::string checkFile(const GenFile& f, Tally& tally) {
    const Reading program = readingOf(f, false), plain = readingOf(f, true);
    for (const Place& p : placesOf(f, program, plain)) {
        ++tally.places;
        tally.plainRight += p.plainRight;
        tally.programRight += p.programRight;
        for (int d : *p.dress) {
            ++tally.dressed[d];
            if (p.programRight && !p.plainRight) ++tally.programOnly[d];
        }
        if (p.plainRight && !p.programRight) return p.what + ": the plain reading gives the truth, the program does not";
    }
    // Every point of a defined array is read, or named.
    const VesConversion ves = program.es.ok ? ConvertVesToNative(SplitTextLines(program.es.vesText)) : VesConversion{};
    const std::string said = program.es.notice + "\n" + VesLeftOutText(ves.leftOut, false) + "\n" + program.es.refusal;
    for (size_t k = 0; k < f.points.size(); ++k) {
        const TruthPoint& t = f.points[k];
        const long i = program.pointOf[k];
        const bool own = i >= 0 && !(k > 0 && program.pointOf[k - 1] == i);
        if (!t.arrayDefined) {
            // Where the program reads it as a point of its array, it is left out and named.
            if (own && program.es.pointsRead[static_cast<size_t>(i)].array == t.array &&
                said.find(ShownStationName(program.es.pointsRead[static_cast<size_t>(i)].name)) == std::string::npos)
                return "point " + std::to_string(k + 1) + " of an undefined array is left out without a word";
            continue;
        }
        if (own && program.kept[static_cast<size_t>(i)]) continue;
        if (!own) return "point " + std::to_string(k + 1) + " is not read: its lines belong to another point";
        if (said.find(ShownStationName(program.es.pointsRead[static_cast<size_t>(i)].name)) == std::string::npos)
            return "point " + std::to_string(k + 1) + " is not read and not named";
    }
    return "";
}

TEST(EsKeysProperty, WhereverThePlainReadingGivesTheTruthTheProgramDoes) {
    Tally tally;
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        Generator gen(seed);
        const GenFile f = gen.file();
        const std::string fault = checkFile(f, tally);
        ASSERT_EQ(fault, "") << "file " << seed << ":\n" << fileText(f);
    }
    EXPECT_GT(tally.places, 60000u);
    // The program reads right what the plain reading does and more.
    EXPECT_GT(tally.programRight, tally.plainRight);
    std::string shown;
    for (int d = 0; d < DressCount; ++d)
        shown += std::string(kDressNames[d]) + ": " + std::to_string(tally.dressed[d]) + " places, " +
                 std::to_string(tally.programOnly[d]) + " read right by the program alone\n";
    std::printf("%zu places: the plain reading gives %zu right, the program %zu\n%s", tally.places, tally.plainRight,
                tally.programRight, shown.c_str());
    // Each dressing the plain reading misreads is read right by the program somewhere.
    for (int d : {DigitQualifier, OfPhrase, ListedKeys, PointName, PointQualifier, PerMille, EmptyField, StandIn,
                  TrailingComma, NoteNear})
        EXPECT_GT(tally.programOnly[d], 0u) << kDressNames[d];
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
