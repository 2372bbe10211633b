// Viewer project files (".prj"): the view angles and, per section, its result file and line ends.
//
//   line 1, 2   empty
//   line 3      the shown parameter (written; not applied on reading)
//   line 4      zoom rotation elevation
//   line 5      number of entries - 1 (-1 for none)
//   per entry   the result file's path; then x1 y1 x2 y2 in the 23-character form
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/files/textfile.h"
#include "core/numerics/numtext.h"
#include "core/settings/host.h"
#include "core/settings/messages.h"
#include "core/viewer3d/render3d.h"
#include "core/viewer3d/sections3d.h"

namespace quor {

namespace {

namespace fs = std::filesystem;

constexpr int ErrorInDataFileMessage = 80;
// A section loaded from a project lies on section 1 when both its ends are this close to section
// 1's ends in plan; it is then hidden.
constexpr double SameLineDistance = 0.1;

// A whole line holding one integer (blanks around it allowed).
bool ReadInteger(std::string_view line, int64_t& value) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    const size_t last = line.find_last_not_of(" \t");
    std::string_view digits = line.substr(first, last - first + 1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc{} && end == digits.data() + digits.size();
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

std::string EndsText(const arofcomplexM& v) {
    if (v.size() < 2) return "";  // read back as no line ends: the file's own ends stay
    return FloatToText23(v[0].re) + " " + FloatToText23(v[0].im) + " " + FloatToText23(v[1].re) + " " +
           FloatToText23(v[1].im);
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(fs::path(path), ec);
    return ec ? path : full.lexically_normal().string();
}

// The path an entry is written with: a result file in the project's own folder by its name (the
// reader looks there when the stored path is not found), any other file with its full path. A
// path that is not a full one is kept as it stands.
std::string StoredPath(const std::string& path, const fs::path& projectFolder) {
    const fs::path p(path);
    if (!p.is_absolute()) return path;
    if (p.lexically_normal().parent_path() == projectFolder) return p.filename().string();
    return p.lexically_normal().string();
}

// Where an entry's result file is: a relative path beside the project first (a project names
// its own files by name, and another file of that name in the working folder is not the one
// meant), then as it stands; a full path as it stands; failing those, a file of the entry's name
// in the project's folder (a project moved with its files). Empty when none is there.
std::string FindResultFile(const std::string& path, const fs::path& projectFolder) {
    if (path.empty()) return {};
    const fs::path p(path);
    std::vector<std::string> candidates;
    if (p.is_relative()) candidates.push_back((projectFolder / p).lexically_normal().string());
    candidates.push_back(path);
    candidates.push_back((projectFolder / FileNamePart(path)).string());
    for (const std::string& c : candidates)
        if (IsFile(c)) return c;
    return {};
}

bool OnFirstSection(const fdata& first, const fdata& s) {
    if (first.vertices.size() < 2 || s.vertices.size() < 2) return false;
    for (size_t i = 0; i < 2; ++i)
        if (!(std::hypot(s.vertices[i].re - first.vertices[i].re, s.vertices[i].im - first.vertices[i].im) < SameLineDistance))
            return false;
    return true;
}

}  // namespace

std::string FileNamePart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool OpenViewerProject(SectionViewerState& state, const std::string& fileName) {
    std::vector<std::string> lines;
    if (!ReadTextFileLines(fileName, lines)) {
        host().showMessage("File not found " + FileNamePart(fileName));
        return false;
    }
    int64_t last = 0;
    // Every view number in its place: one that does not read is no value there.
    const arofdoubleM view = lines.size() >= 5 ? ParseValueList(lines[3]) : arofdoubleM{};
    if (lines.size() < 5 || view.size() < 3 || !ReadInteger(lines[4], last)) {
        host().showMessage(MessageText(ErrorInDataFileMessage));
        return false;
    }

    // Everything is built on a copy; the viewer takes it at the end.
    SectionViewerState next = state;
    // A damaged or hand-made view comes in as the mouse could have turned it; the view the
    // program writes reads back as it was.
    next.viewZoom = ViewZoomInRange(view[0]);
    next.viewRotation = ViewRotationInRange(view[1]);
    next.viewElevation = ViewElevationInRange(view[2]);
    // The depth plane and the first row stay; a fresh viewer gets its blank first row, so that
    // the loaded sections start at element 2 as they do after a save.
    next.sections.resize(2);

    const fs::path folder = fs::path(AbsolutePath(fileName)).parent_path();
    std::vector<SectionGridRow> rows;
    // Entries beyond the end of the file are not read: a count larger than the file ends early
    // (the count is only compared, so any count the line holds is safe).
    size_t at = 5;
    for (int64_t k = 0; k <= last && at < lines.size(); ++k) {
        const std::string& path = lines[at++];
        const std::string ends = at < lines.size() ? lines[at] : std::string();
        ++at;
        const std::string found = FindResultFile(path, folder);
        fdata work;
        bool twoBlocks = false;
        if (found.empty()) {
            host().showMessage("File not found " + FileNamePart(path));
            continue;
        }
        if (!ReadSectionFile(found, work, twoBlocks)) {
            // There, but no model in it.
            host().showMessage(MessageText(ErrorInDataFileMessage) + " " + FileNamePart(found));
            continue;
        }
        // Kept with its full path: a later save does not depend on the working folder.
        work.fileName = AbsolutePath(found);
        if (!SectionFitsViewer(next, work, next.sections.size())) {
            host().showMessage(ViewerFullMessage(FileNamePart(path)));
            continue;
        }
        next.sections.push_back(std::move(work));
        const size_t r = next.sections.size() - 1;
        BuildSectionPoints(next, r);
        fdata& s = next.sections[r];
        const arofdoubleM v = ParseDoubleList(ends);
        if (v.size() >= 4) s.vertices = {{v[0], v[1]}, {v[2], v[3]}};
        if (OnFirstSection(next.sections[1], s)) s.visible = false;
        SectionGridRow row;
        row.number = static_cast<int32_t>(r);
        row.name = FileNamePart(s.fileName);
        if (s.vertices.size() >= 2)
            row.ends = {FloatToShownText(0, true, s.vertices[0].re), FloatToShownText(0, true, s.vertices[0].im),
                        FloatToShownText(0, true, s.vertices[1].re), FloatToShownText(0, true, s.vertices[1].im)};
        row.checked = s.visible;
        row.secondBlock = twoBlocks;
        rows.push_back(std::move(row));
    }

    next.parameterIndex = 0;
    RebuildAllSections(next);
    ComputeSectionExtents(next);
    state = std::move(next);
    if (state.afterProjectOpen) state.afterProjectOpen(rows);
    return true;
}

bool SaveViewerProject(const SectionViewerState& state, const std::string& fileName) {
    std::string entries;
    int64_t count = 0;
    const fs::path folder = fs::path(AbsolutePath(fileName)).parent_path();
    // Every loaded section, the first row's too (reading puts the entries at rows 2 onward). A
    // row added but never loaded holds nothing to keep; an entry written already (the first row's
    // section read back from its own project lies again in row 2) is written once.
    std::vector<std::string> written;
    for (size_t n = 1; n < state.sections.size(); ++n) {
        const fdata& s = state.sections[n];
        if (s.fileName.empty()) continue;
        std::string entry = StoredPath(s.fileName, folder) + "\r\n" + EndsText(s.vertices) + "\r\n";
        if (std::find(written.begin(), written.end(), entry) != written.end()) continue;
        entries += entry;
        written.push_back(std::move(entry));
        ++count;
    }
    std::string text = "\r\n\r\n";
    text += std::to_string(state.parameterIndex) + "\r\n";
    text += std::to_string(state.viewZoom) + " " + std::to_string(state.viewRotation) + " " +
            std::to_string(state.viewElevation) + "\r\n";
    text += std::to_string(count - 1) + "\r\n";
    text += entries;
    return WriteFileAtomic(fileName, text);
}

}  // namespace quor
