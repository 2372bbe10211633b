// The geological editor offscreen: section files (the picture beside the file, the placement
// line, a new or a loaded model, save and reopen), the temporary modes of the modifier keys and
// Esc, "Model setup", the model from a model section, "Delete all poly" and the command line.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/files/secfile.h"
#include "core/geology/polygonblock.h"
#include "core/geology/polygontopology.h"
#include "core/project/project.h"
#include "core/settings/headless_host.h"
#include "scripted_dialogs.h"
#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/charttools.h"
#include "ui/chart/picturesettings.h"
#include "core/looks/chartlook.h"
#include <QCheckBox>
#include "ui/viewkit/viewinterfaces.h"
#include "views/geology/geologicaleditor.h"
#include "views/geology/polygonchart.h"

namespace quor {
namespace {

using test::ScopedDialogs;
using test::ScriptedDialogs;

QByteArray readAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A model section with its own chart and picture, for InitFromModelSection.
struct FixtureSection : ModelSectionView {
    Chart chart;
    QImage picture{20, 10, QImage::Format_RGB32};
    void SetProfile(po&) override {}
    void SetCurrentStation(int) override {}
    void HighlightStation(int, int32_t) override {}
    void PaintColumn(int) override {}
    void RefreshEditedLayer(int, int, int) override {}
    int FindJoinedPseudoSection() override { return -1; }
    void LoadSettings() override {}
    const Chart* sectionChart() const override { return &chart; }
    const QImage* sectionPicture() const override { return &picture; }
};

class GeologicalEditor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setHost(&host);
        editor = std::make_unique<Teditboundfrm>();
        editor->resize(870, 407);
        savedProject = project;
    }
    void TearDown() override {
        editor.reset();
        setHost(nullptr);
        project = savedProject;
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    TPolygonChart& chart() { return *editor->PolygonChart1; }
    PolygonModel& model() { return chart().model(); }
    // A 4 x 2 picture beside the section files.
    QString writePicture(const char* name) {
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(QColor(0, 200, 0));
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, "BMP"));
        return file;
    }
    QToolButton* button(const char* name) { return editor->findChild<QToolButton*>(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    HeadlessHost host;
    ScriptedDialogs dialogs;
    ScopedDialogs scope{dialogs};
    std::unique_ptr<Teditboundfrm> editor;
    po savedProject;
};

// ---- section files ----

TEST_F(GeologicalEditor, PictureBesideTheFileAndTheNumbersOfLineTwo) {
    writePicture("pic.bmp");
    struct Case {
        const char* name;
        QByteArray line2;
        bool loads;
    } cases[] = {
        {"four.sec", "0 0 1000 100", true},
        {"three.sec", "0 0 1000", false},
        {"five.sec", "0 0 1000 100 7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor = std::make_unique<Teditboundfrm>();
        // The picture is named where it no longer is, in a folder of another system.
        writeAll(path(c.name), "C:\\survey\\gone\\pic.bmp\r\n" + c.line2 + "\r\n");
        editor->OpenSection(path(c.name));
        EXPECT_EQ(editor->windowTitle(), "Section editor " + path(c.name));
        EXPECT_EQ(chart().title()->lines, QStringList{QString::fromLatin1(c.name)});
        EXPECT_EQ(editor->chartShown(), c.loads);
        EXPECT_EQ(editor->ToolBar1->isEnabled(), c.loads);
        EXPECT_EQ(model().modelLoaded, c.loads);
        if (!c.loads) continue;
        EXPECT_EQ(editor->pictureFile, path("pic.bmp"));
        EXPECT_EQ(editor->ChartTool1->picture.size(), QSize(4, 2));
        // No block: a new empty model over the picture rectangle.
        EXPECT_EQ(model().boxX1, 0);
        EXPECT_EQ(model().boxX2, 1000);
        EXPECT_EQ(model().boxZ1, 0);
        EXPECT_EQ(model().boxZ2, 100);
        EXPECT_EQ(model().polygons.size(), 1u);
        EXPECT_TRUE(model().lines.empty());
        ASSERT_EQ(editor->Series1->count(), 2);
        EXPECT_EQ(editor->Series1->xValue(1), 1000);
        EXPECT_EQ(editor->Series1->yValue(1), 100);
    }
}

TEST_F(GeologicalEditor, ExitClosesTheWindowAndKeepsTheModel) {
    writePicture("pic.bmp");
    writeAll(path("in.sec"), (path("pic.bmp") + "\r\n0 0 1000 100\r\n").toUtf8());
    editor->OpenSection(path("in.sec"));
    ASSERT_TRUE(model().modelLoaded);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    editor->Exit1->trigger();
    EXPECT_FALSE(editor->isVisible());
    // The next showing finds the same section.
    EXPECT_TRUE(model().modelLoaded);
    EXPECT_EQ(model().boxX2, 1000);
    EXPECT_EQ(editor->pictureFile, path("pic.bmp"));
}

TEST_F(GeologicalEditor, SaveAndReopenGiveTheSameModel) {
    writePicture("pic.bmp");
    writeAll(path("in.sec"), (path("pic.bmp") + "\r\n-50 0 1250 160.5\r\n").toUtf8());
    ASSERT_TRUE(editor->LoadSectionFile(path("in.sec")));
    ASSERT_TRUE(AddPolygon({{100, 40}, {300, 40}, {300, 70}, {100, 70}}, model().polygons, model().nodes));
    line l;
    l.points = {{0, 20}, {500, 30}, {900, 25}};
    model().lines.push_back(l);
    chart().leftAxis()->setTitle(QStringLiteral("Depth, m"));

    ASSERT_TRUE(editor->SaveFile(path("out.txt")));
    const QByteArray text = readAll(path("out.sec"));
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0].trimmed(), path("out.bmp").toUtf8());
    // Four numbers of 23 characters, one blank between them.
    const QByteArray placement = lines[1].endsWith('\r') ? lines[1].chopped(1) : lines[1];
    EXPECT_EQ(placement,
              "-5.00000000000000E+0001  0.00000000000000E+0000  1.25000000000000E+0003  1.60500000000000E+0002");
    EXPECT_EQ(lines[2].trimmed(), QByteArray());
    EXPECT_TRUE(lines[3].startsWith("QuorPolyModelDescription2.0")) << lines[3].constData();
    // The raster picture went beside the file as a bitmap.
    QImage written(path("out.bmp"));
    EXPECT_EQ(written.size(), QSize(4, 2));
    EXPECT_EQ(written.pixelColor(0, 0), QColor(0, 200, 0));

    // Reopened in a fresh editor (the file's box taken), the model is the same.
    host.yesNoAnswers = {false};
    const PolygonModel before = CopyModel(model());
    editor = std::make_unique<Teditboundfrm>();
    editor->OpenSection(path("out.sec"));
    ASSERT_TRUE(model().modelLoaded);
    EXPECT_EQ(model().boxX1, before.boxX1);
    EXPECT_EQ(model().boxX2, before.boxX2);
    EXPECT_EQ(model().boxZ2, before.boxZ2);
    EXPECT_EQ(chart().bottomAxis()->minimum(), -50);
    EXPECT_EQ(chart().bottomAxis()->maximum(), 1250);
    EXPECT_EQ(chart().leftAxis()->maximum(), 160.5);
    ASSERT_EQ(model().polygons.size(), before.polygons.size());
    EXPECT_EQ(model().nodes.size(), before.nodes.size());
    for (size_t i = 0; i < before.nodes.size(); ++i) {
        EXPECT_EQ(model().nodes[i].x, before.nodes[i].x);
        EXPECT_EQ(model().nodes[i].z, before.nodes[i].z);
    }
    ASSERT_EQ(model().lines.size(), 1u);
    EXPECT_EQ(model().lines[0].points, l.points);
    EXPECT_EQ(editor->pictureFile, path("out.bmp"));
}

