// The Options commands that hand the project to other windows: "3D sections " with a recording
// viewer, and the borehole commands with the first model section and the borehole editor.
#include "app/optionscommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "app/application.h"
#include "app/views/layout.h"
#include "core/geology/crtfile.h"
#include "core/model_fixtures.h"
#include "mainform_fixture.h"
#include "test_support.h"
#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/striptool.h"
#include "ui/viewkit/sectionsviewer.h"
#include "views/boreholes/boreholeeditor.h"
#include "views/boreholes/columntool.h"
#include "views/section/modelsection.h"
#include "views/station/modelchart.h"

namespace quor {
namespace {

// A viewer that records the calls in order and keeps what it was given.
struct RecordingViewer : SectionsViewer {
    SectionViewerState state;
    std::vector<std::string> calls;
    std::string header;
    std::vector<SectionGridRow> rows;
    bool choiceShown = true;
    arofstrM choiceItems;
    SectionViewerState& viewerState() override { return state; }
    void SetSectionRows(const std::string& h, const std::vector<SectionGridRow>& r) override {
        calls.push_back("rows");
        header = h;
        rows = r;
    }
    void SetParameterChoice(bool shown, const arofstrM& items) override {
        calls.push_back("choice");
        choiceShown = shown;
        choiceItems = items;
    }
    void SetEmbeddedMode() override { calls.push_back("embedded"); }
    void FreeCachedPicture() override { calls.push_back("free"); }
    void ComputeSectionExtents() override { calls.push_back("extents"); }
    void UpdateColorLimits() override { calls.push_back("limits"); }
    void DrawLinesPlan() override { calls.push_back("plan"); }
    void ApplyAxisScales() override { calls.push_back("scales"); }
    void ShowModal() override { calls.push_back("modal"); }
    void SetFileMode() override { calls.push_back("file"); }
};

StationData station3d(double z, arofdoubleM depth, arofdoubleM rho, arofdoubleM eta) {
    StationData s;
    s.z = z;
    s.depth = std::move(depth);
    s.params[0] = std::move(rho);
    s.hasParamKind[0] = !s.params[0].empty();
    s.params[1] = std::move(eta);
    s.hasParamKind[1] = !s.params[1].empty();
    return s;
}

class Sections3dCommand : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        sectionsViewerFactory() = [this] { return &viewer; };
    }
    void TearDown() override {
        sectionsViewerFactory() = nullptr;
        MainFormTest::TearDown();
    }
    // Three lines: two stations each on lines 1 and 2, line 3 with one vertex and no station.
    void threeLines(bool rho, bool eta) {
        std::vector<StationData> st;
        for (int i = 0; i < 4; ++i)
            st.push_back(station3d(1.0 * i, {0, 5, 20}, rho ? arofdoubleM{100, 10, 1000} : arofdoubleM{},
                                   eta && i == 3 ? arofdoubleM{1, 2, 3} : arofdoubleM{}));
        test::installProject(std::move(st), 0);
        project.profile.lines.push_back({{0, 1}, {{100, 200}, {100, 260}}, {0, 60}});
        project.profile.lines.push_back({{2, 3}, {{0.25, 7}, {50, 7}, {99.5, 8}}, {0, 50}});
        project.profile.lines.push_back({{}, {{12.5, -3}}, {}});
    }
    RecordingViewer viewer;
};

TEST_F(Sections3dCommand, OneSectionPerLineRowsAndCallsInOrder) {
    threeLines(true, false);
    TMainForm& f = makeForm();
    f.runCommand("N3Dsections1");
    EXPECT_EQ(viewer.calls, (std::vector<std::string>{"rows", "choice", "embedded", "free", "extents", "limits", "plan",
                                                      "scales", "modal"}));
    ASSERT_EQ(viewer.state.sections.size(), 4u);  // element 0 plus one per line
    EXPECT_EQ(viewer.state.parameterIndex, 0);
    EXPECT_TRUE(viewer.state.logFlags[0]);
    EXPECT_FALSE(viewer.state.logFlags[1]);
    const fdata& first = viewer.state.sections[1];
    EXPECT_EQ(first.sourceKind, 1);
    EXPECT_TRUE(first.visible);
    ASSERT_EQ(first.soundings.size(), 2u);
    for (const soundrec& r : first.soundings) EXPECT_EQ(r.parameters.size(), 1u);  // resistivity only
    EXPECT_TRUE(viewer.state.sections[3].soundings.empty());

    EXPECT_EQ(viewer.header, "Line");
    ASSERT_EQ(viewer.rows.size(), 3u);
    EXPECT_EQ(viewer.rows[0].number, 1);
    EXPECT_EQ(viewer.rows[0].name, "line1");
    EXPECT_EQ(viewer.rows[0].ends, (std::array<std::string, 4>{"100", "200", "100", "260"}));
    EXPECT_EQ(viewer.rows[1].name, "line2");
    EXPECT_EQ(viewer.rows[1].ends, (std::array<std::string, 4>{"0.2", "7", "99.5", "8"}));
    // A single vertex is the first and the last one.
    EXPECT_EQ(viewer.rows[2].ends, (std::array<std::string, 4>{"12.5", "-3", "12.5", "-3"}));
    for (const SectionGridRow& r : viewer.rows) EXPECT_TRUE(r.checked);
    // Resistivity alone gives nothing to choose.
    EXPECT_FALSE(viewer.choiceShown);
}

