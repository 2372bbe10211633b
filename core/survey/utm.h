// WGS84 latitude and longitude to UTM and back (the transverse Mercator series), for the
// station plan and the station locations table.
#pragma once

namespace quor {

// Easting and northing of the point in its UTM zone (Norway and Svalbard exceptions included;
// 10000000 m added to the northing south of the equator). Sets utmZone to the zone used, a
// positive number also in the south, and remembers whether the point was southern.
void LatLonToUtm(double latitude, double longitude, double& northing, double& easting);
// Latitude and longitude of a UTM position; a negative zone is southern.
void UtmToLatLon(int zone, double northing, double easting, double& latitude, double& longitude);

// True when the last LatLonToUtm converted a point south of the equator: the "UTM zone" dialog
// then offers the negative zone.
extern bool utmLastSouthern;

}  // namespace quor
