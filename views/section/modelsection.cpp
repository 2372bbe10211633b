#include "views/section/modelsection.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "ui/viewkit/boundarydrawing.h"
#include "ui/viewkit/viewlinks.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartglobals.h"
#include "ui/chart/chartseries.h"
#include "ui/chart/picturesettings.h"
#include "ui/chart/printpreview.h"
#include "ui/modal.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/panefactory.h"
#include "core/numerics/arrayops.h"
#include "core/numerics/numtext.h"
#include "core/project/lineorder.h"
#include "core/project/model_globals.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"
#include "ui/offeredname.h"
#include "ui/section/levelset.h"
#include "views/section/pseudosection.h"

namespace quor {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The section's copy of the project's profile: the small fields copied, the station arrays
// shared, so that the section always paints the models as they are now.
void shareProfile(ProfileData& dst, const ProfileData& src) {
    dst.fileName = src.fileName;
    dst.currentLine = src.currentLine;
    dst.lines = src.lines;
    dst.hasDataKind = src.hasDataKind;
    dst.hasParamKind = src.hasParamKind;
    dst.minZ = src.minZ;
    dst.maxZ = src.maxZ;
    dst.stations.shareWith(src.stations);
    dst.lineStations.shareWith(src.lineStations);
}

// Appends p unless a point with the same x is already there.
void AddUniquePoint(arofcomplexM& points, complex p) {
    for (const complex& q : points)
        if (q.re == p.re) return;
    points.push_back(p);
}

bool validParameter(int p) { return p == 0 || p == 1; }

// Lengths in kilometres: the MT variant of the program with a length unit other than metres.
bool kilometreUnits() {
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower();
    return exe.contains(QStringLiteral("mt")) && distanceUnitFactor != 1.0;
}

// Popup item indices.
enum Item {
    ItemLogScale = 0,
    ItemLabels = 2,
    ItemColorBar = 3,
    ItemSetup = 5,
    ItemPrintPreview = 6,
    ItemRefresh = 7,
    ItemSavePicture = 8,
    ItemOutputSettings = 9,
    ItemLayered = 11,
    ItemLayeredTopo = 12,
    ItemContour = 13,
    ItemSmooth = 14,
    ItemAddBackground = 16,
    ItemRemoveBackground = 17,
    ItemIncreaseBottom = 19,
    ItemDecreaseBottom = 20,
    ItemSetBottom = 21,
    ItemModelInterpolation = 22,
    ItemBadDataInterpolation = 23,
    ItemColumnPercent = 24,
    ItemLastFixed = 25,
};

}  // namespace

// ---- construction ----

