// Point tables and the level file of the pseudo-section data.
#include <cmath>

#include "core/files/textfile.h"
#include "core/numerics/numtext.h"
#include "ui/section/levelset.h"
#include "ui/section/sectiondata.h"

namespace quor {

namespace {

// Writes the text atomically; on failure it fills error with a message naming the path and returns
// false, so each export reports failure the same way.
bool writeOrSay(const std::string& path, const std::string& text, std::string& error) {
    if (WriteFileAtomic(path, text)) return true;
    error = "Cannot write the file " + path;
    return false;
}

}  // namespace

bool PseudoSectionData::SaveXYZData(const std::string& fileName, double labelOffset, double labelFactor,
                                    std::string& error) const {
    // One header line, then one row per stored point (entries 1 .. pointCount - 1), each ended by
    // CRLF.
    std::string text = "X Y  Z\r\n";
    for (int i = 1; i < pointCount; ++i) {
        const dVertex3d& v = vertices[static_cast<size_t>(i)];
        text += FloatToText23(v.x) + ' ' + FloatToText23((v.y + labelOffset) * labelFactor) + ' ' + FloatToText23(v.z) +
                "\r\n";
    }
    return writeOrSay(fileName, text, error);
}

bool PseudoSectionData::SaveXYZFile(const std::string& fileName, bool linearKind, std::string& written,
                                    std::string& error) const {
    // The ".dat" name is set before anything is written, so the caller learns it even when the
    // write fails.
    written = ChangeFileExt(fileName, ".dat");
    std::string text;
    // Only a data kind gets a header; other data (dataKind -1) starts straight with rows.
    if (dataKind != -1) text = linearKind ? "X -Z -lg(Z) P\r\n" : "X -Z -lg(Z) P lg(P)\r\n";
    for (int i = 1; i < pointCount; ++i) {
        const dVertex3d& v = vertices[static_cast<size_t>(i)];
        if (dataKind == -1) {
            text += FloatToText23(v.x) + "  " + FloatToText23(v.y) + ' ' + FloatToText23(v.z);
        } else {
            // The spacing is the raw y as added, not the plotted y.
            const double spacing = v.rawY;
            text += FloatToText23(v.x) + ' ' + FloatToText23(-spacing) + ' ' + FloatToText23(-std::log10(spacing)) + ' ' +
                    FloatToText23(v.z);
            // The logarithmic kind's fifth column, matching its five-name header.
            if (!linearKind) text += ' ' + FloatToText23(std::log10(v.z));
        }
        text += "\r\n";
    }
    return writeOrSay(written, text, error);
}

bool PseudoSectionData::SaveLevelFile(const std::string& fileName, std::string& error) const {
    return WriteLevelFile(fileName, levelCount, levels, levelLineColors, levelLineVisible, levelFillColors, error);
}

}  // namespace quor
