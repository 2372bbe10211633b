#include "core/files/dataexport.h"

#include <cmath>
#include <vector>

#include "core/files/foreign_readers.h"
#include "core/numerics/numtext.h"
#include "core/files/textfile.h"
#include "core/project/prepare.h"

namespace quor {

namespace {

double at(const arofdoubleM& a, size_t i) { return i < a.size() ? a[i] : NoValueMarker; }

double firstCurveValue(const ararofdoubleM& m, size_t i) { return m.empty() ? NoValueMarker : at(m[0], i); }

constexpr const char* ColumnHeader = "sp mn  ro_a  eta_a a b m n";

// The kind-0 value of a row as a resistance. The project holds apparent resistivities; reading
// the file back multiplies the resistance by the geometric factor of the row's electrode
// positions as written (with the digits of the export, not the project's), so the value is
// divided by that factor. Of the quotient and its neighbours the one whose product with the
// factor gives the held value exactly is taken, and it is written in full. A missing value, or
// a written layout without a usable factor, stays "*".
std::string resistanceText(double apparent, double readFactor) {
    if (IsMissing(apparent) || !std::isfinite(readFactor) || readFactor == 0.0) return "*";
    double r = apparent / readFactor;
    for (double c : {r, std::nextafter(r, HUGE_VAL), std::nextafter(r, -HUGE_VAL)})
        if (c * readFactor == apparent) {
            r = c;
            break;
        }
    return std::isfinite(r) ? FloatToShortText(r) : "*";
}

}  // namespace

std::string DataTextExport(const ProfileData& p, bool observed) {
    std::string out;
    out += "freq " + FloatToText23(p.frequencies.empty() ? 0.0 : p.frequencies[0]) + "\r\n";
    // Resistance data keep their header frequency (the forward computation uses it), so the
    // values go out as resistances: a reader multiplies them by the geometric factors again.
    const bool resistances = HoldsResistanceData(p);
    // The positions are the same for every station: their factors are found once.
    std::vector<std::string> spacings, electrodes;
    arofdoubleM readFactors;
    auto item = [](const std::string& text) { return text + " "; };
    for (size_t j = 0; j < p.sp.size(); ++j) {
        spacings.push_back(item(FloatToTextDigits(1, true, p.sp[j])) +
                           item(j < p.mn.size() ? FloatToTextDigits(1, true, p.mn[j]) : "0"));
        std::string e;
        for (const arofdoubleM* a : {&p.ax, &p.bx, &p.mx, &p.nx}) e += item(FloatToTextDigits(1, true, at(*a, j)));
        electrodes.push_back(e);
        if (resistances) readFactors.push_back(VesRowReadFactor(ColumnHeader, spacings[j] + "* * " + e));
    }
    for (const StationData& s : p.stations) {
        out += "name " + s.name + "\r\n";
        out += "XYZ " + FloatToText23(s.x) + " " + FloatToText23(s.y) + " " + FloatToText23(s.z) + "\r\n";
        out += std::string(ColumnHeader) + "\r\n";
        const auto& values = observed ? s.observed : s.computed;
        for (size_t j = 0; j < p.sp.size(); ++j) {
            if (IsMissing(firstCurveValue(s.observed[0], j)) && IsMissing(firstCurveValue(s.observed[1], j))) continue;
            const double value = firstCurveValue(values[0], j);
            const std::string rho =
                resistances ? resistanceText(value, readFactors[j]) : FloatToTextDigits(2, true, value);
            const std::string eta = s.hasParamKind[1] ? FloatToTextDigits(2, true, firstCurveValue(values[1], j)) : "*";
            out += spacings[j] + item(rho) + item(eta) + electrodes[j] + "\r\n";
        }
    }
    return out;
}

bool WriteDataText(const std::string& fileName, const ProfileData& profile, bool observed) {
    return WriteFileAtomic(fileName, DataTextExport(profile, observed));
}

}  // namespace quor
