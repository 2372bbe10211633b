// The pseudo-section's popup commands with scripted dialogs and a recording refill.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

#include "ui/chart/chartglobals.h"
#include "ui/chart/charttools.h"
#include "ui/chart/printpreview.h"
#include "ui/viewkit/displaystate.h"
#include "app/views/viewrefresh.h"
#include "core/project/project.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"
#include "scripted_dialogs.h"
#include "views/section/pseudosection.h"

namespace quor {
namespace {

using test::ScopedDialogs;
using test::ScriptedDialogs;

// One call of the refill hook, its three arguments in the order received; the defaulted equality
// lets whole vectors of calls be compared in a single EXPECT_EQ.
struct Refill {
    int kind, sub, axis;
    bool operator==(const Refill&) const = default;
};

class SectionMenu : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::vector<Refill> refills;
    DisplayState display;  // what the views under test show
    // Taken when the fixture is built, before any test changes the global language, so TearDown
    // can put it back.
    int32_t savedLanguage = language;

    void SetUp() override {
        // Settings are read from and written to the temporary folder, and TearDown clears the path
        // again.
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        noLoadChartLooks = false;
        project = po{};
        project.profile.sp = {1, 2, 5, 10};
        for (int s = 0; s < 3; ++s) {
            StationData st;
            st.name = "S" + std::to_string(s);
            st.linePos = 20.0 * s;
            st.hasDataKind = {true, true};
            // Two curves of kind 0 per station, four values each to match the four spacings. The
            // second curve's first value is 1.0 + s, so station 0 gives 1.0, which the set-active
            // test reads back as the first vertex's z.
            st.observed[0] = {{10.0 + s, 20.0 + s, 40.0 + 2 * s, 80.0 + s}, {1.0 + s, 2.0, 3.0, 4.0}};
            st.observed[1] = {{1.0 + s, 2.0, 3.0 + s, 4.0}};
            st.auxIndices = {0, 1};
            project.profile.lineStations.push_back(st);
        }
        // Menu commands are judged by the refills they request, not by a real fill; the lambda
        // captures this, so TearDown must reset the hook before the fixture dies.
        TPseudoSection::sectionRefill() = [this](int k, int s, int a) { refills.push_back({k, s, a}); };
        setViewLinks(&viewRegistry());
    }
    void TearDown() override {
        // These hooks are global, so leaving them set would let a later test call into a destroyed
        // fixture.
        TPseudoSection::sectionRefill() = nullptr;
        chartSetupDialog() = nullptr;
        language = savedLanguage;
        project = po{};
        viewRegistry().clear();
        SetSettingsFilePath("");
    }
    // A view of kind 0 in layout slot 0, filled through the real line fill.
    std::unique_ptr<TPseudoSection> makeView() {
        auto view = std::make_unique<TPseudoSection>(display);
        view->resize(600, 300);
        view->dataKind = 0;
        // Kind 0 in slot 0 and the view registered in slot 0 make the real line fill below draw
        // into this view.
        display.pseudoSectionKinds = {0, -1};
        viewRegistry().pseudoSections = {view.get(), nullptr};
        FillPseudoSection(project, display, 0, 0, 0);
        view->prepare();
        return view;
    }
    // Only visible actions are listed, separators as "-", so the expected sizes count just what
    // the user sees.
    QStringList texts(QMenu* menu) {
        QStringList t;
        for (QAction* a : menu->actions())
            if (a->isVisible()) t << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return t;
    }
};

TEST_F(SectionMenu, KindItemsFollowThePresentKindsInTheCurrentLanguage) {
    display.pseudoSectionKindMenu = {true, false};
    language = 0;
    {
        TPseudoSection view(display);
        const QStringList t = texts(view.popupMenu);
        // Eight commands, one separator and one kind item, since only kind 0 is enabled in the
        // kind menu; the kind item therefore sits at index 9.
        ASSERT_EQ(t.size(), 10);
        EXPECT_EQ(t.mid(0, 8), (QStringList{"Setup", "Print preview", "Log data scale", "Smooth image",
                                            "Display labels", "Display ColorBar", "Save XYZ file", "Save picture"}));
        EXPECT_EQ(t[8], "-");
        EXPECT_EQ(t[9], "Apparent resistivity display");
        EXPECT_EQ(view.firstKindItem, 9);
    }
    language = 1;
    {
        TPseudoSection view(display);
        EXPECT_EQ(texts(view.popupMenu).last(), QString::fromUtf8("Кажущееся сопротивление показать"));
    }
    language = 0;
    // Both kinds and a multi-curve kind: "Set active " shows only while that kind is shown.
    display.pseudoSectionKindMenu = {true, true};
    display.dataKindCurveMode = {2, 0};
    auto view = makeView();
    QStringList shown;
    dialogs.onPopup = [&](QMenu* m) { shown = texts(m); };
    ScopedDialogs scope(dialogs);
    // Zone 2 is the strip right of the plot, as the view test's picking cases show; the double
    // click there opens the popup.
    view->mouseZone = 2;
    view->SectionDblClick();
    EXPECT_EQ(shown.last(), "Set active xx");
    // With both kinds enabled and kind 0 in curve mode 2, the shown menu has 13 visible items, the
    // last being the set-active command.
    EXPECT_EQ(shown.size(), 13);
    view->dataKind = 1;
    view->SectionDblClick();
    EXPECT_FALSE(shown.contains("Set active xx"));
}

TEST_F(SectionMenu, DoubleClickOutsideThePlotImageOpensTheMenuWithTheMarks) {
    display.pseudoSectionKindMenu = {true, true};
    auto view = makeView();
    ScopedDialogs scope(dialogs);
    std::vector<bool> marks;
    dialogs.onPopup = [&](QMenu* m) {
        // Indices 2 to 5 are the log, smooth, labels and colour bar switches; 9 and 10 are the two
        // kind items.
        for (int i : {2, 3, 4, 5, 9, 10}) marks.push_back(m->actions()[i]->isChecked());
    };
    const QRectF image = view->ExtentRect().normalized();
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, image.center().toPoint());
    // A double click on the image itself opens no dialog of any kind.
    EXPECT_TRUE(dialogs.calls.empty());
    view->drawPoints = true;
    const QRect r = view->plotRect();
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, QPoint(r.left() + r.width() + 30, r.center().y()));
    ASSERT_EQ(dialogs.kinds(), QStringList{"popup"});
    // Expected: log as the view has it, smooth off, labels on because drawPoints was set, colour
    // bar on, and kind 0 checked while kind 1 is not.
    EXPECT_EQ(marks, (std::vector<bool>{view->logScale, false, true, true, true, false}));
}