TEST_F(GeologicalEditor, ADrawingIsSavedAsSvgBesideTheFile) {
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                           "<rect width='10' height='10' fill='#0000ff'/></svg>";
    writeAll(path("drawing.svg"), svg);
    writeAll(path("d.sec"), "drawing.svg\r\n0 0 100 50\r\n");
    ASSERT_TRUE(editor->LoadSectionFile(path("d.sec")));
    EXPECT_FALSE(editor->ChartTool1->picture.isNull());
    ASSERT_TRUE(editor->SaveFile(path("copy.sec")));
    EXPECT_EQ(readAll(path("copy.svg")), svg);
    EXPECT_FALSE(QFile::exists(path("copy.bmp")));
    EXPECT_TRUE(readAll(path("copy.sec")).startsWith(path("copy.svg").toUtf8() + "\r\n"));
}

TEST_F(GeologicalEditor, ASaveThatCannotBeWrittenIsReported) {
    writePicture("pic.bmp");
    writeAll(path("a.sec"), "pic.bmp\r\n0 0 1000 100\r\n");
    ASSERT_TRUE(editor->LoadSectionFile(path("a.sec")));
    EXPECT_FALSE(editor->SaveFile(path("no/such/folder/b.sec")));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "message");
    EXPECT_EQ(editor->pictureFile, path("pic.bmp"));
}

TEST_F(GeologicalEditor, ASectionFileThatCannotBeWrittenLeavesThePictureBesideItAsItWas) {
    // The pair "b.sec" and "b.bmp" of an earlier save, whose section file cannot be replaced (its
    // name is taken by a folder): the picture beside it must not be replaced either, or the
    // earlier section file would show another picture in its rectangle.
    writePicture("pic.bmp");
    writeAll(path("a.sec"), "pic.bmp\r\n0 0 1000 100\r\n");
    ASSERT_TRUE(editor->LoadSectionFile(path("a.sec")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("b.sec"));
    const QByteArray earlier = "an earlier picture";
    writeAll(path("b.bmp"), earlier);
    EXPECT_FALSE(editor->SaveFile(path("b.sec")));
    ASSERT_EQ(dialogs.kinds(), QStringList{"message"});
    EXPECT_EQ(dialogs.calls[0].parent, editor.get());
    EXPECT_TRUE(dialogs.calls[0].text.contains(path("b.sec")));
    EXPECT_EQ(readAll(path("b.bmp")), earlier);
    EXPECT_TRUE(QFileInfo(path("b.sec")).isDir());
    EXPECT_EQ(editor->pictureFile, path("pic.bmp"));
    // Nothing else is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"a.sec", "b.bmp", "b.sec", "pic.bmp"}));
}

// A section file and its picture saved again keep the permissions their owner gave them.
TEST_F(GeologicalEditor, ASectionSavedAgainKeepsItsPermissions) {
    namespace fs = std::filesystem;
    writePicture("pic.bmp");
    writeAll(path("a.sec"), "pic.bmp\r\n0 0 1000 100\r\n");
    ASSERT_TRUE(editor->LoadSectionFile(path("a.sec")));
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ASSERT_TRUE(editor->SaveFile(path("b.sec")));
        const fs::path sec = QFile::encodeName(path("b.sec")).toStdString();
        const fs::path bmp = QFile::encodeName(path("b.bmp")).toStdString();
        fs::permissions(sec, mode);
        fs::permissions(bmp, mode);
        ASSERT_TRUE(editor->SaveFile(path("b.sec")));
        EXPECT_EQ(fs::status(sec).permissions() & fs::perms::all, mode);
        EXPECT_EQ(fs::status(bmp).permissions() & fs::perms::all, mode);
    }
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"a.sec", "b.bmp", "b.sec", "pic.bmp"}));
}

TEST_F(GeologicalEditor, ADamagedBlockKeepsTheModelShown) {
    writePicture("pic.bmp");
    writeAll(path("a.sec"), "pic.bmp\r\n0 0 1000 100\r\n");
    ASSERT_TRUE(editor->LoadSectionFile(path("a.sec")));
    ASSERT_TRUE(AddPolygon({{100, 40}, {300, 40}, {300, 70}, {100, 70}}, model().polygons, model().nodes));
    writeAll(path("bad.sec"), "pic.bmp\r\n0 0 500 50\r\n\r\nQuorPolyModelDescription2.0 QuorIP1D units:m\r\n1 2\r\n");
    EXPECT_FALSE(editor->LoadSectionFile(path("bad.sec")));
    EXPECT_EQ(model().polygons.size(), 2u);
    EXPECT_EQ(model().boxX2, 1000);
    EXPECT_EQ(host.count("message: Error in data file"), 1);
}

// ---- modes and keys ----

class EditorKeys : public GeologicalEditor {
protected:
    // A model 0..1000 x 0..100 with a body whose left nodes lie at x = 200 and a line with a
    // vertex at (300, 50).
    void load() {
        writePicture("pic.bmp");
        writeAll(path("k.sec"), "pic.bmp\r\n0 0 1000 100\r\n");
        ASSERT_TRUE(editor->LoadSectionFile(path("k.sec")));
        ASSERT_TRUE(AddPolygon({{200, 50}, {250, 90}, {200, 95}}, model().polygons, model().nodes));
        line l;
        l.points = {{300, 50}, {400, 10}};
        model().lines.push_back(l);
        chart().RebuildLineSeries();
    }
    void mouseAt(double x, double z) {
        chart().mouseX = x;
        chart().mouseZ = z;
    }
};

