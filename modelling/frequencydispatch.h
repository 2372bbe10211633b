// Where the direct-current engine hands a profile to the frequency-domain responses: the
// layered-earth EM response of a vertical magnetic dipole (array code 100) and the AC response
// of grounded arrays (array codes 0, 1 and 5) at a non-zero measuring frequency.
#pragma once

#include "core/numerics/arrays.h"

namespace quor {

// Array code of the electromagnetic sounding.
inline constexpr int EmSoundingCode = 100;

// True when the header row asks for a frequency-domain response: a non-zero frequency with
// array code 0, 1, 5 or 100.
bool UsesFrequencyDomainResponse(const arofdoubleM& header);
// True when the geometry preparation prepares the AC arrays instead of the J0 filter: a
// non-zero frequency with array code 0, 1 or 5.
bool UsesAcArrays(const arofdoubleM& header);

// The frequency-domain response of the model for the profile's header and spacings into
// apparent (one value per spacing). Returns false, with every value the no-value marker,
// when the AC arrays of a grounded array are not prepared for these spacings.
bool FrequencyDomainApparentResistivity(const arofdoubleM& header, const arofdoubleM& spacings,
                                        const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                        arofdoubleM& apparent);
// Its derivatives with respect to the resistivities and thicknesses, rows 2n - 1, one column
// per spacing. Returns false, with every value the no-value marker, when the AC arrays are
// not prepared for these spacings.
bool FrequencyDomainDerivatives(const arofdoubleM& header, const arofdoubleM& spacings,
                                const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                ararofdoubleM& derivatives);
// Prepares the AC arrays of a frequency-domain profile from the installed electrode
// coordinates (called by the geometry preparation once it has installed them).
void PrepareAcArrays(const arofdoubleM& header);

}  // namespace quor
