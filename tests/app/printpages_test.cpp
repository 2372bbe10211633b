// The station and section print pages and the grid pictures on them.
#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

#include "ui/chart/chart.h"
#include "ui/chart/printpreview.h"
#include "ui/grid/stringgrid.h"
#include "app/printpages.h"
#include "app/projectinfo.h"
#include "ui/viewkit/viewinterfaces.h"
#include "core/numerics/numtext.h"
#include "core/model_fixtures.h"
#include "mainform_fixture.h"

using namespace quor;
using namespace quor::test;

namespace {

// A model chart with title "P1" and one series across both axis ranges; its view hooks do nothing,
// so the page has real content to draw without any model.
struct FakeModelChart : Chart, ModelChartView {
    FakeModelChart() {
        resize(500, 350);
        // The title matches the station name, which the page extends with the misfit while the
        // preview is shown.
        title()->lines = QStringList{"P1"};
        bottomAxis()->setMinMax(1, 100);
        leftAxis()->setMinMax(1, 1000);
        ChartSeries* s = addSeries();
        s->addXY(1, 10);
        s->addXY(100, 1000);
    }
    void SetProfile(po&) override {}
    void FillModelSeries(int, bool) override {}
    void FillObserved(int) override {}
    void FillComputed(int, bool) override {}
    void FitAxes(int, bool) override {}
    void MarkModelLayer(int, int) override {}
    void HideLayerMarker() override {}
    void RefreshEditedLayer(int, int, int) override {}
    void SetTitleColor(int32_t) override {}

protected:
    void stationChanged(int) override {}
};

// A section that has only a title and no joined pseudosection (-1), used for the landscape section
// page.
struct FakeSection : Chart, ModelSectionView {
    FakeSection() {
        resize(600, 300);
        title()->lines = QStringList{"Resistivity"};
    }
    void SetProfile(po&) override {}
    void SetCurrentStation(int) override {}
    void HighlightStation(int, int32_t) override {}
    void PaintColumn(int) override {}
    void RefreshEditedLayer(int, int, int) override {}
    int FindJoinedPseudoSection() override { return -1; }
    void LoadSettings() override {}
};

// A 3 by 4 grid with one fixed row whose cells read "column.row", with source sizes 20 high and 50
// wide that the picture layout divides up.
struct FakeLayerGrid : StringGrid, LayerGridView {
    FakeLayerGrid() {
        setGridSize(3, 4);
        setFixedRows(1);
        for (int r = 0; r < 4; ++r) setRowHeights(r, 20);
        for (int c = 0; c < 3; ++c) setColWidths(c, 50);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) setCell(c, r, QString("%1.%2").arg(c).arg(r));
    }
    void SetProfile(po&) override {}
    void SetStation(int) override {}
    void RefreshTable() override {}
    void RefreshEditedLayer(int, int, int) override {}
};

// Cells drawn without a fill leave alpha 0 in the picture.
bool transparent(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)) == 0; }
// Forces full alpha so pixel colours are compared as colours only.
QRgb rgb(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

// Returns null when the page has no panel with that id.
PrintPanel* panelWithId(TTeePreviewPanel* page, int id) {
    for (PrintPanel* p : page->panels())
        if (p->panelId == id) return p;
    return nullptr;
}

}  // namespace

// ---- grid pictures ----