TModelSection::TModelSection(DisplayState& display, QWidget* parent) : Chart(parent), display_(display) {
    setObjectName(QStringLiteral("TModelSection"));
    setMouseTracking(true);

    // 1. The hidden series spanning the picture, the image tool, the station markers.
    imageSeries = addSeries(ChartSeriesType::Point);
    imageSeries->seriesLook().pointer.visible = false;
    imageSeries->showInLegend = false;
    imageSeries->ignoreMouse = true;
    imageSeries->noEditor = true;
    imageSeries->setTitle(QStringLiteral("Section"));
    imageTool = new ImageTool;
    imageTool->series = imageSeries;
    addTool(imageTool);
    // One picture pixel per screen pixel, over the part of the section the plot area shows; the
    // picture also follows a new rectangle while it has none yet (the first drawing).
    imageTool->unscaled = true;
    imageTool->onResize = [this](ImageTool*, void*) { ResizeImage(); };

    stationSeries = addSeries(ChartSeriesType::Point);
    stationSeries->setTitle(QStringLiteral("Stations"));
    stationSeries->showInLegend = false;
    // Names that would run together are thinned; the current station's stays.
    stationSeries->thinMarks = true;
    {
        SeriesLook& l = stationSeries->seriesLook();
        l.cursor = -21;  // the hand
        l.seriesColor = ColorRed;
        l.colorEachPoint = true;
        l.pointer.visible = true;
        l.pointer.horizSize = 3;
        l.pointer.vertSize = 3;
        l.pointer.style = psDownTriangle;
        l.pointer.pen.color = ColorRed;
        // Each marker takes its point's colour (red for the current station, black otherwise).
        l.pointer.brush.color = ChartColorDefault;
        l.marks.font.name = "small fonts";
        l.marks.font.setSize(6);
        l.marks.callout.distance = 8;
        l.marks.arrowLength = 8;
        l.marks.visible = true;
        l.marks.angle = 90;
        l.marks.transparent = true;
        l.marks.style = smsLabel;
    }
    stationSeries->StoreDefault();
    LoadSeries(std::to_string(ProgramStyle) + "_ms_st", stationSeries);
    // Moving the current station repaints the markers alone, not the section under them.
    putOnMarkerLayer(stationSeries);

    // 2. Look.
    resize(783, 324);
    backColor = Qt::white;
    setChartMargins(10, 10, 20, 10);
    title()->visible = false;
    title()->lines.clear();
    chartLegend()->visible = false;

    // 3. Depth axis (left) and position axis (bottom).
    {
        ChartAxis* a = leftAxis();
        AxisLook& l = a->axisLook();
        l.automatic = l.automaticMinimum = l.automaticMaximum = true;
        l.inverted = true;
        l.grid.visible = false;
        l.minorGrid.visible = false;
        l.startPosition = 5;
        l.labelsSize = 1;
        l.minorTickCount = 1;
        l.axisPen.visible = false;
        l.labelStyle = talValue;
        l.titleAngle = 0;
        a->displayOffset = 0;
        a->displayFactor = -1;
    }
    {
        ChartAxis* a = bottomAxis();
        AxisLook& l = a->axisLook();
        l.automatic = l.automaticMinimum = l.automaticMaximum = true;
        l.labelsSize = 1;
        l.minorTickCount = 1;
        l.axisPen.visible = false;
        l.grid.visible = false;
        l.minorGrid.visible = false;
        l.labelStyle = talValue;
        l.labelsOnAxis = false;
        l.labelsSeparation = 30;
        l.roundFirstLabel = true;
    }
    rightAxis()->setVisible(false);
    topAxis()->setVisible(false);

    // 4. Axis titles, then the present look becomes the axes' default.
    const char* unit = kilometreUnits() ? "km" : "m";
    leftAxis()->setTitle(QStringLiteral("<font name=arial>Z<font name=arial size=-2>") + QLatin1String(unit));
    bottomAxis()->setTitle(QStringLiteral("<font name=arial>X<font name=arial size=-2>") + QLatin1String(unit));
    StoreDefaultAxes();

    // 5. Fonts, palette and the initial state.
    palette.SetDefault();
    palette.UpdateColorTable();
    userMax = userMin = NoValueMarker;
    drawLabels = true;
    markedStation = markedLayer = hoverStation = hoverLayer = selectedStation = dragBoundary = -1;
    colorBarVisible = true;
    built = false;
    editMode = 0;
    boreholesDirty = true;

    // 6. Popup, defaults, events, first drawing.
    buildPopupMenu();
    SetDefaults();
    imageTool->onBeforeDraw = [this](ImageTool*, QPainter&) { ResizeImage(); };
    imageTool->onAfterDraw = [this](ImageTool*, QPainter&) { ImageDrawn(); };
    addTool(new PaintAfterDrawTool([this](QPainter& p) { SectionAfterDraw(p); }));  // the colour bar beside the plot
    onAfterMenu = [this](QObject*) { DrawSection(); };
    onAfterAxisMenu = [this](QObject*) { DrawSection(); };
    DrawSection();
}

TModelSection::~TModelSection() {
    ForgetBoreholeItems();
    SaveSettings();
    FreeTextureBytes();
    ReleaseGL();
}

void TModelSection::SetDefaults() {
    logScale = false;
    setChartMargins(35, 20, 50, 20);
    levelCount = 10;
    marksFont = FontRecord();
    marksFont.name = "small fonts";
    marksFont.setSize(7);
    axisFont = FontRecord();
    axisFont.name = "arial";
    axisFont.setSize(8);
    drawBorder = true;
    LoadSettings();
}

// ---- profile and stations ----