TEST_F(Sections3dCommand, ParameterChoiceFollowsTheStationsParameters) {
    struct Case {
        bool rho, eta, shown;
        size_t arraysOfLastStation;
    };
    for (const Case c : {Case{false, false, false, 0}, Case{true, true, true, 2}}) {
        viewer = RecordingViewer{};
        threeLines(c.rho, c.eta);
        TMainForm& f = makeForm();
        f.runCommand("N3Dsections1");
        EXPECT_EQ(viewer.choiceShown, c.shown);
        if (c.shown) {
            EXPECT_EQ(viewer.choiceItems, (arofstrM{"Resistivity", "Polarizability"}));
        }
        const auto& soundings = viewer.state.sections[2].soundings;
        ASSERT_EQ(soundings.size(), 2u);
        size_t most = 0;
        for (const soundrec& r : soundings) most = std::max(most, r.parameters.size());
        EXPECT_EQ(most, c.arraysOfLastStation);
        form.reset();
    }
}

TEST_F(Sections3dCommand, WithoutLinesTheViewersFileModeAndWithoutAViewerNothing) {
    // No lines: nothing of the project is filled in, the viewer shows its own file mode.
    test::installProject({station3d(0, {0, 5}, {10, 20}, {})}, 0);
    TMainForm& f = makeForm();
    f.runCommand("N3Dsections1");
    EXPECT_EQ(viewer.calls, (std::vector<std::string>{"file", "modal"}));
    EXPECT_EQ(viewer.state.sections.size(), 1u);
    viewer.calls.clear();
    form.reset();
    sectionsViewerFactory() = nullptr;
    threeLines(true, false);
    TMainForm& g = makeForm();
    EXPECT_FALSE(g.action("N3Dsections1")->isEnabled());
    g.runCommand("N3Dsections1");  // nothing to drive, nothing happens
    EXPECT_TRUE(viewer.calls.empty());
}

// ---- boreholes ----

carotagedata column(double x, arofcomplexM curve) {
    carotagedata b;
    b.kind = 2;
    b.x = x;
    b.curve = std::move(curve);
    for (size_t i = 0; i < b.curve.size(); ++i) {
        b.colors.push_back(static_cast<int32_t>(0x101010 * (i / 2 + 1)));
        b.patterns.push_back(static_cast<int32_t>(i / 2));
        b.captions.push_back("layer" + std::to_string(i / 2));
    }
    b.title = "C" + std::to_string(static_cast<int>(x));
    return b;
}

class BoreholeCommands : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        boreholes.clear();
        boreholeFilePath.clear();
        exeCrt = QFileInfo(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".crt");
        exeCrtBefore = {exeCrt.exists(), exeCrt.exists() ? exeCrt.lastModified() : QDateTime()};
        std::vector<StationData> st;
        for (int i = 0; i < 4; ++i) {
            StationData s = test::makeModelStation({100, 10}, {}, {5}, 0.0, "P" + std::to_string(i));
            test::setCurves(s, {1, 2, 5}, {100, 90, 80}, {});
            s.linePos = i < 2 ? 0.0 : 50.0 * i;  // the first two stand at one position
            s.elevation = 10.0 + i;
            st.push_back(std::move(s));
        }
        test::installProject(std::move(st), 0);
        // The data file of the project, in a folder of its own.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("survey"))));
        project.profile.fileName = path("survey/day.qlf");
        project.profile.sp = {1, 2, 5};
        project.profile.hasDataKind = {true, false};
        project.profile.hasParamKind = {true, false};
        ProgramStyle = 0;
        TMainForm& f = makeForm();
        f.resize(1200, 800);
        f.show();
        CreateLayout(f.displayState(), 0);
        section = dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]);
        ASSERT_NE(section, nullptr);
        section->replot();
        editor = boreholeEditor(f);
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override {
        form.reset();
        boreholes.clear();
        boreholeFilePath.clear();
        MainFormTest::TearDown();
    }
    // Every borehole file below the test's folder, relative to it.
    QStringList crtFiles() const {
        QStringList found;
        const QDir root(dir.path());
        QDirIterator it(dir.path(), {"*.crt"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) found << root.relativeFilePath(it.next());
        found.sort();
        return found;
    }
    // Nothing was written beside the program.
    void expectNothingBesideTheProgram() {
        exeCrt.refresh();
        EXPECT_EQ(exeCrt.exists(), exeCrtBefore.first);
        if (exeCrt.exists()) {
            EXPECT_EQ(exeCrt.lastModified(), exeCrtBefore.second);
        }
    }
    TModelSection* section = nullptr;
    Tbhfrm1* editor = nullptr;
    QFileInfo exeCrt;
    std::pair<bool, QDateTime> exeCrtBefore;
};