TEST(GridPicture, RowsAndColumnsTakeTheirSharesWithinTheLimits) {
    // Source row heights and column widths, target area and column cap, with the sizes the layout
    // is expected to give back.
    struct Case {
        std::vector<int> rows, cols;
        QSize area;
        int maxCol;
        std::vector<int> heights, widths;
    };
    const Case cases[] = {
        // 110 high: (110 - 10) / 4 = 25 per row; 210 wide: 100 and 100 by equal shares.
        {{20, 20, 20, 20}, {50, 50}, {210, 110}, 400, {25, 25, 25, 25}, {100, 100}},
        // Shares follow the source: 1 : 3 of 200.
        {{10, 30}, {10, 30}, {210, 210}, 400, {40, 40}, {50, 150}},
        // Many rows: at least 10 each; few: at most 40.
        {std::vector<int>(30, 24), {1}, {101, 101}, 400, std::vector<int>(30, 10), {91}},
        {{24}, {1, 1, 1}, {31, 1000}, 400, {40}, {10, 10, 10}},
        // Wide columns: at most 400, or 600 for the information table.
        {{1}, {1000, 1000}, {3000, 50}, 400, {40}, {400, 400}},
        {{1}, {1000, 1000}, {3000, 50}, 600, {40}, {600, 600}},
        // Halves go to the even neighbour: 12.5 -> 12, 37.5 -> 38.
        {{1, 3}, {1}, {60, 60}, 400, {12, 38}, {50}},
    };
    for (const Case& c : cases) {
        const GridPictureLayout l = LayoutGridPicture(c.rows, c.cols, c.area, c.maxCol);
        EXPECT_EQ(l.rowHeights, c.heights);
        EXPECT_EQ(l.colWidths, c.widths);
        // The grid size is the sum of the sizes plus 2; in the first case that is 100 + 100 + 2 =
        // 202 wide and 4 × 25 + 2 = 102 high.
        int h = 2, w = 2;
        for (int v : l.rowHeights) h += v;
        for (int v : l.colWidths) w += v;
        EXPECT_EQ(l.gridSize, QSize(w, h));
    }
}

// Thirty rows in 100 pixels cannot go below 10 pixels each, so only the top rows fit and the rest
// are cut away.
TEST(GridPicture, TallTableKeepsRowsOfTenPixelsAndIsCutAtTheBottom) {
    StringGrid grid;
    grid.setGridSize(2, 30);
    for (int r = 0; r < 30; ++r) grid.setCell(0, r, QString::number(r));
    QImage picture;
    const QRect place(40, 60, 200, 100);  // room for nine rows
    RenderDataTablePicture(grid, place, picture);
    ASSERT_EQ(picture.size(), QSize(200, 100));
    // Two equal columns of (201 - 10) / 2 = 95.5 -> 96 pixels, grid 194 wide, left edge at 3.
    const int x0 = RoundToInt(100 - 194 / 2.0);
    EXPECT_EQ(rgb(picture, x0, 50), qRgb(0, 0, 0));
    // One pixel left of the grid and the first pixel past its 194-pixel width are both outside, so
    // both stay transparent.
    EXPECT_TRUE(transparent(picture, x0 - 1, 50));
    EXPECT_TRUE(transparent(picture, x0 + 194, 50));
    // Top line 1 pixel from the top, then a black line every 10 pixels down to the bottom.
    EXPECT_TRUE(transparent(picture, 150, 0));
    EXPECT_EQ(rgb(picture, 150, 1), qRgb(0, 0, 0));
    // Lines fall at y = 11, 21, ..., 91.
    for (int y = 11; y < 100; y += 10) EXPECT_EQ(rgb(picture, 150, y), qRgb(0, 0, 0)) << y;
    EXPECT_TRUE(transparent(picture, 150, 5));  // a white cell shows what lies under it
    // Cells hold the texts: something dark in the middle of the first cell.
    bool text = false;
    // Looks for an opaque dark pixel in the first row's band, away from the cell borders.
    for (int y = 3; y < 11; ++y)
        for (int x = x0 + 30; x < x0 + 70; ++x) text |= qGray(picture.pixel(x, y)) < 128 && qAlpha(picture.pixel(x, y));
    EXPECT_TRUE(text);
}

