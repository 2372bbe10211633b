#include "views/section/pseudosection.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>

#include "app/chart/chartglobals.h"
#include "app/views/panefactory.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"

namespace quor {

TPseudoSection::TPseudoSection(QWidget* parent) : Chart(parent) {
    axisFont.name = "arial";
    axisFont.setSize(8);
    setChartMargins(25, 20, 70, 20);
    setMouseTracking(true);  // the status bar follows the mouse
    pointSeries = addSeries(ChartSeriesType::Point);
    stationSeries = addSeries(ChartSeriesType::Point);
    const std::string style = std::to_string(ProgramStyle);
    LoadSeries(style + "_ps_grid", pointSeries);
    LoadSeries(style + "_ps_st", stationSeries);
}

TPseudoSection::~TPseudoSection() { SaveSettings(std::string()); }

std::string TPseudoSection::SectionName(const std::string& sectionName) const {
    if (!sectionName.empty()) return sectionName;
    return "PS" + std::to_string(ProgramStyle) + std::to_string(dataKind);
}

bool TPseudoSection::ownerIsCrossPlot() const {
    for (const QObject* o = parent(); o; o = o->parent())
        if (o->objectName().contains(QStringLiteral("Cor"))) return true;
    return objectName().contains(QStringLiteral("Cor"));
}

void TPseudoSection::syncToData() {
    data.pointCount = std::clamp(pointCount, 1, PseudoSectionData::kVertexEntries);
    data.dataKind = dataKind;
    data.logScale = logScale;
    data.userMax = userMax;
}

void TPseudoSection::AddPoint(bool firstOfColumn, double x, double y, double value) {
    syncToData();
    data.AddPoint(firstOfColumn, x, y, value);
    pointCount = data.pointCount;
}

void TPseudoSection::SetPointFlag(int index, bool flag) {
    if (index >= 1 && index < data.pointCount) data.vertices[static_cast<size_t>(index)].flag = flag ? 1 : 0;
}

void TPseudoSection::Retriangulate(bool withAdjacency) {
    syncToData();
    data.Retriangulate(withAdjacency);
    triangleCount = data.triangleCount;
}

void TPseudoSection::UpdateLevels() {
    syncToData();
    data.UpdateLevels();
}

void TPseudoSection::RenderContours() { data.RenderContours(); }

void TPseudoSection::Redraw() {
    replot(rpQueuedReplot);
    UpdateStationMarkers(currentStation);
}

void TPseudoSection::RefreshImage() { replot(rpQueuedReplot); }

void TPseudoSection::UpdateStationMarkers(int s) {
    if (pointCount <= 2) return;
    stationSeries->clear();
    const auto& stations = project.profile.lineStations;
    if (stationMarks.size() == stations.size()) {
        for (size_t i = 0; i < stations.size(); ++i) {
            const QString name = QString::fromStdString(stations[i].name).left(5);
            stationSeries->addXY(stationMarks[i].re, stationMarks[i].im, 0, name);
        }
    }
    if (s >= 0 && s < stationSeries->count()) {
        stationSeries->setPointColor(s, 0x0000FF);
        currentStation = s;
    }
    replot(rpQueuedReplot);
}

std::function<void(int)>& TPseudoSection::stationNavigator() {
    static std::function<void(int)> navigator;
    return navigator;
}

int TPseudoSection::NearestStation(double x) const {
    const auto& stations = project.profile.lineStations;
    int best = -1;
    double bestDistance = 1e10;
    for (size_t i = 0; i < stations.size(); ++i) {
        const double d = std::abs(stations[i].linePos - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void TPseudoSection::SectionMouseDown(Qt::MouseButton button, int x, int y) {
    const int station = NearestStation(mouseX);
    const QRect r = axisRect()->rect();
    if (button == Qt::LeftButton && station >= 0 && r.left() < x && x < r.right() && r.top() < y && y < r.bottom())
        DoChangeStation(station);
}

void TPseudoSection::mouseMoveEvent(QMouseEvent* event) {
    Chart::mouseMoveEvent(event);
    if (pointCount <= 2) return;
    const QPointF p = event->position();
    mouseX = bottomAxis()->qcpAxis()->pixelToCoord(p.x());
    mouseY = leftAxis()->qcpAxis()->pixelToCoord(p.y());
    mouseText = FloatToTextDigits(0, true, mouseX) + " " + FloatToTextDigits(0, true, mouseY);
    if (PaneView::onAfterMouseMove) PaneView::onAfterMouseMove();
}

void TPseudoSection::mousePressEvent(QMouseEvent* event) {
    Chart::mousePressEvent(event);
    const QPointF p = event->position();
    SectionMouseDown(event->button(), qRound(p.x()), qRound(p.y()));
}

void TPseudoSection::DoChangeStation(int station) {
    if (onChangeStation) onChangeStation(station);
    if (stationNavigator()) stationNavigator()(station);
}

void TPseudoSection::LoadSettings(const std::string& sectionName) {
    if (noLoadChartLooks) return;
    if (sectionName.empty() && dataKind == -1) return;
    const std::string sec = SectionName(sectionName);
    IniFile ini(SettingsFilePath());
    data.palette.FromText(ini.readString(sec, "pal", data.palette.ToText()));
    data.palette.UpdateColorTable();
    data.ipPalette.FromText(ini.readString(sec, "ipal", data.ipPalette.ToText()));
    data.ipPalette.UpdateColorTable();
    // Fewer than two levels leave the level rounding without a neighbour.
    data.levelCount = std::clamp(ini.readInteger(sec, "Numlevels", data.levelCount), 2, 1000);
    drawPoints = ini.readBool(sec, "drawgrid", drawPoints);
    const QMargins m = chartMargins();
    const int left = ini.readInteger(sec, "MarginLeft", m.left());
    const int right = ini.readInteger(sec, "MarginRight", m.right());
    const int top = ini.readInteger(sec, "MarginTop", m.top());
    const int bottom = ini.readInteger(sec, "MarginBottom", m.bottom());
    setChartMargins(left, top, right, bottom);
    colorBarVisible = ini.readBool(sec, "CBVisible", colorBarVisible);
    joinedLevelScale = ini.readBool(sec, "JoinedLevelScale", joinedLevelScale);
    data.linesVisible = ini.readBool(sec, "LinesVisible", data.linesVisible);
    if (auto f = TextToFont(ini.readString(sec, "axisfont", FontToText(axisFont)))) axisFont = *f;
    LoadAxes(sec + "_ps");
    LoadSeries(sec + "_ps_grid", pointSeries);
    LoadSeries(sec + "_ps_st", stationSeries);
}

void TPseudoSection::SaveSettings(const std::string& sectionName) {
    if (sectionName.empty() && (dataKind == -1 || ownerIsCrossPlot())) return;
    const std::string sec = SectionName(sectionName);
    {
        IniFile ini(SettingsFilePath());
        IniFile::Batch batch(ini);
        ini.writeString(sec, "pal", data.palette.ToText());
        ini.writeString(sec, "ipal", data.ipPalette.ToText());
        ini.writeInteger(sec, "Numlevels", data.levelCount);
        ini.writeBool(sec, "drawgrid", drawPoints);
        const QMargins m = chartMargins();
        ini.writeInteger(sec, "MarginLeft", m.left());
        ini.writeInteger(sec, "MarginRight", m.right());
        ini.writeInteger(sec, "MarginTop", m.top());
        ini.writeInteger(sec, "MarginBottom", m.bottom());
        ini.writeBool(sec, "CBVisible", colorBarVisible);
        ini.writeBool(sec, "JoinedLevelScale", joinedLevelScale);
        ini.writeBool(sec, "LinesVisible", data.linesVisible);
        ini.writeString(sec, "axisfont", FontToText(axisFont));
    }
    SaveAxes(sec + "_ps");
    SaveSeries(sec + "_ps_grid", pointSeries);
    SaveSeries(sec + "_ps_st", stationSeries);
}

namespace {
const bool pseudoSectionRegistered = [] {
    RegisterPaneFactory(PanePseudoSection, [](QWidget* host) {
        auto* view = new TPseudoSection(host);
        return PaneObject{view, view};
    });
    return true;
}();
}  // namespace

}  // namespace quor