TEST_F(BoreholeCommands, LoadDrawsOnTheFirstSectionAndRemoveTakesThemAway) {
    arcar list = {column(20, {{0, 1}, {3, 1}, {3, 2}, {8, 2}})};
    ASSERT_TRUE(WriteCrtFile(path("wells.crt"), list, false));
    dialogs.fileAnswers.push_back({QString::fromStdString(path("wells.crt")), 1});
    form->runCommand("Loadboreholedata1");
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls[0].text, "BoreHole data [*.crt]|*.crt");
    ASSERT_EQ(boreholes.size(), 1u);
    EXPECT_EQ(boreholeFilePath, path("wells.crt"));
    EXPECT_EQ(section->boreholeItems.size(), 1u);

    // A file that cannot be read keeps the boreholes and their file.
    dialogs.fileAnswers.push_back({QString::fromStdString(path("none.crt")), 1});
    form->runCommand("Loadboreholedata1");
    EXPECT_EQ(boreholes.size(), 1u);
    EXPECT_EQ(boreholeFilePath, path("wells.crt"));
    EXPECT_EQ(dialogs.calls.back().kind, "message");

    // An empty file: no boreholes and no file name.
    arcar none;
    ASSERT_TRUE(WriteCrtFile(path("empty.crt"), none, false));
    dialogs.fileAnswers.push_back({QString::fromStdString(path("empty.crt")), 1});
    form->runCommand("Loadboreholedata1");
    EXPECT_TRUE(boreholes.empty());
    EXPECT_TRUE(boreholeFilePath.empty());
    EXPECT_TRUE(section->boreholeItems.empty());

    dialogs.fileAnswers.push_back({QString::fromStdString(path("wells.crt")), 1});
    form->runCommand("Loadboreholedata1");
    ASSERT_EQ(section->boreholeItems.size(), 1u);
    form->runCommand("Removeboreholedata1");
    EXPECT_TRUE(boreholes.empty());
    EXPECT_TRUE(boreholeFilePath.empty());
    EXPECT_TRUE(section->boreholeItems.empty());
}

// A borehole list with fields outside their domain (x and width 1e308, kind 2147483647, norm
// mode -5, data index 99) is a damaged file: refused with the message, the boreholes, their file
// and their drawing stay.
TEST_F(BoreholeCommands, ADamagedListIsRefusedAndTheBoreholesStay) {
    arcar list = {column(20, {{0, 1}, {3, 1}, {3, 2}, {8, 2}})};
    ASSERT_TRUE(WriteCrtFile(path("wells.crt"), list, false));
    dialogs.fileAnswers.push_back({QString::fromStdString(path("wells.crt")), 1});
    form->runCommand("Loadboreholedata1");
    ASSERT_EQ(boreholes.size(), 1u);
    ASSERT_EQ(section->boreholeItems.size(), 1u);
    const arcar held = boreholes;

    const QString damaged = QString::fromStdString(test::dataPath("boreholes/out_of_domain.crt"));
    dialogs.fileAnswers.push_back({damaged, 1});
    form->runCommand("Loadboreholedata1");
    ASSERT_EQ(boreholes.size(), 1u);
    EXPECT_EQ(boreholes[0].x, held[0].x);
    EXPECT_EQ(boreholes[0].title, held[0].title);
    EXPECT_EQ(boreholes[0].curve, held[0].curve);
    EXPECT_EQ(boreholeFilePath, path("wells.crt"));
    EXPECT_EQ(section->boreholeItems.size(), 1u);
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls.back().kind, "message");
    EXPECT_EQ(dialogs.calls.back().text, QStringLiteral("Error in data file: ") + damaged);
}

TEST_F(BoreholeCommands, EditingHandsLayersOverAndSavesIntoTheFileInUse) {
    // The list came from another file, which exists.
    boreholes = {column(20, {{0, 1}, {3, 1}, {3, 2}, {8, 2}, {8, 3}, {12, 3}})};
    boreholes[0].lineIndex = -1;
    ASSERT_TRUE(WriteCrtFile(path("other.crt"), boreholes, false));
    boreholeFilePath = path("other.crt");
    bool checked = false;
    dialogs.onExec = [&](QDialog* d) {
        EXPECT_EQ(d, editor);
        // One entry per layer in the editor, the relief one point per position.
        EXPECT_EQ(editor->boreholes.size(), 1u);
        if (!editor->boreholes.empty()) {
            const carotagedata& b = editor->boreholes[0];
            EXPECT_EQ(b.depths, (arofdoubleM{3, 8, 12}));
            EXPECT_EQ(b.captions, (arofstrM{"layer0", "layer1", "layer2"}));
        }
        EXPECT_EQ(editor->relief, (arofcomplexM{{0, 10}, {100, 12}, {150, 13}}));
        EXPECT_EQ(editor->CurrentLine(), project.profile.currentLine);
        checked = true;
        return 0;  // closed without changes
    };
    form->runCommand("Createeditboreholedata1");
    ASSERT_TRUE(checked);
    // Back in the section's shape: 0, B1, B1, B2, B2, B3.
    ASSERT_EQ(boreholes.size(), 1u);
    arofdoubleM depths;
    for (const complex& p : boreholes[0].curve) depths.push_back(p.re);
    EXPECT_EQ(depths, (arofdoubleM{0, 3, 3, 8, 8, 12}));
    EXPECT_EQ(boreholes[0].captions, (arofstrM{"layer0", "layer0", "layer1", "layer1", "layer2", "layer2"}));
    EXPECT_EQ(boreholes[0].lineIndex, project.profile.currentLine);
    // Closed without a change: the file in use stays the borehole file, and is not written.
    EXPECT_EQ(boreholeFilePath, path("other.crt"));
    arcar back;
    ASSERT_EQ(ReadCrtFile(path("other.crt"), back, {}), CrtReadResult::Read);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].lineIndex, -1);
    // The section draws the list; the editor keeps no series of it.
    EXPECT_EQ(section->boreholeItems.size(), 1u);
    EXPECT_TRUE(editor->boreholes.empty());
}

