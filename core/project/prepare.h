// Project preparation after a data read: topography, line clean-up, plan positions and the
// default line, sorted stations and spacings (data follow their spacing), kind flags,
// elevations from the highest station, display ranges, project extremes and the electrode
// geometry of the forward engine.
#pragma once

#include "core/project/dataconfig.h"
#include "core/project/forwardstate.h"
#include "core/project/linegeometry.h"

namespace quor {

// Prepares profile after a data reader filled its working stations (lineStations). Reads
// newProjectFlag (false: data were added to the loaded project). Resistance data are converted
// to apparent resistivity on the stations the read brought (awaitingPreparation) only.
// The profile may still be refused after its preparation (a layout that computes nothing, a
// model list that does not fit it): what the preparation would show outside the profile, the
// layout's kind selections and the save commands, is left to the open routine, which shows it
// only once the read is accepted (ShowAcceptedProfile). The globals it writes are put back by
// DataReadGlobals when the read is refused.
void PrepareProject(ProfileData& profile);

// What an accepted read shows outside the project: the layout's view kind selections drop the
// data and parameter kinds no station of profile has, and the save commands are enabled.
void ShowAcceptedProfile(const ProfileData& profile);

// The globals a data read and its preparation write besides the profile they fill: the relief
// (as read and as depths below the highest station), the water layer's resistivity, the
// elevation of the highest station, and the plan with the fields of the lines dialog (its
// spacing range boxes among them). Taken before a candidate is read; restore() puts them back
// when the read is refused, so that the project shown keeps its own.
struct DataReadGlobals {
    arofcomplexM relief = topographyPoints;
    arofcomplexM reliefAsRead = topographyPointsOriginal;
    double waterRho = waterResistivity;
    double lineTop = lineTopElevation;
    SurveyPlan plan = surveyPlan;

    void restore() const;
};

// True when the header row marks resistance data (frequency 8) of a direct-current layout: the
// preparation multiplies the kind-0 values such files give by the geometric factors (an EM
// sounding, array code 100, has none).
bool HoldsResistanceData(const ProfileData& profile);

// Why a profile whose prepared electrode geometry computes no spacing is refused, after the
// file kind's "Error in ... file: ".
inline constexpr const char* UnusableLayoutReason = "no spacing with a usable electrode layout";
// True when the electrode geometry the forward engine prepared for profile lets at least one
// spacing compute (some spacing has a usable geometric factor; an EM sounding measured at a
// frequency uses no electrode layout), or when no geometry is prepared. A profile for which it
// is false computes nothing: the data reads and the project reads refuse it alike, so that what
// opens can be saved and opened again.
bool PreparedLayoutComputes(const ProfileData& profile);
// As PreparedLayoutComputes, over the spacings that hold a value only: true when some spacing at
// which a working station (lineStations) holds an observed value of either kind has a usable
// layout in the prepared geometry. A data file is judged so: a spacing without a value is left
// out of the station text export ("Observed data files"), so a file whose measured spacings all
// compute nothing would be saved as one that is refused.
bool MeasuredSpacingsCompute(const ProfileData& profile);
// True when the station holds an observed value of either kind at the spacing (column).
bool StationHoldsValueAt(const StationData& station, size_t column);

// Per data kind the station has: positive and negative extremes of its first observed curve,
// the bi-logarithmic display axis (low, high) and its threshold.
void ComputeDataAxisRanges(StationData& station);

// What the display and the analyses derive from the working stations' data and the project
// does not store: each station's spacing extents and data axis ranges (ComputeDataAxisRanges),
// and the project's value extremes per data kind. Run after a data read (by the preparation)
// and after a project file is read.
void DeriveDisplayRanges(ProfileData& profile);

// Index of the first element of values within tolerance of x (strictly); when none, x is
// appended and its index returned.
int AddUniqueValue(arofdoubleM& values, double tolerance, double x);

}  // namespace quor
