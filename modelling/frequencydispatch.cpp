#include "modelling/frequencydispatch.h"

#include "core/arrays.h"

namespace quor {

namespace {

int ArrayCode(const arofdoubleM& header) { return header.size() >= 2 ? RoundToInt(header[1]) : -1; }

}  // namespace

bool UsesFrequencyDomainResponse(const arofdoubleM& header) {
    if (header.size() < 2 || header[0] == 0.0) return false;
    const int code = ArrayCode(header);
    return code == 0 || code == 1 || code == 5 || code == EmSoundingCode;
}

bool UsesAcArrays(const arofdoubleM& header) {
    if (header.size() < 2 || header[0] == 0.0) return false;
    const int code = ArrayCode(header);
    return code == 0 || code == 1 || code == 5;
}

// Code 100 goes to the layered-earth EM response (spacings, model, frequency = header[0],
// height = header[2]); the other codes to the AC response of grounded arrays (model,
// frequency). Neither is part of this build yet: the responses are reported missing.
bool FrequencyDomainApparentResistivity(const arofdoubleM& header, const arofdoubleM& spacings,
                                        const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                        arofdoubleM& apparent) {
    apparent.assign(spacings.size(), NoValueMarker);
    return false;
}

bool FrequencyDomainDerivatives(const arofdoubleM& header, const arofdoubleM& spacings,
                                const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                ararofdoubleM& derivatives) {
    const size_t rows = resistivities.empty() ? 0 : 2 * resistivities.size() - 1;
    derivatives.resize(rows);
    for (auto& row : derivatives) row.assign(spacings.size(), NoValueMarker);
    return false;
}

void PrepareAcArrays(const arofdoubleM& header) {}

}  // namespace quor
