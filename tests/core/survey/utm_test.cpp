// UTM conversions: values computed independently offline (kept here as numbers), the zone
// rules, and the way back.
#include <gtest/gtest.h>

#include "core/project/dataconfig.h"
#include "core/survey/utm.h"

namespace quor {
namespace {

TEST(Utm, AgreesWithIndependentValues) {
    struct Case {
        double lat, lon;
        int zone;
        double easting, northing;  // NaN: not checked
    };
    // NaN marks a value the case does not check; the loop tests it with std::isnan.
    const double no = std::nan("");
    const Case cases[] = {
        {55.7, 37.6, 37, 412013.092, 6173579.316},
        {-33.9, 18.4, 34, no, 6245888.045},
        {60, 5, 32, no, no},    // Norway: zone 32 instead of 31
        {78, 15, 33, no, no},   // Svalbard
        {78, 40, 37, no, no},
        {10, 181, 1, no, no},   // 181 is -179
        {10, 180, 1, no, no},   // 180 is -180
        {10, -181, 60, no, no}, // -181 is 179
        {0, 3, 31, 500000, 0},  // central meridian at the equator
    };
    for (const Case& c : cases) {
        double n = 0, e = 0;
        // utmZone is a global that LatLonToUtm writes, so it is reset to 0 to show that each case
        // sets its own zone.
        utmZone = 0;
        LatLonToUtm(c.lat, c.lon, n, e);
        EXPECT_EQ(utmZone, c.zone) << c.lat << " " << c.lon;
        if (!std::isnan(c.easting)) { EXPECT_NEAR(e, c.easting, 0.01) << c.lat << " " << c.lon; }
        if (!std::isnan(c.northing)) { EXPECT_NEAR(n, c.northing, 0.01) << c.lat << " " << c.lon; }
    }
    // Starting n and e at 1 shows that the call overwrites them with exactly 500000 and 0.
    double n = 1, e = 1;
    LatLonToUtm(0, 3, n, e);
    EXPECT_EQ(e, 500000.0);
    EXPECT_EQ(n, 0.0);
    LatLonToUtm(-33.9, 18.4, n, e);
    EXPECT_EQ(utmZone, 34);
    // A southern latitude such as -33.9 also sets the global utmLastSouthern.
    EXPECT_TRUE(utmLastSouthern);
    // Leaves the shared global utmZone at 30, as the next test also does when it ends.
    utmZone = 30;
}

TEST(Utm, BackToLatitudeAndLongitude) {
    const double points[][2] = {{55.7, 37.6}, {-33.9, 18.4}, {0.5, 2.0}, {-45, -70.1}, {70, 21}, {60, 5}};
    for (const auto& p : points) {
        double n = 0, e = 0, lat = 0, lon = 0;
        LatLonToUtm(p[0], p[1], n, e);
        // UtmToLatLon takes a negative zone for the southern hemisphere: -33.9, 18.4 gives zone
        // 34, passed as -34.
        const int signedZone = p[0] < 0 ? -utmZone : utmZone;
        UtmToLatLon(signedZone, n, e, lat, lon);
        EXPECT_NEAR(lat, p[0], 1e-6) << p[0] << " " << p[1];
        EXPECT_NEAR(lon, p[1], 1e-6) << p[0] << " " << p[1];
    }
    utmZone = 30;
}

}  // namespace
}  // namespace quor
