#include "core/project/forwardstate.h"

#include <cmath>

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

double PlaneDistance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double Separation(double x1, double y1, double x2, double y2) {
    if (x1 == NoValueMarker || x2 == NoValueMarker) return NoValueMarker;
    return PlaneDistance(x1, y1, x2, y2);
}

double GeometricFactor(double am, double an, double bm, double bn) {
    return static_cast<double>(TwoPi / (1.0L / am - 1.0L / an - 1.0L / bm + 1.0L / bn));
}

double LineLayoutFactor(double ax, double bx, double mx, double nx) {
    return GeometricFactor(Separation(ax, 0.0, mx, 0.0), Separation(ax, 0.0, nx, 0.0), Separation(bx, 0.0, mx, 0.0),
                           Separation(bx, 0.0, nx, 0.0));
}

}  // namespace quor
