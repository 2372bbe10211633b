#include "core/files/dataexport.h"

#include <cmath>

#include "core/numerics/numtext.h"
#include "core/files/textfile.h"
#include "core/project/forwardstate.h"
#include "core/project/prepare.h"

namespace quor {

namespace {

double at(const arofdoubleM& a, size_t i) { return i < a.size() ? a[i] : NoValueMarker; }

double firstCurveValue(const ararofdoubleM& m, size_t i) { return m.empty() ? NoValueMarker : at(m[0], i); }

// The kind-0 value of spacing j as a resistance: the project holds apparent resistivities, which
// the preparation made from the file's resistances with the geometric factors of the current
// electrode geometry; the same factors take them back. Written in full so that the read-back
// multiplication gives the held value again; a missing value stays "*".
std::string resistanceText(double apparent, size_t j) {
    if (IsMissing(apparent)) return "*";
    const double r = j < geomFactors.size() ? apparent / geomFactors[j] : apparent;
    return std::isfinite(r) ? FloatToShortText(r) : "*";
}

}  // namespace

std::string DataTextExport(const ProfileData& p, bool observed) {
    std::string out;
    out += "freq " + FloatToText23(p.frequencies.empty() ? 0.0 : p.frequencies[0]) + "\r\n";
    // Resistance data keep their header frequency (the forward computation uses it), so the
    // values go out as resistances: a reader multiplies them by the geometric factors again.
    const bool resistances = HoldsResistanceData(p);
    for (const StationData& s : p.stations) {
        out += "name " + s.name + "\r\n";
        out += "XYZ " + FloatToText23(s.x) + " " + FloatToText23(s.y) + " " + FloatToText23(s.z) + "\r\n";
        out += "sp mn  ro_a  eta_a a b m n\r\n";
        const auto& values = observed ? s.observed : s.computed;
        for (size_t j = 0; j < p.sp.size(); ++j) {
            if (IsMissing(firstCurveValue(s.observed[0], j)) && IsMissing(firstCurveValue(s.observed[1], j))) continue;
            std::string row;
            auto item = [&row](const std::string& text) { row += text + " "; };
            item(FloatToTextDigits(1, true, p.sp[j]));
            item(j < p.mn.size() ? FloatToTextDigits(1, true, p.mn[j]) : "0");
            const double value = firstCurveValue(values[0], j);
            item(resistances ? resistanceText(value, j) : FloatToTextDigits(2, true, value));
            item(s.hasParamKind[1] ? FloatToTextDigits(2, true, firstCurveValue(values[1], j)) : "*");
            for (const arofdoubleM* a : {&p.ax, &p.bx, &p.mx, &p.nx}) item(FloatToTextDigits(1, true, at(*a, j)));
            out += row + "\r\n";
        }
    }
    return out;
}

bool WriteDataText(const std::string& fileName, const ProfileData& profile, bool observed) {
    return WriteFileAtomic(fileName, DataTextExport(profile, observed));
}

}  // namespace quor