void TModelSection::SetProfile(po& state) {
    stationSeries->clear();
    leftAxis()->displayOffset = -lineTopElevation;
    shareProfile(profile, state.profile);
    BuildSection();
    AttachBoreholes();
    UpdateLevels();
    boreholesDirty = true;
    LayoutForDrawing();
    DrawSection();
}

void TModelSection::SetCurrentStation(int s) {
    if (s < 0) return;
    currentStation = s;
}

void TModelSection::HighlightStation(int s, int32_t color) {
    (void)color;  // the current station is always red
    if (!built || s < 0 || static_cast<size_t>(s) >= columnRanges.size() || !validParameter(parameter)) return;
    const auto& stations = profile.lineStations;
    if (static_cast<size_t>(s) >= stations.size()) return;
    const int n = static_cast<int>(stations.size());
    // A station without a model of the parameter leaves the markers' colours as they are; the
    // markers themselves (every station's name) are there all the same.
    const bool modelled = stations[static_cast<size_t>(s)].hasParamKind[static_cast<size_t>(parameter)];
    if (!modelled && stationSeries->count() == n) return;
    const int red = modelled ? s : -1;
    stationSeries->keptMark = s;
    int first = -1, second = -1;
    // Markers in place change only their colours: the marker layer alone is drawn again.
    if (interpolationMarks && interpolationMarks(first, second) && stationSeries->count() == n) {
        // The interpolation dialog names two stations (1-based): those two red, the rest black.
        // The dialog numbers the stations along the line.
        for (int i = 0; i < n; ++i) {
            const int place = placeAlongLine(i);
            stationSeries->setPointColor(i, (place == first - 1 || place == second - 1) ? ColorRed : ChartColorBlack);
        }
        replotMarkers();
        return;
    }
    if (stationSeries->count() == n) {
        for (int i = 0; i < n; ++i) stationSeries->setPointColor(i, i == s ? ColorRed : ChartColorBlack);
        replotMarkers();
        return;
    }
    stationSeries->seriesLook().colorEachPoint = true;
    stationSeries->seriesLook().marks.visible = true;
    stationSeries->clear();
    for (int i = 0; i < n; ++i) {
        const StationData& st = stations[static_cast<size_t>(i)];
        stationSeries->addXY(st.linePos, st.elevation, i == red ? ColorRed : ChartColorBlack, qs(st.name).left(5));
    }
    RequestRepaint();
}

// ---- building ----