// A borehole list whose layer files leave depths out ("*", the marker, "nan"; gaps.crt): B1 sand
// 0-5, clay 5-*, rock 12-30; B2 "*", 123456789, nan, 40; B3 sand 0-*, clay 5-123456789, rock
// nan-40. The editor draws every layer whose top and bottom are known and each column's frame
// down to its deepest known depth. A boundary given once, as a layer's bottom or as the next
// layer's top, is that depth in the editor, in its drawing and in the file saved when it closes.
TEST_F(BoreholeCommands, TheEditorDrawsAndKeepsTheDepthsALayerListKnows) {
    dialogs.fileAnswers.push_back({QString::fromStdString(test::dataPath("boreholes/gaps.crt")), 1});
    form->runCommand("Loadboreholedata1");
    ASSERT_EQ(boreholes.size(), 3u);

    const QColor sand(255, 255, 0), clay(0, 255, 0), rock(0, 0, 255), red(255, 0, 0), black(0, 0, 0);
    bool looked = false;
    dialogs.onExec = [&](QDialog*) {
        EXPECT_EQ(editor->boreholes.size(), 3u);
        if (editor->boreholes.size() != 3u) return 0;
        QTest::mouseClick(editor->RepaintButton, Qt::LeftButton);
        Chart* chart = editor->Chart1;
        chart->replot(QCustomPlot::rpImmediateRefresh);
        const QImage shot = chart->renderToImage(chart->size());
        // The chart pixel of a depth below the collar of borehole i, at x.
        auto pixel = [&](size_t i, double x, double depth) {
            const auto* tool = static_cast<const BoreholeColumnTool*>(editor->boreholes[i].imageTool);
            const double top = tool ? tool->top : 0.0;
            return QPointF(chart->bottomAxis()->valueToPixel(x), chart->leftAxis()->valueToPixel(top + depth)).toPoint();
        };
        auto fill = [&](size_t i, double depth) { return shot.pixelColor(pixel(i, editor->boreholes[i].x, depth)); };
        // The frame colour within a pixel of where a point of the frame lies.
        auto framed = [&](QPoint p, const QColor& colour) {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (shot.valid(p + QPoint(dx, dy)) && shot.pixelColor(p + QPoint(dx, dy)) == colour) return true;
            return false;
        };
        auto sidesFramed = [&](size_t i, double depth, const QColor& colour) {
            const carotagedata& b = editor->boreholes[i];
            return framed(pixel(i, b.columnLeft, depth), colour) && framed(pixel(i, b.columnRight, depth), colour);
        };

        // B1 (the current one, in red): every layer, the rock from 12 m, whose thickness is known.
        EXPECT_EQ(fill(0, 2.5), sand);
        EXPECT_EQ(fill(0, 8.5), clay);
        EXPECT_EQ(fill(0, 21), rock);
        EXPECT_TRUE(sidesFramed(0, 21, red));
        EXPECT_EQ(editor->AdvStringGrid1->cell(2, 2), "12");
        EXPECT_EQ(editor->AdvStringGrid1->cell(1, 3), "18");
        // B2: no layer of known extent, the frame from the top to 40 m.
        for (const double d : {10.0, 30.0}) {
            EXPECT_TRUE(sidesFramed(1, d, black)) << d;
            EXPECT_NE(fill(1, d), clay) << d;
            EXPECT_NE(fill(1, d), rock) << d;
        }
        EXPECT_TRUE(framed(pixel(1, editor->boreholes[1].x, 40), black));
        // B3: the sand down to the clay's top at 5 m, the frame to 40 m; nothing of the rest.
        EXPECT_EQ(fill(2, 2.5), sand);
        EXPECT_TRUE(framed(pixel(2, editor->boreholes[2].x, 5), black));
        for (const double d : {10.0, 30.0}) {
            EXPECT_TRUE(sidesFramed(2, d, black)) << d;
            EXPECT_NE(fill(2, d), clay) << d;
            EXPECT_NE(fill(2, d), rock) << d;
        }
        EXPECT_TRUE(framed(pixel(2, editor->boreholes[2].x, 40), black));
        // A change, so that closing the editor saves the list.
        QTest::keyClicks(editor->Edit2, " edited");
        looked = true;
        return 0;
    };
    // The list is text: the edited list goes into a new file.
    dialogs.fileAnswers.push_back({QString::fromStdString(path("edited.crt")), 1});
    form->runCommand("Createeditboreholedata1");
    ASSERT_TRUE(looked);
    ASSERT_EQ(boreholeFilePath, path("edited.crt"));

    arcar back;
    ASSERT_EQ(ReadCrtFile(path("edited.crt"), back, {}), CrtReadResult::Read);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].title, "B1 edited");
    const double M = NoValueMarker;
    auto depths = [](const carotagedata& b) {
        arofdoubleM d;
        for (const complex& p : b.curve) d.push_back(IsMissing(p.re) ? NoValueMarker : p.re);
        return d;
    };
    EXPECT_EQ(depths(back[0]), (arofdoubleM{0, 5, 5, 12, 12, 30}));
    EXPECT_EQ(depths(back[1]), (arofdoubleM{0, M, M, 40}));
    EXPECT_EQ(depths(back[2]), (arofdoubleM{0, 5, 5, M, M, 40}));
    EXPECT_EQ(back[2].captions, (arofstrM{"sand", "sand", "clay", "clay", "rock", "rock"}));
}