TEST_F(EditorKeys, ModifierKeysChooseTheNearerTarget) {
    load();
    struct Case {
        Qt::Key key;
        double x;
        int mode;
    } cases[] = {
        {Qt::Key_Shift, 250, 1003},  // node and line vertex exactly as far: the line
        {Qt::Key_Shift, 240, 5},
        {Qt::Key_Shift, 260, 1003},
        {Qt::Key_Control, 250, 1002},
        {Qt::Key_Control, 210, 4},
        {Qt::Key_Alt, 250, 1004},
        {Qt::Key_Alt, 230, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        QTest::mouseClick(button("SpeedButton1"), Qt::LeftButton);
        ASSERT_EQ(chart().editMode, 0);
        mouseAt(c.x, 50);
        QTest::keyPress(editor.get(), c.key);
        EXPECT_EQ(chart().editMode, c.mode);
        // The buttons and the status text stay with the chosen mode.
        EXPECT_TRUE(button("SpeedButton1")->isChecked());
        EXPECT_TRUE(editor->StatusPanel1->text().startsWith("\"Add polygon\""));
        QTest::keyRelease(editor.get(), c.key);
        EXPECT_EQ(chart().editMode, 0);
    }
}

TEST_F(EditorKeys, WithoutLinesTheNodeModesAreChosen) {
    writePicture("pic.bmp");
    writeAll(path("k.sec"), "pic.bmp\r\n0 0 1000 100\r\n");
    ASSERT_TRUE(editor->LoadSectionFile(path("k.sec")));
    mouseAt(500, 50);
    QTest::keyPress(editor.get(), Qt::Key_Shift);
    EXPECT_EQ(chart().editMode, 5);
}

TEST_F(EditorKeys, ReleaseReturnsToTheSavedModeWhateverTheButtonsShow) {
    load();
    mouseAt(250, 50);
    QTest::mouseClick(button("SpeedButton8"), Qt::LeftButton);  // "Add node", 7
    ASSERT_EQ(chart().editMode, 7);
    QTest::keyPress(editor.get(), Qt::Key_Shift);
    EXPECT_EQ(chart().editMode, 1003);
    // Another button while the key is held: the release still brings back mode 7.
    QTest::mouseClick(button("SpeedButton3"), Qt::LeftButton);
    EXPECT_TRUE(button("SpeedButton3")->isChecked());
    EXPECT_FALSE(button("SpeedButton8")->isChecked());
    QTest::keyRelease(editor.get(), Qt::Key_Shift);
    EXPECT_EQ(chart().editMode, 7);
}

TEST_F(EditorKeys, ShiftInMoveNodeModeSetsTheModeSavedBefore) {
    load();
    mouseAt(250, 50);
    // No modifier key so far: the saved mode is 0.
    QTest::mouseClick(button("SpeedButton6"), Qt::LeftButton);  // "Move node", 5
    QTest::keyPress(editor.get(), Qt::Key_Shift);
    EXPECT_EQ(chart().editMode, 5);
    QTest::keyRelease(editor.get(), Qt::Key_Shift);
    EXPECT_EQ(chart().editMode, 0);
    // Ctrl in "Couple nodes" saves 3; Shift in mode 5 then returns there.
    QTest::mouseClick(button("SpeedButton7"), Qt::LeftButton);
    QTest::keyPress(editor.get(), Qt::Key_Control);
    QTest::keyRelease(editor.get(), Qt::Key_Control);
    QTest::mouseClick(button("SpeedButton6"), Qt::LeftButton);
    QTest::keyPress(editor.get(), Qt::Key_Shift);
    QTest::keyRelease(editor.get(), Qt::Key_Shift);
    EXPECT_EQ(chart().editMode, 3);
}

TEST_F(EditorKeys, EscLeavesDraggedNodesWhereTheyAre) {
    load();
    QTest::mouseClick(button("SpeedButton6"), Qt::LeftButton);
    // A drag under way: the node moved, markers and entry points shown.
    const int n = static_cast<int>(model().nodes.size()) - 3;
    model().nodes[n].x = 222;
    model().nodes[n].z = 66;
    chart().busy = true;
    chart().editor().state().markPoints = {{222, 66}};
    chart().editor().state().rubberPoints = {{200, 50}};
    chart().editor().state().entryPoints = {{222, 66}};
    static_cast<PolygonEditView&>(chart()).MarkersChanged();
    ASSERT_EQ(chart().markSeries->count(), 1);
    // Through the chart: the window previews its keys.
    QTest::keyPress(&chart(), Qt::Key_Escape);
    EXPECT_FALSE(chart().busy);
    EXPECT_EQ(chart().markSeries->count(), 0);
    EXPECT_EQ(chart().rubberSeries->count(), 0);
    EXPECT_TRUE(chart().editState().entryPoints.empty());
    EXPECT_EQ(model().nodes[n].x, 222);
    EXPECT_EQ(model().nodes[n].z, 66);
    EXPECT_EQ(chart().editMode, 5);
}

TEST_F(EditorKeys, ModeButtonsAndTheirTexts) {
    load();
    const char* order[] = {"SpeedButton1",  "SpeedButton9",  "SpeedButton2",  "SpeedButton10", "SpeedButton3",
                           "SpeedButton12", "SpeedButton11", "SpeedButton8",  "SpeedButton5",  "SpeedButton4",
                           "SpeedButton7",  "SpeedButton6",  "SpeedButton14", "SpeedButton16", "SpeedButton15",
                           "SpeedButton17", "SpeedButton18", "SpeedButton20", "SpeedButton22", "SpeedButton23",
                           "SpeedButton19", "SpeedButton13"};
    const QList<QAction*> actions = editor->ToolBar1->actions();
    ASSERT_EQ(actions.size(), 22);
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(editor->ToolBar1->widgetForAction(actions[i])->objectName(), QString::fromLatin1(order[i]));
    QTest::mouseClick(button("SpeedButton16"), Qt::LeftButton);
    EXPECT_EQ(chart().editMode, 1003);
    EXPECT_EQ(editor->StatusPanel1->text(),
              "\"Move line node\" mode. Use left-click dragging for nodes moving, right-click for new position placing");
    int checked = 0;
    for (QToolButton* b : editor->findChildren<QToolButton*>()) checked += b->isChecked();
    EXPECT_EQ(checked, 1);
    QTest::mouseClick(button("SpeedButton20"), Qt::LeftButton);
    EXPECT_EQ(chart().editMode, 1006);
    EXPECT_EQ(editor->StatusPanel1->text(), QString());
    editor->ShowModeHint(12);
    EXPECT_EQ(editor->StatusPanel1->text(), "\"Fix node\" mode. Use right-click to fix node");
}

TEST_F(EditorKeys, UndoEndsARunningOperationElseStepsBack) {
    load();
    chart().SaveUndoState();
    chart().SaveWorkingCopy();
    ASSERT_TRUE(AddPolygon({{600, 40}, {850, 40}, {850, 80}, {600, 80}}, model().polygons, model().nodes));
    chart().SaveUndoState();
    chart().busy = true;
    chart().markSeries->addXY(600, 40);
    QTest::mouseClick(button("SpeedButton13"), Qt::LeftButton);
    EXPECT_FALSE(chart().busy);
    EXPECT_EQ(chart().markSeries->count(), 0);
    EXPECT_EQ(model().polygons.size(), 3u);
    QTest::mouseClick(button("SpeedButton13"), Qt::LeftButton);
    EXPECT_EQ(model().polygons.size(), 2u);
}

TEST_F(EditorKeys, AMoveWithShiftHeldDropsOnTheRightPressInOneUndoStep) {
    load();
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    chart().replot(QCustomPlot::rpImmediateRefresh);
    chart().UpdatePixelScales();
    auto pixel = [&](double x, double z) {
        const QPointF p = chart().modelToPixel(x, z);
        return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
    };
    struct Case {
        double x, z;      // the node or line vertex taken
        double toX, toZ;  // where it is dropped
        int mode;         // the temporary mode Shift chooses there
    } cases[] = {
        {200, 50, 230, 62, 5},     // a node of the body
        {300, 50, 340, 30, 1003},  // a vertex of the free line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QTest::mouseClick(button("SpeedButton1"), Qt::LeftButton);
        const QPoint from = pixel(c.x, c.z), to = pixel(c.toX, c.toZ);
        QTest::mouseMove(&chart(), from);
        QTest::keyPress(editor.get(), Qt::Key_Shift);
        ASSERT_EQ(chart().editMode, c.mode);
        const int snapshots = model().undoSlotCount();
        // Hover, pick up, drag and drop, Shift held all along. (A move to the same place is no
        // move: the hover comes from a step beside it.)
        QTest::mouseMove(&chart(), from + QPoint(2, 0));
        QTest::mouseMove(&chart(), from);
        QTest::mousePress(&chart(), Qt::LeftButton, Qt::ShiftModifier, from);
        QTest::mouseRelease(&chart(), Qt::LeftButton, Qt::ShiftModifier, from);
        ASSERT_TRUE(chart().busy);
        QTest::mouseMove(&chart(), to);
        const complex dropped{chart().mouseX, chart().mouseZ};
        QTest::mousePress(&chart(), Qt::RightButton, Qt::ShiftModifier, to);
        QTest::mouseRelease(&chart(), Qt::RightButton, Qt::ShiftModifier, to);
        EXPECT_FALSE(chart().busy);
        QTest::keyRelease(editor.get(), Qt::Key_Shift);
        EXPECT_EQ(chart().editMode, 0);
        // One undo step, and the releasing key puts nothing back.
        EXPECT_EQ(model().undoSlotCount(), snapshots + 1);
        if (c.mode == 5) {
            const int n = static_cast<int>(model().nodes.size()) - 3;
            EXPECT_DOUBLE_EQ(model().nodes[n].x, dropped.re);
            EXPECT_DOUBLE_EQ(model().nodes[n].z, dropped.im);
            EXPECT_DOUBLE_EQ(model().undoNodes(model().undoSlotCount() - 1)[n].x, dropped.re);
        } else {
            EXPECT_DOUBLE_EQ(model().lines[0].points[0].re, dropped.re);
            EXPECT_DOUBLE_EQ(model().lines[0].points[0].im, dropped.im);
        }
    }
}

TEST_F(EditorKeys, NewLinesTakeTheLastLinesLook) {
    DefaultLineStyle.clear();
    QTest::mouseClick(button("SpeedButton19"), Qt::LeftButton);  // disabled toolbar, no lines
    EXPECT_TRUE(DefaultLineStyle.empty());
    load();
    auto* series = static_cast<ChartSeries*>(model().lines.back().series.get());
    ASSERT_NE(series, nullptr);
    series->seriesLook().linePen.color = 0x00FF00;
    QTest::mouseClick(button("SpeedButton19"), Qt::LeftButton);
    EXPECT_EQ(DefaultLineStyle, SeriesLookToText(*series));
    EXPECT_FALSE(DefaultLineStyle.empty());
    DefaultLineStyle.clear();
}

TEST_F(EditorKeys, TheChartAsAPicture) {
    load();
    prntset().CheckBox1->setChecked(true);
    ASSERT_TRUE(editor->SaveMFFile(path("chart.emf")));
    EXPECT_TRUE(readAll(path("chart.svg")).contains("<svg"));
    prntset().CheckBox1->setChecked(false);
    ASSERT_TRUE(editor->SaveMFFile(path("scaled.bmp")));
    EXPECT_FALSE(QImage(path("scaled.bmp")).isNull());
    prntset().CheckBox1->setChecked(true);
}

// Options > "Output settings" at 1:20 vertically, 1:200 horizontally and 254 dpi, then the
// section saved as a picture: the section's picture, placed over 0..1000 x 0..100, is 5 cm wide
// and 5 cm high in the saved picture (500 dots each way), although the depth axis starts 10 %
// of the plot below its top.
TEST_F(EditorKeys, ScaledPictureShowsTheSectionAtTrueScale) {
    load();
    Tprntset& settings = prntset();
    const QString before[3] = {settings.Edit1->text(), settings.Edit2->text(), settings.Edit3->text()};
    settings.CheckBox1->setChecked(false);
    settings.Edit1->setText(QStringLiteral("20"));
    settings.Edit2->setText(QStringLiteral("200"));
    settings.Edit3->setText(QStringLiteral("254"));
    const bool saved = editor->SaveMFFile(path("true.bmp"));
    settings.CheckBox1->setChecked(true);
    settings.Edit1->setText(before[0]);
    settings.Edit2->setText(before[1]);
    settings.Edit3->setText(before[2]);
    ASSERT_TRUE(saved);
    const QImage image(path("true.bmp"));
    ASSERT_FALSE(image.isNull());
    QRect green;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor q(image.pixel(x, y));
            if (q.green() > 150 && q.red() < 100 && q.blue() < 100) green |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(green.isEmpty());
    EXPECT_NEAR(green.width(), 500, 2);
    EXPECT_NEAR(green.height(), 500, 2);
}

// "Save section" as a picture: a name with one of the offered extensions gets that kind of
// picture, whatever "Automatic" says; a name without one follows "Automatic".
TEST_F(EditorKeys, APictureOfTheKindItsNameSays) {
    load();
    struct Case {
        const char* name;
        bool automatic;
        const char* written;
        const char* format;  // as Qt's image reader sees it; empty: a drawing
        const char* notWritten;
    } cases[] = {
        {"shot1.bmp", true, "shot1.bmp", "bmp", "shot1.svg"},
        {"shot2.svg", true, "shot2.svg", "", "shot2.bmp"},
        {"shot3.svg", false, "shot3.svg", "", "shot3.bmp"},
        {"shot4", true, "shot4.svg", "", "shot4.bmp"},
        {"shot5", false, "shot5.bmp", "bmp", "shot5.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prntset().CheckBox1->setChecked(c.automatic);
        dialogs.fileAnswers.push_back({path(c.name), 2});
        editor->SaveSectionClick();
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_EQ(dialogs.calls.back().text, "Section files [*.sec]|*.sec|Picture|*.svg;*.bmp");
        EXPECT_FALSE(QFile::exists(path(c.notWritten)));
        if (*c.format) {
            QImageReader reader(path(c.written));
            EXPECT_EQ(reader.format(), QByteArray(c.format));
            EXPECT_FALSE(reader.read().isNull());
        } else {
            EXPECT_TRUE(readAll(path(c.written)).contains("<svg"));
        }
    }
    prntset().CheckBox1->setChecked(true);
}

TEST_F(GeologicalEditor, TheToolbarWaitsForASection) {
    EXPECT_FALSE(editor->ToolBar1->isEnabled());
    EXPECT_FALSE(editor->chartShown());
    EXPECT_TRUE(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Commands that need the chart do nothing.
    editor->SaveSectionClick();
    editor->ModelSetupClick();
    EXPECT_TRUE(dialogs.calls.empty());
}

// ---- "Model setup" ----

TEST_F(GeologicalEditor, ModelSetupChangesTheBoxOnlyForAValidEntry) {
    writePicture("pic.bmp");
    writeAll(path("m.sec"), "pic.bmp\r\n0 0 1000 100\r\n");
    ASSERT_TRUE(editor->LoadSectionFile(path("m.sec")));
    ASSERT_TRUE(AddPolygon({{100, 40}, {300, 40}, {300, 70}, {100, 70}}, model().polygons, model().nodes));
    struct Case {
        const char *left, *right, *bottom;
        double x1, x2, z2;
    } cases[] = {
        {"500", "500", "100", 0, 1000, 100},     // left not below right
        {"600", "500", "100", 0, 1000, 100},
        {"abc", "1000", "100", 0, 1000, 100},    // no number
        {"0", "123456789", "100", 0, 1000, 100},  // the missing marker
        {"0", "1000", "0", 0, 1000, 100},        // bottom not below the top
        {"0", "1000", "-5", 0, 1000, 100},
        {"-100", "1200", "150", -100, 1200, 150},  // valid: the box grows
        // Each side moves unless it would pass a free node (the body reaches x 100..300, z 70).
        {"50", "1100", "60", 50, 1100, 150},
        {"120", "250", "200", 50, 1100, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.right + " " + c.bottom);
        dialogs.onExec = [&](QDialog* d) {
            auto* s = static_cast<Tboxsetup111*>(d);
            EXPECT_EQ(s->windowTitle(), "Model setup");
            s->Edit1->setText(QString::fromLatin1(c.left));
            s->Edit2->setText(QString::fromLatin1(c.right));
            s->Edit3->setText(QString::fromLatin1(c.bottom));
            return 1;
        };
        editor->ModelSetupClick();
        EXPECT_EQ(model().boxX1, c.x1);
        EXPECT_EQ(model().boxX2, c.x2);
        EXPECT_EQ(model().boxZ2, c.z2);
        EXPECT_EQ(model().boxZ1, 0);
    }
}

TEST_F(GeologicalEditor, UndoPastABoxChangeBringsTheAxesBackToTheBox) {
    writePicture("pic.bmp");
    writeAll(path("m.sec"), "pic.bmp\r\n0 0 1000 100\r\n");
    ASSERT_TRUE(editor->LoadSectionFile(path("m.sec")));
    dialogs.onExec = [](QDialog* d) {
        auto* s = static_cast<Tboxsetup111*>(d);
        s->Edit1->setText(QStringLiteral("-100"));
        s->Edit2->setText(QStringLiteral("1200"));
        s->Edit3->setText(QStringLiteral("150"));
        return 1;
    };
    editor->ModelSetupClick();
    ASSERT_EQ(model().boxX2, 1200);
    ASSERT_EQ(chart().bottomAxis()->maximum(), 1200);
    editor->UndoClick();
    // The box of the state stepped back to, and the axes with it: no area outside the box shows.
    ASSERT_EQ(model().boxX1, 0);
    ASSERT_EQ(model().boxX2, 1000);
    ASSERT_EQ(model().boxZ2, 100);
    EXPECT_EQ(chart().bottomAxis()->minimum(), 0);
    EXPECT_EQ(chart().bottomAxis()->maximum(), 1000);
    EXPECT_EQ(chart().leftAxis()->minimum(), 0);
    EXPECT_EQ(chart().leftAxis()->maximum(), 100);
}

// ---- the model section ----

TEST_F(GeologicalEditor, InitFromModelSectionBuildsTheModelOnceAndRefreshesThePicture) {
    FixtureSection section;
    section.xMin = 10;
    section.xMax = 410;
    section.zTop = 0;
    section.zBottom = 80;
    section.picture.fill(QColor(255, 0, 0));
    section.chart.leftAxis()->displayOffset = -120;
    section.chart.leftAxis()->displayFactor = -1;
    section.chart.leftAxis()->setTitle(QStringLiteral("Elevation, m"));
    section.chart.bottomAxis()->displayFactor = 0.001;
    section.chart.bottomAxis()->setTitle(QStringLiteral("Distance, km"));
    section.chart.leftAxis()->setLogarithmic(true);
    project.profile.lineStations.clear();
    for (auto [pos, z] : {std::pair{10.0, 120.0}, {210.0, 125.0}, {410.0, 118.0}}) {
        StationData s;
        s.linePos = pos;
        s.z = z;
        project.profile.lineStations.push_back(s);
    }
    editor->modelSectionSource = [&]() -> ModelSectionView* { return &section; };

    editor->InitFromModelSection();
    EXPECT_TRUE(editor->chartShown());
    EXPECT_TRUE(editor->ToolBar1->isEnabled());
    EXPECT_EQ(model().boxX1, 10);
    EXPECT_EQ(model().boxX2, 410);
    EXPECT_EQ(model().boxZ2, 80);
    EXPECT_EQ(chart().leftAxis()->displayOffset, -120);
    EXPECT_EQ(chart().leftAxis()->displayFactor, -1);
    EXPECT_EQ(chart().leftAxis()->title(), "Elevation, m");
    EXPECT_TRUE(chart().leftAxis()->logarithmic());
    EXPECT_EQ(chart().bottomAxis()->displayFactor, 0.001);
    EXPECT_EQ(chart().bottomAxis()->title(), "Distance, km");
    EXPECT_TRUE(model().hasRelief);
    EXPECT_EQ(model().sourceRelief(), (arofcomplexM{{10, 120}, {210, 125}, {410, 118}}));
    EXPECT_TRUE(chart().title()->lines.isEmpty() || chart().title()->lines == QStringList{QString()});
    EXPECT_EQ(editor->ChartTool1->picture.pixelColor(0, 0), QColor(255, 0, 0));
    ASSERT_EQ(editor->Series1->count(), 2);
    EXPECT_EQ(editor->Series1->xValue(0), 10);
    EXPECT_EQ(editor->Series1->yValue(1), 80);

    // The mouse position through the axes' offsets and factors.
    chart().mouseX = 2000;
    chart().mouseZ = 20;
    editor->ShowMouseCoordinates();
    EXPECT_EQ(editor->StatusPanel0->text(), "2 100");

    // Called again: the model with its body stays, the picture follows the section.
    ASSERT_TRUE(AddPolygon({{100, 40}, {300, 40}, {300, 70}, {100, 70}}, model().polygons, model().nodes));
    const size_t nodes = model().nodes.size();
    section.picture.fill(QColor(0, 0, 255));
    section.xMax = 900;
    editor->InitFromModelSection();
    EXPECT_EQ(model().polygons.size(), 2u);
    EXPECT_EQ(model().nodes.size(), nodes);
    EXPECT_EQ(model().boxX2, 410);
    EXPECT_EQ(editor->ChartTool1->picture.pixelColor(0, 0), QColor(0, 0, 255));

    // "Delete all poly" builds a new model from the section.
    editor->DeleteAllPolyClick();
    EXPECT_EQ(model().polygons.size(), 1u);
    EXPECT_EQ(model().boxX2, 900);
    EXPECT_TRUE(model().modelLoaded);
}

TEST_F(GeologicalEditor, TheFirstShowingCentresTheWindowOnItsScreen) {
    editor->resize(400, 300);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    const QRect area = editor->screen()->availableGeometry();
    EXPECT_LE(std::abs(editor->frameGeometry().center().x() - area.center().x()), 2);
    EXPECT_LE(std::abs(editor->frameGeometry().center().y() - area.center().y()), 2);
    // Shown again, it stays where the user put it.
    editor->hide();
    editor->move(area.topLeft() + QPoint(5, 7));
    editor->show();
    EXPECT_EQ(editor->pos(), area.topLeft() + QPoint(5, 7));
}

TEST_F(GeologicalEditor, DeleteAllPolyWithoutASectionLeavesNothingToEdit) {
    writePicture("pic.bmp");
    writeAll(path("m.sec"), "pic.bmp\r\n0 0 1000 100\r\n");
    ASSERT_TRUE(editor->LoadSectionFile(path("m.sec")));
    ASSERT_TRUE(AddPolygon({{100, 40}, {300, 40}, {300, 70}, {100, 70}}, model().polygons, model().nodes));
    line l;
    l.points = {{0, 20}, {500, 30}};
    model().lines.push_back(l);
    chart().RebuildLineSeries();
    editor->DeleteAllPolyClick();
    EXPECT_TRUE(model().nodes.empty());
    EXPECT_TRUE(model().polygons.empty());
    EXPECT_TRUE(model().lines.empty());
    EXPECT_EQ(chart().bodySeries()->count(), 0);
    // The mouse does nothing, and neither do the modifier keys' searches fail.
    EXPECT_FALSE(model().modelLoaded);
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::keyPress(editor.get(), Qt::Key_Shift);
    QTest::keyRelease(editor.get(), Qt::Key_Shift);
    EXPECT_TRUE(model().nodes.empty());
}

// A model just opened from a section file (box question answered No) or just rebuilt by "Delete
// all poly" is the state a mode change puts back: hovering a target in a hover mode and then
// changing the mode, by a button or by Shift, keeps every node and body, and "Save section"
// writes them.
TEST_F(GeologicalEditor, AModeChangeAfterALoadOrDeleteAllKeepsTheModel) {
    writePicture("pic.bmp");
    PolygonModel made;
    made.setProgramFileName(model().programFileName());
    made.NewModel({}, false, 0, 1000, 0, 100);
    ASSERT_TRUE(AddPolygon({{200, 40}, {400, 40}, {400, 70}, {200, 70}}, made.polygons, made.nodes));
    line l;
    l.points = {{500, 30}, {700, 50}, {900, 30}};
    made.lines.push_back(l);
    ASSERT_TRUE(WriteSecFile(path("h.sec").toStdString(), "pic.bmp", 0, 0, 1000, 100));
    ASSERT_TRUE(made.SavePolygonModel(path("h.sec").toStdString(), 3));

    FixtureSection section;
    section.xMin = 0;
    section.xMax = 1000;
    section.zTop = 0;
    section.zBottom = 100;
    project.profile.lineStations.clear();

    enum Target { Node, Edge, Vertex, Segment };
    const struct Mode {
        const char* face;
        Target target;
    } modes[] = {
        {"N+", Edge}, {"N-", Node}, {"N|", Node}, {"LN-", Vertex},
        {"LN+", Segment}, {"L-", Segment}, {"LL1", Segment}, {"LL2", Segment},
    };
    QToolButton* faceButton = nullptr;
    const auto byFace = [&](const char* face) {
        faceButton = nullptr;
        for (QToolButton* b : editor->findChildren<QToolButton*>())
            if (b->text() == QLatin1String(face)) faceButton = b;
        return faceButton;
    };
    editor->OpenSection(path("h.sec"));
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));

    for (const bool deleteAll : {false, true}) {
        for (const Mode& mode : modes) {
            for (const bool byShift : {false, true}) {
                SCOPED_TRACE(std::string(deleteAll ? "Delete all poly, " : "Open section, ") + mode.face +
                             (byShift ? ", Shift" : ", button"));
                // The hover mode is on when the model is replaced.
                ASSERT_NE(byFace(mode.face), nullptr);
                QTest::mouseClick(faceButton, Qt::LeftButton);
                if (deleteAll) {
                    editor->modelSectionSource = [&]() -> ModelSectionView* { return &section; };
                    editor->DeleteAllPolyClick();
                } else {
                    editor->modelSectionSource = nullptr;
                    host.yesNoAnswers = {false};  // "Do You want keep box size?"
                    editor->OpenSection(path("h.sec"));
                    host.yesNoAnswers.clear();
                    ASSERT_EQ(model().polygons.size(), 2u);
                }
                const PolygonModel before = CopyModel(model());
                ASSERT_FALSE(before.nodes.empty());
                chart().replot(QCustomPlot::rpImmediateRefresh);
                chart().UpdatePixelScales();
                // The body's bottom left node, its bottom edge, the line's middle vertex, its
                // first segment; after "Delete all poly" the box's top left corner and top edge.
                complex at{};
                switch (mode.target) {
                    case Node: at = deleteAll ? complex{0, 0} : complex{200, 70}; break;
                    case Edge: at = deleteAll ? complex{500, 0} : complex{300, 70}; break;
                    case Vertex: at = {700, 50}; break;
                    case Segment: at = {600, 40}; break;
                }
                const QPointF p = chart().modelToPixel(at.re, at.im);
                const QPoint px(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
                QTest::mouseMove(&chart(), px + QPoint(2, 0));
                QTest::mouseMove(&chart(), px);
                if (byShift) {
                    QTest::keyPress(editor.get(), Qt::Key_Shift);
                    QTest::keyRelease(editor.get(), Qt::Key_Shift);
                } else {
                    QTest::mouseClick(byFace("P+"), Qt::LeftButton);
                }
                EXPECT_EQ(model().nodes, before.nodes);
                EXPECT_EQ(model().polygons.size(), before.polygons.size());
                for (size_t g = 0; g < before.polygons.size() && g < model().polygons.size(); ++g) {
                    EXPECT_EQ(model().polygons[g].size(), before.polygons[g].size());
                    for (size_t k = 0; k < before.polygons[g].size() && k < model().polygons[g].size(); ++k)
                        EXPECT_EQ(model().polygons[g][k].ring, before.polygons[g][k].ring);
                }
                EXPECT_EQ(model().lines.size(), before.lines.size());
                int shapes = -1;  // every sub-polygon but the box's has its shape
                for (const SPolygon& g : before.polygons) shapes += static_cast<int>(g.size());
                EXPECT_EQ(chart().bodySeries()->count(), shapes);

                EXPECT_TRUE(editor->SaveFile(path("saved.sec")));
                PolygonModel back;
                EXPECT_EQ(back.LoadPolygonModel(path("saved.sec").toStdString()), PolygonLoadResult::Loaded);
                EXPECT_EQ(back.nodes.size(), before.nodes.size());
                EXPECT_EQ(back.polygons.size(), before.polygons.size());
            }
        }
    }
}

// A change made outside the modes (a node moved by the node dialog, the box widened by "Model
// setup") is what a later mode change keeps, after a hover in a hover mode.
TEST_F(EditorKeys, AChangeOutsideTheModesOutlivesTheNextModeChange) {
    load();
    chart().SaveUndoState();
    chart().SaveWorkingCopy();
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    const struct Case {
        const char* name;
        const char* mode;   // the hover mode on meanwhile
        const char* field;  // the dialog's field given a new value
        const char* value;
    } cases[] = {
        // "LN-": away from the line nothing is under way, so a right click near a body node
        // opens the node dialog.
        {"node dialog", "SpeedButton15", "Edit1", "230"},
        {"Model setup", "SpeedButton8", "Edit2", "1200"},  // "N+"
    };
    auto pixel = [&](double x, double z) {
        const QPointF p = chart().modelToPixel(x, z);
        return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
    };
    // A hover over the line's first vertex.
    auto hover = [&] {
        chart().replot(QCustomPlot::rpImmediateRefresh);
        chart().UpdatePixelScales();
        QTest::mouseMove(&chart(), pixel(300, 50) + QPoint(2, 0));
        QTest::mouseMove(&chart(), pixel(300, 50));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(button(c.mode), Qt::LeftButton);
        hover();
        ASSERT_TRUE(chart().busy);
        dialogs.onExec = [&](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QString::fromLatin1(c.field));
            EXPECT_NE(edit, nullptr);
            if (edit) edit->setText(QString::fromLatin1(c.value));
            return static_cast<int>(QDialog::Accepted);
        };
        if (std::string(c.name) == "node dialog") {
            const QPoint at = pixel(200, 95);
            QTest::mouseMove(&chart(), at);
            ASSERT_FALSE(chart().busy);
            QTest::mouseClick(&chart(), Qt::RightButton, {}, at);
            const Tnodes& n = model().nodes;
            ASSERT_TRUE(std::any_of(n.begin(), n.end(), [](const node& d) { return d.x == 230 && d.z == 95; }));
        } else {
            editor->ModelSetupClick();
            ASSERT_EQ(model().boxX2, 1200);
        }
        dialogs.onExec = nullptr;
        const PolygonModel changed = CopyModel(model());
        hover();
        ASSERT_TRUE(chart().busy);
        QTest::mouseClick(button("SpeedButton1"), Qt::LeftButton);
        EXPECT_EQ(model().nodes, changed.nodes);
        EXPECT_EQ(model().boxX2, changed.boxX2);
    }
}

// ---- command line ----

TEST_F(GeologicalEditor, TheCommandLineOpensOnlyASectionFile) {
    writePicture("pic.bmp");
    writeAll(path("c.sec"), "pic.bmp\r\n0 0 1000 100\r\n");
    writeAll(path("c.txt"), "pic.bmp\r\n0 0 1000 100\r\n");
    editor->setCommandLineFile(path("c.txt"));
    // (A Qt Test macro would not fail a GoogleTest test: wait, then expect.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->Timer1->isActive(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->chartShown());
    EXPECT_EQ(editor->windowTitle(), "Geological editor");

    editor->setCommandLineFile(path("C.SEC").replace("C.SEC", "c.sec"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->chartShown(); }));
    EXPECT_FALSE(editor->Timer1->isActive());
    EXPECT_EQ(editor->windowTitle(), "Section editor " + path("c.sec"));
}