TEST_F(SectionMenu, ChoosingAKindRefillsOnlyWhenItChanges) {
    display.pseudoSectionKindMenu = {true, true};
    auto view = makeView();
    ScopedDialogs scope(dialogs);
    view->userMax = 500;
    view->data.userMin = 5;
    // Choosing the kind already shown must keep the user's limits and request no refill.
    view->PopupMenuClick(view->firstKindItem);  // the kind shown
    EXPECT_TRUE(refills.empty());
    EXPECT_EQ(view->userMax, 500);
    view->mouseZone = 1;
    dialogs.popupAnswers = {"Apparent polarizability display"};
    view->SectionDblClick();
    // Switching to kind 1 asks for one refill with sub-index 0 and axis 0, resets both user limits
    // to NoValueMarker and records the new kind in display slot 0.
    EXPECT_EQ(refills, (std::vector<Refill>{{1, 0, 0}}));
    EXPECT_EQ(view->dataKind, 1);
    EXPECT_EQ(view->userMax, NoValueMarker);
    EXPECT_EQ(view->data.userMin, NoValueMarker);
    EXPECT_EQ(display.pseudoSectionKinds, (KindPair{1, -1}));
}

TEST_F(SectionMenu, LogScaleIsRefusedWithoutPositiveLimits) {
    auto view = makeView();
    view->logScale = false;
    view->data.pctLow = -1;
    // Item 2 is the log switch. A negative low percentile leaves it off, although one refill is
    // still recorded.
    view->PopupMenuClick(2);
    EXPECT_FALSE(view->logScale);
    EXPECT_EQ(refills.size(), 1u);
    view->data.pctLow = 1;
    view->data.dataMin = 1;
    view->data.userMin = 2;
    // With positive limits the switch turns log on and refills kind 0, sub-index 0, axis 0; a
    // third click turns it off again.
    view->PopupMenuClick(2);
    EXPECT_TRUE(view->logScale);
    EXPECT_EQ(refills.size(), 2u);
    EXPECT_EQ(refills.back(), (Refill{0, 0, 0}));
    view->PopupMenuClick(2);
    EXPECT_FALSE(view->logScale);
}

TEST_F(SectionMenu, LogScaleStandsAfterTheRealRefill) {
    auto view = makeView();
    // The hook now runs the real fill, so the test checks that the toggled scale survives the fill
    // and reaches data.logScale.
    TPseudoSection::sectionRefill() = [this](int k, int s, int a) { FillPseudoSection(project, display, k, s, a); };
    ASSERT_TRUE(view->logScale);  // the kind's own scale
    view->PopupMenuClick(2);
    EXPECT_FALSE(view->logScale);
    EXPECT_FALSE(view->data.logScale);
}