void TModelSection::BuildSection() {
    const auto& line = profile.lineStations;
    const size_t n = line.size();
    auto pos = [&](size_t i) { return line[i].linePos; };
    // The stations in their order along the line, which is not always their order in the array
    // (data added to a project without lines stand after the stations held before).
    lineOrder = StationsAlongLine(line);
    lineRank = RanksAlongLine(lineOrder);
    const size_t firstStation = n > 0 ? static_cast<size_t>(lineOrder.front()) : 0;
    const size_t lastStation = n > 0 ? static_cast<size_t>(lineOrder.back()) : 0;

    // 1-2. The stations with the parameter, along the line; no columns yet.
    std::vector<size_t> S;
    if (validParameter(parameter))
        for (int i : lineOrder)
            if (line[static_cast<size_t>(i)].hasParamKind[static_cast<size_t>(parameter)]) S.push_back(static_cast<size_t>(i));
    columnRanges.assign(n, complex{-1.0, -2.0});
    columnTops.assign(n, arofcomplexM());

    // 3. Nothing to show: no picture and no markers, the axes over the line's positions and
    // depths, so that nothing of an earlier line or project stays on the pane.
    if (S.empty()) {
        built = false;
        sectionImage() = QImage();
        stationSeries->clear();
        imageSeries->clear();
        if (n > 0) {
            double left = pos(0), right = left;
            for (size_t i = 0; i < n; ++i) left = std::min(left, pos(i)), right = std::max(right, pos(i));
            if (!(right > left)) left -= 1, right += 1;
            // The axes over this line's depths; the section's own depth range stays as it is, for
            // the next line that has the parameter.
            float top = 0, bottom = 0;
            LineDepthRange(top, bottom);
            xMin = static_cast<float>(left);
            xMax = static_cast<float>(right);
            sectionWidth = xMax - xMin;
            // The hidden corner points give the axes their range; without a picture nothing is
            // drawn between them.
            imageSeries->addXY(xMin, top);
            imageSeries->addXY(xMax, bottom);
        }
        prepare();
        RequestRepaint();
        return;
    }

    // 4-5. Columns between the middles of neighbouring stations along the line; the outer
    // columns reach the ends of the line. Every station has its column, also one without the
    // parameter: that column stays empty (nothing is painted there), so a station without the
    // parameter never takes the values of its neighbours, and a press there still finds it.
    double left = 0.0, right = 0.0;  // the section's ends
    if (n == 1) {
        const double p = pos(S[0]);
        columnRanges[S[0]] = p == 0.0 ? complex{-1.0, 1.0} : complex{p - std::abs(p) / 2, p + std::abs(p) / 2};
        left = columnRanges[S[0]].re;
        right = columnRanges[S[0]].im;
    } else {
        for (size_t k = 0; k < n; ++k) {
            const size_t i = static_cast<size_t>(lineOrder[k]);
            const double l = k == 0 ? pos(i) : (pos(static_cast<size_t>(lineOrder[k - 1])) + pos(i)) / 2;
            const double r = k + 1 == n ? pos(i) : (pos(i) + pos(static_cast<size_t>(lineOrder[k + 1]))) / 2;
            columnRanges[i] = complex{l, r};
        }
        left = pos(firstStation);
        right = pos(lastStation);
    }

    // 6. Columns of a fixed share of the section's width (rectangular cells only).
    if (displayMode == 0 && columnPercent > 0.0 && columnPercent < 100.0) {
        const double w = (right - left) / 100.0 * columnPercent;
        for (size_t i = 0; i < n; ++i) columnRanges[i] = complex{pos(i) - w / 2, pos(i) + w / 2};
    }

    // 7. The relief over every column.
    if (topographyPoints.size() >= 2) {
        for (size_t i = 0; i < n; ++i) {
            const complex c = columnRanges[i];
            if (c.im < c.re) continue;  // no column
            arofcomplexM& tops = columnTops[i];
            AddUniquePoint(tops, complex{c.re, InterpolateInPairs(topographyPoints, c.re)});
            for (const complex& t : topographyPoints)
                if (t.re > c.re && t.re < c.im) AddUniquePoint(tops, t);
            AddUniquePoint(tops, complex{c.im, InterpolateInPairs(topographyPoints, c.im)});
        }
    }

    // 8-9. Depth range on the first build only (a line without the parameter between two builds
    // keeps it); the value range every time.
    if (!depthRangeSet) ComputeDepthRange();
    ComputeValueRange();

    // 10. Degenerate ranges.
    if (valueMax == valueMin && valueMin != 0.0) {
        const double v = valueMin;
        if (v > 0) {
            valueMax = 10.0 * v;
            valueMin = v;
        } else {  // a negative value: the decade below it, so that the range still ascends
            valueMin = 10.0 * v;
            valueMax = v;
        }
    } else if (valueMax == valueMin) {
        valueMax = 10.0;
    } else if (valueMin <= 0.0) {
        logScale = false;
    }

    // 11. The allowed range of the parameter.
    const size_t p = static_cast<size_t>(parameter);
    if (valueMax > paramMaxAllowed[p]) valueMax = paramMaxAllowed[p];
    if (valueMin < paramMinAllowed[p]) valueMin = paramMinAllowed[p];
    if (!(valueMin < valueMax)) valueMax = valueMin > 0.0 ? 10.0 * valueMin : valueMin + 10.0;

    // 12. Extents and the picture's corner points.
    xMin = static_cast<float>(left);
    xMax = static_cast<float>(right);
    sectionWidth = xMax - xMin;
    sectionHeight = zBottom - zTop;
    imageSeries->clear();
    imageSeries->addXY(xMin, zTop);
    imageSeries->addXY(xMax, zBottom);
    // The image tool asks for the picture's size only when it has one.
    if (sectionImage().isNull()) {
        sectionImage() = QImage(1, 1, QImage::Format_RGB32);
        sectionImage().fill(Qt::white);
    }
    RequestRepaint();
    built = true;

    // 13. The project's borehole file.
    LoadProjectBoreholes();
}

