#include "core/files/dataexport.h"

#include "core/numerics/numtext.h"
#include "core/files/textfile.h"

namespace quor {

namespace {

double at(const arofdoubleM& a, size_t i) { return i < a.size() ? a[i] : NoValueMarker; }

double firstCurveValue(const ararofdoubleM& m, size_t i) { return m.empty() ? NoValueMarker : at(m[0], i); }

}  // namespace

std::string DataTextExport(const ProfileData& p, bool observed) {
    std::string out;
    out += "freq " + FloatToText23(p.frequencies.empty() ? 0.0 : p.frequencies[0]) + "\r\n";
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
            item(FloatToTextDigits(2, true, firstCurveValue(values[0], j)));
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