TEST_F(SectionMenu, SetActiveAsksUntilTheNumberFitsAndRefillsTheCurve) {
    display.pseudoSectionKindMenu = {true, false};
    display.dataKindCurveMode = {2, 0};
    project.profile.secondSpacings = {1, 2, 3};
    auto view = makeView();
    ScopedDialogs scope(dialogs);
    ASSERT_GE(view->setActiveItem, 0);
    // "0" is below the range and "abc" is not a number, so the box is asked again each time; "3"
    // fits and is stored zero-based as sub-index 2.
    dialogs.inputAnswers = {"0", "abc", "3"};
    view->PopupMenuClick(view->setActiveItem);
    ASSERT_EQ(dialogs.calls.size(), 3u);
    EXPECT_EQ(dialogs.calls[0].caption, "Choose new xx index");
    EXPECT_EQ(dialogs.calls[0].text, "Enter value from 1 to 3");
    EXPECT_EQ(dialogs.calls[0].extra, "1");
    EXPECT_EQ(view->subIndex, 2);
    EXPECT_EQ(refills, (std::vector<Refill>{{0, 2, 0}}));
    // Cancel: nothing changes. The default offered is the sub-index of the last choice.
    dialogs.calls.clear();
    view->PopupMenuClick(view->setActiveItem);
    EXPECT_EQ(dialogs.calls[0].extra, "3");
    EXPECT_EQ(view->subIndex, 2);
    EXPECT_EQ(refills.size(), 1u);
    // A line with fewer curves than the last choice: the default offered stays within them, and
    // Cancel leaves the box without a change of the curve shown or of the user's range.
    project.profile.secondSpacings = {1, 2};
    view->userMax = 77;
    dialogs.calls.clear();
    view->PopupMenuClick(view->setActiveItem);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].extra, "2");
    EXPECT_EQ(dialogs.calls[0].text, "Enter value from 1 to 2");
    EXPECT_EQ(view->subIndex, 2);
    EXPECT_EQ(view->userMax, 77);
    EXPECT_EQ(refills.size(), 1u);
    dialogs.inputAnswers = {"2"};
    view->PopupMenuClick(view->setActiveItem);
    // Answer "2" gives sub-index 1, the second curve.
    EXPECT_EQ(view->subIndex, 1);
    // The real fill takes the stations' curve of the sub-index.
    FillPseudoSection(project, display, 0, 1, 0);
    EXPECT_EQ(view->subIndex, 1);
    EXPECT_EQ(view->data.vertices[1].z, 1.0);
}

