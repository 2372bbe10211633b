#include "modelling/frequencydispatch.h"

#include "core/numerics/arrays.h"
#include "core/project/forwardstate.h"
#include "modelling/acresponse.h"
#include "modelling/emresponse.h"

namespace quor {

namespace {

int ArrayCode(const arofdoubleM& header) { return header.size() >= 2 ? RoundToInt(header[1]) : -1; }

// Height of the coils above ground for an EM sounding: header element 2 (0 when absent).
double EmHeight(const arofdoubleM& header) { return header.size() >= 3 ? header[2] : 0.0; }

// The AC records belong to this profile when there is one per spacing.
bool AcPreparedFor(const arofdoubleM& spacings) {
    return geometryPrepared && AcRecords().size() == spacings.size();
}

void MarkMissing(const arofdoubleM& spacings, size_t rows, ararofdoubleM& derivatives) {
    derivatives.resize(rows);
    for (auto& row : derivatives) row.assign(spacings.size(), NoValueMarker);
}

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

// Code 100 goes to the layered-earth EM response (spacings as coil separations, frequency =
// header[0], height = header[2]); the other codes to the AC response of grounded arrays.
bool FrequencyDomainApparentResistivity(const arofdoubleM& header, const arofdoubleM& spacings,
                                        const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                        arofdoubleM& apparent) {
    if (ArrayCode(header) == EmSoundingCode) {
        LayeredEmResponse(spacings, resistivities, thicknesses, header[0], EmHeight(header), apparent);
        return true;
    }
    if (!AcPreparedFor(spacings)) {
        apparent.assign(spacings.size(), NoValueMarker);
        return false;
    }
    ComputeAcResponse(resistivities, thicknesses, apparent, header[0]);
    return true;
}

bool FrequencyDomainDerivatives(const arofdoubleM& header, const arofdoubleM& spacings,
                                const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                ararofdoubleM& derivatives) {
    const size_t rows = resistivities.empty() ? 0 : 2 * resistivities.size() - 1;
    if (ArrayCode(header) == EmSoundingCode) {
        LayeredEmResponseDerivatives(spacings, resistivities, thicknesses, derivatives, header[0]);
        return true;
    }
    if (!AcPreparedFor(spacings)) {
        MarkMissing(spacings, rows, derivatives);
        return false;
    }
    ComputeAcJacobian(resistivities, thicknesses, derivatives, header[0]);
    return true;
}

// The electrodes of the direct-current geometry, whatever array code gave them: those its kind
// does not use (B of a pole-dipole, B and N of a pole-pole) are at infinity, as the electrode
// arrays of a file have them. PrepareAcRecords completes a half array to its symmetric whole.
void PrepareAcArrays(const arofdoubleM& header) {
    AcElectrodeLayout layout{geomAx, geomAy, geomBx, geomBy, geomMx, geomMy, geomNx, geomNy};
    if (geomKind == GeomPoleDipole || geomKind == GeomPolePole) layout.bx.assign(layout.bx.size(), NoValueMarker);
    if (geomKind == GeomPolePole) layout.nx.assign(layout.nx.size(), NoValueMarker);
    PrepareAcRecords(layout);
}

}  // namespace quor
