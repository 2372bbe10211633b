// A station's model with a full record of free, unlimited parameters, shared by the inversion
// benchmarks.
#pragma once

#include "core/project/project.h"
#include "core/project/startmodel.h"

namespace quor::bench {

inline void SetModel(StationData& st, const arofdoubleM& rho, const arofdoubleM& eta, const arofdoubleM& h) {
    const size_t n = rho.size();
    st.params = {rho, eta};
    st.thickness = h;
    for (int t = 0; t < 2; ++t) {
        st.paramLimits[t].assign(n, complex{});
        st.paramFixed[t].assign(n, false);
        st.paramRanges[t].assign(n, complex{});
    }
    st.thicknessLimits.assign(n - 1, complex{});
    st.thicknessFixed.assign(n - 1, false);
    st.thicknessRanges.assign(n - 1, complex{});
    st.depthLimits.assign(n, complex{});
    st.depthFixed.assign(n, false);
    st.depthRanges.assign(n, complex{});
    DepthsFromThicknesses(st);
}

}  // namespace quor::bench