TEST_F(SectionMenu, SavesThePointTableAndThePicture) {
    auto view = makeView();
    ScopedDialogs scope(dialogs);
    // The file name's own extension is replaced by the filter's, so x.txt is written as x.dat and
    // x.txt never appears.
    dialogs.fileAnswers = {FileChoice{dir.filePath("x.txt"), 1}};
    view->PopupMenuClick(6);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Data XYZ files [*.dat]|*.dat");
    QFile table(dir.filePath("x.dat"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    EXPECT_EQ(table.readLine().trimmed(), "X -Z -lg(Z) P lg(P)");
    EXPECT_FALSE(QFile::exists(dir.filePath("x.txt")));
    // Cancel writes nothing.
    view->PopupMenuClick(7);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(".svg").size(), 0);
    // An .emf name still yields pic.svg, the extension taken from the SVG filter.
    dialogs.fileAnswers = {FileChoice{dir.filePath("pic.emf"), 1}};
    view->PopupMenuClick(7);
    EXPECT_EQ(dialogs.calls.back().text, "SVG pictures [*.svg]|*.svg");
    QSvgRenderer svg(dir.filePath("pic.svg"));
    ASSERT_TRUE(svg.isValid());
    // The SVG's view box is the widget's size, with its origin at 0,0.
    EXPECT_EQ(svg.viewBox(), QRect(QPoint(0, 0), view->size()));
    // Drawn back, the picture holds the section's colours, not a blank page.
    QImage back(view->size(), QImage::Format_ARGB32);
    back.fill(Qt::white);
    {
        QPainter p(&back);
        svg.render(&p);
    }
    const QRectF e = view->ExtentRect().normalized();
    EXPECT_NE(back.pixelColor(e.center().toPoint()).rgb(), QColor(Qt::white).rgb());
    // When QUOR_SHOTS names a folder, the redrawn picture is kept there for a look.
    if (!qgetenv("QUOR_SHOTS").isEmpty()) back.save(QString::fromUtf8(qgetenv("QUOR_SHOTS")) + "/svg.png");
    EXPECT_EQ(refills.size(), 0u);
    // An unwritable place: a message, no file.
    dialogs.fileAnswers = {FileChoice{dir.filePath("no/such/folder/p.svg"), 1}};
    view->PopupMenuClick(7);
    EXPECT_EQ(dialogs.calls.back().kind, "message");
}

// The picture's text, read as the file holds it: every axis title is written once, and nothing is
// written invisible (a viewer that ignores the opacity of text would draw it a second time).
TEST_F(SectionMenu, ThePicturesTextHoldsEachAxisTitleOnce) {
    auto view = makeView();
    ScopedDialogs scope(dialogs);
    dialogs.fileAnswers = {FileChoice{dir.filePath("titles.svg"), 1}};
    view->PopupMenuClick(7);
    QFile file(dir.filePath("titles.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    QStringList texts, invisible;
    // Group 1 holds a text element's attributes and group 2 its content; elements with nested tags
    // do not match.
    const QRegularExpression element(QStringLiteral("<text([^>]*)>([^<]*)</text>"));
    for (auto it = element.globalMatch(svg); it.hasNext();) {
        const auto m = it.next();
        texts << m.captured(2).trimmed();
        // An opacity of 0, 0. or 0.00 counts as invisible; any other value does not.
        if (m.captured(1).contains(QRegularExpression(QStringLiteral("fill-opacity=\"0(\\.0*)?\""))))
            invisible << m.captured(2);
    }
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.count(QStringLiteral("sp,m")), 1) << texts.join('|').toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("X")), 1) << texts.join('|').toStdString();
    // The title must be written as the whole text "X", never as the joined "Xm".
    EXPECT_EQ(texts.count(QStringLiteral("Xm")), 0) << texts.join('|').toStdString();
    EXPECT_TRUE(invisible.isEmpty()) << invisible.join('|').toStdString();
}

TEST_F(SectionMenu, SetupOfOtherDataWidensAnEqualRange) {
    TPseudoSection view(display);
    view.resize(500, 300);
    int opened = 0;
    // The setup dialog hook only counts its openings and checks that it is handed this very chart.
    chartSetupDialog() = [&](Chart& chart) {
        EXPECT_EQ(&chart, &view);
        ++opened;
    };
    // Point 0 is left unused, so the nine added points take indices 1 to 9.
    view.pointCount = 1;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) view.AddPoint(j == 0, 10.0 * i, 1.0 + j, 7.0);
    view.Retriangulate(true);
    view.UpdateLevels();
    view.PopupMenuClick(0);
    EXPECT_EQ(opened, 1);
    // All nine values are 7, so the range has zero width and is widened to 7 / 100 = 0.07 and 7 *
    // 100 = 700, while the user maximum stays 7.
    EXPECT_DOUBLE_EQ(view.data.dataMin, 0.07);
    EXPECT_DOUBLE_EQ(view.data.dataMax, 700);
    EXPECT_EQ(view.userMax, 7);
}

TEST_F(SectionMenu, SwitchesOfTheViewRedraw) {
    auto view = makeView();
    // Item 3 switches the smooth image on, rendering a picture; a second click clears it. Item 4
    // shows the point labels and item 5 hides the colour bar.
    view->PopupMenuClick(3);
    EXPECT_TRUE(view->imageMode());
    EXPECT_FALSE(view->imageTool->picture.isNull());
    view->PopupMenuClick(3);
    EXPECT_TRUE(view->imageTool->picture.isNull());
    view->PopupMenuClick(4);
    EXPECT_TRUE(view->drawPoints);
    EXPECT_TRUE(view->pointSeries->active());
    view->PopupMenuClick(5);
    EXPECT_FALSE(view->colorBarVisible);
    // The print preview of this chart alone, through the dialog seam.
    ScopedDialogs scope(dialogs);
    // Item 1 opens the print preview through the exec seam and asks for no refill.
    view->PopupMenuClick(1);
    EXPECT_EQ(dialogs.kinds(), QStringList{"exec"});
    EXPECT_TRUE(refills.empty());
}

