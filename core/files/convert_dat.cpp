// Converters of the ".dat" and ".dtg" field-data files into the native text form.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/files/foreign_readers.h"
#include "core/files/foreign_text.h"
#include "core/files/nativefile.h"
#include "core/settings/host.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool isBlankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// The position line of a station block: position and elevation in exponent form.
std::string positionLine(double position, double elevation) {
    return FloatToText23(position) + " " + FloatToText23(elevation);
}

// An electrode row: the key, then every coordinate in exponent form followed by one blank.
std::string electrodeRow(std::string_view key, const arofdoubleM& values) {
    std::string s(key);
    for (double v : values) s += FloatToText23(v) + " ";
    return s;
}

bool isDatLetter(char c) {
    return c == 's' || c == 'w' || c == 'v' || c == 'n' || c == 'd' || c == 'p' || c == 'u';
}

// Geometric factor 2 pi / (1/AM - 1/AN - 1/BM + 1/BN) of electrodes on the x axis; an absent
// electrode takes part with its marker coordinate.
double geometricFactor(double a, double b, double m, double n) {
    const long double am = std::fabs(static_cast<long double>(a) - m);
    const long double an = std::fabs(static_cast<long double>(a) - n);
    const long double bm = std::fabs(static_cast<long double>(b) - m);
    const long double bn = std::fabs(static_cast<long double>(b) - n);
    const long double d = 1.0L / am - 1.0L / an - 1.0L / bm + 1.0L / bn;
    return static_cast<double>(2.0L * std::numbers::pi_v<long double> / d);
}

// value / current * K; no value when any input is missing or the current is 0.
double resistivityFromVoltage(double voltage, double current, double k) {
    if (IsMissing(voltage) || IsMissing(current) || current == 0.0 || !std::isfinite(k)) return NoValueMarker;
    return voltage / current * k;
}

// Whether a station's values are enough for the native reader to keep it.
bool givesValues(const arofdoubleM& values) {
    return static_cast<size_t>(std::count_if(values.begin(), values.end(), [](double v) { return !IsMissing(v); })) >=
           MinStationValues;
}

// Whether a word is a whole number as the plain syntax writes it; its value in `value`.
bool wholeNumberWord(const std::string& word, double& value) {
    value = TextToFloatChecked(word, false, 0.0, 0.0);
    return !IsMissing(value) && value == std::floor(value);
}

size_t valueCount(const arofdoubleM& values) {
    return static_cast<size_t>(std::count_if(values.begin(), values.end(), [](double v) { return !IsMissing(v); }));
}

bool holdsName(const std::string& name) { return name.find_first_not_of(" \t\r") != std::string::npos; }

// Whether a reading holds what the plain reading holds. Where a spacing of the plain reading is no
// number, the native reader reads none of its stations, and any reading holds as much. Otherwise
// the reading holds as many spacings, and every station the plain reading keeps it keeps too, at
// the same name line, with at least as many values of each kind (resistivity, chargeability,
// position, elevation) and a name where the plain one has a name. A number the reading took as the
// station's tag ("VES 2" before the values) is read as the station's number, not lost. A station
// that the plain reading reads out of step (its counts line no counts line) is made of other
// stations' lines: the reading need not keep it at its line, only as many stations in all.
template <class Conversion>
bool holdsThePlainReading(const Conversion& reading, const Conversion& plain) {
    if (plain.spacings.empty() || valueCount(plain.spacings) < plain.spacings.size()) return true;
    if (valueCount(reading.spacings) < plain.spacings.size()) return false;
    size_t plainKept = 0, readingKept = 0;
    for (const ConvertedStation& r : reading.stations) readingKept += r.givesValues;
    for (const ConvertedStation& p : plain.stations) {
        if (!p.givesValues) continue;
        ++plainKept;
        const auto r = std::find_if(reading.stations.begin(), reading.stations.end(),
                                    [&](const ConvertedStation& s) { return s.line == p.line; });
        // A station made of other stations' lines is counted, not matched by line; where the
        // reading has a station at its line, that one gives values too.
        if (!p.uncounted.empty()) {
            if (r != reading.stations.end() && !r->givesValues) return false;
            continue;
        }
        if (r == reading.stations.end() || !r->givesValues) return false;
        if (valueCount(r->resistivities) + r->resistivityTags < valueCount(p.resistivities) ||
            valueCount(r->chargeabilities) + r->chargeabilityTags < valueCount(p.chargeabilities) ||
            valueCount({r->position, r->elevation}) < valueCount({p.position, p.elevation}))
            return false;
        if (holdsName(p.name) && !holdsName(r->name)) return false;
    }
    return readingKept >= plainKept;
}

