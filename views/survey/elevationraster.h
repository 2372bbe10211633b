// The elevation picture behind the station plan: the stations' heights as grey level bands,
// low ground grey and high ground white, over the stations' bounding box. The bands come from a
// section of the pseudo-section's kind (points, triangulation, levels, bands) that is kept
// between calls and never shown; the picture is rendered without any widget.
#pragma once

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace quor {

class Chart;
class ChartSeries;
class ImageTool;
class PseudoSectionData;

struct d3 {
    double x = 0, y = 0, z = 0;
};
using ar3d = std::vector<d3>;

// Side of the rendered picture in pixels (it is stretched over the bounding box).
inline constexpr int kElevationRasterSide = 1024;
// Points nearer than this in the plane to an earlier point of the list are left out.
inline constexpr double kElevationNearPoint = 0.001;

// What the plan hands in before each DrawElevationRaster: the image tool and its corner series
// (either may be null: they are then made in chart), the chart, the plan window and the look
// callback. Kept until the next call.
void SetElevationRasterTargets(ImageTool* tool, ChartSeries* corners, Chart* chart, QWidget* form,
                               std::function<void(QWidget*)> look);
// The picture of points (x, y and height) into the tool, the corner series at the bounding box
// of the points: from (1e19, 1e19) and (-1e19, -1e19) when there are none. With fewer than three
// points apart, or all of them on one line, the picture is empty. Points with a coordinate that
// is not a number are left out.
void DrawElevationRaster(const ar3d& points);
// The look of the picture: 30 linear levels from grey $808080 to white $FFFFFF, no isolines.
void SetTopographyLook(QWidget* form);

// The hidden section (null before the first DrawElevationRaster) and the tool and series in use.
PseudoSectionData* ElevationRasterSection();
ImageTool* ElevationRasterTool();
ChartSeries* ElevationRasterCorners();

}  // namespace quor
