// The model section as a DXF drawing: the neutral drawing of a hand-made line, and files written
// from a model section read back by an independent reader (ezdxf).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/files/dxfdrawing.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "dxf_reader.h"
#include "ui/chart/chartaxis.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/viewlinks.h"
#include "views/section/cadout.h"
#include "views/section/modelsection.h"
#include "views/section/sectiondxf.h"

namespace quor {
namespace {

using P = std::pair<double, double>;

// Builds a station at line position pos whose top lies at z, with a thickness per gap between
// consecutive depths; depths {0, 10, 30} give thicknesses {10, 20}. The second parameter kind is
// flagged only when eta values are given, so a station built without eta carries parameter 0
// alone.
StationData station(const std::string& name, double pos, double z, arofdoubleM depths, arofdoubleM rho,
                    arofdoubleM eta = {}) {
    StationData s;
    s.name = name;
    s.linePos = pos;
    s.z = z;
    s.elevation = -z;  // the datum at elevation 0
    s.depth = std::move(depths);
    s.params[0] = std::move(rho);
    s.params[1] = std::move(eta);
    s.hasParamKind = {true, !s.params[1].empty()};
    for (size_t i = 1; i < s.depth.size(); ++i) s.thickness.push_back(s.depth[i] - s.depth[i - 1]);
    return s;
}

// Levels 10, 20, ..., 100 with 11 colours of their own.
ModelSectionState levelState() {
    ModelSectionState ms;
    ms.parameter = 0;
    for (int i = 1; i <= 10; ++i) ms.levels.push_back(10.0 * i);
    // Each colour steps by 0x010203 from a base of 0x110203 (i = 0), so all eleven differ and a
    // test can tell which level interval chose a cell's colour.
    for (int i = 0; i <= 10; ++i) ms.levelColors.push_back(0x010203 * (i + 1) + 0x100000);
    return ms;
}

// A column ten metres wide centred on x. The tests below read the curve's points in pairs, each
// pair giving one layer's top and bottom depth; kind 0 stands for a log curve, which the section
// does not draw as a column.
carotagedata columnBorehole(double x, int line, arofcomplexM curve, int kind = 1) {
    carotagedata b;
    b.kind = kind;
    b.x = x;
    b.lineIndex = line;
    b.columnLeft = x - 5;
    b.columnRight = x + 5;
    b.curve = std::move(curve);
    return b;
}

// Keeps the drawing's order, so tests can index the result by station and layer. The pointers
// point into d.entities and are valid only while d lives unchanged.
std::vector<const DxfEntity*> of(const DxfDrawing& d, DxfKind kind, const std::string& layer) {
    std::vector<const DxfEntity*> out;
    for (const DxfEntity& e : d.entities)
        if (e.kind == kind && e.layer == layer) out.push_back(&e);
    return out;
}

// A failed build is recorded as a non-fatal expectation and the drawing is still returned, so
// later assertions on counts report what went wrong. A null holes pointer builds a section without
// boreholes.
DxfDrawing build(const std::vector<StationData>& stations, const ModelSectionState& ms, const SectionDxfScales& s,
                 const arcar* holes = nullptr, SectionDxfAxes axes = {}) {
    SectionDxfSource src;
    src.stations = &stations;
    src.section = &ms;
    src.boreholes = holes;
    src.axes = axes;
    DxfDrawing d;
    std::string error;
    EXPECT_TRUE(BuildSectionDxf(src, s, d, error)) << error;
    return d;
}

// The cases fix the rounding: ties go to the even digit (2.5 to "2", 3.5 to "4", 0.25 to "0.2"),
// 1.5 and 0.25 keep one decimal, and values from 2 upward keep none.
TEST(SectionDxf, LabelNumbers) {
    const std::pair<double, const char*> cases[] = {
        {1.5, "1.5"}, {2.4, "2"}, {150.6, "151"}, {2.5, "2"}, {3.5, "4"}, {2, "2"}, {0.25, "0.2"}, {120, "120"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(FormatDxfLabelNumber(v), text) << v;
}

TEST(SectionDxf, DrawingUnitsCellsAndTheSurfacePoint) {
    const ModelSectionState ms = levelState();
    const std::vector<StationData> line = {station("A", 100, 50, {0, 10, 30}, {5, 50, 500}),
                                           station("B", 200, 100, {0, 10, 30}, {15, 25, 95})};
    // Default scales: 10000 drawing units per metre, as the surface point (1000000, -500000) for
    // 100 m and 50 m shows.
    const DxfDrawing d = build(line, ms, SectionDxfScales{});
    EXPECT_EQ(d.layers, (std::vector<std::string>{"colorbar", "0", "mesh", "labels", "box", "boreholes"}));
    const auto cells = of(d, DxfKind::Solid, "0");
    // Two stations times three layers; station A's cells come first, so cells 3 to 5 belong to B
    // at z 100.
    ASSERT_EQ(cells.size(), 6u);
    // The station at 100 m and 50 m: its marker starts at the surface point (canvas Y downward).
    const auto mesh = of(d, DxfKind::Line, "mesh");
    // Only the marker starts exactly at the station's surface point; its other end has a lower
    // canvas y, the marker running on from the surface.
    const bool surface = std::any_of(mesh.begin(), mesh.end(), [](const DxfEntity* e) {
        return e->points[0] == DxfPoint{1000000, -500000} && e->points[1].y < -500000;
    });
    EXPECT_TRUE(surface);
    // Depths 0, 10, 30 under the surface at 100 m: cells 100-90, 90-70, 70-67.
    const double top[] = {100, 90, 70}, bottom[] = {90, 70, 67};
    // A value's colour index is the number of levels at or below it: 15 lies between 10 and 20
    // (index 1), 25 between 20 and 30 (index 2), 95 between 90 and 100 (index 9).
    const int32_t colors[] = {ms.levelColors[1], ms.levelColors[2], ms.levelColors[9]};
    for (int j = 0; j < 3; ++j) {
        const DxfEntity& c = *cells[3 + static_cast<size_t>(j)];
        // Canvas y is minus (z - depth) times 10000: B's first cell top is -(100 - 0) × 10000.
        EXPECT_EQ(c.points[0].y, -top[j] * 10000) << j;
        EXPECT_EQ(c.points[2].y, -bottom[j] * 10000) << j;
        EXPECT_EQ(c.color, colors[j]) << j;
    }
    // Columns of |200 - 100| / (4 * 2) = 12.5 m.
    EXPECT_EQ(cells[0]->points[0].x, std::nearbyint((100 - 6.25) * 10000));
    EXPECT_EQ(cells[0]->points[1].x, std::nearbyint((100 + 6.25) * 10000));
    // With H = 2, V = 3 and S = 0.5 every position and elevation follows its own scale.
    SectionDxfScales s;
    s.horizontal = 2;
    s.vertical = 3;
    s.scale = 0.5;
    // x is multiplied by scale × horizontal = 0.5 × 2 = 1 and y by scale × vertical = 0.5 × 3 =
    // 1.5.
    const DxfDrawing e = build(line, ms, s);
    const auto scaled = of(e, DxfKind::Solid, "0");
    EXPECT_EQ(scaled[0]->points[0], (DxfPoint{94, -75}));  // Round(93.75 * 1), -Round(50 * 1.5)
}

TEST(SectionDxf, ColumnWidthAndLayerLabels) {
    const ModelSectionState ms = levelState();
    std::vector<StationData> line;
    // Ten stations 100 m apart, all at z 100, with two layers and both parameters.
    for (int i = 0; i < 10; ++i) line.push_back(station("S" + std::to_string(i), 100.0 * i, 100, {0, 10}, {120, 30}, {1.5, 2.4}));
    SectionDxfScales s;
    s.scale = 1;
    s.elevation = true;
    const DxfDrawing both = build(line, ms, s);
    // Ten stations over 900 m: columns 900 / 40 = 22.5 m wide.
    const auto cells = of(both, DxfKind::Solid, "0");
    // Two layers for each of the ten stations; 900 / (4 × 10) agrees with the two-station case,
    // 100 / (4 × 2), as span over four times the station count.
    ASSERT_EQ(cells.size(), 20u);
    EXPECT_EQ(cells[0]->points[1].x - cells[0]->points[0].x, 22);  // Round(11.25) - Round(-11.25)
    const auto labels = of(both, DxfKind::Text, "labels");
    ASSERT_EQ(labels.size(), 20u);
    // The first layer's label joins resistivity, eta and its top elevation, z 100 minus depth 0.
    EXPECT_EQ(labels[0]->text, "120, 1.5, 100");
    // 2.4 is written as "2" by the label number format, and 90 is 100 minus the depth 10; the
    // label sits centred, hanging below the layer top at the station's position.
    EXPECT_EQ(labels[1]->text, "30, 2, 90");
    EXPECT_EQ(labels[1]->points[0], (DxfPoint{0, -90}));
    EXPECT_EQ(labels[1]->hAlign, DxfHAlign::Center);
    EXPECT_EQ(labels[1]->vAlign, DxfVAlign::Top);
    s.params = false;
    const DxfDrawing z = build(line, ms, s);
    // Parameters off leaves only the elevation; with both off no label is written at all.
    EXPECT_EQ(of(z, DxfKind::Text, "labels")[1]->text, "90");
    s.elevation = false;
    EXPECT_TRUE(of(build(line, ms, s), DxfKind::Text, "labels").empty());
    // Stations that share one position: columns one metre wide, not zero.
    const std::vector<StationData> same = {station("A", 50, 0, {0, 5}, {1, 2}), station("B", 50, 0, {0, 5}, {1, 2})};
    SectionDxfScales ten;
    ten.scale = 10;
    // With no span between the stations the width falls back to one metre, which at scale 10 is
    // ten units.
    const DxfDrawing narrow = build(same, ms, ten);
    const auto c = of(narrow, DxfKind::Solid, "0");
    EXPECT_EQ(c[0]->points[1].x - c[0]->points[0].x, 10);
}

TEST(SectionDxf, ColourBarOfElevenColours) {
    const ModelSectionState ms = levelState();
    const std::vector<StationData> line = {station("A", 0, 0, {0, 10}, {5, 50}), station("B", 100, 0, {0, 10}, {15, 25})};
    SectionDxfAxes axes;
    axes.leftMinimum = 0;
    axes.leftMaximum = 44;
    axes.bottomMinimum = 0;
    axes.bottomMaximum = 100;
    SectionDxfScales s;
    s.scale = 100;
    // The axes set the bar's size: its height is the left axis maximum 44 times the scale 100.
    const DxfDrawing d = build(line, ms, s, nullptr, axes);
    const auto bands = of(d, DxfKind::Solid, "colorbar");
    // One band per colour, eleven in all.
    ASSERT_EQ(bands.size(), 11u);
    // Hb = 4400, wb = 220, X0 = 10000 + 880: the last colour at the top.
    EXPECT_EQ(bands[0]->points[0], (DxfPoint{10880, 0}));
    EXPECT_EQ(bands[0]->color, ms.levelColors[10]);
    EXPECT_EQ(bands[10]->color, ms.levelColors[0]);
    // Band 10 ends at X0 plus the bar width (10880 + 220) and at the full height 4400.
    EXPECT_EQ(bands[10]->points[2], (DxfPoint{11100, 4400}));
    std::vector<const DxfEntity*> ticks, labels;
    for (const DxfEntity* e : of(d, DxfKind::Line, "colorbar"))
        if (e->points[0].x == 11100) ticks.push_back(e);
    for (const DxfEntity* e : of(d, DxfKind::Text, "colorbar"))
        if (e->hAlign == DxfHAlign::Left) labels.push_back(e);
    // One tick and label per level, ten in all. Each band is 4400 / 11 = 400 high, so the first
    // tick is at 400, reaching 22 (a tenth of the width) beyond the bar, with its label 22 further
    // on.
    ASSERT_EQ(ticks.size(), 10u);
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(ticks[0]->points[1], (DxfPoint{11122, 400}));
    // Labels run from the highest level (100) down to the lowest (10).
    EXPECT_EQ(labels[0]->text, "100");
    EXPECT_EQ(labels[9]->text, "10");
    EXPECT_EQ(labels[0]->points[0], (DxfPoint{11144, 400}));
    EXPECT_EQ(labels[0]->height, 100);  // Round(4400 / 11 / 4)
    EXPECT_EQ(of(d, DxfKind::Outline, "colorbar").size(), 1u);
    // Decimals from the gap to the level below; a gap <= 0 leaves the level alone.
    ModelSectionState fine = ms;
    fine.levels = {0.5, 0.75, 0.75, 2};
    fine.levelColors.resize(5);
    std::vector<std::string> texts;
    const DxfDrawing fineBar = build(line, fine, s, nullptr, axes);
    for (const DxfEntity* e : of(fineBar, DxfKind::Text, "colorbar"))
        if (e->hAlign == DxfHAlign::Left) texts.push_back(e->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"2", "0.8", "0.8", "0.5"}));
}

TEST(SectionDxf, TheColumnsOfTheCurrentLineAndOfEveryLine) {
    const ModelSectionState ms = levelState();
    const std::vector<StationData> line = {station("A", 0, 10, {0, 10}, {5, 50}), station("B", 100, 20, {0, 10}, {15, 25}),
                                           station("C", 200, 20, {0, 10}, {15, 25})};
    // Only the current line's column and the one for every line are drawn; another line's, the log
    // curve and the column at 250 beyond the last station at 200 are not.
    const arcar holes = {columnBorehole(50, 1, {{0, 0}, {4, 0}, {4, 0}, {9, 0}}),  // current line: two layers
                         columnBorehole(60, 0, {{0, 0}, {3, 0}}),                   // another line
                         columnBorehole(70, -1, {{0, 0}, {3, 0}}),                  // every line
                         columnBorehole(80, 1, {{0, 0}, {3, 0}}, 0),                // a log curve
                         columnBorehole(250, 1, {{0, 0}, {3, 0}})};                 // beyond the line
    SectionDxfSource src;
    src.stations = &line;
    src.section = &ms;
    src.boreholes = &holes;
    src.currentLine = 1;
    SectionDxfScales s;
    s.scale = 1;
    DxfDrawing d;
    std::string error;
    ASSERT_TRUE(BuildSectionDxf(src, s, d, error)) << error;
    const auto rects = of(d, DxfKind::Outline, "boreholes");
    // The current line's column gives one outline per layer, the every-line column one.
    ASSERT_EQ(rects.size(), 3u);
    // Its top on the relief between A (0, 10) and B (100, 20): 15.
    EXPECT_EQ(rects[0]->points[0], (DxfPoint{45, -15}));
    EXPECT_EQ(rects[0]->points[2], (DxfPoint{55, -11}));
    EXPECT_EQ(rects[1]->points[2], (DxfPoint{55, -6}));
    // The column of every line, as the section shows it: its top at 17, 3 deep.
    EXPECT_EQ(rects[2]->points[0], (DxfPoint{65, -17}));
    EXPECT_EQ(rects[2]->points[2], (DxfPoint{75, -14}));
    // A line drawn from right to left finds the same relief under the column.
    const std::vector<StationData> reversed(line.rbegin(), line.rend());
    src.stations = &reversed;
    DxfDrawing r;
    ASSERT_TRUE(BuildSectionDxf(src, s, r, error)) << error;
    const auto back = of(r, DxfKind::Outline, "boreholes");
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0]->points, rects[0]->points);
    // The outline of n + 4 vertices.
    const auto box = of(d, DxfKind::Outline, "box");
    ASSERT_EQ(box.size(), 1u);
    // Three stations give seven vertices.
    EXPECT_EQ(box[0]->points.size(), 7u);
    EXPECT_EQ(box[0]->points.back(), (DxfPoint{-8, 1}));  // (x_first - w/2, zLow = 10 - 11)
}