// The reading of a file that a reader takes: the first of kBlockReadings that holds what the
// plain reading holds, else the plain reading. A reading with allowances that refuses the file
// never stands for a plain reading that reads it; where the plain reading refuses it, the first
// reading that reads it is taken.
template <class Conversion, class Convert>
Conversion readingAtLeastThePlain(Convert convert) {
    Conversion plain = convert(kPlainReading);
    for (const BlockReading& how : kBlockReadings) {
        Conversion c = convert(how);
        if (c.ok && (!plain.ok || holdsThePlainReading(c, plain))) return c;
    }
    return plain;
}

}  // namespace

std::string StationsNotReadText(size_t declared, const std::vector<ConvertedStation>& stations, size_t kept,
                                const std::string& stopped) {
    const auto uncounted =
        std::find_if(stations.begin(), stations.end(), [](const ConvertedStation& s) { return !s.uncounted.empty(); });
    if (kept >= declared && uncounted == stations.end()) return {};
    std::string text = "The file says it holds " + std::to_string(declared) + (declared == 1 ? " station" : " stations") +
                       "; " + std::to_string(kept) + (kept == 1 ? " is" : " are") + " read. ";
    if (!stopped.empty()) return text + stopped;
    if (kept >= declared)
        return text + "Station " + std::to_string(uncounted - stations.begin() + 1) + ", " +
               ShownStationName(uncounted->name) + " at line " + std::to_string(uncounted->line) + ", is read out of step: " +
               uncounted->uncounted + ". The stations from it on may be made of other lines, and stations of the file may be lost.";
    const auto notRead = std::find_if(stations.begin(), stations.end(), [](const ConvertedStation& s) { return !s.givesValues; });
    if (notRead != stations.end())
        return text + "The first station not read is station " + std::to_string(notRead - stations.begin() + 1) + ", " +
               ShownStationName(notRead->name) + " at line " + std::to_string(notRead->line) + ", which gives fewer than " +
               std::to_string(MinStationValues) + " values.";
    if (stations.empty()) return text + "The file ends before its first station.";
    return text + "The file ends after station " + std::to_string(stations.size()) + ", " +
           ShownStationName(stations.back().name) + "; the first station not read is station " +
           std::to_string(stations.size() + 1) + ".";
}

// ---------------------------------------------------------------- ".dat"

