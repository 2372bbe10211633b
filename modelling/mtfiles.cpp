#include "modelling/mtfiles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/settings/host.h"
#include "core/numerics/numtext.h"
#include "modelling/mt1d.h"

namespace quor {

namespace {

const char* const kBadFile = "Error in data file";
const char* const kNoMtData = "The file holds no MT data";

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool contains(const std::string& s, const char* key) { return s.find(key) != std::string::npos; }

bool readFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Cannot open " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Replaces the MT samples of a working station and, with lines, of its project record.
void storeSamples(ProfileData& profile, int station, const mtdata& samples) {
    profile.lineStations[static_cast<size_t>(station)].mtSamples = samples;
    if (profile.lines.empty() || profile.lineStations.sharesWith(profile.stations)) return;
    const linedata& line = profile.lines[static_cast<size_t>(profile.currentLine)];
    if (static_cast<size_t>(station) >= line.stations.size()) return;
    const int32_t idx = line.stations[static_cast<size_t>(station)];
    if (idx >= 0 && static_cast<size_t>(idx) < profile.stations.size())
        profile.stations[static_cast<size_t>(idx)].mtSamples = samples;
}

void refreshAfterLoad(const po& state) {
    host().updateStationViews(state.currentStation, {true, true, true, false});
}

bool checkTarget(const po& state, std::string& error) {
    if (state.profile.lineStations.empty()) {
        error = "No stations to attach MT data to";
        return false;
    }
    if (!state.profile.lines.empty() &&
        (state.profile.currentLine < 0 || static_cast<size_t>(state.profile.currentLine) >= state.profile.lines.size())) {
        error = kBadFile;
        return false;
    }
    return true;
}

// The response of the station's model at the periods of samples; without a usable model the
// samples keep no computed values.
void computeForModel(const StationData& station, mtdata& samples) {
    for (MtSample& s : samples) s.rhoComputed = s.phaseComputed = NoValueMarker;
    const arofdoubleM& rho = station.params[0];
    if (rho.empty() || station.thickness.size() + 1 < rho.size()) return;
    MtForward1D(rho, station.thickness, samples);
}

// Values the MT computation can use: finite numbers within the open limits. The no-value marker
// of an unreadable resistivity or phase is no data and passes; a period is where a sample stands,
// so it must be a number above 0 (the marker of an unreadable period is none).
bool usableValue(double v) { return IsMissing(v) || (std::isfinite(v) && std::fabs(v) < OpenLimit); }
bool usablePeriod(double v) { return !IsMissing(v) && std::isfinite(v) && v > 0.0 && v < OpenLimit; }

// Why the samples of a block cannot be used, or "".
std::string unusableSamples(const arofdoubleM& per, const arofdoubleM& rho, const arofdoubleM& pha) {
    if (!std::all_of(per.begin(), per.end(), usablePeriod))
        return std::string(kBadFile) + ": a period that is not a positive number below 1e20";
    if (!std::all_of(rho.begin(), rho.end(), usableValue))
        return std::string(kBadFile) + ": an apparent resistivity that is not a number between -1e20 and 1e20";
    if (!std::all_of(pha.begin(), pha.end(), usableValue))
        return std::string(kBadFile) + ": a phase that is not a number between -1e20 and 1e20";
    return {};
}

// An apparent resistivity of 0 or below has no logarithm: like an unreadable one it is no value,
// which neither the MT plot nor the inversion takes.
double observedResistivity(double v) { return IsMtResistivityValue(v) ? v : NoValueMarker; }

// The position of a block in metres from its number in kilometres, or the marker when the
// computation cannot place it.
double blockPosition(double km) {
    const double pos = 1000.0 * km;
    return std::isfinite(pos) && std::fabs(pos) < OpenLimit ? pos : NoValueMarker;
}

const char* const kBadPosition = ": a block position that is not a number between -1e17 and 1e17";

// True for a word that stands for a number, readable or not: one that starts like a number (a
// digit, a point or comma before a digit, or a sign before a digit, point or comma), the
// no-value text "*", or a spelling of NaN or infinity. Any other word is text.
bool numberWord(const std::string& word) {
    const std::string w = lowerAscii(word);
    auto digit = [&](size_t i) { return i < w.size() && w[i] >= '0' && w[i] <= '9'; };
    if (w == "*" || digit(0)) return true;
    const size_t sign = !w.empty() && (w[0] == '+' || w[0] == '-') ? 1 : 0;
    if (w.compare(sign, 3, "nan") == 0 || w.compare(sign, 3, "inf") == 0) return true;
    const bool point = w.size() > sign && (w[sign] == '.' || w[sign] == ',');
    return (sign == 1 && (digit(1) || point)) || (point && digit(sign + 1));
}

// The periods of an MDF period line. Words before its first number are the line's label
// ("Periods") and are skipped. From there on every word stands for a period: one that does not
// read keeps its place (and refuses the file with the first block, as a period that is not above
// 0 does) instead of moving every later value onto the period before it.
arofdoubleM mdfPeriods(const std::string& line) {
    const arofstrM words = ParseStringList(line);
    arofdoubleM per;
    size_t k = 0;
    while (k < words.size() && !numberWord(words[k])) ++k;
    for (; k < words.size(); ++k) per.push_back(TextToFloatChecked(words[k], true, 0, 0));
    return per;
}

}  // namespace

arofdoubleM ParseMtRow(std::string_view line) {
    arofdoubleM out;
    for (const std::string& w : ParseStringList(line, 1)) out.push_back(TextToFloatChecked(w, true, 0, 0));
    return out;
}

int NearestLineStation(const ProfileData& profile, double pos) {
    int best = -1;
    double bestDistance = 1e10;
    for (size_t i = 0; i < profile.lineStations.size(); ++i) {
        const double d = std::fabs(profile.lineStations[i].linePos - pos);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool ParseMtDataText(std::string_view text, std::vector<typest>& records, std::string& error) {
    records.clear();
    arofdoubleM rho, per, pha;
    auto finishBlock = [&] {
        if (per.size() >= rho.size() && per.size() >= 2) {
            error = unusableSamples(per, rho, pha);
            if (!error.empty()) return false;
            if (records.empty()) records.push_back(typest{});
            records.back().rho = rho;
            records.back().per = per;
            records.back().pha = pha;
            rho.clear(), per.clear(), pha.clear();
        }
        return true;
    };
    bool previousWasPos = false;
    for (const std::string& raw : splitLines(text)) {
        const std::string line = lowerAscii(raw);
        const bool isPos = contains(line, "pos");
        if (isPos && previousWasPos) continue;  // a second "pos" line in a row is ignored
        previousWasPos = isPos;
        if (isPos) {
            if (!finishBlock()) return false;
            const arofdoubleM v = ParseDoubleList(line);
            if (v.empty()) {
                error = std::string(kBadFile) + ": position line without a number";
                return false;
            }
            typest rec;
            rec.pos = blockPosition(v[0]);
            if (rec.pos == NoValueMarker) {
                error = std::string(kBadFile) + kBadPosition;
                return false;
            }
            records.push_back(rec);
        }
        if (contains(line, "pha") || contains(line, "phi")) pha = ParseMtRow(line);
        if (contains(line, "per")) per = ParseMtRow(line);
        if (contains(line, "frq") && !contains(line, "freq")) {
            per = ParseMtRow(line);
            // An unreadable frequency stays unreadable (and refuses the file), never a period.
            for (double& v : per)
                if (!IsMissing(v)) v = 1.0 / v;
        }
        if (contains(line, "app.res") || contains(line, "ro_a")) rho = ParseMtRow(line);
    }
    return finishBlock();
}

bool LoadMTDataText(po& state, std::string_view text, std::string& error) {
    if (!checkTarget(state, error)) return false;
    std::vector<typest> records;
    if (!ParseMtDataText(text, records, error)) return false;
    if (std::none_of(records.begin(), records.end(), [](const typest& r) { return !r.per.empty(); })) {
        error = kNoMtData;
        return false;
    }
    arofstrM posTexts;
    arofboolM use;
    for (const typest& r : records) {
        posTexts.push_back(FloatToTextDigits(2, true, r.pos));
        use.push_back(true);
    }
    host().editMtStationPositions(posTexts, use);
    std::vector<typest> kept;
    for (size_t i = 0; i < records.size(); ++i) {
        if (i < posTexts.size()) {
            const double v = TextToFloatChecked(posTexts[i], true, 0, 0);
            if (v != NoValueMarker) records[i].pos = v;
        }
        records[i].use = i < use.size() ? bool(use[i]) : true;
        if (records[i].use) kept.push_back(records[i]);
    }
    records = std::move(kept);
    ProfileData& profile = state.profile;
    for (const typest& r : records) {
        // A position that received no block carries no samples: keep what the station had.
        if (r.per.empty()) continue;
        int station = r.pos == NoValueMarker ? state.currentStation : NearestLineStation(profile, r.pos);
        if (station < 0 || static_cast<size_t>(station) >= profile.lineStations.size()) continue;
        mtdata samples;
        for (size_t j = 0; j < r.per.size(); ++j) {
            MtSample s;
            s.period = r.per[j];
            s.rhoObserved = j < r.rho.size() ? observedResistivity(r.rho[j]) : NoValueMarker;
            s.phaseObserved = j < r.pha.size() ? r.pha[j] : NoValueMarker;
            s.rhoComputed = NoValueMarker;
            s.phaseComputed = NoValueMarker;
            s.weight = 1.0;
            samples.push_back(s);
        }
        SortMtSamples(samples);
        storeSamples(profile, station, samples);
    }
    refreshAfterLoad(state);
    return true;
}

bool LoadMDFDataText(po& state, std::string_view text, std::string_view fileName, std::string& error) {
    if (!checkTarget(state, error)) return false;
    const std::vector<std::string> lines = splitLines(text);
    if (lines.empty()) {
        error = kBadFile;
        return false;
    }
    const bool m2d = lowerAscii(std::string(fileName)).find(".m2d") != std::string::npos;
    const arofdoubleM per = mdfPeriods(lines[0]);
    const size_t nper = per.size();
    struct Block {
        double pos;
        arofdoubleM rho, pha;
    };
    std::vector<Block> blocks;
    arofdoubleM rho, pha;  // not cleared between blocks
    size_t i = 1;
    auto readRow = [&](const std::string& line, arofdoubleM& row) {
        const arofstrM words = ParseStringList(line);
        if (words.size() < nper) return false;
        row.assign(nper, 0.0);
        for (size_t k = 0; k < nper; ++k) row[k] = TextToFloatChecked(words[k], true, 0, 0);
        return true;
    };
    while (i < lines.size()) {
        while (i < lines.size() && lines[i].find('{') == std::string::npos) ++i;
        if (i >= lines.size()) break;
        ++i;  // past the "{" line
        if (!m2d) ++i;
        if (i >= lines.size()) break;
        const arofdoubleM p = ParseDoubleList(lines[i]);
        if (p.empty()) {
            error = std::string(kBadFile) + ": block position without a number";
            return false;
        }
        const double pos = blockPosition(p[0]);
        if (pos == NoValueMarker) {
            error = std::string(kBadFile) + kBadPosition;
            return false;
        }
        ++i;
        for (; i < lines.size() && lines[i].find('}') == std::string::npos; ++i) {
            const std::string line = lowerAscii(lines[i]);
            if (contains(line, "w")) continue;
            if (contains(line, "ro_a") && !readRow(line, rho)) {
                error = std::string(kBadFile) + ": resistivity row shorter than the period row";
                return false;
            }
            if (contains(line, "phi") && !readRow(line, pha)) {
                error = std::string(kBadFile) + ": phase row shorter than the period row";
                return false;
            }
        }
        if (per.size() == rho.size() && per.size() >= 2) {
            error = unusableSamples(per, rho, pha);
            if (!error.empty()) return false;
            blocks.push_back({pos, rho, pha.empty() ? arofdoubleM(rho.size(), NoValueMarker) : pha});
        }
    }
    if (blocks.empty()) {
        error = kNoMtData;
        return false;
    }
    ProfileData& profile = state.profile;
    for (const Block& b : blocks) {
        const int station = NearestLineStation(profile, b.pos);
        if (station < 0) continue;
        // The samples are made anew: computed values of earlier samples belong to other periods.
        mtdata samples(nper);
        for (size_t k = 0; k < nper; ++k) {
            samples[k].period = per[k];
            samples[k].rhoObserved = observedResistivity(b.rho[k]);
            samples[k].phaseObserved = k < b.pha.size() ? b.pha[k] : NoValueMarker;
            samples[k].weight = 1.0;
        }
        SortMtSamples(samples);
        computeForModel(profile.lineStations[static_cast<size_t>(station)], samples);
        storeSamples(profile, station, samples);
    }
    refreshAfterLoad(state);
    return true;
}

bool LoadMTData(po& state, const std::string& path, std::string& error) {
    std::string text;
    return readFile(path, text, error) && LoadMTDataText(state, text, error);
}

bool LoadMDFData(po& state, const std::string& path, std::string& error) {
    std::string text;
    return readFile(path, text, error) && LoadMDFDataText(state, text, path, error);
}

}  // namespace quor