void TModelSection::ComputeDepthRange() {
    LineDepthRange(zTop, zBottom);
    sectionHeight = zBottom - zTop;
    depthRangeSet = true;
}

void TModelSection::LineDepthRange(float& lineTop, float& lineBottom) const {
    bool anyTop = false, anyBottom = false;
    double top = 0, bottom = 0;
    for (const StationData& st : profile.stations) {
        if (st.depth.empty() || IsMissing(st.depth.front())) continue;
        if (!anyTop || st.depth.front() < top) top = st.depth.front();
        anyTop = true;
    }
    for (const StationData& st : profile.lineStations) {
        if (st.depth.empty() || IsMissing(st.depth.back())) continue;
        if (!anyBottom || st.depth.back() > bottom) bottom = st.depth.back();
        anyBottom = true;
    }
    if (!anyTop) {  // the line's own stations when the project list is not filled
        for (const StationData& st : profile.lineStations) {
            if (st.depth.empty() || IsMissing(st.depth.front())) continue;
            if (!anyTop || st.depth.front() < top) top = st.depth.front();
            anyTop = true;
        }
    }
    lineTop = static_cast<float>(top);
    lineBottom = static_cast<float>(bottom);
    // Models of a single half-space have no boundary below their surface: give the picture a
    // height all the same.
    if (!(lineBottom > lineTop)) lineBottom = lineTop + std::max(1.0f, std::abs(lineTop) * 0.1f);
}

void TModelSection::ComputeValueRange() {
    autoLow = 1e10;
    autoHigh = -1e10;
    arofdoubleM values;
    if (validParameter(parameter))
        for (const StationData& st : profile.lineStations) {
            if (!st.hasParamKind[static_cast<size_t>(parameter)]) continue;
            for (double v : st.params[static_cast<size_t>(parameter)])
                if (!IsMissing(v) && std::isfinite(v)) values.push_back(v);
        }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (n == 0) {
        // No layer values at all: the range of all values 0 (0..10 after the degenerate rule).
        autoLow = autoHigh = 0.0;
    } else {
        const size_t k = static_cast<size_t>(std::max(0, RoundToInt(0.02 * static_cast<double>(n))));
        autoLow = values[std::min(k, n - 1)];
        autoHigh = values[n - 1 - std::min(k, n - 1)];
        if (autoLow == autoHigh) {
            autoLow = values.front();
            autoHigh = values.back();
        }
    }
    const size_t p = validParameter(parameter) ? static_cast<size_t>(parameter) : 0;
    if (userMin == NoValueMarker) logScale = !ParamAxisLinearDefault(parameter);
    const bool userRange = useUserLimits && (userMin > 0 || !logScale) && userMin < userMax && userMax != NoValueMarker &&
                           userMax <= paramMaxAllowed[p] && userMin >= paramMinAllowed[p];
    if (userRange) {
        valueMin = userMin;
        valueMax = userMax;
    } else {
        valueMin = autoLow;
        valueMax = autoHigh;
        userMax = autoHigh;
        userMin = autoLow;
    }
}

// ---- levels ----

void TModelSection::UpdateLevels() {
    if (levelCount <= 0) return;
    // New levels or colours (a joined pseudo-section may hand over its palette below): the
    // contour and smooth modes build their texture again.
    textureReady = false;
    const bool logarithmic = logScale && valueMin > 0;
    const double lo = logarithmic ? std::log(valueMin) : valueMin;
    const double hi = logarithmic ? std::log(valueMax) : valueMax;
    levels.assign(static_cast<size_t>(levelCount), 0.0);
    for (int i = 0; i < levelCount; ++i) {
        const double v = lo + (hi - lo) * (i + 1) / (levelCount + 1);
        levels[static_cast<size_t>(i)] = logarithmic ? std::exp(v) : v;
    }
    RoundLevelsToSteps(levels);
    levelColors = palette.GetColors(levelCount);

    const int j = FindJoinedPseudoSection();
    if (j == -1) return;
    TPseudoSection* ps = JoinedPseudoSection();
    if (joinedLevelScale && ps && !IsMissing(ps->data.userMin) && !ps->data.levels.empty() &&
        ps->data.levelFillColors.size() == ps->data.levels.size() + 1) {
        logScale = ps->data.logScale;
        valueMin = ps->data.dataMin;
        valueMax = ps->data.dataMax;
        levelCount = static_cast<int>(ps->data.levels.size());
        levelColors = ps->data.levelFillColors;
        levels = ps->data.levels;
        ps->data.palette.AssignTo(palette);
    }
    if (joinedMargins && ps) {
        const QMargins m = ps->chartMargins();
        setChartMargins(m.left(), m.top(), m.right(), m.bottom());
    }
}

