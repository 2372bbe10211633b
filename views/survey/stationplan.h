// The "Line settings" dialog: every station on a plan (X right, Y up), the drawn survey lines
// as polylines, the stations flagged for the active line and its selection corridor.
//
// The dialog is a view over the core's plan state (SurveyPlan: the stations, the polylines and
// the active line) and the project's lines; it keeps no copy of either. "Active line index" is
// the plan's activeLine.
#pragma once

#include <QDialog>
#include <QPointF>

#include "core/project/linegeometry.h"
#include "ui/staticmap.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QStatusBar;
class QToolButton;

namespace quor {

struct DisplayState;
class Chart;
class ChartSeries;
class ImageTool;
class PlanMouseTool;

class TFormsurv : public QDialog {
    Q_OBJECT
public:
    // The plan's axis titles follow the length unit of display.
    explicit TFormsurv(const DisplayState& display, QWidget* parent = nullptr);
    ~TFormsurv() override;

    // The plan and the project lines the dialog edits (the core's surveyPlan and the project's
    // profile unless a caller names others).
    void Attach(SurveyPlan& plan, ProfileData& profile);
    SurveyPlan& plan() const { return *plan_; }
    ProfileData& profile() const { return *profile_; }

    // ---- components ----
    Chart* Chart1;
    ChartSeries* Series1;  // stations
    ChartSeries* Series2;  // vertices of all polylines
    ChartSeries* Series3;  // foot points on the active line
    ChartSeries* Series4;  // rubber band
    ChartSeries* Series5;  // selection corridor
    QToolButton* SpeedButton1;   // add new line (drawing mode)
    QToolButton* SpeedButton2;   // remove all lines
    QToolButton* SpeedButton3;   // activate points in the corridor
    QToolButton* SpeedButton4;   // goto interpretation mode (OK)
    QToolButton* SpeedButton5;   // BL to XY
    QToolButton* SpeedButton6;   // change axes scale
    QToolButton* SpeedButton7;   // remove active line
    QToolButton* SpeedButton8;   // load map as background
    QToolButton* SpeedButton9;   // coordinates in table
    QToolButton* SpeedButton10;  // load google map
    QSpinBox* SpinEdit1;         // height of the selection rectangle, %
    QSpinBox* SpinEdit2;         // active line index (1-based)
    QLabel* Panel1;
    QLineEdit* Edit1;            // spacing range Min
    QLineEdit* Edit2;            // spacing range Max
    QStatusBar* StatusBar1;
    QLabel* StatusPanels[3];
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QAction* Loadmap1;
    QAction* Drawtopography1;
    QAction* Setlinecoordinates1;
    QAction* Cursortonearpoint1;
    QAction* Invertline1;

    // The picture behind the plan (a map, a picture or the elevation raster) and the two corner
    // points that place it, both created on first use.
    ImageTool* backgroundTool = nullptr;
    ChartSeries* backgroundCorners = nullptr;
    // Time allowed to each request of the static map service.
    int mapTimeoutMs = kHttpTimeoutMs;

    double savedRanges[4] = {0, 0, 0, 0};  // bottom min, max, left min, max
    bool viewReset = false;

    // Drawing mode: clicks on the plan add vertices to the last polyline.
    bool drawing() const { return drawing_; }

    // ---- operations (names of the other survey windows and of the core) ----
    void RedrawPlan();
    void ToggleLineDrawing();
    void SetActiveLine(int row);
    void RefreshActiveLine();
    void ResetPlanView(bool newLine);
    void RemoveLine(int a);
    void ShowSelectionCount();
    QString StationTipText(int point) const;
    void FormShow();
    // The stations' positions may have changed elsewhere (the locations table, a conversion).
    void AxesAutomatic();
    void FitPlanToStations();

    // ---- commands ----
    void SpeedButton2Click();  // "Remove all lines"
    void SpeedButton3Click();  // "Activate point in selection rectangle"
    void SpeedButton4Click();  // "Goto Interpretation mode"
    void SpeedButton6Click();  // "Change axises scale"
    void SpeedButton7Click();  // "Remove active line"
    void Invertline1Click();
    void Setlinecoordinates1Click();
    void SpeedButton5Click();  // "Transform BL coordinates to rectangular XY"
    void SpeedButton9Click();  // "Set coordinates in table"
    // "Load google map": the satellite picture of the plot area behind the plan; a button other
    // than the left one hides the background picture.
    void SpeedButton10MouseDown(Qt::MouseButton button);
    // Creates the background picture tool and its corner series when missing; the tool is
    // drawn first, behind everything.
    void EnsureBackgroundTool();
    // "Load map as background": the left button offers "Load map" and "Draw topography", another
    // button hides the background picture.
    void SpeedButton8MouseDown(Qt::MouseButton button);
    // "Load map": a picture Qt reads (".bmp" and the other raster formats, ".svg") or a DXF
    // drawing placed by a typed rectangle, or a picture placed by its ".sec" file.
    void LoadStationPlanBackground();
    // "Draw topography": the stations' heights as a grey picture over their bounding box.
    void drawtopo();

    // ---- mouse on the plan (pixels of the chart) ----
    void PlanMouseDown(QPointF pos, Qt::MouseButton button);
    void PlanMouseMove(QPointF pos);
    // A station point clicked (index in Series1).
    void StationClick(int point, Qt::MouseButton button);
    // The vertex with this running number moved to (x, y) and was released there.
    void VertexDragged(int index, double x, double y);
    // Algorithm of "Active line index" as after the user's own edit.
    void SpinEdit2Change();
    // The plan values under a chart pixel.
    QPointF PixelToPlan(QPointF pos) const;
    QPointF PlanToPixel(double x, double y) const;
    // The station nearest to a chart pixel in screen distance (the first on ties); -1 for none.
    int nearestStationPixel(QPointF pos) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FormCloseQuery() const;
    void FormClose();
    void setSpin(int value, int minimum, int maximum);
    void setDrawing(bool on);
    void appendVertex(QPointF pos);
    void loadLooks();
    // Places the background over (x1, y1) - (x2, y2) with flipVertical as the left axis' inversion
    // and activates it; the picture is the caller's.
    void placeBackground(double x1, double y1, double x2, double y2);
    void saveLooks();

    SurveyPlan* plan_;
    ProfileData* profile_;
    PlanMouseTool* mouseTool_ = nullptr;
    std::vector<int> series2Vertex_;  // running vertex number of each Series2 point, -1 for a break
    bool drawing_ = false;
    bool mapLoading_ = false;  // a map request waits: the window stays open
    bool equalScale_ = true;
    int spinMin_ = 0, spinMax_ = 0;
};

// The one dialog, created on first use (with display) and kept for the program's run.
TFormsurv* Formsurv(const DisplayState& display);
// The host's lines dialog: fills the dialog from the plan, shows it modally; true on OK.
bool ShowLinesDialog(SurveyPlan& plan, ProfileData& profile, const DisplayState& display, QWidget* parent = nullptr);

}  // namespace quor