// The box of the coloured section in a picture: the widest run of columns holding coloured pixels
// (the colour bar stands apart to its right), and the rows of those columns holding them.
QRect SectionBox(const QImage& image) {
    // Strong saturation and brightness exclude white paper, grey and black lines and text, leaving
    // only the palette's colours.
    auto coloured = [&](int x, int y) {
        const QColor c(image.pixel(x, y));
        return c.hsvSaturation() > 80 && c.value() > 60;
    };
    int bestLeft = -1, bestWidth = 0;
    // x reaches image.width() so that a run touching the right edge is closed there: in that extra
    // column the inner loop does not run and any stays false.
    for (int x = 0, runLeft = -1; x <= image.width(); ++x) {
        bool any = false;
        for (int y = 0; x < image.width() && y < image.height() && !any; ++y) any = coloured(x, y);
        if (any && runLeft < 0) runLeft = x;
        if (!any && runLeft >= 0) {
            // The strict comparison keeps the leftmost of equally wide runs.
            if (x - runLeft > bestWidth) bestLeft = runLeft, bestWidth = x - runLeft;
            runLeft = -1;
        }
    }
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = bestLeft; x >= 0 && x < bestLeft + bestWidth; ++x)
            if (coloured(x, y)) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return bestWidth > 0 && top >= 0 ? QRect(bestLeft, top, bestWidth, bottom - top + 1) : QRect();
}

// A zero height gives 0 rather than a division by zero; an empty box therefore gives 0 too.
double Aspect(const QRect& r) { return r.height() > 0 ? double(r.width()) / r.height() : 0; }

// A wide, low section printed from its own preview onto an A4 landscape PDF keeps the shape it has
// on the screen (the preview shows it so too), its labels no larger a share of it than there.
TEST_F(SectionMenu, PrintedToPdfTheSectionKeepsItsShapeOnTheScreen) {
    auto view = makeView();
    // A wide, low widget of 1000 by 250 makes any change of shape on paper easy to see.
    view->resize(1000, 250);
    view->prepare();
    const QImage screen = view->renderToImage(view->size());
    const QRect onScreen = SectionBox(screen);
    ASSERT_GT(onScreen.width(), 500);
    const QString pdfName = dir.filePath("section.pdf");
    QImage shown;
    ScopedDialogs scope(dialogs);
    // The hook drives the preview: it picks landscape, keeps the paper image shown, queues the PDF
    // name for the save box, then presses the PDF button.
    dialogs.onExec = [&](QDialog* dlg) {
        auto* form = static_cast<TChartPreview*>(dlg);
        form->RBLandscape->click();
        EXPECT_EQ(form->TeePreviewPanel1->Orientation, 2);
        shown = form->TeePreviewPanel1->PaperImage();
        dialogs.fileAnswers = {FileChoice{pdfName, 1}};
        form->BPdf->click();
        return 0;
    };
    view->PopupMenuClick(1);
    ASSERT_EQ(dialogs.kinds(), (QStringList{"exec", "save"}));
    // An installed printer supplies the page, so the A4 landscape page assumed below may not
    // apply.
    if (QPrinterInfo::availablePrinterNames().size() > 0) GTEST_SKIP() << "a printer is installed: its page is the paper";

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(pdfName), QPdfDocument::Error::None);
    const QSizeF page = pdf.pagePointSize(0);
    EXPECT_GT(page.width(), page.height());
    // The page is rendered at twice its point size to give the box search more pixels.
    const QImage rendered = pdf.render(0, (page * 2).toSize());
    QImage printed(rendered.size(), QImage::Format_RGB32);
    printed.fill(Qt::white);
    // Drawn over white so that areas the PDF leaves transparent read as paper.
    QPainter(&printed).drawImage(0, 0, rendered);
    if (!qgetenv("QUOR_SHOTS").isEmpty()) {
        const QString shots = QString::fromUtf8(qgetenv("QUOR_SHOTS"));
        screen.save(shots + "/section-screen.png");
        shown.save(shots + "/section-preview.png");
        printed.save(shots + "/section-pdf.png");
    }
    const QRect onPage = SectionBox(printed), onPreview = SectionBox(shown);
    ASSERT_FALSE(onPage.isEmpty());
    ASSERT_FALSE(onPreview.isEmpty());
    // Both the printed and the previewed section must keep the screen's width-to-height ratio
    // within 10 percent.
    EXPECT_NEAR(Aspect(onPage) / Aspect(onScreen), 1.0, 0.1) << Aspect(onPage) << " on the page, " << Aspect(onScreen)
                                                             << " on the screen";
    EXPECT_NEAR(Aspect(onPreview) / Aspect(onScreen), 1.0, 0.1) << Aspect(onPreview) << " on the preview";
    // The section spans the page's width as the chart spans the screen's.
    EXPECT_NEAR(double(onPage.width()) / printed.width(), double(onScreen.width()) / screen.width(), 0.05);
}

}  // namespace
}  // namespace quor
