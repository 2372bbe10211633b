/*
 * Defines the shared forward-engine state declared in the header, with no geometry kind and no
 * water layer at start, together with the geometry helpers. The factor check reads the prepared
 * electrode arrays and geomKind, so its answer concerns the profile those were last filled for.
 */
#include "core/project/forwardstate.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    // The four reciprocals are summed at extended precision because near terms cancel. Example: AM
    // = BN = 1 and AN = BM = 2 give 1 - 0.5 - 0.5 + 1 = 1, so K = 2 pi.
    return static_cast<double>(TwoPi / (1.0L / am - 1.0L / an - 1.0L / bm + 1.0L / bn));
}

double LineLayoutFactor(double ax, double bx, double mx, double nx) {
    return GeometricFactor(Separation(ax, 0.0, mx, 0.0), Separation(ax, 0.0, nx, 0.0), Separation(bx, 0.0, mx, 0.0),
                           Separation(bx, 0.0, nx, 0.0));
}

bool UsableGeometricFactor(size_t i) {
    if (i >= geomFactors.size()) return false;
    const double k = geomFactors[i];
    if (!std::isfinite(k) || k == 0.0) return false;
    const arofdoubleM* coords[] = {&geomAx, &geomAy, &geomBx, &geomBy, &geomMx, &geomMy, &geomNx, &geomNy};
    for (const arofdoubleM* a : coords)
        if (a->size() <= i) return true;  // no positions to look at: the factor alone decides
    struct Point {
        double x, y;
        bool used;
    };
    // The electrodes the kind combines; A stands at the origin of the regular layouts.
    const bool general = geomKind == GeomGeneral;
    const Point a{general ? geomAx[i] : 0.0, general ? geomAy[i] : 0.0, true};
    // Kinds without B or without N mark that electrode unused, so its pairs are never measured.
    const Point b{geomBx[i], geomBy[i], geomKind == GeomFourPoint || general};
    const Point m{geomMx[i], geomMy[i], true};
    const Point n{geomNx[i], geomNy[i], geomKind != GeomPolePole};
    const std::pair<const Point*, const Point*> pairs[] = {{&a, &m}, {&a, &n}, {&b, &m}, {&b, &n}, {&m, &n}};
    double largest = 0.0;
    arofdoubleM separations;
    for (const auto& [p, q] : pairs) {
        if (!p->used || !q->used) continue;
        const double d = Separation(p->x, p->y, q->x, q->y);
        if (d == NoValueMarker) continue;  // an electrode at infinity
        if (!std::isfinite(d)) return false;
        separations.push_back(d);
        largest = std::max(largest, d);
    }
    // Any separation at or below the coincidence share of the largest rejects the factor. With a
    // largest separation of 10, M and N 1e-9 apart fail because 1e-9 <= 1e-8. Two electrodes in
    // one place (d = 0) always fail.
    for (double d : separations)
        if (d <= largest * ElectrodeCoincidenceRatio) return false;
    return true;
}

}  // namespace quor
