// WGS84 latitude and longitude to UTM coordinates.
#pragma once

namespace quor {

// UTM zone of a point (degrees), with the Norway and Svalbard exceptions; the longitude is
// first brought into -180..180.
int UtmZoneOf(double latitude, double longitude);

// Easting and northing (m) of the point in its own UTM zone (UtmZoneOf): the transverse
// Mercator series of the WGS84 ellipsoid, scale 0.9996, false easting 500000 m, and
// 10000000 m added to the northing south of the equator.
void GeographicToUtm(double latitude, double longitude, double& easting, double& northing);

}  // namespace quor