// The editor is laid out and drawn hidden and shown once, by its modal run (a show and a hide
// before it could leave the window manager with a window it never maps).
TEST_F(BoreholeCommands, TheEditorIsShownOnlyByItsModalRun) {
    test::ShowHideRecorder recorder(editor);
    int runs = 0;
    dialogs.onExec = [&](QDialog* d) {
        EXPECT_EQ(d, editor);
        // Since the end of the last run (its hide): only the showing of this run.
        EXPECT_EQ(recorder.events, runs == 0 ? QStringList{"show"} : (QStringList{"hide", "show"}));
        recorder.events.clear();
        ++runs;
        return 0;
    };
    form->runCommand("Createeditboreholedata1");
    form->runCommand("Createeditboreholedata1");
    EXPECT_EQ(runs, 2);
}

TEST_F(BoreholeCommands, AnUnchangedVisitWritesNothing) {
    int shown = 0;
    dialogs.onExec = [&](QDialog*) {
        ++shown;
        EXPECT_TRUE(editor->boreholes.empty());
        EXPECT_EQ(editor->relief.size(), 3u);  // the relief is prepared all the same
        EXPECT_TRUE(editor->HasBackground());   // and the section's picture
        return 0;
    };
    form->runCommand("Createeditboreholedata1");
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(boreholes.empty());
    EXPECT_TRUE(boreholeFilePath.empty());
    EXPECT_TRUE(crtFiles().isEmpty());
    expectNothingBesideTheProgram();
}

QByteArray fileBytes(const std::string& name);

// The user's borehole file stays the borehole file, visit after visit; each visit that changed
// the list writes it there, one that changed nothing leaves it alone, and nothing is written
// anywhere else.
TEST_F(BoreholeCommands, TheUsersFileStaysTheBoreholeFileOverVisits) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("mine"))));
    arcar list = {column(20, {{0, 1}, {3, 1}, {3, 2}, {8, 2}})};
    list[0].lineIndex = 0;
    ASSERT_TRUE(WriteCrtFile(path("mine/mine.crt"), list, false));
    dialogs.fileAnswers.push_back({QString::fromStdString(path("mine/mine.crt")), 1});
    form->runCommand("Loadboreholedata1");
    ASSERT_EQ(boreholeFilePath, path("mine/mine.crt"));
    const QByteArray loaded = fileBytes(path("mine/mine.crt"));

    QString title;  // the title the visit gives, none for a visit without a change
    dialogs.onExec = [&](QDialog*) {
        if (!title.isEmpty() && !editor->boreholes.empty()) editor->boreholes[0].title = title.toStdString();
        return 0;
    };
    for (const char* t : {"", "first edit", "", "second edit"}) {
        SCOPED_TRACE(t);
        title = QString::fromLatin1(t);
        const QByteArray before = fileBytes(path("mine/mine.crt"));
        form->runCommand("Createeditboreholedata1");
        EXPECT_EQ(boreholeFilePath, path("mine/mine.crt"));
        ASSERT_EQ(boreholes.size(), 1u);
        arcar back;
        ASSERT_EQ(ReadCrtFile(path("mine/mine.crt"), back, {}), CrtReadResult::Read);
        ASSERT_EQ(back.size(), 1u);
        if (title.isEmpty()) {
            EXPECT_EQ(fileBytes(path("mine/mine.crt")), before);
        } else {
            EXPECT_EQ(back[0].title, title.toStdString());
            EXPECT_EQ(boreholes[0].title, title.toStdString());
        }
        EXPECT_EQ(crtFiles(), QStringList{"mine/mine.crt"});
    }
    EXPECT_NE(fileBytes(path("mine/mine.crt")), loaded);
    expectNothingBesideTheProgram();
}

