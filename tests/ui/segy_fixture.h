// SEG-Y bytes for the picture tests, written by the tests' own small writer (independent of the
// program's reader and writer).
#pragma once

#include <QByteArray>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/survey/segyfile.h"

namespace quor::test {

// A SEG-Y file of the given samples, written as the test's own independent writer.
inline QByteArray makeSegy(const std::vector<std::vector<float>>& traces, int format, bool bigEndian) {
    const int ns = traces.empty() ? 0 : static_cast<int>(traces[0].size());
    const int width = format == 3 ? 2 : 4;
    QByteArray out(3600, '\0');
    auto put = [&](QByteArray& b, int at, uint32_t v, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = bigEndian ? 8 * (size - 1 - i) : 8 * i;
            b[at + i] = static_cast<char>((v >> shift) & 0xff);
        }
    };
    put(out, 3220, static_cast<uint32_t>(ns), 2);
    put(out, 3224, static_cast<uint32_t>(format), 2);
    for (const auto& t : traces) {
        QByteArray tr(240 + width * static_cast<int>(t.size()), '\0');
        put(tr, 114, static_cast<uint32_t>(t.size()), 2);
        for (size_t s = 0; s < t.size(); ++s) {
            uint32_t v = 0;
            if (format == 1) v = FloatToIbm(t[s]);
            else if (format == 5) v = std::bit_cast<uint32_t>(t[s]);
            else if (format == 2) v = static_cast<uint32_t>(static_cast<int32_t>(t[s]));
            else v = static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(t[s])));
            put(tr, 240 + width * static_cast<int>(s), v, width);
        }
        out += tr;
    }
    return out;
}

inline std::vector<std::vector<float>> waves(int nt, int ns) {
    std::vector<std::vector<float>> t(static_cast<size_t>(nt), std::vector<float>(static_cast<size_t>(ns)));
    for (int i = 0; i < nt; ++i)
        for (int s = 0; s < ns; ++s)
            t[i][s] = static_cast<float>(std::round(100.0 * std::sin(0.05 * s + 0.1 * i)) / 8.0);  // exact in IBM too
    return t;
}

}  // namespace quor::test
