// The pseudo-section view: a chart showing a whole line of measurements as a colour section
// built from scattered points (position along the line, spacing, value). It keeps its look in
// the settings file under "PS" + layout style + data kind.
#pragma once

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
    void LoadSettings(const std::string& sectionName) override;
    void SaveSettings() override { SaveSettings(std::string()); }
    void SaveSettings(const std::string& sectionName);

private:
    // The view's counters and switches into the point store (the fill protocol sets them on
    // the view).
    void syncToData();
    bool ownerIsCrossPlot() const;
};

}  // namespace quor