int TModelSection::FindJoinedPseudoSection() {
    if (!validParameter(parameter)) return -1;
    const int kind = paramDataKind[static_cast<size_t>(parameter)];
    if (kind == -1) return -1;
    for (int i = 0; i < 2; ++i)
        if (display_.pseudoSectionKinds[static_cast<size_t>(i)] == kind) return KindSlot(display_.pseudoSectionKinds, i);
    return -1;
}

TPseudoSection* TModelSection::JoinedPseudoSection() {
    const int j = FindJoinedPseudoSection();
    if (j < 0 || j > 1) return nullptr;
    return dynamic_cast<TPseudoSection*>(viewLinks().pseudoSection(j));
}

void TModelSection::RequestRepaint() { replot(QCustomPlot::rpQueuedReplot); }

void TModelSection::RebuildSection() {
    BuildSection();
    UpdateLevels();
    LayoutForDrawing();
    DrawSection();
}

void TModelSection::LayoutForDrawing() {
    if (built) prepare();
}

QRectF TModelSection::imageRect() const {
    if (!imageTool) return QRectF();
    return imageTool->plotRect().normalized();
}

// ---- settings ----

std::string TModelSection::SettingsSection() const {
    return "PS" + std::to_string(ProgramStyle) + std::to_string(parameter);
}

void TModelSection::LoadSettings() {
    if (noLoadChartLooks || !validParameter(parameter)) return;
    const std::string sec = SettingsSection();
    {
        IniFile ini(SettingsFilePath());
        palette.FromText(ini.readString(sec, "pal", palette.ToText()));
        palette.UpdateColorTable();
        textureReady = false;
        // A single level would leave the level rounding without a neighbour.
        levelCount = std::clamp(ini.readInteger(sec, "Numlevels", levelCount, 1, std::numeric_limits<int32_t>::max()), 2, 1000);
        drawLabels = ini.readBool(sec, "DrawLabels", drawLabels);
        // The widest margin (pixels) around the plot; a stored one beyond it is damaged.
        constexpr int LargestMargin = 1000;
        const QMargins m = chartMargins();
        const int left = ini.readInteger(sec, "MarginLeft", m.left(), 0, LargestMargin);
        const int right = ini.readInteger(sec, "MarginRight", m.right(), 0, LargestMargin);
        const int top = ini.readInteger(sec, "MarginTop", m.top(), 0, LargestMargin);
        const int bottom = ini.readInteger(sec, "MarginBottom", m.bottom(), 0, LargestMargin);
        setChartMargins(left, top, right, bottom);
        colorBarVisible = ini.readBool(sec, "CBVisible", colorBarVisible);
        joinedLevelScale = ini.readBool(sec, "JoinedLevelScale", joinedLevelScale);
        if (auto f = TextToFont(ini.readString(sec, "axisfont", FontToText(axisFont)))) axisFont = *f;
        if (auto f = TextToFont(ini.readString(sec, "marksfont", FontToText(marksFont)))) marksFont = *f;
        drawBorder = ini.readBool(sec, "drawborder", drawBorder);
    }
    LoadAxes(std::to_string(ProgramStyle) + "_ms");
}