// A project without a borehole file gets one of its own when the editor changed its list:
// beside the project file and named after it, or beside the data file while the work is saved
// as no project; a file already there is left alone. That file is the borehole file from then on.
TEST_F(BoreholeCommands, AProjectWithoutABoreholeFileGetsItsOwn) {
    form->setOpenRoutine([](int, const std::string&) { return true; });
    struct Case {
        const char* what;
        const char* projectFile;  // opened as a project, or null
        const char* existing;     // a borehole file already there, or null
        const char* expected;
    } cases[] = {
        {"the project file's", "work/p.qlp", nullptr, "work/p.crt"},
        {"the data file's", nullptr, nullptr, "survey/day.crt"},
        {"beside a file of that name", nullptr, "survey/day.crt", "survey/day2.crt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : crtFiles()) QFile::remove(QString::fromStdString(path(f.toStdString())));
        boreholes.clear();
        boreholeFilePath.clear();
        // Opened as a project, or as data (the open itself is recorded only).
        form->markProjectSaved();
        const std::string opened = c.projectFile ? path(c.projectFile) : project.profile.fileName;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(opened)).absolutePath()));
        ASSERT_TRUE(form->openFile(c.projectFile ? 1 : 0, QString::fromStdString(opened)));
        EXPECT_EQ(form->projectFile().toStdString(), c.projectFile ? opened : std::string());
        QByteArray existing;
        if (c.existing) {
            arcar other = {column(5, {{0, 1}, {2, 1}})};
            ASSERT_TRUE(WriteCrtFile(path(c.existing), other, false));
            existing = fileBytes(path(c.existing));
        }
        int visit = 0;
        dialogs.onExec = [&](QDialog*) {
            ++visit;
            if (visit == 1) editor->AddBorehole();
            else if (!editor->boreholes.empty()) editor->boreholes[0].title = "again";
            return 0;
        };
        form->runCommand("Createeditboreholedata1");
        EXPECT_EQ(boreholeFilePath, path(c.expected));
        arcar back;
        ASSERT_EQ(ReadCrtFile(path(c.expected), back, {}), CrtReadResult::Read);
        EXPECT_EQ(back.size(), 1u);
        if (c.existing) {
            EXPECT_EQ(fileBytes(path(c.existing)), existing);
        }
        // The next visit writes into that file.
        form->runCommand("Createeditboreholedata1");
        EXPECT_EQ(boreholeFilePath, path(c.expected));
        back.clear();
        ASSERT_EQ(ReadCrtFile(path(c.expected), back, {}), CrtReadResult::Read);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].title, "again");
        QStringList expected = {QString::fromLatin1(c.expected)};
        if (c.existing) expected << QString::fromLatin1(c.existing);
        expected.sort();
        EXPECT_EQ(crtFiles(), expected);
    }
    expectNothingBesideTheProgram();
}

TEST_F(BoreholeCommands, AFailedSaveSaysSoAndKeepsTheFileInUse) {
    // The project's folder is gone: its borehole file cannot be written.
    project.profile.fileName = path("gone/day.qlf");
    dialogs.onExec = [&](QDialog*) {
        editor->AddBorehole();
        return 0;
    };
    form->runCommand("Createeditboreholedata1");
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls.back().kind, "message");
    EXPECT_TRUE(boreholeFilePath.empty());
    EXPECT_EQ(boreholes.size(), 1u);  // the edited list is the project's all the same
}

