// The 3D sections viewer as the main window's "3D sections " command drives it: the viewer's
// state is filled from the project, then the window is given its grid rows and parameter choice
// and is driven through these steps in the order the command calls them. The viewer window
// implements this and registers a factory; without one the command does nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/viewer3d/sections3d.h"

namespace quor {

class SectionsViewer {
public:
    virtual ~SectionsViewer() = default;
    // The sections, parameter index and scales the command fills.
    virtual SectionViewerState& viewerState() = 0;
    // The sections grid: as many rows as there are sections (row 0 the header, whose column 1
    // is nameHeader), then one row per line: its number, name, first and last vertex and a
    // ticked check box.
    virtual void SetSectionRows(const std::string& nameHeader, const std::vector<SectionGridRow>& rows) = 0;
    // The parameter choice: hidden, or shown with the items and item 0 selected.
    virtual void SetParameterChoice(bool shown, const arofstrM& items) = 0;
    virtual void SetEmbeddedMode() = 0;
    // The viewer's own file mode (a project without lines): result files and viewer projects
    // are loaded and saved by the user.
    virtual void SetFileMode() {}
    // Frees the picture the viewer keeps of its last drawing.
    virtual void FreeCachedPicture() = 0;
    virtual void ComputeSectionExtents() = 0;
    virtual void UpdateColorLimits() = 0;
    virtual void DrawLinesPlan() = 0;
    virtual void ApplyAxisScales() = 0;
    // Shows the viewer modally.
    virtual void ShowModal() = 0;
};

// The viewer the command drives (created once by the factory and kept by it); the factory is
// empty until the viewer window registers one.
inline std::function<SectionsViewer*()>& sectionsViewerFactory() {
    static std::function<SectionsViewer*()> factory;
    return factory;
}

}  // namespace quor
