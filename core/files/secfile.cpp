/*
 * Reads and writes ".sec" placement files, which tie a picture to a rectangle on a section.
 * ReadSecFile parses the second line as the four-number placement, finds the picture through
 * ResolveSecPicture and keeps any further lines. It fills the caller's placement only after every
 * check passes. Writing builds the text with SecFileText and hands it to WriteFileAtomic, and
 * SecPlacementDepths turns a read placement into depths for a given axis.
 */
#include "core/files/secfile.h"

#include <filesystem>
#include <system_error>

#include "core/files/textfile.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

namespace fs = std::filesystem;

bool isFile(const fs::path& p) {
    // The error_code overload makes a missing or inaccessible path give false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// A negative zero would print as "-0.0...": it is written as 0.
double plainZero(double v) { return v == 0.0 ? 0.0 : v; }

}  // namespace

std::string ForeignFileName(std::string_view path) {
    // Both separators are searched, so "C:\pics\a.png" gives "a.png" on any system; a path ending
    // in a separator gives an empty name.
    const size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool ParseSecPlacementLine(std::string_view line, double& x1, double& z1, double& x2, double& z2) {
    const arofdoubleM v = ParseDoubleList(line);
    if (v.size() != 4) return false;
    x1 = v[0];
    z1 = v[1];
    x2 = v[2];
    z2 = v[3];
    return true;
}

std::string ResolveSecPicture(const std::string& secPath, const std::string& written) {
    if (written.empty()) return {};
    const fs::path folder = fs::path(secPath).parent_path();
    fs::path named(written);
    // A relative path is taken from the ".sec" file's folder, not from the working directory.
    if (named.is_relative() && !folder.empty()) named = folder / named;
    if (isFile(named)) return named.string();
    const std::string name = ForeignFileName(written);
    // These names would resolve to a folder, not a picture, so they are refused.
    if (name.empty() || name == "." || name == "..") return {};
    const fs::path beside = folder.empty() ? fs::path(name) : folder / name;
    return isFile(beside) ? beside.string() : std::string();
}

bool SecPlacementInHeights(const SecPlacement& placement) { return placement.z1 > placement.z2; }

void SecPlacementDepths(const SecPlacement& placement, double axisOffset, double axisFactor, double& top,
                        double& bottom) {
    if (!SecPlacementInHeights(placement)) {
        top = placement.z1;
        bottom = placement.z2;
    } else if (axisFactor < 0) {
        // This inverts label = (d + offset) * factor: with offset -120 and factor -1, heights 100
        // and 50 become depths 20 and 70.
        top = placement.z1 / axisFactor - axisOffset;
        bottom = placement.z2 / axisFactor - axisOffset;
    } else {
        // There is no height axis to invert, so only the extent is kept, hung from depth 0: z1 100
        // and z2 50 give 0 and 50.
        top = 0.0;
        bottom = placement.z1 - placement.z2;
    }
}

bool ReadSecFile(const std::string& secPath, SecPlacement& placement, std::string* why) {
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    std::vector<std::string> lines;
    if (!ReadTextFileLines(secPath, lines)) return fail("the file cannot be read");
    if (lines.size() < 2) return fail("the file has no placement line");
    SecPlacement read;
    if (!ParseSecPlacementLine(lines[1], read.x1, read.z1, read.x2, read.z2))
        return fail("the placement line does not hold four numbers");
    read.picture = ResolveSecPicture(secPath, lines[0]);
    if (read.picture.empty()) return fail("the picture it names is not there");
    read.rest.assign(lines.begin() + 2, lines.end());
    // The result is built in scratch and moved in last, so a failed read leaves placement as it
    // was.
    placement = std::move(read);
    return true;
}

std::string SecFileText(std::string_view picturePath, double x1, double z1, double x2, double z2) {
    std::string text(picturePath);
    text += "\r\n";
    const double values[] = {x1, z1, x2, z2};
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0) text += ' ';
        text += FloatToText23(plainZero(values[i]));
    }
    text += "\r\n";
    return text;
}

bool WriteSecFile(const std::string& secPath, std::string_view picturePath, double x1, double z1, double x2,
                  double z2) {
    return WriteFileAtomic(secPath, SecFileText(picturePath, x1, z1, x2, z2));
}

}  // namespace quor
