// Static map pictures: the satellite picture of a rectangle given in UTM coordinates, fetched
// from a static map image service over HTTP, for the pictures behind the station plan and the
// map of all stations.
//
// The service is asked twice with the same centre, zoom and size: first for a road map with a
// marker line drawn from one corner of the rectangle to the other, in which the marker's end
// pixels tell where the corners fall, then for the satellite picture, from which that part is
// cut. Nothing is ever requested unless the user has set the service's address in the settings
// (core/settings: StaticMapServiceAddress); no key or login is kept.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <stdexcept>

class QWidget;

namespace quor {

inline constexpr int kHttpTimeoutMs = 30000;  // per request
inline constexpr int kStaticMapMaxSide = 1024;
inline constexpr QRgb kStaticMapMarker = 0xFF123456;  // opaque red 0x12, green 0x34, blue 0x56
inline constexpr const char* kStaticMapPath = "/maps/api/staticmap";

// A map that could not be fetched or read; what() is the reason, in a form to show the user.
class StaticMapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// GET over HTTP or HTTPS on the calling (GUI) thread, waiting in a local event loop. The agent
// name is the executable's file name; the system's proxy is used (never for the loopback). The
// stream is cleared first. True when the whole body of a 2xx answer arrived within timeoutMs;
// otherwise false with the reason in error (no connection, another status, no complete answer in
// time, an answer larger than any map picture), the stream then holding what arrived.
bool HttpGetToStream(const QString& url, QByteArray& stream, QString& error, int timeoutMs = kHttpTimeoutMs);

// The request function FetchStaticMap asks through: path and query ("/maps/api/staticmap?...")
// in, the answer's body out; false with a reason when the request failed.
using StaticMapFetch = std::function<bool(const QString& pathAndQuery, QByteArray& body, QString& error)>;

// The requested picture size: the longer side limited to 1024 pixels and the other scaled with it
// (rounded down); sizes within the limit unchanged.
QSize StaticMapRequestSize(int width, int height);
// The zoom for a span in degrees: round(log2(360 / span)) + 1, halves to even, kept within 0..21
// (a zero span gives 21).
int StaticMapZoom(double spanDegrees);
// The two queries, numbers with six decimals and '.' whatever the locale.
QString StaticMapRoadQuery(double centreLatitude, double centreLongitude, int zoom, int width, int height,
                           double latitude1, double longitude1, double latitude2, double longitude2);
QString StaticMapSatelliteQuery(double centreLatitude, double centreLongitude, int zoom, int width, int height);

// The end pixels of the marker line in a road map. The rows are scanned from the top, each from
// the left (row 0 and column 0 left out); a marker pixel counts when it is the first or lies at
// most 5 pixels from the last one counted, so the scan keeps to the first connected run. The
// leftmost and rightmost pixels counted are the corners; when they lie in one column the picture
// is scanned again for the topmost and bottommost. Ordered: left <= right, top <= bottom.
struct MarkerCorners {
    bool found = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};
MarkerCorners FindMarkerCorners(const QImage& roadMap);

// The picture of a GIF answer; throws StaticMapError when the body is not a GIF picture.
QImage DecodeStaticMapGif(const QByteArray& body);

// The satellite picture of the rectangle with corners (easting1, northing1) and (easting2,
// northing2), UTM metres of zone (negative: southern hemisphere), for a view of width x height
// pixels. Empty (no request made) when either size is 0, and empty when the road map shows no
// marker. Throws StaticMapError when a request fails, an answer is not a GIF picture, the zone is
// 0 or a corner is not a number.
QImage FetchStaticMap(int width, int height, int zone, double easting1, double northing1, double easting2,
                      double northing2, const StaticMapFetch& fetch);

// The reason why an address cannot serve as the service's address (it must be an http or https
// address with a host and without user name, password, query or fragment); empty when it can.
QString StaticMapAddressProblem(const QString& address);
// Requests through HttpGetToStream at address + path and query.
StaticMapFetch HttpStaticMapFetch(const QString& address, int timeoutMs = kHttpTimeoutMs);

// ---- the commands of the views ----
// The service's address from the settings when it can be used; otherwise the user is told why
// and the result is empty (nothing will be requested).
QString StaticMapServiceOrMessage(QWidget* parent);
// FetchStaticMap through the service at address, with the window disabled while it waits. False
// after one message to the user when the map could not be loaded; picture is then untouched.
bool LoadStaticMap(QWidget* window, const QString& address, int width, int height, int zone, double easting1,
                   double northing1, double easting2, double northing2, QImage& picture,
                   int timeoutMs = kHttpTimeoutMs);

}  // namespace quor
