// How a model section hands mouse presses to the main window's boundary tool while boundaries
// are being drawn (the tool owns the lines and their chart series). The shell installs the tool;
// without one a section never draws boundaries. Header-only, like the other view-kit interfaces.
#pragma once

namespace quor {

class Chart;

class BoundaryDrawing {
public:
    virtual ~BoundaryDrawing() = default;
    // True while the boundary mode is on and "Add new boundary" is down: presses on a section's
    // image then add nodes instead of doing anything else.
    virtual bool drawing() const = 0;
    // A press on the image of section at (x, z) in its axes' values: the section becomes the one
    // carrying the boundaries, the node goes to the last boundary, and the right button ends
    // that boundary.
    virtual void sectionPress(Chart* section, double x, double z, bool rightButton) = 0;
    // The mouse over the image while drawing: the working line runs from the last node to it.
    virtual void sectionMove(Chart* section, double x, double z) = 0;
};

// The tool in use; null until the shell installs one (and after it goes).
inline BoundaryDrawing*& boundaryDrawing() {
    static BoundaryDrawing* tool = nullptr;
    return tool;
}

}  // namespace quor