// Information tables are drawn with grey lines and wider caps; a grid wider than its place is
// centred and cut on both sides.
TEST(GridPicture, WideInformationTableIsCentredAndCutAtBothSides) {
    StringGrid grid;
    grid.setGridSize(2, 2);
    grid.setColWidths(0, 3000);
    grid.setColWidths(1, 3000);
    QImage picture;
    // Columns of (2001 - 10) / 2 = 995.5 are held to 600: the grid is 1202 wide at 1000 - 601.
    RenderInfoPicture(grid, QRect(0, 0, 2000, 80), picture);
    ASSERT_EQ(picture.size(), QSize(2000, 80));
    // The left edge at 399 is 1000 - 601, and the next lines lie 600 and 1200 pixels further on.
    EXPECT_EQ(rgb(picture, 399, 20), qRgb(128, 128, 128));
    EXPECT_TRUE(transparent(picture, 398, 20));
    EXPECT_EQ(rgb(picture, 399 + 600, 20), qRgb(128, 128, 128));
    EXPECT_EQ(rgb(picture, 399 + 1200, 20), qRgb(128, 128, 128));
    EXPECT_TRUE(transparent(picture, 399 + 1201, 20));
    // The centre column lies inside a cell, so it shows no line.
    EXPECT_TRUE(transparent(picture, 1000, 20));

    // A hundred columns keep 10 pixels each: 1002 wide in 500, left edge at 250 - 501 = -251, cut
    // at both sides; the lines fall on -251 + 10 k.
    grid.setGridSize(100, 2);
    // Shares of 5 pixels per column are raised to the 10-pixel minimum.
    for (int c = 0; c < 100; ++c) grid.setColWidths(c, 50);
    RenderInfoPicture(grid, QRect(0, 0, 500, 80), picture);
    ASSERT_EQ(picture.size(), QSize(500, 80));
    // With the left edge at -251, lines fall at 9 (-251 + 260) and at 499 (-251 + 750).
    EXPECT_EQ(rgb(picture, 9, 20), qRgb(128, 128, 128));
    EXPECT_EQ(rgb(picture, 499, 20), qRgb(128, 128, 128));
    EXPECT_TRUE(transparent(picture, 0, 20));
    EXPECT_TRUE(transparent(picture, 8, 20));
    // Row 1 is the top grid line and runs across the whole width.
    EXPECT_EQ(rgb(picture, 0, 1), qRgb(128, 128, 128));

    // An empty place gives no picture.
    RenderInfoPicture(grid, QRect(0, 0, 0, 80), picture);
    EXPECT_TRUE(picture.isNull());
}

TEST(GridPicture, LayerTableKeepsItsCellColours) {
    FakeLayerGrid grid;
    // Paints cell (1, 2) red through the colour callback, which the picture has to respect.
    grid.onGetCellColor = [](int c, int row, const GridCellState&, GridCellLook& look) {
        if (c == 1 && row == 2) look.background = QColor(255, 0, 0);
    };
    // The grid's own cell drawing is not the picture's.
    grid.onDrawCell = [](QPainter& p, const QRect& r, int, int, const GridCellState&) {
        p.fillRect(r, QColor(0, 255, 0));
        return true;
    };
    QImage picture;
    RenderDataTablePicture(grid, QRect(0, 0, 310, 130), picture);
    // Rows of (131 - 10) / 4 = 30.25 -> 30, columns of (311 - 10) / 3 = 100.33 -> 100; the grid is
    // 302 wide at x 4, so cell (1, 2) spans x 105..204 and y 62..91.
    EXPECT_EQ(rgb(picture, 110, 66), qRgb(255, 0, 0));
    // Cell (0, 2) was not coloured red, and the grid's green cell drawing does not reach the
    // picture either.
    EXPECT_NE(rgb(picture, 50, 75), qRgb(255, 0, 0));
    EXPECT_NE(rgb(picture, 50, 75), qRgb(0, 255, 0));
}

// ---- pages ----

class PrintPages : public MainFormTest {
protected:
    // One station "P1" with misfit 12.34, a shown model chart in slot 0, the fake grid as data
    // table and "Survey" in the information grid: the views the station page needs.
    void SetUp() override {
        MainFormTest::SetUp();
        StationData st;
        st.name = "P1";
        st.misfit = 12.34;
        installProject({st}, 0);
        chart.show();
        viewRegistry().modelCharts[0] = &chart;
        viewRegistry().dataTable = &grid;
        InfoForm()->grid()->setCell(0, 0, "Survey");
    }
    void TearDown() override {
        chart.hide();
        // The information form is created on demand, so it is destroyed here to start each test
        // without one.
        DestroyInfoForm();
        MainFormTest::TearDown();
    }
    // Runs the command with the preview answered by `onPage`.
    void run(const char* command, std::function<void(TChartPreview*)> onPage) {
        // onPage is captured by value because run replaces onExec on each call; previews are
        // counted and answered by onPage, other dialogs go to onOther, and every exec returns 1.
        dialogs.onExec = [this, onPage](QDialog* d) {
            if (auto* preview = qobject_cast<TChartPreview*>(d)) {
                ++pages;
                onPage(preview);
            } else if (onOther) {
                onOther(d);
            }
            return 1;
        };
        form->runCommand(command);
    }

