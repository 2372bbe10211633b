// Point edits of the measured data: one datum of a station's curve (its observed value, its
// computed value or its weight) set to a new value. The views describe what they change as a
// list of these; the program applies the list to the project in one place.
#pragma once

#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

enum class DataField { Observed, Computed, Weight };

// Datum (kind, curve, point) of station `station` of the current line takes `value`
// (NoValueMarker deletes an observed or computed value).
struct PointChange {
    int station = -1;
    int kind = 0;
    int curve = 0;
    int point = 0;
    DataField field = DataField::Observed;
    double value = 0.0;
};

// The datum a change addresses, or null when its station, kind, curve or point lies outside the
// line's arrays.
double* PointChangeTarget(ProfileData& profile, const PointChange& change);
// Applies every change whose datum exists (the others are skipped); returns how many were applied.
int ApplyPointChanges(ProfileData& profile, const std::vector<PointChange>& changes);

}  // namespace quor
