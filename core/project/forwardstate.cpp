#include "core/project/forwardstate.h"

namespace quor {

arofdoubleM geomAx, geomAy, geomBx, geomBy, geomMx, geomMy, geomNx, geomNy;
arofdoubleM geomFactors;
int32_t geomKind = GeomNone;
arofdoubleM distanceTable;
arofintM amIndex, anIndex, bmIndex, bnIndex;
arofdoubleM designedAbscissae;
ararofdoubleM designedWeights;
arofdoubleM fixedAbscissae;
bool geometryPrepared = false;

double waterResistivity = 0.0;
double waterThickness = 0.0;

int32_t highContrast = 0;

}  // namespace quor
