/*
 * Converts WGS84 latitude and longitude in degrees to UTM easting and northing. The longitude is
 * wrapped into [-180, 180), the zone is chosen from it with the Norway and Svalbard exceptions,
 * and the transverse Mercator series is evaluated about that zone's central meridian.
 */
#include "core/numerics/geoutm.h"

#include <cmath>
#include <numbers>

namespace quor {

namespace {

double normalisedLongitude(double longitude) {
    // Wraps into [-180, 180): 190 gives -170, and 540 gives -180.
    return (longitude + 180.0) - std::floor((longitude + 180.0) / 360.0) * 360.0 - 180.0;
}

}  // namespace

int UtmZoneOf(double latitude, double longitude) {
    const double lon = normalisedLongitude(longitude);
    // Six-degree zones counted from -180: longitude 10 gives floor(190 / 6) + 1 = 32.
    int zone = static_cast<int>(std::floor((lon + 180.0) / 6.0)) + 1;
    if (latitude >= 56.0 && latitude < 64.0 && lon >= 3.0 && lon < 12.0) zone = 32;
    if (latitude >= 72.0 && latitude < 84.0) {
        if (lon >= 0.0 && lon < 9.0) zone = 31;
        else if (lon >= 9.0 && lon < 21.0) zone = 33;
        else if (lon >= 21.0 && lon < 33.0) zone = 35;
        else if (lon >= 33.0 && lon < 42.0) zone = 37;
    }
    return zone;
}

void GeographicToUtm(double latitude, double longitude, double& easting, double& northing) {
    constexpr double a = 6378137.0;
    constexpr double e2 = 0.00669438;
    constexpr double ep2 = 0.006739496752268451;
    constexpr double k0 = 0.9996;
    constexpr double deg = std::numbers::pi / 180.0;

    const double lon = normalisedLongitude(longitude);
    const int zone = UtmZoneOf(latitude, lon);
    // Central meridian of the zone: zone 32 gives 6·32 - 183 = 9 degrees.
    const double lon0 = 6.0 * zone - 183.0;

    const double phi = latitude * deg;
    const double s = std::sin(phi), c = std::cos(phi), t = std::tan(phi);
    const double N = a / std::sqrt(1.0 - e2 * s * s);
    const double T = t * t;
    const double C = ep2 * c * c;
    // Longitude offset from the central meridian, in radians, scaled by cos(latitude).
    const double A = c * (lon - lon0) * deg;
    const double e4 = e2 * e2, e6 = e4 * e2;
    const double M = a * ((1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0) * phi -
                          (3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0) * std::sin(2.0 * phi) +
                          (15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0) * std::sin(4.0 * phi) -
                          (35.0 * e6 / 3072.0) * std::sin(6.0 * phi));
    const double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
    easting = k0 * N * (A + (1.0 - T + C) * A3 / 6.0 + (5.0 - 18.0 * T + T * T + 72.0 * C - 58.0 * ep2) * A5 / 120.0) +
              500000.0;
    northing = k0 * (M + N * t *
                             (A2 / 2.0 + (5.0 - T + 9.0 * C + 4.0 * C * C) * A4 / 24.0 +
                              (61.0 - 58.0 * T + T * T + 600.0 * C - 330.0 * ep2) * A6 / 720.0));
    // Southern points get the false northing.
    if (latitude < 0.0) northing += 10000000.0;
}

}  // namespace quor