// A section named on the command line, before any model section was made: the editor holds
// no model and no relief, so the file's box and relief are taken as they are, without asking;
// saved again it gives the same model, node for node.
TEST_F(GeologicalEditor, ASectionOnTheCommandLineKeepsItsBoxAndRelief) {
    writePicture("pic.bmp");
    // A body resting on a relief falling from 105.5 m to 100 m, in the box 0..500 x 0..50, as
    // the editor holds it over that relief (loaded once, so that it is in its settled form).
    const arofcomplexM relief = {{0, 105.5}, {200, 103}, {350, 101}, {500, 100}};
    PolygonModel made;
    made.setProgramFileName(model().programFileName());
    made.NewModel(relief, true, 0, 500, 0, 50);
    ASSERT_TRUE(AddPolygon({{100, 20}, {300, 20}, {300, 40}, {100, 40}}, made.polygons, made.nodes));
    const std::string first = path("first.sec").toStdString();
    ASSERT_TRUE(made.SavePolygonModel(first, 0));
    host.yesNoAnswers = {true};
    made.NewModel(relief, true, 0, 500, 0, 50);
    ASSERT_EQ(made.LoadPolygonModel(first), PolygonLoadResult::Loaded);
    ASSERT_TRUE(host.yesNoAnswers.empty());
    ASSERT_TRUE(made.hasRelief);
    ASSERT_EQ(made.relief.size(), 4u);
    ASSERT_TRUE(WriteSecFile(path("g5.sec").toStdString(), "pic.bmp", 0, 0, 500, 50));
    ASSERT_TRUE(made.SavePolygonModel(path("g5.sec").toStdString(), 3));

    const int asked = host.count("yesno");
    editor->setCommandLineFile(path("g5.sec"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->chartShown(); }));
    EXPECT_EQ(host.count("yesno"), asked);  // no question
    EXPECT_EQ(model().boxX1, 0);
    EXPECT_EQ(model().boxX2, 500);
    EXPECT_EQ(model().boxZ1, 0);
    EXPECT_EQ(model().boxZ2, 50);
    EXPECT_TRUE(model().hasRelief);
    EXPECT_EQ(model().relief, made.relief);
    const auto sameGeometry = [&made](const PolygonModel& m) {
        EXPECT_EQ(m.relief, made.relief);
        EXPECT_EQ(m.nodes, made.nodes);
        ASSERT_EQ(m.polygons.size(), made.polygons.size());
        for (size_t g = 0; g < m.polygons.size(); ++g) {
            ASSERT_EQ(m.polygons[g].size(), made.polygons[g].size());
            for (size_t k = 0; k < m.polygons[g].size(); ++k) EXPECT_EQ(m.polygons[g][k].ring, made.polygons[g][k].ring);
        }
    };
    sameGeometry(model());

    // Saved again and read back: the same box, relief, nodes and bodies.
    ASSERT_TRUE(editor->SaveFile(path("g5b.sec")));
    PolygonModel back;
    ASSERT_EQ(back.LoadPolygonModel(path("g5b.sec").toStdString()), PolygonLoadResult::Loaded);
    EXPECT_EQ(back.boxX2, 500);
    EXPECT_EQ(back.boxZ2, 50);
    sameGeometry(back);
    EXPECT_EQ(host.count("yesno"), asked);
}

