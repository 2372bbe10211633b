#include "core/files/jointinv.h"

#include <algorithm>

#include "core/files/textfile.h"
#include "core/numerics/numtext.h"
#include "core/project/lineorder.h"

namespace quor {

std::string JointInvFileText(const ProfileData& profile) {
    std::string out;
    // The stations go along the line, whatever order they were read in (stations added to a
    // project without lines stand after the others).
    for (int index : StationsAlongLine(profile.lineStations)) {
        const StationData& st = profile.lineStations[static_cast<size_t>(index)];
        // The points: the spacings of the first observed curve of data kind 0 that have a value
        // and a spacing.
        std::vector<size_t> points;
        if (!st.observed[0].empty()) {
            const arofdoubleM& curve = st.observed[0][0];
            for (size_t i = 0; i < curve.size() && i < profile.sp.size(); ++i)
                if (!IsMissing(curve[i])) points.push_back(i);
        }
        out += FloatToText23(st.linePos) + " pos of " + st.name + " in m\r\n";
        out += "AB/2  ";
        for (size_t i : points) out += FloatToText23(profile.sp[i]) + " ";
        out += "\r\n";
        if (profile.hasMn) {
            out += "MN  ";
            for (size_t i : points) {
                const double mn = i < profile.mn.size() ? profile.mn[i] : 0.0;
                out += FloatToText23(std::max(IsMissing(mn) ? 0.0 : mn, 0.05)) + " ";
            }
            out += "\r\n";
        }
        out += "app.res  ";
        for (size_t i : points) out += FloatToTextDigits(3, true, st.observed[0][0][i]) + " ";
        out += "\r\n";
    }
    out += "\r\n";
    return out;
}

bool WriteJointInvFile(const std::string& fileName, const ProfileData& profile) {
    return WriteFileAtomic(fileName, JointInvFileText(profile));
}

}  // namespace quor
