// The 3D view of the sections viewer with its controls: the chart (Chart3), the viewer's palette
// and the controls that act on colours and scales: "Palette", the colour scale limits
// ("Minimum" MSextmin, "Maximum" MSextmax, "Automatic" MSuseext), the equal-scale button
// (SpeedButton10), the axis factor track bars (TrackBar1..3 for X, Y, Z) and the "X:Y:Z" edit
// (Edit2). The window around it places the controls on its pages and toolbar; the view keeps
// them working wherever they are.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "core/viewer3d/render3d.h"
#include "ui/palette/gradpalette.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace quor {

class Chart3;

class Sections3DView : public QWidget {
    Q_OBJECT
public:
    explicit Sections3DView(SectionViewerState& state, QWidget* parent = nullptr);

    SectionViewerState& state() { return state_; }
    Chart3* chart() const { return chart_; }
    // The viewer's palette (default key colours at creation).
    TGradPalette palette;

    // Controls, named as their object names.
    QPushButton* PaletteButton = nullptr;  // "Palette"
    QLineEdit* MSextmin = nullptr;
    QLineEdit* MSextmax = nullptr;
    QCheckBox* MSuseext = nullptr;         // "Automatic", checked
    QToolButton* SpeedButton10 = nullptr;  // equal scale
    QSlider* TrackBar1 = nullptr;          // X factor
    QSlider* TrackBar2 = nullptr;          // Y factor
    QSlider* TrackBar3 = nullptr;          // Z factor
    QLineEdit* Edit2 = nullptr;            // "1:1:1", shown with the equal-scale option
    // Where Edit2 sits on a toolbar its visibility is its action's: the window that places it
    // there shows and hides it through this (unset: the edit itself is shown or hidden).
    std::function<void(bool shown)> showEdit2;
    QGroupBox* colorScaleGroup = nullptr;  // "Color scale"
    QGroupBox* axisScalesGroup = nullptr;  // "Axis scales"

    // The palette's 514 colours into its table and the chart's texture strip; the colour scale
    // picture is freed.
    void UpdatePaletteStrip();
    // Colour limits of the shown parameter (automatic when "Automatic" is checked or when never
    // computed), shown in the two edits; the colour scale picture is freed.
    void UpdateColorLimits();
    // Axis ranges of the chart from the extents, the equal-scale option and the factors; a z
    // range the user fixed (fixedZ) stays.
    void ApplyAxisScales();
    std::optional<AxisRange> fixedZ;
    // After the meshes or the extents changed (sections loaded, rebuilt or removed, another
    // parameter): buffers rebuilt at the next frame, limits recomputed, axes set, picture freed.
    void sectionsChanged();
    void FreeColorScale();
    // The chart's zoom, rotation and elevation from the state (as a viewer project sets them),
    // and back into the state (as a viewer project keeps them).
    void viewFromState();
    void viewToState();

    // Handlers of the controls (also called by the window).
    void PaletteClick();
    void MSuseextClick();
    void SpeedButton10Click();
    void TrackBarChange();
    void Edit2Change();
    void MSextminChange();
    void MSextmaxChange();

private:
    void setTrackBarsQuietly();

    SectionViewerState& state_;
    Chart3* chart_ = nullptr;
};

}  // namespace quor
