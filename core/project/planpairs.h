// Searches over the pairs of plan positions that take O(n log n) instead of looking at every
// pair: the two stations farthest apart (the ends of a survey's first line) and whether two
// stations share a plan position.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace quor {

// The two points farthest apart of x and y (one point per index; a point whose X or Y is missing,
// NaN or the no-value marker, takes no part): the first pair (i < j) in the order (0, 1), (0, 2),
// ..., (1, 2), ... at the largest distance, as a scan of every pair in that order finds it when a
// later pair replaces the found one only when strictly farther. The distance of i < j is
// hypot(xj/4 - xi/4, yj/4 - yi/4) as computed: the coordinates scaled by a quarter (exactly, but
// for subnormal ones) keep the distance finite for any finite coordinates, where whole distances
// past the largest double would all be equal. Nothing when no pair is farther apart than 0 (fewer
// than two points, or all at one place).
std::optional<std::pair<size_t, size_t>> FarthestPlanPair(const std::vector<double>& x, const std::vector<double>& y);

// Whether two of the points cannot be told apart on the plan: both without a location, or both
// located within 1e-7 of each other in X and in Y (|xi - xj| <= 1e-7 and |yi - yj| <= 1e-7 as
// computed).
bool PlanPositionShared(const std::vector<double>& x, const std::vector<double>& y);

// Whether two of the points lie closer than limit to each other in X and in Y (|xi - xj| < limit
// and |yi - yj| < limit as computed), the coordinates taken as they are (the no-value marker as a
// number; a NaN or infinite coordinate is close to nothing).
bool TwoPointsCloserThan(const std::vector<double>& x, const std::vector<double>& y, double limit);

}  // namespace quor