namespace {

// One reading of a ".dat" file, its value blocks read as `how` says. letterUsed: the array letter the question gave on an earlier
// reading, or 0 to take it from the file (and ask); on return the letter used.
DatConversion convertDat(const arofstrM& lines, const arofstrM* dprLines, BlockReading how, char& letterUsed) {
    DatConversion out;
    TextLineCursor in(lines);
    in.next();
    in.next();
    const std::string line3 = LowerAscii(in.next());
    const arofdoubleM counts = ParseDoubleList(line3);
    if (counts.size() < 3) {  // station count, IP flag and spacing count are all needed
        out.refusal = "Error in data file: line 3 holds fewer than three numbers (the stations, the chargeability "
                      "flag and the spacings).";
        return out;
    }
    const int stationsDeclared = RoundToInt(counts[0]);
    const bool ip = RoundToInt(counts[1]) == 1;
    const int n = RoundToInt(counts[2]);
    if (n < 0) {
        out.refusal = "Error in data file: the count of spacings on line 3 is below 0.";
        return out;
    }
    const arofstrM words = ParseStringList(line3);
    char letter = words.size() >= 4 ? words[3][0] : '\0';

    // CaptionLines: lines without a number or stand-in before the spacings are their caption.
    auto holdsValue = [](const std::string& line) {
        const std::vector<RowWord> words = RowWordsOf(line);
        return std::any_of(words.begin(), words.end(), [](const RowWord& w) { return w.number || w.standIn; });
    };
    size_t captionEnd = in.position();
    if (how.allowances)
        while (captionEnd < lines.size() && !holdsValue(lines[captionEnd])) ++captionEnd;
    if (captionEnd < lines.size())
        while (in.position() < captionEnd) in.next();
    // Spacings, read once before the question. A file that ends inside them has only the
    // spacings it holds. Every one must be a number, and a sounding needs three: a file that
    // gives no such spacings is refused, naming the spacing and its line.
    const size_t spacingsLine = in.position() + 1;
    const ValueBlockReading spacingBlock = ReadValueBlockWords(n, in, how);
    const arofdoubleM& spacings = spacingBlock.values;
    const size_t m = spacings.size();
    constexpr size_t kMinSpacings = 3;  // as the native text needs
    if (m < kMinSpacings) {
        out.refusal = "Error in data file: the file gives " + std::to_string(m) + (m == 1 ? " spacing" : " spacings") +
                      "; a sounding needs at least " + std::to_string(kMinSpacings) + ".";
        return out;
    }
    size_t place = 0;
    for (const BlockWord& b : spacingBlock.words) {
        if (!b.place) continue;
        if (place < m && IsMissing(b.value)) {
            const std::string word = b.text.empty() ? "an empty field" : "\"" + ShownFileText(b.text) + "\"";
            out.refusal = "Error in data file: spacing " + std::to_string(place + 1) + " (" + word + " on line " +
                          std::to_string(spacingsLine + b.line) + ") is not a number.";
            return out;
        }
        ++place;
    }

    if (letterUsed != '\0') letter = letterUsed;
    while (!isDatLetter(letter)) {
        const std::string answer = host().inputBox("Set array type: s/w/v/n/d/p", "", "s");
        letter = answer.empty() ? '\0' : answer[0];
    }

    // Stations.
    struct Station {
        std::string name;
        arofdoubleM res, eta;
    };
    std::vector<Station> stations;
    while (static_cast<int>(stations.size()) < stationsDeclared) {
        while (!in.atEnd() && isBlankLine(lines[in.position()])) in.next();
        if (in.atEnd()) break;
        Station st;
        st.name = in.next();
        const size_t nameLine = in.position();
        st.res.assign(m, NoValueMarker);
        st.eta.assign(m, NoValueMarker);
        const std::string countsText = in.next();
        const arofintM c = ParseIntList(countsText);
        // The first word of the counts line is the count of resistivities: a whole number from 1 to n.
        const arofstrM countWords = ParseStringList(countsText);
        double count = 0;
        std::string uncounted;
        if (countWords.empty() || !wholeNumberWord(countWords[0], count) || count < 1 || count > n)
            uncounted = "its counts line (line " + std::to_string(nameLine + 1) + ", \"" + ShownFileText(countsText) +
                        "\") gives no count of values from 1 to " + std::to_string(n);
        size_t resTags = 0, etaTags = 0;
        const arofdoubleM res = ReadValueBlock(c.empty() ? 0 : c[0], in, false, how, nullptr, &resTags);
        for (size_t i = 0; i < res.size() && i < m; ++i) st.res[i] = res[i];
        // A counts line without the second count gives the station no chargeability values and
        // reads no block for them.
        if (ip && c.size() >= 2) {
            const arofdoubleM eta = ReadValueBlock(c[1], in, false, how, nullptr, &etaTags);
            for (size_t i = 0; i < eta.size() && i < m; ++i) st.eta[i] = eta[i];
        }
        out.stations.push_back({st.name, nameLine, givesValues(st.res) || (ip && givesValues(st.eta)), st.res,
                                ip ? st.eta : arofdoubleM{}});
        out.stations.back().resistivityTags = resTags;
        out.stations.back().chargeabilityTags = etaTags;
        out.stations.back().uncounted = std::move(uncounted);
        stations.push_back(std::move(st));
    }
    out.stationsDeclared = stationsDeclared > 0 ? static_cast<size_t>(stationsDeclared) : 0;

    arofdoubleM positions(stations.size()), elevations(stations.size(), 0.0);
    for (size_t k = 0; k < positions.size(); ++k) positions[k] = static_cast<double>(k + 1);
    if (dprLines) ApplyPositionFile(*dprLines, positions, elevations);
    for (size_t k = 0; k < stations.size(); ++k) {
        out.stations[k].position = positions[k];
        out.stations[k].elevation = elevations[k];
    }
    out.spacings = spacings;

    std::string& t = out.text;
    switch (letter) {
        case 'd': t += DoubleArrayToText({0, 1, 1}, "", 0, true); break;
        case 'p':
        case 'u': t += DoubleArrayToText({0, 2}, "", 0, true); break;
        default: t += DoubleArrayToText({0, 0}, "", 0, true); break;
    }
    t += '\n';
    t += DoubleArrayToText(spacings, "", 2, true) + '\n';
    if (letter == 'w' || letter == 'v' || letter == 'n') {
        arofdoubleM mn(m);
        for (size_t i = 0; i < m; ++i) mn[i] = 2.0 * spacings[i] / 3.0;
        t += DoubleArrayToText(mn, "", 2, true) + '\n';
    }
    for (size_t k = 0; k < stations.size(); ++k) {
        t += "{\n";
        t += stations[k].name + '\n';
        t += positionLine(positions[k], elevations[k]) + '\n';
        t += DoubleArrayToText(stations[k].res, " ro_a ", 2, true) + '\n';
        if (ip) t += DoubleArrayToText(stations[k].eta, " eta_a ", 2, true) + '\n';
        t += "}\n";
    }
    letterUsed = letter;
    out.ok = true;
    out.chargeability = ip;
    out.stationCount = stations.size();
    return out;
}

}  // namespace

