/*
 * Connects through a SurferLink, reads the data file whole, scans its value range into the job and
 * asks the link to build the map.
 */
#include "core/survey/surferlink.h"

#include <fstream>
#include <sstream>

namespace quor {

SurferResult BuildSurferContourMap(SurferLink& link, SurferJob job) {
    if (!link.Connect()) return SurferResult::NotFound;
    std::ifstream in(job.dataFile, std::ios::binary);
    if (!in) return SurferResult::DataUnreadable;
    std::ostringstream text;
    text << in.rdbuf();
    // Only this by-value copy gets the range; the caller's job is left unchanged.
    job.range = ScanPointTable(text.str(), job.valueColumn);
    link.BuildContourMap(job);
    return SurferResult::Built;
}

}  // namespace quor
