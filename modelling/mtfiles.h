// Loading magnetotelluric soundings from text files and attaching them to the stations of
// the current line ("Load MT data" keyword files and "MDF/M2D data files").
#pragma once

#include <string>
#include <string_view>

#include "core/project/project.h"

namespace quor {

// One block of a keyword MT file.
struct typest {
    double pos = NoValueMarker;  // position along the line in metres (file value * 1000)
    arofdoubleM rho;             // apparent resistivities
    arofdoubleM per;             // periods in seconds
    arofdoubleM pha;             // phases in degrees
    bool use = true;
};

// The values of a row after its first word; words that are not numbers give the marker.
arofdoubleM ParseMtRow(std::string_view line);

// Parses the blocks of a keyword MT file. False (with a message) for a malformed file.
bool ParseMtDataText(std::string_view text, std::vector<typest>& records, std::string& error);

// Reads the file, lets the user check the block positions (host), attaches each block to the
// nearest station of the current line of state and refreshes the views. Nothing changes when
// the file cannot be read, is malformed or holds no block of samples (false, error set).
// "Load MT data" samples start without computed values; the samples of an MDF block get the
// response of their station's model.
bool LoadMTData(po& state, const std::string& path, std::string& error);
bool LoadMDFData(po& state, const std::string& path, std::string& error);
// The same on text already in memory; fileName decides the ".m2d" form of MDF files.
bool LoadMTDataText(po& state, std::string_view text, std::string& error);
bool LoadMDFDataText(po& state, std::string_view text, std::string_view fileName, std::string& error);

// Index of the working station whose line position is nearest to pos (first of equals), -1 if none.
int NearestLineStation(const ProfileData& profile, double pos);

}  // namespace quor