void TModelSection::SaveSettings() {
    if (!validParameter(parameter)) return;
    const std::string sec = SettingsSection();
    {
        IniFile ini(SettingsFilePath());
        IniFile::Batch batch(ini);
        ini.writeString(sec, "pal", palette.ToText());
        ini.writeInteger(sec, "Numlevels", levelCount);
        ini.writeBool(sec, "DrawLabels", drawLabels);
        const QMargins m = chartMargins();
        ini.writeInteger(sec, "MarginLeft", m.left());
        ini.writeInteger(sec, "MarginRight", m.right());
        ini.writeInteger(sec, "MarginTop", m.top());
        ini.writeInteger(sec, "MarginBottom", m.bottom());
        ini.writeBool(sec, "CBVisible", colorBarVisible);
        ini.writeBool(sec, "JoinedLevelScale", joinedLevelScale);
        ini.writeString(sec, "axisfont", FontToText(axisFont));
        ini.writeString(sec, "marksfont", FontToText(marksFont));
        ini.writeBool(sec, "drawborder", drawBorder);
    }
    const std::string style = std::to_string(ProgramStyle);
    SaveAxes(style + "_ms");
    SaveSeries(style + "_ms_st", stationSeries);
}

// ---- popup ----

void TModelSection::buildPopupMenu() {
    popupMenu = new QMenu(this);
    popupMenu->setObjectName(QStringLiteral("modelSectionMenu"));
    auto message = [](int k) { return qs(MessageText(k)); };
    const std::vector<QString> captions = {
        message(0),  "-",          message(1),  message(2),  "-",
        message(3),  message(4),   message(5),  message(6),  message(7),
        "-",         message(8),   message(9),  message(10), message(11),
        "-",         message(12),  QStringLiteral("Remove background"), "-", message(13),
        message(14), message(15),  QStringLiteral("Model interpolation"), QStringLiteral("Bad data interpolation"),
        QStringLiteral("Column percent"), "-"};
    parameterItemsStart = static_cast<int>(captions.size()) - 1;
    menuItems_.clear();
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        QAction* a = nullptr;
        if (captions[static_cast<size_t>(i)] == QLatin1String("-")) {
            a = popupMenu->addSeparator();
        } else {
            a = popupMenu->addAction(captions[static_cast<size_t>(i)]);
            connect(a, &QAction::triggered, this, [this, i] { PopupMenuClick(i); });
        }
        menuItems_.push_back(a);
    }
    for (int i : {ItemLogScale, ItemLabels, ItemColorBar, ItemLayered, ItemLayeredTopo, ItemContour, ItemSmooth})
        menuItems_[static_cast<size_t>(i)]->setCheckable(true);

    parameterItems_.clear();
    for (int q = 0; q < 2; ++q) {
        const int index = static_cast<int>(menuItems_.size());
        QAction* a = popupMenu->addAction(qs(paramNames[static_cast<size_t>(q)]) + message(16));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, index] { PopupMenuClick(index); });
        menuItems_.push_back(a);
        parameterItems_.push_back(q);
    }
}

void TModelSection::UpdatePopupChecks() {
    menuItems_[ItemLogScale]->setChecked(logScale);
    menuItems_[ItemLabels]->setChecked(drawLabels);
    menuItems_[ItemColorBar]->setChecked(colorBarVisible);
    for (int mode = 0; mode < 4; ++mode) menuItems_[static_cast<size_t>(ItemLayered + mode)]->setChecked(displayMode == mode);
    for (size_t k = 0; k < parameterItems_.size(); ++k)
        menuItems_[static_cast<size_t>(parameterItemsStart + 1) + k]->setChecked(parameterItems_[k] == parameter);
}

void TModelSection::ShowPopupMenu(const QPoint& globalPos) {
    UpdatePopupChecks();
    modal().popup(popupMenu, globalPos);
}