QByteArray fileBytes(const std::string& name) {
    QFile f(QString::fromStdString(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeText(const std::string& name, const QByteArray& text) {
    QFile f(QString::fromStdString(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST_F(BoreholeCommands, ATextListIsNeverRewrittenWhenTheEditorCloses) {
    // A borehole list of text naming its layer file, loaded as the user's borehole file.
    writeText(path("w1.txt"), "0 100 255 3 sand\r\n5 100 255 3 sand\r\n5 50 65280 1 clay\r\n12 50 65280 1 clay\r\n");
    writeText(path("wells.crt"), QByteArray::fromStdString(path("w1.txt")) + "\r\nW1\r\n20 2 2 0 0 0\r\n");
    const QByteArray list = fileBytes(path("wells.crt"));
    const QByteArray layers = fileBytes(path("w1.txt"));
    dialogs.fileAnswers.push_back({QString::fromStdString(path("wells.crt")), 1});
    form->runCommand("Loadboreholedata1");
    ASSERT_EQ(boreholes.size(), 1u);
    ASSERT_EQ(boreholeFilePath, path("wells.crt"));

    // Closed without a change: the list stays the borehole file, as it was.
    dialogs.calls.clear();
    form->runCommand("Createeditboreholedata1");
    EXPECT_EQ(fileBytes(path("wells.crt")), list);
    EXPECT_EQ(fileBytes(path("w1.txt")), layers);
    EXPECT_EQ(boreholeFilePath, path("wells.crt"));
    EXPECT_FALSE(dialogs.kinds().contains("save"));
    ASSERT_EQ(boreholes.size(), 1u);

    // Edited: the list goes where the user says, a new name beside the list offered.
    dialogs.onExec = [&](QDialog*) {
        if (!editor->boreholes.empty()) editor->boreholes[0].title = "W1 edited";
        return 0;
    };
    dialogs.fileAnswers.push_back({QString::fromStdString(path("edited")), 1});
    form->runCommand("Createeditboreholedata1");
    EXPECT_EQ(fileBytes(path("wells.crt")), list);
    EXPECT_EQ(fileBytes(path("w1.txt")), layers);
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls.back().kind, "save");  // a file the user named: nothing more is said
    EXPECT_EQ(dialogs.calls.back().extra.toStdString(), path("wells_edited.crt"));
    EXPECT_EQ(boreholeFilePath, path("edited.crt"));
    arcar back;
    ASSERT_EQ(ReadCrtFile(path("edited.crt"), back, {}), CrtReadResult::Read);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].title, "W1 edited");

    // The saved binary file keeps receiving the list.
    dialogs.onExec = [&](QDialog*) {
        if (!editor->boreholes.empty()) editor->boreholes[0].title = "W1 again";
        return 0;
    };
    form->runCommand("Createeditboreholedata1");
    back.clear();
    ASSERT_EQ(ReadCrtFile(path("edited.crt"), back, {}), CrtReadResult::Read);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].title, "W1 again");

    // The list loaded again, edited, and the save dialog cancelled: the project's own file, and
    // the user is told so.
    dialogs.fileAnswers.push_back({QString::fromStdString(path("wells.crt")), 1});
    form->runCommand("Loadboreholedata1");
    ASSERT_EQ(boreholeFilePath, path("wells.crt"));
    dialogs.calls.clear();
    form->runCommand("Createeditboreholedata1");
    EXPECT_EQ(dialogs.kinds(), (QStringList{"exec", "save", "message"}));
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls.back().parent, form.get());
    EXPECT_EQ(dialogs.calls.back().text.toStdString(), "Borehole data saved to " + path("survey/day.crt"));
    EXPECT_EQ(fileBytes(path("wells.crt")), list);
    EXPECT_EQ(fileBytes(path("w1.txt")), layers);
    EXPECT_EQ(boreholeFilePath, path("survey/day.crt"));
    back.clear();
    ASSERT_EQ(ReadCrtFile(path("survey/day.crt"), back, {}), CrtReadResult::Read);
    EXPECT_EQ(back.size(), 1u);
    expectNothingBesideTheProgram();
}

// A visit whose save failed ("Cannot write ...") leaves the list out of its file; the next visit
// writes it even though it changes nothing, and the visit after that, the list being in its file,
// writes nothing. The save fails for want of the folder (the tests may run with the rights to
// write into a read-only folder), which is then made.
TEST_F(BoreholeCommands, AVisitAfterAFailedSaveWritesTheList) {
    struct Case {
        const char* what;
        bool textList;         // the boreholes came from a list of text: the user names the file
        const char* expected;  // the file the list reaches, in the folder "later" made after the failure
    } cases[] = {
        {"the project's own file", false, "later/day.crt"},
        {"the file the user names for a list of text", true, "later/edited.crt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(QString::fromStdString(path("later"))).removeRecursively();
        for (const QString& f : crtFiles()) QFile::remove(QString::fromStdString(path(f.toStdString())));
        boreholes.clear();
        boreholeFilePath.clear();
        dialogs.calls.clear();
        QByteArray list, layers;
        if (c.textList) {
            writeText(path("w1.txt"), "0 100 255 3 sand\r\n5 100 255 3 sand\r\n");
            writeText(path("wells.crt"), QByteArray::fromStdString(path("w1.txt")) + "\r\nW1\r\n20 2 2 0 0 0\r\n");
            list = fileBytes(path("wells.crt"));
            layers = fileBytes(path("w1.txt"));
            dialogs.fileAnswers.push_back({QString::fromStdString(path("wells.crt")), 1});
            form->runCommand("Loadboreholedata1");
            ASSERT_EQ(boreholeFilePath, path("wells.crt"));
        } else {
            project.profile.fileName = path("later/day.qlf");
        }
        const std::string inUse = boreholeFilePath;

        // Changed, and not written.
        dialogs.onExec = [&](QDialog*) {
            if (editor->boreholes.empty()) editor->AddBorehole();
            editor->boreholes[0].title = "changed";
            return 0;
        };
        if (c.textList) dialogs.fileAnswers.push_back({QString::fromStdString(path("later/edited")), 1});
        form->runCommand("Createeditboreholedata1");
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_EQ(dialogs.calls.back().kind, "message");
        EXPECT_TRUE(dialogs.calls.back().text.startsWith("Cannot write "));
        EXPECT_EQ(boreholeFilePath, inUse);
        ASSERT_EQ(boreholes.size(), 1u);
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path(c.expected))));

        // The folder is there now; a visit that changes nothing writes the list.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("later"))));
        dialogs.calls.clear();
        dialogs.onExec = nullptr;
        if (c.textList) dialogs.fileAnswers.push_back({QString::fromStdString(path("later/edited")), 1});
        form->runCommand("Createeditboreholedata1");
        EXPECT_FALSE(dialogs.kinds().contains("message"));
        EXPECT_EQ(boreholeFilePath, path(c.expected));
        arcar back;
        ASSERT_EQ(ReadCrtFile(path(c.expected), back, {}), CrtReadResult::Read);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].title, "changed");
        if (c.textList) {
            EXPECT_EQ(fileBytes(path("wells.crt")), list);
            EXPECT_EQ(fileBytes(path("w1.txt")), layers);
        }

        // In its file now: the next visit that changes nothing leaves the file alone (another
        // list put there stays).
        arcar other = {column(5, {{0, 1}, {2, 1}})};
        ASSERT_TRUE(WriteCrtFile(path(c.expected), other, false));
        const QByteArray foreign = fileBytes(path(c.expected));
        dialogs.calls.clear();
        form->runCommand("Createeditboreholedata1");
        EXPECT_EQ(fileBytes(path(c.expected)), foreign);
        EXPECT_EQ(dialogs.kinds(), QStringList{"exec"});
        EXPECT_EQ(boreholeFilePath, path(c.expected));
        ASSERT_EQ(boreholes.size(), 1u);
        EXPECT_EQ(boreholes[0].title, "changed");
    }
    expectNothingBesideTheProgram();
}