    // Members rather than locals, so they outlive every command run against the registry.
    FakeModelChart chart;
    FakeLayerGrid grid;
    int pages = 0;
    // Left empty unless a test has to answer a dialog other than the preview.
    std::function<void(QDialog*)> onOther;
};

TEST_F(PrintPages, StationPageHasItsPanelsAndTheMisfitInTheTitle) {
    makeForm();
    ASSERT_TRUE(form->isConnected("Station1"));
    run("Station1", [&](TChartPreview* preview) {
        EXPECT_EQ(preview->windowTitle(), "Print preview");
        // While shown, the preview is reachable through PrintPagePreview; after the command it is
        // null again.
        EXPECT_EQ(PrintPagePreview().data(), preview);
        EXPECT_FALSE(preview->Panel2->isVisible());
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        TTeePreviewPanel* page = preview->TeePreviewPanel1;
        EXPECT_EQ(page->Orientation, 1);
        EXPECT_FALSE(page->marginsVisible);
        EXPECT_FALSE(page->AsBitmap);
        EXPECT_FALSE(page->SmoothBitmap);
        struct Want {
            int id, kind;
            PrintMargins m;
            bool picture;
        };
        // Panel 0 is the chart and 1 and 2 are the layer and information tables; the second margin
        // value is the top and the fourth the bottom.
        const Want want[] = {{0, 0, {10, 5, 10, 60}, false},
                             {1, 1, {10, 45, 10, 20}, true},
                             {2, 2, {1, 85, 1, 1}, true},
                             {3, 3, {88, 1, 3, 92}, true},
                             {4, 3, {3, 1, 88, 92}, true}};
        ASSERT_EQ(page->panels().size(), 5u);
        EXPECT_EQ(page->Panel(), static_cast<PrintPanel*>(&chart));
        for (size_t i = 0; i < 5; ++i) {
            const PrintPanel* p = page->panels()[i];
            EXPECT_EQ(p->panelId, want[i].id);
            EXPECT_EQ(p->placeKind, want[i].kind);
            EXPECT_EQ(p->printMargins, want[i].m) << i;
            EXPECT_EQ(p->usePicture, want[i].picture);
            EXPECT_FALSE(p->printProportional);
        }
        // While the preview is open the chart prints at resolution -100, and afterwards it goes
        // back to 0.
        EXPECT_EQ(chart.printResolution, -100);
        // The misfit is added as a second title line and removed once the preview closes.
        EXPECT_EQ(chart.title()->lines,
                  (QStringList{"P1", " ERR = " + QString::fromStdString(FloatToTextDigits(0, true, 12.34))}));
        // The tables are drawn at the size of their places.
        page->grab();
        PrintPanel* table = panelWithId(page, 1);
        EXPECT_FALSE(table->picture.isNull());
        EXPECT_EQ(table->picture.size(), table->previewRect.size());
        EXPECT_FALSE(panelWithId(page, 2)->picture.isNull());
        // Without a printer the paper still takes the page's shape.
        if (!page->printer()) { EXPECT_GT(page->paperRect().height(), page->paperRect().width()); }
    });
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(chart.title()->lines, QStringList{"P1"});
    EXPECT_EQ(PrintPagePreview().data(), nullptr);
    // The chart's own print settings are back.
    EXPECT_EQ(chart.printMargins, PrintMargins{});
    EXPECT_TRUE(chart.printProportional);
    EXPECT_EQ(chart.printResolution, 0);
}