void TModelSection::PopupMenuClick(int index) {
    if (index < 0 || index >= static_cast<int>(menuItems_.size())) return;
    if (index > parameterItemsStart) {
        SwitchParameter(parameterItems_[static_cast<size_t>(index - parameterItemsStart - 1)]);
        return;
    }
    switch (index) {
        case ItemLogScale:
            logScale = !logScale;
            if (valueMin <= 0) logScale = false;
            break;
        case ItemLabels: drawLabels = !drawLabels; break;
        case ItemColorBar: colorBarVisible = !colorBarVisible; break;
        case ItemSetup:
            if (chartSetupDialog()) chartSetupDialog()(*this);
            break;
        case ItemPrintPreview: ShowChartPrintPreview(this, this); break;
        case ItemRefresh:
            built = false;
            depthRangeSet = false;
            break;
        case ItemSavePicture: {
            const QString filter = QStringLiteral("Bitmap files [*.bmp]|*.bmp");
            const FileChoice choice = modal().saveFile(this, qs(MessageText(6)), QString(), filter, 1, OfferedSaveName(filter));
            // The picture settings report a failure themselves.
            if (choice.accepted()) prntset().SaveScaledPicture(ChangeFileExt(choice.fileName.toStdString(), ".bmp"), *this);
            break;
        }
        case ItemOutputSettings: ShowPictureSettings(this); break;
        case ItemLayered: displayMode = 0; break;
        case ItemLayeredTopo: displayMode = 1; break;
        case ItemContour:
        case ItemSmooth:
            displayMode = index == ItemContour ? 2 : 3;
            UpdateLevels();
            ResetGL();
            RenderImage();
            break;
        case ItemAddBackground:
            LoadBackground();
            return;  // without the common rebuild
        case ItemRemoveBackground: RemoveBackground(); break;
        case ItemIncreaseBottom:
        case ItemDecreaseBottom: {
            // Like "Set bottom", the bottom never reaches the top: a section starting below the
            // datum would otherwise turn upside down after a few steps.
            const float bottom = index == ItemIncreaseBottom ? zBottom * 1.1f : zBottom / 1.1f;
            if (bottom > zTop) {
                zBottom = bottom;
                sectionHeight = zBottom - zTop;
            }
            break;
        }
        case ItemSetBottom: {
            const double offset = leftAxis()->displayOffset, factor = leftAxis()->displayFactor;
            QString answer = qs(FloatToTextDigits(0, true, (zBottom + offset) * factor));
            if (!modal().inputQuery(this, qs(MessageText(21)), qs(MessageText(22)), answer)) break;
            const double v = TextToFloatChecked(answer.trimmed().toStdString(), true, 0.0, 100000.0);
            if (v == NoValueMarker || factor == 0) break;
            const double depth = v / factor - offset;
            if (depth > zTop) {
                zBottom = static_cast<float>(depth);
                sectionHeight = zBottom - zTop;
            }
            break;
        }
        case ItemModelInterpolation: ModelInterpolation(); break;
        case ItemBadDataInterpolation: BadDataInterpolation(); break;
        case ItemColumnPercent: {
            QString answer = qs(FloatToTextDigits(0, true, columnPercent));
            if (!modal().inputQuery(this, QStringLiteral("Set width of models column,%"), QString(), answer)) break;
            const double v = TextToFloatChecked(answer.trimmed().toStdString(), true, 0.0, 100.0);
            if (v != NoValueMarker) columnPercent = v;
            break;
        }
        default: break;
    }
    FinishPopupCommand();
}

void TModelSection::FinishPopupCommand() {
    BuildSection();  // leaves the section unbuilt when no station has the parameter
    UpdateLevels();
    if (built) {
        imageSeries->clear();
        imageSeries->addXY(xMin, zTop);
        imageSeries->addXY(xMax, zBottom);
    }
    RequestRepaint();
    LayoutForDrawing();
    DrawSection();
}

void TModelSection::SwitchParameter(int q) {
    if (q == parameter || !validParameter(q)) return;
    int count = 0;
    for (size_t i = 0; i < display_.modelSectionKinds.size(); ++i) {
        if (display_.modelSectionKinds[i] == -1) continue;
        if (viewLinks().modelSection(count) == this) {
            display_.modelSectionKinds[i] = q;
            break;
        }
        if (++count >= 2) break;
    }
    parameter = q;
    logScale = !ParamAxisLinearDefault(q);
    userMax = userMin = NoValueMarker;
    FinishPopupCommand();
}

namespace {
const bool modelSectionRegistered = [] {
    RegisterPaneFactory(PaneModelSection, [](QWidget* host, DisplayState& display) {
        auto* view = new TModelSection(display, host);
        return PaneObject{view, view};
    });
    return true;
}();
}  // namespace

}  // namespace quor