// A hand-made section whose relief starts 2 m down (2.0 to 7.5 m) with a body resting on it,
// named on the command line: nothing is held, so box, relief and body stay as written, unasked,
// and the file saved again holds the same placement, box, relief, nodes and bodies.
TEST_F(GeologicalEditor, ASectionOnTheCommandLineKeepsAReliefBelowTheDatum) {
    writePicture("pic.bmp");
    const QByteArray written = readAll(QStringLiteral(QUOR_TEST_DATA_DIR "/sec/relief_below_datum.sec"));
    ASSERT_FALSE(written.isEmpty());
    writeAll(path("r.sec"), written);
    const int asked = host.count("yesno");
    editor->setCommandLineFile(path("r.sec"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->chartShown(); }));
    EXPECT_EQ(host.count("yesno"), asked);
    EXPECT_EQ(model().relief, (arofcomplexM{{0, 2}, {200, 4.5}, {350, 6}, {500, 7.5}}));

    ASSERT_TRUE(editor->SaveFile(path("r2.sec")));
    const QByteArray again = readAll(path("r2.sec"));
    EXPECT_EQ(again.split('\n').value(1), written.split('\n').value(1));  // the placement
    auto block = [](const QByteArray& bytes) {
        std::vector<std::string> lines;
        for (const QByteArray& l : bytes.split('\n')) lines.push_back(l.trimmed().toStdString());
        PolygonBlock b;
        EXPECT_EQ(ReadPolygonBlock(lines, false, b), PolygonBlockRead::Read);
        return b;
    };
    const PolygonBlock before = block(written), after = block(again);
    EXPECT_EQ(after.box.X1, before.box.X1);
    EXPECT_EQ(after.box.X2, before.box.X2);
    EXPECT_EQ(after.box.Z1, before.box.Z1);
    EXPECT_EQ(after.box.Z2, before.box.Z2);
    EXPECT_TRUE(after.hasRelief);
    EXPECT_EQ(after.relief, before.relief);
    EXPECT_EQ(after.nodes, before.nodes);
    ASSERT_EQ(after.polygons.size(), before.polygons.size());
    for (size_t g = 0; g < before.polygons.size(); ++g) {
        ASSERT_EQ(after.polygons[g].size(), before.polygons[g].size()) << g;
        for (size_t k = 0; k < before.polygons[g].size(); ++k)
            EXPECT_EQ(after.polygons[g][k].ring, before.polygons[g][k].ring) << g << " " << k;
    }
}

