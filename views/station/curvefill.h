// Rules the station views share when they draw sounding curves: the break before a change of
// MN, the lighter colour of each later MN segment, the error bar of a point weight, the
// relative misfit of a computed curve, and the selection of the points of a point menu.
#pragma once

#include <vector>

#include "core/looks/chartlook.h"
#include "core/project/dataconfig.h"
#include "core/project/mnlength.h"

namespace quor {

// Whether the next point of a curve after spacing index p that has a value (and, with
// `computed`, a computed value too) was measured with another MN than p (SameMnLength). False without
// multiple MN values, at the last spacing and when no later valid point exists.
bool NextPointChangesMn(const ProfileData& profile, const arofdoubleM& observed, const arofdoubleM* computed, int p);
// The colour of the next MN segment: the green byte raised by 100, at most 255.
ChartColor LighterSegmentColor(ChartColor c);
// The ends of the error bar of value v with weight w: v ± v·e, e = |1 - w| / 2, at most 0.99.
void WeightErrorBar(double v, double w, double& low, double& high);
// The relative deviation of one pair, |o - m| / (max(|o|, |m|) + 1e-15).
double RelativeDeviation(double observed, double computed);

// Which points a point menu item selects on the clicked curve, by spacing.
enum class PointSelection { Same = 0, AtOrAbove = 1, AtOrBelow = 2 };
// The spacing indexes of curve `curve` of data kind `kind` whose spacing (ProfileData.sp) is
// equal to, at or above, or at or below the spacing of `clickedPoint`, among the points with an
// observed value. Empty when any index is out of range.
std::vector<int> SelectCurvePoints(const ProfileData& profile, const StationData& station, int kind, int curve,
                                   int clickedPoint, PointSelection how);

}  // namespace quor