DatConversion ConvertDatToNative(const arofstrM& lines, const arofstrM* dprLines) {
    char letter = '\0';
    return readingAtLeastThePlain<DatConversion>(
        [&](BlockReading how) { return convertDat(lines, dprLines, how, letter); });
}

// ---------------------------------------------------------------- ".dtg"

namespace {

// One reading of a ".dtg" file, its value blocks ended as in convertDat. answer: the array word
// the question gave on an earlier reading, or empty to take it from the file (and ask); on return
// the answer given, if any.
DtgConversion convertDtg(const arofstrM& lines, const arofstrM* dprLines, BlockReading how, std::string& answer) {
    DtgConversion out;
    TextLineCursor in(lines);
    in.next();
    in.next();
    const std::string line3 = LowerAscii(in.next());
    // The counts of line 3 are places (stations, IP flag, spacings, MN lengths, mode): the first
    // four must be numbers, and a mode that is not a number is no mode.
    const arofdoubleM items = ParseValueList(line3);
    if (items.size() < 4 || std::any_of(items.begin(), items.begin() + 4, [](double v) { return IsMissing(v); }))
        return out;
    arofintM head;
    for (size_t i = 0; i < items.size() && i < 5; ++i) head.push_back(IsMissing(items[i]) ? 0 : RoundToInt(items[i]));
    const int S = head[0];
    const bool ip = head[1] == 1;
    // Every value takes at least one character: a count above the file's size cannot be held
    // (counts near the integer limits end here too).
    size_t characters = 0;
    for (const std::string& l : lines) characters += l.size() + 1;
    const int64_t countAB = head[2], countMN = static_cast<int64_t>(head[3]) + 1;
    if (countAB < 1 || countMN < 1) return out;
    if (static_cast<uint64_t>(countAB) > characters || static_cast<uint64_t>(countMN) > characters) return out;
    const int nAB = static_cast<int>(countAB);
    const int nMN = static_cast<int>(countMN);
    const int mode = head.size() >= 5 ? head[4] : 0;
    const arofstrM words = ParseStringList(line3);
    const bool hasWord = words.size() >= 6;
    std::string arrayWord = hasWord ? words[5] : std::string();

    // Positions of the declared stations; a file cannot hold more stations than lines.
    const size_t declared = S > 0 ? std::min(static_cast<size_t>(S), lines.size()) : 0;
    arofdoubleM positions(declared), elevations(declared, 0.0);
    for (size_t k = 0; k < declared; ++k) positions[k] = static_cast<double>(k + 1);
    if (dprLines) ApplyPositionFile(*dprLines, positions, elevations);

    // The j-th change goes with the j-th MN length: an item that is not a number cannot be
    // paired, and left out it would pair every later change with the MN length before its own.
    arofintM changes;
    for (const double v : ParseValueList(in.next())) {
        if (IsMissing(v)) return out;
        changes.push_back(RoundToInt(v));
    }
    // A file that ends inside the MN or AB/2 block holds no station either; reading it as
    // padded with zeros would only size the lists by a damaged count.
    const arofdoubleM mnValues = ReadValueBlock(nMN, in, false, how);
    if (mnValues.size() < static_cast<size_t>(nMN)) return out;
    const arofdoubleM abValues = ReadValueBlock(nAB, in, false, how);
    if (abValues.size() < static_cast<size_t>(nAB)) return out;

    const bool singleOverlap = hasWord && contains(arrayWord, "_");
    // Array letter: the last of the tests s, w, v, n, d, p, pd that succeeds.
    auto letterOf = [](const std::string& w) -> std::string {
        std::string found;
        for (const char* t : {"s", "w", "v", "n", "d", "p", "pd"})
            if (contains(w, t)) found = t;
        return found;
    };
    std::string letter = hasWord && !contains(arrayWord, "{") ? letterOf(arrayWord) : std::string();
    if (letter.empty() && !answer.empty()) letter = letterOf(answer);
    while (letter.empty()) {
        arrayWord = host().inputBox("Set array type: s/w/v/n/d/p/pd", "", "s");
        letter = letterOf(arrayWord);
        if (!letter.empty()) answer = arrayWord;
    }

    // Expanded spacings with the overlap points.
    struct Pair {
        double s, m;
    };
    std::vector<Pair> pairs;
    std::vector<size_t> last(static_cast<size_t>(nAB));
    size_t j = 0;
    for (size_t i = 0; i < static_cast<size_t>(nAB); ++i) {
        pairs.push_back({abValues[i], mnValues[j]});
        if (j < changes.size() && changes[j] == static_cast<int32_t>(i + 1)) {
            if (j + 1 >= mnValues.size()) return out;  // more changes than MN lengths
            pairs.push_back({abValues[i], mnValues[j + 1]});
            if (!singleOverlap) {
                if (i + 1 >= abValues.size()) return out;  // no AB/2 value after the change
                pairs.push_back({abValues[i + 1], mnValues[j]});
            }
            ++j;
        }
        last[i] = pairs.size() - 1;
    }

    const size_t np = pairs.size();
    arofdoubleM sv(np), mv(np), ax(np), bx(np), mx(np), nx(np), K(np);
    for (const Pair& p : pairs) out.spacings.push_back(p.s), out.spacings.push_back(p.m);
    for (size_t i = 0; i < np; ++i) {
        const double s = pairs[i].s, m = pairs[i].m;
        sv[i] = s;
        mv[i] = m;
        double A = NoValueMarker, B = NoValueMarker, M = NoValueMarker, N = NoValueMarker;
        if (letter == "s" || letter == "v") A = -s, B = s, M = -m / 2, N = m / 2;
        else if (letter == "w") A = -3 * s / 2, B = 3 * s / 2, M = -m / 2, N = m / 2;
        else if (letter == "n") A = -3 * s / 2, B = -m / 2, M = m / 2, N = 3 * s / 2;
        else if (letter == "d") A = -s / 2 - m / 2, B = -s / 2 + m / 2, M = s / 2 - m / 2, N = s / 2 + m / 2;
        else if (letter == "p") A = -s / 2, M = s / 2;
        else if (letter == "pd") A = 0, M = s - m / 2, N = s + m / 2;
        ax[i] = A, bx[i] = B, mx[i] = M, nx[i] = N;
        K[i] = geometricFactor(A, B, M, N);
    }

    std::string& t = out.text;
    t += "0 5\n";
    t += DoubleArrayToText(sv, "", 1, true) + '\n';
    t += DoubleArrayToText(mv, "mn ", 1, true) + '\n';
    t += electrodeRow("Ax ", ax) + '\n';
    t += electrodeRow("Mx ", mx) + '\n';
    if (letter != "p") t += electrodeRow("Nx ", nx) + '\n';
    if (letter != "p" && letter != "pd") t += electrodeRow("Bx ", bx) + '\n';

    double current0 = NoValueMarker;
    if (mode == -3 || mode == -4) {
        const arofdoubleM c = ParseDoubleList(in.next());
        if (!c.empty()) current0 = c[0];
    }

    out.stationsDeclared = S > 0 ? static_cast<size_t>(S) : 0;
    for (size_t k = 0; k < declared; ++k) {
        if (in.atEnd()) break;  // the file holds fewer stations than it declares
        const std::string name = in.next();
        const size_t nameLine = in.position();
        // The second item is the count, in its place. A counts line that gives no count of AB/2
        // values (a number from 1 to nAB) leaves the station's lines unknown: the stations before
        // it are read, and it and those after it are not, with the reason.
        const std::string countsText = in.next();
        // (The plain reading takes the line's second number.)
        const arofdoubleM counts = how.allowances ? ParseValueList(countsText) : ParseDoubleList(countsText);
        const bool counted = counts.size() >= 2 && !IsMissing(counts[1]);
        const int c = counted ? RoundToInt(counts[1]) : 0;
        if (c < 1 || c > nAB) {
            out.stopped = "Station " + std::to_string(k + 1) + ", " + ShownStationName(name) + " at line " +
                          std::to_string(nameLine) + ", is not read: its counts line (line " +
                          std::to_string(nameLine + 1) + ", \"" + ShownFileText(countsText) +
                          "\") gives no count of AB/2 values from 1 to " + std::to_string(nAB) +
                          " as its second number, so neither it nor the stations after it can be read.";
            break;
        }
        t += "{\n";
        t += name + '\n';
        t += positionLine(positions[k], elevations[k]) + '\n';
        const int count = static_cast<int>(last[static_cast<size_t>(c - 1)] + 1);
        // The values past the file's end are 0 in the text; for the comparison of readings they are
        // none (held: the places the lines hold).
        size_t held = 0, heldCurrents = 0, heldEta = 0, resTags = 0, currentTags = 0, etaTags = 0;
        arofdoubleM values = ReadValueBlock(count, in, true, how, &held, &resTags);
        if (mode == 3 || mode == 4) {
            const arofdoubleM currents = ReadValueBlock(count, in, true, how, &heldCurrents, &currentTags);
            resTags = std::max(resTags, currentTags);
            for (size_t i = 0; i < values.size(); ++i) values[i] = resistivityFromVoltage(values[i], currents[i], K[i]);
            held = std::min(held, heldCurrents);
        } else if (mode == -3 || mode == -4) {
            for (size_t i = 0; i < values.size(); ++i) values[i] = resistivityFromVoltage(values[i], current0, K[i]);
        }
        t += DoubleArrayToText(values, "ro_a ", 2, true) + '\n';
        arofdoubleM eta;
        if (ip) {
            eta = ReadValueBlock(count, in, true, how, &heldEta, &etaTags);
            t += DoubleArrayToText(eta, "eta_a ", 2, true) + '\n';
        }
        const bool gives = givesValues(values) || givesValues(eta);
        values.resize(held);
        eta.resize(std::min(eta.size(), heldEta));
        out.stations.push_back({name, nameLine, gives, std::move(values), std::move(eta), positions[k], elevations[k],
                                resTags, etaTags});
        // A counts line of other words than whole numbers ("eta: 15 ; 7.25") is a line of another
        // station read out of step; its station is read, and the notice says so.
        const arofstrM countWords = ParseStringList(countsText);
        double first = 0, second = 0;
        if (countWords.size() < 2 || !wholeNumberWord(countWords[0], first) || !wholeNumberWord(countWords[1], second))
            out.stations.back().uncounted = "its counts line (line " + std::to_string(nameLine + 1) + ", \"" +
                                            ShownFileText(countsText) + "\") holds other words than two whole numbers";
        t += "}\n";
    }
    if (out.stations.empty() && !out.stopped.empty()) {
        out.refusal = "Error in data file: " + out.stopped;
        return out;
    }
    out.ok = true;
    out.chargeability = ip;
    out.stationCount = declared;
    return out;
}

}  // namespace

DtgConversion ConvertDtgToNative(const arofstrM& lines, const arofstrM* dprLines) {
    std::string answer;
    return readingAtLeastThePlain<DtgConversion>(
        [&](BlockReading how) { return convertDtg(lines, dprLines, how, answer); });
}

}  // namespace quor
