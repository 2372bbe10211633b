/*
 * Converts boundary lines to and from the text of a ".bnd" file and forces that extension on file
 * names. WriteBoundaryFile builds the whole text with BoundaryFileText and hands it to an atomic
 * write. ReadBoundaryFile reads the file's lines and hands them to ParseBoundaryFile, so the pair
 * format is kept in these two functions alone.
 */
#include "core/files/bndfile.h"

#include "core/files/textfile.h"
#include "core/numerics/numtext.h"

namespace quor {

std::string BoundaryFileText(const std::vector<BoundaryLine>& lines) {
    std::string text;
    for (const BoundaryLine& line : lines) {
        for (const complex& p : line.points) {
            text += FloatToText23(p.re);
            text += ' ';
            text += FloatToText23(p.im);
            text += ' ';
        }
        text += "\r\n";
        text += line.look;
        text += "\r\n";
    }
    return text;
}

std::vector<BoundaryLine> ParseBoundaryFile(const std::vector<std::string>& lines) {
    std::vector<BoundaryLine> out;
    // The index moves by two even when a pair is skipped, so a numbers line with too few numbers
    // still consumes the look line after it.
    for (size_t i = 0; i < lines.size(); i += 2) {
        const arofdoubleM numbers = ParseDoubleList(lines[i]);
        if (numbers.size() < 2) continue;
        BoundaryLine line;
        for (size_t k = 0; k + 1 < numbers.size(); k += 2) line.points.push_back({numbers[k], numbers[k + 1]});
        const bool hasLook = i + 1 < lines.size() && !lines[i + 1].empty();
        line.look = hasLook ? lines[i + 1] : DefaultBoundaryLookText();
        out.push_back(std::move(line));
    }
    return out;
}

bool WriteBoundaryFile(const std::string& path, const std::vector<BoundaryLine>& lines) {
    return WriteFileAtomic(path, BoundaryFileText(lines));
}

bool ReadBoundaryFile(const std::string& path, std::vector<BoundaryLine>& lines) {
    std::vector<std::string> text;
    if (!ReadTextFileLines(path, text)) return false;
    lines = ParseBoundaryFile(text);
    return true;
}

std::string WithBndExtension(const std::string& fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    const size_t dot = fileName.find_last_of('.');
    // A dot counts only when it comes after the last slash or backslash: "a/b.txt" becomes
    // "a/b.bnd", but "dir.v2/file" becomes "dir.v2/file.bnd".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? fileName.substr(0, dot) : fileName) + ".bnd";
}

}  // namespace quor