TEST(SectionDxf, RefusesScalesThatAreNoPositiveNumbersAndMissingInput) {
    const ModelSectionState ms = levelState();
    const std::vector<StationData> line = {station("A", 0, 0, {0, 10}, {5, 50})};
    // Zero, negative, the no-value marker and NaN are each refused with an error message.
    for (double bad : {0.0, -1.0, NoValueMarker, std::nan("")}) {
        SectionDxfScales s;
        s.scale = bad;
        SectionDxfSource src;
        src.stations = &line;
        src.section = &ms;
        DxfDrawing d;
        std::string error;
        EXPECT_FALSE(BuildSectionDxf(src, s, d, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    SectionDxfSource src;
    src.stations = &line;
    DxfDrawing d;
    std::string error;
    EXPECT_FALSE(BuildSectionDxf(src, SectionDxfScales{}, d, error));  // no section
    ModelSectionState none = ms;
    // A parameter index of -1 means no parameter is shown, which is refused like no section at
    // all.
    none.parameter = -1;
    src.section = &none;
    EXPECT_FALSE(BuildSectionDxf(src, SectionDxfScales{}, d, error));
    const std::vector<StationData> empty;
    src.section = &ms;
    src.stations = &empty;
    EXPECT_FALSE(BuildSectionDxf(src, SectionDxfScales{}, d, error));
    // A single station: columns one metre wide.
    src.stations = &line;
    // A single station has no span, so its column is one metre, 10000 units at the default scale.
    ASSERT_TRUE(BuildSectionDxf(src, SectionDxfScales{}, d, error));
    const auto cells = of(d, DxfKind::Solid, "0");
    EXPECT_EQ(cells[0]->points[1].x - cells[0]->points[0].x, 10000);
}

// ---- files written from a model section ----

struct FirstSection : ViewLinks {
    // Answers for slot 0 only, with the view the fixture sets; every other slot has no model
    // section.
    ModelSectionView* first = nullptr;
    ModelSectionView* modelSection(int slot) const override { return slot == 0 ? first : nullptr; }
};

class SectionDxfFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DisplayState display;
    FirstSection links;
    std::unique_ptr<TModelSection> view;

    // Resets the shared globals (settings file, project, topography, boreholes, datum) so each
    // test starts from the same line, and registers the view links before SetProfile; TearDown
    // destroys the view and then clears the links.
    void SetUp() override {
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        ProgramStyle = 0;
        project = po{};
        topographyPoints.clear();
        boreholes.clear();
        boreholeFilePath.clear();
        boreholeProjectFile.clear();
        lineTopElevation = 0;
        display.modelSectionKinds = {0, -1};
        display.pseudoSectionKinds = {-1, -1};
        // Three stations of three layers; the second with a non-ASCII name.
        std::vector<StationData> line = {station("P1", 100, 50, {0, 10, 30}, {120, 40, 300}, {1.5, 2.4, 150.6}),
                                         station("\xD0\x9F\xD0\xBA-2", 200, 60, {0, 10, 30}, {20, 80, 5}, {1, 2, 3}),
                                         station("P3", 300, 55, {0, 12, 25}, {200, 60, 900}, {1, 1, 1})};
        project.profile.stations = StationArray(line);
        project.profile.lineStations.shareWith(project.profile.stations);
        project.profile.lines.push_back({{0, 1, 2}, {{0, 0}, {300, 0}}, {100, 200, 300}});
        project.profile.lines.push_back({{}, {}, {}});
        project.profile.currentLine = 0;
        lineTopElevation = 0;
        boreholes = {columnBorehole(150, 0, {{0, 0}, {5, 0}, {5, 0}, {20, 0}}),  // this line: two layers
                     columnBorehole(160, 1, {{0, 0}, {8, 0}}),                    // another line
                     columnBorehole(170, -1, {{0, 0}, {8, 0}}),                   // every line
                     columnBorehole(180, 0, {{0, 0}, {8, 0}}, 0)};                // a log curve
        // Only the three columns get a width percentage; the log curve keeps its own.
        boreholes[0].widthPercent = boreholes[1].widthPercent = boreholes[2].widthPercent = 5;
        view = std::make_unique<TModelSection>(display);
        view->resize(800, 500);
        links.first = view.get();
        setViewLinks(&links);
        view->SetProfile(project);
    }
    void TearDown() override {
        view.reset();
        setViewLinks(nullptr);
        boreholes.clear();
        project = po{};
        SetSettingsFilePath("");
    }
    std::string path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
};

TEST_F(SectionDxfFile, AReaderFindsEveryGroupOnItsLayer) {
    ASSERT_EQ(view->levelColors.size(), 11u);
    QString error;
    ASSERT_TRUE(WriteSectionDxf(path("line.dxf"), view.get(), SectionDxfScales{}, error)) << error.toStdString();
    const test::DxfReadFile f = test::ReadDxfFile(path("line.dxf"));
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_EQ(f.layers, (std::vector<std::string>{"colorbar", "0", "mesh", "labels", "box", "boreholes"}));

    // One cell per station and layer in the section's colour of its value.
    const auto cells = f.of("SOLID", "0");
    // Three stations times three layers, each coloured with the view's own ValueToColor of its
    // resistivity.
    ASSERT_EQ(cells.size(), 9u);
    const auto& stations = project.profile.lineStations;
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            EXPECT_EQ(cells[3 * i + j]->trueColor, DxfTrueColor(view->ValueToColor(stations[i].params[0][j]))) << i << j;
    // Per station: a line per layer top, its axis and a three-segment marker; the full name.
    EXPECT_EQ(f.of("LINE", "mesh").size(), 3u * (3 + 1 + 3));
    std::vector<std::string> names;
    for (const auto* t : f.of("TEXT", "mesh")) names.push_back(t->text);
    // The UTF-8 name comes back byte for byte.
    EXPECT_EQ(names, (std::vector<std::string>{"P1", "\xD0\x9F\xD0\xBA-2", "P3"}));
    // The surface of the station at 100 m and 50 m.
    bool surface = false;
    for (const auto* l : f.of("LINE", "mesh"))
        surface = surface || (l->points[0] == P{1000000, 500000} && l->points[1].second > 500000);
    EXPECT_TRUE(surface);
    const auto labels = f.of("TEXT", "labels");
    ASSERT_EQ(labels.size(), 9u);
    // Default scales label parameters only; P1's third layer (300, 150.6) gives "300, 151".
    EXPECT_EQ(labels[0]->text, "120, 1.5");
    EXPECT_EQ(labels[2]->text, "300, 151");
    const auto box = f.of("LWPOLYLINE", "box");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_TRUE(box[0]->closed);
    EXPECT_EQ(box[0]->points.size(), 7u);
    // The columns the section shows: the current line's (two layers) and that of every line
    // (one layer); not another line's, nor a log curve.
    const auto holes = f.of("LWPOLYLINE", "boreholes");
    ASSERT_EQ(holes.size(), 3u);
    for (const auto* h : holes) EXPECT_TRUE(h->closed);
    // The colour bar: 11 bands, 10 ticks and labels, one outline; the axes' ticks and labels.
    EXPECT_EQ(f.of("SOLID", "colorbar").size(), 11u);
    EXPECT_EQ(f.of("LWPOLYLINE", "colorbar").size(), 1u);
    int barLabels = 0, bottomLabels = 0, leftLabels = 0;
    for (const auto* t : f.of("TEXT", "colorbar")) {
        // DXF horizontal alignment codes: 0 left for the colour bar, 1 centre for the bottom axis,
        // 2 right for the left axis.
        if (t->hAlign == 0) ++barLabels;
        if (t->hAlign == 1) ++bottomLabels;
        if (t->hAlign == 2) ++leftLabels;
    }
    EXPECT_EQ(barLabels, 10);
    EXPECT_GE(bottomLabels, 2);
    EXPECT_GE(leftLabels, 2);
}

// A column of every line (line index -1) stands on the section as one of the current line
// does, and is written where the section draws it.
TEST_F(SectionDxfFile, AColumnOfEveryLineIsWrittenWhereTheSectionDrawsIt) {
    ASSERT_EQ(boreholes[2].lineIndex, -1);
    const double left = boreholes[2].columnLeft, right = boreholes[2].columnRight;
    ASSERT_LT(left, 170.0);
    ASSERT_GT(right, 170.0);
    QString error;
    ASSERT_TRUE(WriteSectionDxf(path("every.dxf"), view.get(), SectionDxfScales{}, error)) << error.toStdString();
    const test::DxfReadFile f = test::ReadDxfFile(path("every.dxf"));
    ASSERT_TRUE(f.ok) << f.error;
    // Its top on the relief between the stations at 100 m (50 m) and 200 m (60 m): 57 m; one
    // layer 8 m deep. Drawing units: 10000 per metre, elevations upward.
    const std::set<P> expected = {P{std::nearbyint(left * 1e4), 570000}, P{std::nearbyint(right * 1e4), 570000},
                                  P{std::nearbyint(right * 1e4), 490000}, P{std::nearbyint(left * 1e4), 490000}};
    int found = 0;
    for (const auto* h : f.of("LWPOLYLINE", "boreholes"))
        if (std::set<P>(h->points.begin(), h->points.end()) == expected) ++found;
    EXPECT_EQ(found, 1);
}

TEST_F(SectionDxfFile, AxisLabelsAreThoseTheChartDrewWithinItsRange) {
    const SectionDxfAxes axes = CollectSectionDxfAxes(*view);
    ASSERT_FALSE(axes.bottomLabels.empty());
    ASSERT_FALSE(axes.leftLabels.empty());
    const ChartAxis& bottom = *view->bottomAxis();
    const ChartAxis& left = *view->leftAxis();
    EXPECT_EQ(axes.bottomMinimum, bottom.minimum());
    EXPECT_EQ(axes.leftMaximum, left.maximum());
    for (const SectionDxfAxisLabel& l : axes.bottomLabels) {
        // The small tolerance lets labels that lie on the axis ends count as inside.
        EXPECT_GE(l.value, bottom.minimum() - 1e-6);
        EXPECT_LE(l.value, bottom.maximum() + 1e-6);
        EXPECT_EQ(l.text, bottom.labelText(l.value).toStdString());
    }
    // Depth labels carry elevations: the depth axis shows the datum minus the depth.
    for (const SectionDxfAxisLabel& l : axes.leftLabels) {
        // With the datum at 0 each label value is an elevation, so negating it gives the depth the
        // axis labels.
        const double depth = -l.value;
        EXPECT_GE(depth, std::min(left.minimum(), left.maximum()) - 1e-6);
        EXPECT_LE(depth, std::max(left.minimum(), left.maximum()) + 1e-6);
        EXPECT_EQ(l.text, left.labelText(depth).toStdString());
    }
}

TEST(OutputScales, TheDialogAsGiven) {
    Tcadoutp d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Output scales"));
    // Only a lower bound on the width, so a wider font may widen the window; the height is fixed.
    EXPECT_GE(d.width(), 274);
    EXPECT_EQ(d.height(), 266);
    const std::map<QString, QString> texts = {
        {"Edit1", "1"}, {"Edit2", "1"}, {"Edit3", "10000"}, {"Label1", "Horizontal scale      1 unit : "},
        {"Label2", "Vertical scale          1 unit : "}, {"Label3", "unit"}, {"Label4", "unit"}, {"Label6", "unit"},
        {"Label5", "Scale                      1 meter : "}, {"Label7", "Quor                         CAD"}};
    for (const auto& [name, text] : texts) {
        if (auto* e = d.findChild<QLineEdit*>(name)) EXPECT_EQ(e->text(), text) << name.toStdString();
        else if (auto* l = d.findChild<QLabel*>(name)) EXPECT_EQ(l->text(), text) << name.toStdString();
        else ADD_FAILURE() << name.toStdString();
    }
    auto* group = d.findChild<QGroupBox*>("GroupBox1");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Labels"));
    EXPECT_EQ(d.findChild<QCheckBox*>("CheckBox1")->text(), QStringLiteral("Params"));
    EXPECT_TRUE(d.findChild<QCheckBox*>("CheckBox1")->isChecked());
    EXPECT_EQ(d.findChild<QCheckBox*>("CheckBox2")->text(), QStringLiteral("Z"));
    EXPECT_FALSE(d.findChild<QCheckBox*>("CheckBox2")->isChecked());
    // Every caption is shown whole, its "1 unit :" or "1 meter :" included, left of its box, and
    // the boxes and units stay inside the window.
    const std::pair<QLabel*, QWidget*> rows[] = {{d.Label1, d.Edit1}, {d.Label2, d.Edit2}, {d.Label5, d.Edit3},
                                                 {d.Label3, nullptr}, {d.Label4, nullptr}, {d.Label6, nullptr},
                                                 {d.Label7, nullptr}};
    for (const auto& [label, box] : rows) {
        // The caption's width in its own font must fit the label's contents, or part of it would
        // be clipped.
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(textWidth, label->contentsRect().width()) << label->text().toStdString();
        EXPECT_LE(label->geometry().right(), d.width()) << label->text().toStdString();
        if (box) {
            EXPECT_LE(label->geometry().right(), box->geometry().left()) << label->text().toStdString();
            EXPECT_LE(box->geometry().right(), d.width());
        }
    }
    d.Edit1->setText("2");
    // A text that is no number becomes the no-value marker rather than failing.
    d.Edit2->setText("x");
    // The comma is read as a decimal separator, giving 0.5.
    d.Edit3->setText("0,5");
    const SectionDxfScales s = d.scales();
    EXPECT_EQ(s.horizontal, 2);
    EXPECT_EQ(s.vertical, NoValueMarker);
    EXPECT_EQ(s.scale, 0.5);
}

}  // namespace
}  // namespace quor
