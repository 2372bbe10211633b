/*
 * Converts between WGS84 latitude and longitude and UTM. The forward way hands the work to
 * GeographicToUtm, then records the zone and hemisphere of the last point in the shared utmZone
 * and utmLastSouthern for later readers. The inverse is worked out here with the
 * footpoint-latitude series and takes the hemisphere from the zone's sign instead of that shared
 * state.
 */
#include "core/survey/utm.h"

#include <cmath>
#include <numbers>

#include "core/numerics/geoutm.h"
#include "core/project/dataconfig.h"

namespace quor {

bool utmLastSouthern = false;

void LatLonToUtm(double latitude, double longitude, double& northing, double& easting) {
    // One projection for the whole program: the one the field-data readers use.
    GeographicToUtm(latitude, longitude, easting, northing);
    utmZone = UtmZoneOf(latitude, longitude);
    // A point exactly on the equator counts as northern.
    utmLastSouthern = latitude < 0.0;
}

void UtmToLatLon(int zone, double northing, double easting, double& latitude, double& longitude) {
    constexpr double a = 6378137.0;
    constexpr double e2 = 0.00669438;
    constexpr double oneMinusE2 = 0.99330562;
    constexpr double ep2 = 0.006739496752268451;
    constexpr double k0 = 0.9996;
    constexpr double aC1 = 6367449.145945056579;
    constexpr double aOneMinusE2 = 6335439.32722994;
    const double x = easting - 500000.0;
    // Southern zones remove the 10000000 m added to northings south of the equator, as x removes
    // the 500000 m false easting.
    const double y = zone < 0 ? northing - 10000000.0 : northing;
    // Central meridian of the zone: zone 33 (or -33) gives 32 * 6 - 180 + 3 = 15 degrees.
    const double L0 = (std::abs(zone) - 1) * 6.0 - 180.0 + 3.0;
    const double r = std::sqrt(oneMinusE2);
    const double e1 = (1.0 - r) / (1.0 + r);
    const double M = y / k0;
    const double mu = M / aC1;
    const double e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
    // phi1 is the footpoint latitude, whose meridian arc equals the northing scaled back by k0;
    // the series in e1 refines mu toward it.
    const double phi1 = mu + (3.0 * e1 / 2.0 - 27.0 * e1_3 / 32.0) * std::sin(2.0 * mu) +
                        (21.0 * e1_2 / 16.0 - 55.0 * e1_4 / 32.0) * std::sin(4.0 * mu) +
                        (151.0 * e1_3 / 96.0) * std::sin(6.0 * mu);
    const double s = std::sin(phi1), c = std::cos(phi1), t = std::tan(phi1);
    const double w = 1.0 - e2 * s * s;
    const double N1 = a / std::sqrt(w);
    const double T1 = t * t;
    const double C1 = ep2 * c * c;
    const double R1 = aOneMinusE2 / std::pow(w, 1.5);
    const double D = x / (N1 * k0);
    const double D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
    const double toDeg = 180.0 / std::numbers::pi;
    latitude = (phi1 - (N1 * t / R1) * (D2 / 2.0 - (5.0 + 3.0 * T1 + 10.0 * C1 - 4.0 * C1 * C1 - 9.0 * ep2) * D4 / 24.0 +
                                        (61.0 + 90.0 * T1 + 298.0 * C1 + 45.0 * T1 * T1 - 252.0 * ep2 - 3.0 * C1 * C1) *
                                            D6 / 720.0)) *
               toDeg;
    longitude = L0 + ((D - (1.0 + 2.0 * T1 + C1) * D3 / 6.0 +
                       (5.0 - 2.0 * C1 + 28.0 * T1 - 3.0 * C1 * C1 + 8.0 * ep2 + 24.0 * T1 * T1) * D5 / 120.0) /
                      c) *
                         toDeg;
}

}  // namespace quor
