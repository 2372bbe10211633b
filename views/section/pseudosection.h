// The pseudo-section view: a chart showing a whole line of measurements as a colour section
// built from scattered points (position along the line, spacing, value). It keeps its look in
// the settings file under "PS" + layout style + data kind.
#pragma once

#include <functional>
#include <string>

#include "app/chart/chart.h"
#include "app/views/viewinterfaces.h"
#include "core/looks/fonttext.h"
#include "views/section/sectiondata.h"

namespace quor {

class TPseudoSection : public Chart, public PseudoSectionView {
    Q_OBJECT
public:
    explicit TPseudoSection(QWidget* parent = nullptr);
    ~TPseudoSection() override;

    // ---- fields ----
    PseudoSectionData data;         // points, triangles, levels and the contour picture
    bool drawPoints = false;        // "drawgrid"
    bool colorBarVisible = true;    // "CBVisible"
    bool joinedLevelScale = false;  // "JoinedLevelScale"
    FontRecord axisFont;            // "axisfont"
    std::string valueSuffix;        // caption of the colour bar for other data
    int currentStation = -1;
    ChartSeries* pointSeries = nullptr;
    ChartSeries* stationSeries = nullptr;

    // The settings section of a caller's name, or "PS" + ProgramStyle + dataKind for none.
    std::string SectionName(const std::string& sectionName) const;

    // ---- PseudoSectionView ----
    void AddPoint(bool firstOfColumn, double x, double y, double value) override;
    void SetPointFlag(int index, bool flag) override;
    void Retriangulate(bool withAdjacency) override;
    void UpdateLevels() override;
    void RenderContours() override;
    void Redraw() override;
    void RefreshImage() override;
    void UpdateStationMarkers(int s) override;

    // ---- station picking ----
    // The station of the current line nearest to x along the line (the first of equally near
    // ones); -1 when the line has no stations.
    int NearestStation(double x) const;
    // A left press strictly inside the chart rectangle picks the station nearest to the
    // position of the last mouse move.
    void SectionMouseDown(Qt::MouseButton button, int x, int y);
    double mouseX = 0, mouseY = 0;
    // Tells the owner, then makes the station current (through stationNavigator).
    void DoChangeStation(int station);
    std::function<void(int station)> onChangeStation;
    // Station navigation of the program (set by the main window: GotoStation(station, false)).
    static std::function<void(int station)>& stationNavigator();
    void LoadSettings(const std::string& sectionName) override;
    void SaveSettings() override { SaveSettings(std::string()); }
    void SaveSettings(const std::string& sectionName);

    std::string statusText() const override { return mouseText; }
    std::string mouseText;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The view's counters and switches into the point store (the fill protocol sets them on
    // the view).
    void syncToData();
    bool ownerIsCrossPlot() const;
};

}  // namespace quor