TEST_F(PrintPages, StationPagePrintedToPdfKeepsItsPanelsInTheirPlaces) {
    makeForm();
    QTemporaryDir out;
    const QString file = out.filePath("station.pdf");
    bool printer = false;
    run("Station1", [&](TChartPreview* preview) {
        preview->TeePreviewPanel1->resize(500, 700);
        printer = preview->TeePreviewPanel1->printer() != nullptr;
        // Answers the file dialog that the PDF button opens, so the page is written to the
        // temporary file.
        dialogs.fileAnswers = {FileChoice{file, 1}};
        preview->BPdf->click();
    });
    // With a printer the page size would follow it, so the A4 checks would not hold.
    if (printer) GTEST_SKIP() << "a printer is installed: its page is the paper";
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_NEAR(pdf.pagePointSize(0).width(), 595.3, 1.0);  // the station page is portrait A4
    EXPECT_NEAR(pdf.pagePointSize(0).height(), 841.9, 1.0);
    // Titled with the page, not with a class name.
    EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString().toStdString(),
              "station " + project.profile.lineStations[static_cast<size_t>(project.currentStation)].name);
    const QImage rendered = pdf.render(0, QSize(595, 842));
    // The rendered page has transparent parts, so it is painted onto white before dark pixels are
    // counted.
    QImage image(rendered.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, rendered);
    // Dark pixels per band of the page's height (in percent): the model chart fills 5..40, the
    // layer table 45..80, the information 85..99; nothing lies between them.
    auto darkIn = [&](int fromPercent, int toPercent) {
        int dark = 0;
        for (int y = image.height() * fromPercent / 100; y < image.height() * toPercent / 100; ++y)
            for (int x = image.width() / 10; x < image.width() * 9 / 10; ++x)
                if (qGray(image.pixel(x, y)) < 128) ++dark;
        return dark;
    };
    EXPECT_GT(darkIn(6, 39), 0);
    EXPECT_GT(darkIn(46, 79), 0);
    EXPECT_GT(darkIn(86, 98), 0);
    // The gaps between the panels' margins, 40..45 and 80..85 percent, must stay empty.
    EXPECT_EQ(darkIn(41, 44), 0);
    EXPECT_EQ(darkIn(81, 84), 0);
}

TEST_F(PrintPages, MovedTablePanelIsStoredAndTheNextPageStartsWithIt) {
    makeForm();
    PrintMargins moved;
    run("Station1", [&](TChartPreview* preview) {
        TTeePreviewPanel* page = preview->TeePreviewPanel1;
        page->grab();
        PrintPanel* table = panelWithId(page, 1);
        const QPoint start = table->previewRect.center();
        // Pressing on the table selects it, and dragging it 30 pixels down raises its top margin
        // and lowers its bottom margin.
        QTest::mousePress(page, Qt::LeftButton, {}, start);
        ASSERT_EQ(page->Panel(), table);
        QTest::mouseMove(page, start + QPoint(0, 30));
        QTest::mouseRelease(page, Qt::LeftButton, {}, start + QPoint(0, 30));
        moved = table->printMargins;
    });
    EXPECT_GT(moved.top, 45);
    EXPECT_LT(moved.bottom, 20);
    IniFile ini(settingsPath());
    // Margins are stored per panel id under "tabledata<id>"; the untouched information panel keeps
    // its top of 85.
    EXPECT_EQ(ini.readInteger("tabledata1", "top", -1), moved.top);
    EXPECT_EQ(ini.readInteger("tabledata1", "bottom", -1), moved.bottom);
    EXPECT_EQ(ini.readInteger("tabledata2", "top", -1), 85);

    // A second run must start with the moved margins read back from the settings.
    run("Station1", [&](TChartPreview* preview) {
        EXPECT_EQ(panelWithId(preview->TeePreviewPanel1, 1)->printMargins, moved);
    });
    EXPECT_EQ(pages, 2);
}

TEST_F(PrintPages, ErrorWhileShownStillStoresThePageAndRestoresTheTitle) {
    makeForm();
    dialogs.onExec = [](QDialog* d) -> int {
        // The margins are changed before the throw, to check that they are stored even when the
        // preview fails.
        qobject_cast<TChartPreview*>(d)->TeePreviewPanel1->panels()[1]->printMargins = {20, 50, 20, 10};
        throw std::runtime_error("printer gone");
    };
    // Calls the click handler directly so the exception reaches the test.
    EXPECT_THROW(Station1Click(*form), std::runtime_error);
    EXPECT_EQ(chart.title()->lines, QStringList{"P1"});
    EXPECT_EQ(PrintPagePreview().data(), nullptr);
    IniFile ini(settingsPath());
    EXPECT_EQ(ini.readInteger("tabledata1", "top", -1), 50);
    EXPECT_TRUE(chart.printProportional);
}

