// Generated long survey lines, shared by the benchmarks and the tests of long work: every
// station lies over a 5-layer earth with chargeability that changes slowly along the line, its
// data are that earth's response, and it starts from a uniform model. The line exists in
// memory (for the inversion through the host) and as a native data file (for the open).
#pragma once

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "station_model.h"
#include "core/files/nativefile.h"
#include "core/project/prepare.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "modelling/stationcompute.h"
#include "modelling/vesforward.h"

namespace quor::bench {

constexpr int kLineSpacings = 30;
constexpr double kStationStep = 25.0;

// Spacing i of kLineSpacings, logarithmic from 1.5 to 1000 m.
inline double LineSpacing(int i) { return 1.5 * std::pow(1000.0 / 1.5, double(i) / (kLineSpacings - 1)); }

// The earth under station i of an n-station line.
inline void SetLineEarth(StationData& st, int i, int n) {
    const double f = 1.0 + 0.5 * i / n;
    SetModel(st, {120 * f, 35, 400 * f, 15, 800}, {2, 8, 1, 12 * f, 3}, {3 * f, 12, 25, 60 * f});
}

// The model every station starts from.
inline void SetUniformStart(StationData& st) { SetModel(st, {100, 100, 100, 100, 100}, {4, 4, 4, 4, 4}, {4, 10, 20, 50}); }

// A project with the spacings of the generated lines and no station, its electrode geometry
// prepared, the settings at their defaults but for a run that never stops to ask.
inline void PrepareLineProfile() {
    project = po();
    ProfileData& p = project.profile;
    p.frequencies = {0, 0};
    for (int i = 0; i < kLineSpacings; ++i) p.sp.push_back(LineSpacing(i));
    for (double s : p.sp) p.mn.push_back(s / 5);
    p.hasMn = true;
    p.hasDataKind = {true, true};
    p.hasParamKind = {true, true};
    for (auto* a : {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) a->assign(kLineSpacings, 0.0);
    RestoreDefaultSettings();
    waterResistivity = 0.0;
    maxiter = 50;
    eps_Alarm = 1e30;  // no question between stations
    PrepareElectrodeGeometry(p);
}

// Station i of an n-station line of the prepared profile: the earth's data, the start model
// and its response.
inline StationData LineStation(int i, int n) {
    StationData st;
    st.name = "S" + std::to_string(i + 1);
    st.linePos = kStationStep * i;
    st.hasDataKind = {true, true};
    st.hasParamKind = {true, true};
    SetStationSpacings(st);
    SetLineEarth(st, i, n);
    st.computed = {ararofdoubleM{arofdoubleM(kLineSpacings, 0.0)}, ararofdoubleM{arofdoubleM(kLineSpacings, 0.0)}};
    st.weights = {ararofdoubleM{arofdoubleM(kLineSpacings, 1.0)}, ararofdoubleM{arofdoubleM(kLineSpacings, 1.0)}};
    ComputeStation(st, false, false);
    st.observed = st.computed;
    SetUniformStart(st);
    ComputeStation(st, false, true);
    return st;
}

// An n-station line in memory; leaves the project prepared for it (without its stations).
inline std::vector<StationData> GenerateLine(int n) {
    PrepareLineProfile();
    std::vector<StationData> line;
    for (int i = 0; i < n; ++i) line.push_back(LineStation(i, n));
    return line;
}

namespace detail {
inline void appendNumber(std::string& text, double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    text.append(buf, r.ptr);
}
}  // namespace detail

// The native data text of an n-station line (Schlumberger spacings with their MN row, stations
// kStationStep apart, "ro_a" and "eta_a"). The data are computed with the geometry that the
// reader builds from that text, so that a line opened from it is fitted exactly by its earth.
// Changes the project and the forward geometry; the caller sets them again.
inline std::string GenerateLineText(int n) {
    std::string head = "0 0\n";
    for (int i = 0; i < kLineSpacings; ++i) {
        if (i) head += ' ';
        detail::appendNumber(head, LineSpacing(i));
    }
    head += '\n';
    for (int i = 0; i < kLineSpacings; ++i) {
        if (i) head += ' ';
        detail::appendNumber(head, LineSpacing(i) / 5);
    }
    head += '\n';
    // The reader's profile: the header and one station of placeholder data.
    std::string skeleton = head + "{\nS1\n0\n";
    for (const char* kind : {"ro_a", "eta_a"}) {
        skeleton += kind;
        for (int i = 0; i < kLineSpacings; ++i) skeleton += " 1";
        skeleton += '\n';
    }
    skeleton += "}\n";
    project = po();
    RestoreDefaultSettings();
    waterResistivity = 0.0;
    if (!ReadNativeDataText(skeleton, project.profile)) return {};
    ProfileData& p = project.profile;
    PrepareProject(p);
    PrepareElectrodeGeometry(p);
    StationData st = p.lineStations[0];
    st.hasDataKind = {true, true};
    st.hasParamKind = {true, true};
    SetStationSpacings(st);
    std::string text = head;
    for (int i = 0; i < n; ++i) {
        SetLineEarth(st, i, n);
        for (int k = 0; k < 2; ++k) st.computed[static_cast<size_t>(k)] = {arofdoubleM(kLineSpacings, 0.0)};
        ComputeStation(st, false, false);
        text += "{\nS" + std::to_string(i + 1) + '\n';
        detail::appendNumber(text, kStationStep * i);
        text += '\n';
        for (int k = 0; k < 2; ++k) {
            text += k == 0 ? "ro_a" : "eta_a";
            for (double v : st.computed[static_cast<size_t>(k)][0]) {
                text += ' ';
                detail::appendNumber(text, v);
            }
            text += '\n';
        }
        text += "}\n";
    }
    project = po();
    return text;
}

// The generated line's text with every station's position line given X and Y: place(i, p) gives
// station i at position p its plan location.
template <class Place>
std::string WithPlanLocations(const std::string& text, Place place) {
    std::istringstream in(text);
    std::string out, line;
    out.reserve(text.size() + text.size() / 8);
    int afterBrace = -1;  // lines read since the last "{"
    int station = 0;
    while (std::getline(in, line)) {
        if (line.find('{') != std::string::npos) afterBrace = 0;
        else if (afterBrace >= 0) ++afterBrace;
        if (afterBrace == 2) {
            const std::pair<double, double> xy = place(station, std::stod(line));
            line += " 0 " + std::to_string(xy.first) + ' ' + std::to_string(xy.second);
            ++station;
            afterBrace = -1;
        }
        out += line;
        out += '\n';
    }
    return out;
}

// Along a gently curved track with a sideways scatter, so that the plan has a spread and many
// stations lie on the outline of the survey.
inline std::string SpreadOverPlan(const std::string& text) {
    return WithPlanLocations(text, [](int station, double p) {
        return std::pair{p + 40.0 * std::sin(station * 0.37), 0.02 * p * p / (1.0 + p) + 60.0 * std::cos(station * 1.7)};
    });
}

// Along a line of two straight legs, the second turned 40 degrees at the middle station.
inline std::string BentLine(const std::string& text, int n) {
    const double middle = kStationStep * (n / 2);
    return WithPlanLocations(text, [middle](int, double p) {
        if (p <= middle) return std::pair{p, 0.0};
        const double a = 40.0 * std::acos(-1.0) / 180.0;
        return std::pair{middle + (p - middle) * std::cos(a), (p - middle) * std::sin(a)};
    });
}

}  // namespace quor::bench
