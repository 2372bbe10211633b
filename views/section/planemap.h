// The "Plane XY" window: one value per station over the plan of all stations as a colour map
// (a model parameter at a depth or of a layer, a layer's thickness or bottom, the mean
// resistivity above the basement, one measured point, or the elevations), the stations marked
// with their names, the boreholes with map coordinates as red crosses, and "Build in surfer".
// The map is a pseudo-section filled with plan coordinates: its colour bar, and the section's
// own popup commands (settings with levels, palette and isolines, print preview, scale, smooth
// image, labels, colour bar, the point table and the picture) on a double-click beside the plot.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/survey/planpoints.h"
#include "ui/staticmap.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QWidget;

namespace quor {

struct DisplayState;
struct po;
struct ProfileData;
class Chart;
class ChartSeries;
class ImageTool;
class SurferLink;
class TPseudoSection;

class Tplfrm : public QDialog {
    Q_OBJECT
public:
    // The map reads the project state named (the program's project unless a caller names one).
    explicit Tplfrm(DisplayState& display, QWidget* parent = nullptr);
    ~Tplfrm() override;
    void Attach(po& state) { state_ = &state; }

    enum class Mode { Model, Data, Topography };
    Mode mode() const { return mode_; }

    // ---- components ----
    TPseudoSection* PseudoSection1;  // the map
    Chart* Chart1;                 // the map as a chart (the same object)
    ImageTool* mapTool;            // the section's image tool (its transparency over a background)
    ChartSeries* pointSeries;      // the section's point series: the station marks
    ChartSeries* stationSeries;    // the section's station series: the boreholes
    QToolButton* SpeedButton5;     // load map as background
    QToolButton* SpeedButton10;    // load google map
    QToolButton* SpeedButton6;     // build in surfer
    QToolButton* SpeedButton1;     // model parameters
    QToolButton* SpeedButton2;     // data points
    QToolButton* SpeedButton3;     // topography
    QToolButton* SpeedButton4;     // repaint
    QWidget* Panel1;
    QComboBox* ComboBox1;          // type of model parameter
    QLineEdit* Edit1;              // depth
    QSpinBox* SpinEdit2;           // layer index
    QComboBox* ComboBox3;          // depth mode
    QWidget* Panel2;
    QComboBox* ComboBox2;          // type of data
    QSpinBox* SpinEdit1;           // point index

    // The points of the last refresh.
    const arofp3& points() const { return points_; }

    void RefreshPlanMap();
    void SetMode(Mode mode);
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    // Writes "tmp.lvl" and "tmp.dat" into the exchange folder and hands them to Surfer; returns
    // the folder used (empty when neither could be written).
    QString ExportPlanToSurfer();

    // "Load map as background": a picture placed by a typed rectangle, or a section picture by its
    // ".sec" placement; the map is repainted afterwards. Another mouse button takes the
    // background away (and repaints).
    void SpeedButton5MouseDown(Qt::MouseButton button);
    void LoadPlanBackground();
    // The map's looks (colours, levels, isolines, axes and marks) in the program's settings:
    // read when the window is made, written when it closes.
    void LoadSettings();
    void SaveSettings();
    void done(int result) override;

    // "Load google map": the static map of the plotted rectangle behind the map (nothing is asked
    // unless the service's address is set); another mouse button takes the background away.
    void SpeedButton10MouseDown(Qt::MouseButton button);
    // Asks for the UTM zone of the plan coordinates (and their unit); false when cancelled. The
    // program's shell sets its zone dialog here; unset, the current zone is used as it is.
    std::function<bool(QWidget*)> askUtmZone;
    int mapTimeoutMs = kHttpTimeoutMs;

    // The picture behind the map and its two corner points (made on first use).
    ImageTool* backgroundTool = nullptr;
    ChartSeries* backgroundCorners = nullptr;

    // Where the exchange files go: the program folder, or when that cannot be written the data
    // folder (both settable for tests).
    QString programFolder;
    QString dataFolder;
    // The link to Surfer (this platform's: none).
    std::unique_ptr<SurferLink> surfer;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePanel();
    void HideForeignPopupItems();
    void EnsureBackgroundTool();
    void drawStationMarks();
    void drawBoreholes();
    po& state() const;
    // The stations' plan area: X from, X to, Y from, Y to.
    using PlanExtent = std::array<double, 4>;
    static PlanExtent surveyExtent(const ProfileData& profile);

    po* state_ = nullptr;
    bool mapLoading_ = false;
    Mode mode_ = Mode::Model;
    int lastDepthMode_ = 0;
    std::optional<PlanExtent> fittedExtent_;  // the area the axes were last fitted to
    arofp3 points_;
};

}  // namespace quor