TEST_F(MainFormTest, ACrtFileNamedOnTheCommandLineOpensInTheBoreholeEditor) {
    arcar list = {column(20, {{0, 1}, {3, 1}, {3, 2}, {8, 2}})};
    ASSERT_TRUE(WriteCrtFile(path("wells.crt"), list, false));
    TMainForm& f = makeForm();
    TakeCommandLineFile(f, {QStringLiteral("QuorIP1D"), QString::fromStdString(path("wells.crt"))});
    f.show();
    Tbhfrm1* editor = boreholeEditor(f);
    ASSERT_NE(editor, nullptr);
    // At the editor's first tick.
    EXPECT_TRUE(QTest::qWaitFor([editor] { return !editor->boreholes.empty(); }, 5000));
    ASSERT_EQ(editor->boreholes.size(), 1u);
    EXPECT_EQ(editor->boreholes[0].depths, (arofdoubleM{3, 8}));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Edit2->text(), "C20");
}

// The model charts show the borehole of their station as a strip along the bottom: loading a
// list and removing it shows and hides the strips at once, on every chart of the row.
TEST_F(BoreholeCommands, ModelChartStripsFollowLoadAndRemove) {
    std::array<TModelChart*, 3> charts{};
    for (int k = 0; k < 3; ++k) {
        charts[static_cast<size_t>(k)] = dynamic_cast<TModelChart*>(viewRegistry().modelCharts[k]);
        ASSERT_NE(charts[static_cast<size_t>(k)], nullptr);
        ASSERT_EQ(charts[static_cast<size_t>(k)]->station, k);
    }
    QApplication::processEvents();
    // Stations 0 and 2 have a borehole; station 1 stands where station 0 does, whose borehole it is.
    arcar list = {column(0, {{0, 1}, {3, 1}, {3, 2}, {8, 2}}), column(100, {{0, 1}, {4, 1}, {4, 2}, {9, 2}}),
                  column(150, {{0, 1}, {2, 1}})};
    ASSERT_TRUE(WriteCrtFile(path("wells.crt"), list, false));
    struct Step {
        const char* command;
        std::array<const char*, 3> titles;  // the strip's borehole per chart, null: no strip
    };
    const Step steps[] = {
        {"Loadboreholedata1", {"C0", nullptr, "C100"}},
        {"Removeboreholedata1", {nullptr, nullptr, nullptr}},
        {"Loadboreholedata1", {"C0", nullptr, "C100"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        if (std::string(step.command) == "Loadboreholedata1")
            dialogs.fileAnswers.push_back({QString::fromStdString(path("wells.crt")), 1});
        form->runCommand(step.command);
        QApplication::processEvents();
        for (size_t k = 0; k < 3; ++k) {
            const TModelChart* c = charts[k];
            EXPECT_EQ(c->stripTool->active, step.titles[k] != nullptr) << k;
            if (step.titles[k] == nullptr) continue;
            EXPECT_EQ(c->stripBorehole.title, step.titles[k]) << k;
            EXPECT_FALSE(c->stripTool->picture.isNull()) << k;
        }
    }
}

TEST_F(BoreholeCommands, NothingWithoutAFirstModelSection) {
    viewRegistry().modelSections = {};
    boreholes = {column(5, {{0, 1}, {2, 1}})};
    for (const char* c : {"Loadboreholedata1", "Createeditboreholedata1", "Removeboreholedata1"}) form->runCommand(c);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(boreholes.size(), 1u);
}

}  // namespace
}  // namespace quor