// A ".sec" of an earlier model section holds its depth axis' labels (heights: the top written
// above the bottom). The editor puts it upright: through its depth axis when that labels
// heights, else counted down from the top edge; the box then takes a body drawn with the mouse.
TEST_F(GeologicalEditor, AnEarlierSectionsHeightsOpenUprightAndTakeABody) {
    writePicture("pic.bmp");
    writeAll(path("h.sec"), "pic.bmp\r\n 0.00000000000000E+0000  1.07500000000000E+0002  2.25000000000000E+0002  4.87500000000000E+0001\r\n");
    struct Case {
        const char* what;
        double offset, factor;
        double top, bottom;
    } cases[] = {
        {"an axis of depths", 0, 1, 0, 58.75},
        {"the section's axis", -110, -1, 2.5, 61.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor = std::make_unique<Teditboundfrm>();
        editor->resize(870, 407);
        chart().leftAxis()->displayOffset = c.offset;
        chart().leftAxis()->displayFactor = c.factor;
        editor->OpenSection(path("h.sec"));
        ASSERT_TRUE(editor->chartShown());
        EXPECT_EQ(model().boxX1, 0);
        EXPECT_EQ(model().boxX2, 225);
        EXPECT_DOUBLE_EQ(model().boxZ1, c.top);
        EXPECT_DOUBLE_EQ(model().boxZ2, c.bottom);
        ASSERT_EQ(editor->Series1->count(), 2);
        EXPECT_DOUBLE_EQ(editor->Series1->yValue(0), c.top);
        EXPECT_DOUBLE_EQ(editor->Series1->yValue(1), c.bottom);

        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        chart().replot(QCustomPlot::rpImmediateRefresh);
        chart().UpdatePixelScales();
        QTest::mouseClick(button("SpeedButton1"), Qt::LeftButton);
        const double at[][2] = {{60, 0.3}, {160, 0.35}, {110, 0.8}};
        for (size_t k = 0; k < 3; ++k) {
            const QPointF p = chart().modelToPixel(at[k][0], c.top + at[k][1] * (c.bottom - c.top));
            const QPoint px(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
            QTest::mouseMove(&chart(), px + QPoint(2, 0));
            QTest::mouseMove(&chart(), px);
            QTest::mouseClick(&chart(), k == 2 ? Qt::RightButton : Qt::LeftButton, {}, px);
        }
        ASSERT_EQ(model().polygons.size(), 2u);
        EXPECT_EQ(model().polygons[1][0].ring.size(), 3u);
        // Saved, the placement is written in depths.
        ASSERT_TRUE(editor->SaveFile(path("h2.sec")));
        SecPlacement saved;
        ASSERT_TRUE(ReadSecFile(path("h2.sec").toStdString(), saved));
        EXPECT_DOUBLE_EQ(saved.z1, c.top);
        EXPECT_DOUBLE_EQ(saved.z2, c.bottom);
    }
}

}  // namespace
}  // namespace quor