// None of these runs may show anything: the chart is hidden, the active slot is empty, the slot is
// cleared, no section is registered, and then a hidden section is.
TEST_F(PrintPages, PagesNeedTheirVisibleViews) {
    makeForm();
    chart.hide();
    run("Station1", [](TChartPreview*) {});
    project.activeModelChart = 1;  // no chart in that slot
    chart.show();
    run("Station1", [](TChartPreview*) {});
    project.activeModelChart = 0;
    viewRegistry().modelCharts[0] = nullptr;
    run("Station1", [](TChartPreview*) {});
    run("Section1", [](TChartPreview*) {});
    FakeSection hidden;
    viewRegistry().modelSections[0] = &hidden;
    run("Section1", [](TChartPreview*) {});
    EXPECT_EQ(pages, 0);
    // Not even another dialog was opened.
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(PrintPages, SectionPageIsLandscapeWithItsFourPanels) {
    makeForm();
    FakeSection section;
    section.show();
    viewRegistry().modelSections[0] = &section;
    run("Section1", [&](TChartPreview* preview) {
        TTeePreviewPanel* page = preview->TeePreviewPanel1;
        // Orientation 2 is the landscape page; the section page has no layer table, so id 1 is
        // absent.
        EXPECT_EQ(page->Orientation, 2);
        ASSERT_EQ(page->panels().size(), 4u);
        EXPECT_EQ(page->Panel(), static_cast<PrintPanel*>(&section));
        const int ids[] = {0, 2, 3, 4}, kinds[] = {0, 2, 3, 3};
        const PrintMargins m[] = {{5, 20, 5, 35}, {1, 85, 1, 1}, {92, 1, 3, 92}, {3, 1, 92, 92}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(page->panels()[i]->panelId, ids[i]);
            EXPECT_EQ(page->panels()[i]->placeKind, kinds[i]);
            EXPECT_EQ(page->panels()[i]->printMargins, m[i]);
        }
        // Without a printer the paper still takes the page's shape.
        page->grab();
        if (!page->printer()) { EXPECT_GT(page->paperRect().width(), page->paperRect().height()); }
    });
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(section.title()->lines, QStringList{"Resistivity"});
    IniFile ini(settingsPath());
    // The section panel's top margin of 20 is stored under "sectdata0".
    EXPECT_EQ(ini.readInteger("sectdata0", "top", -1), 20);
    // The local section is unregistered before it is destroyed.
    viewRegistry().modelSections[0] = nullptr;
}

TEST_F(PrintPages, RightClickOnTheInformationEditsItAndThePanelShowsTheEdit) {
    makeForm();
    Tinfofrm* info = InfoForm();
    QWidget* owner = info->parentWidget();
    QImage before, after, expected;
    // Answers the Information dialog by editing cell (1, 0), after checking that its grid is
    // visible.
    onOther = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Information");
        StringGrid* g = d->findChild<StringGrid*>("AdvStringGrid1");
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->isVisible());
        EXPECT_TRUE(g->editCell(1, 0, "Edited block"));
    };
    run("Station1", [&](TChartPreview* preview) {
        TTeePreviewPanel* page = preview->TeePreviewPanel1;
        page->grab();
        PrintPanel* panel = panelWithId(page, 2);
        before = panel->picture;
        // A right-press on the information panel opens the Information dialog, and the next grab
        // must show the edit.
        QTest::mousePress(page, Qt::RightButton, {}, panel->previewRect.center());
        page->grab();
        after = panel->picture;
        // The expected picture is rendered from the edited grid at the panel's place, so it has to
        // match the panel exactly.
        RenderInfoPicture(*InfoForm()->grid(), panel->previewRect, expected);
    });
    // Two execs: the preview and the Information dialog opened from it.
    EXPECT_EQ(dialogs.kinds(), (QStringList{"exec", "exec"}));
    EXPECT_EQ(InfoForm()->grid()->cell(1, 0), "Edited block");
    EXPECT_NE(after, before);
    EXPECT_EQ(after, expected);
    // The information window is back where it was.
    EXPECT_EQ(info->parentWidget(), owner);
    EXPECT_TRUE(info->isWindow());
}
