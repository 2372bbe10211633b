// A project whose borehole file exists: opening it draws the boreholes on the first model
// section of the layout and on no other, and the section's print page prints them.
#include <gtest/gtest.h>

#include <QPushButton>

#include "core/files/projectstream.h"
#include "core/geology/crtfile.h"
#include "core/model_fixtures.h"
#include "core/settings/settings.h"
#include "mainform_fixture.h"
#include "printed_titles.h"
#include "ui/chart/printpreview.h"
#include "views/section/modelsection.h"

namespace quor {
namespace {

class SectionBoreholesOpen : public test::MainFormTest {
protected:
    // A project of four stations on one line whose borehole file holds `written`, saved and
    // opened again through the main window (1200 x 800, shown).
    TMainForm& openProjectWith(arcar written);
    void TearDown() override {
        boreholes.clear();
        boreholeFilePath.clear();
        boreholeProjectFile.clear();
        test::MainFormTest::TearDown();
    }
};

TMainForm& SectionBoreholesOpen::openProjectWith(arcar written) {
    std::vector<StationData> line;
    for (int i = 0; i < 4; ++i) {
        StationData s = test::makeModelStation({100, 10}, {0.1, 0.2}, {20}, 0, "P" + std::to_string(i));
        test::setCurves(s, {1, 2, 5}, {100, 90, 80}, {1, 2, 3});
        s.linePos = s.x = 50.0 * i;
        line.push_back(std::move(s));
    }
    test::installProject(std::move(line), 0);
    ProfileData& p = project.profile;
    p.sp = {1, 2, 5};
    p.mn = {0.5, 0.5, 0.5};
    p.ax = {-1, -2, -5};
    p.bx = {1, 2, 5};
    p.mx = {-0.25, -0.25, -0.25};
    p.nx = {0.25, 0.25, 0.25};
    p.ay = p.by = p.my = p.ny = {0, 0, 0};
    p.frequencies = {0, 5, 1.5};
    p.lines.push_back({{0, 1, 2, 3}, {{0, 0}, {150, 0}}, {0, 50, 100, 150}});
    project.profile.hasDataKind = {true, true};
    project.profile.hasParamKind = {true, true};
    project.profile.fileName = path("line.qlf");

    EXPECT_TRUE(WriteCrtFile(path("wells.crt"), written, false));
    // The project keeps the name of its borehole file but no boreholes.
    boreholes.clear();
    boreholeFilePath = path("wells.crt");
    boreholeProjectFile = project.profile.fileName;
    std::string error;
    EXPECT_TRUE(SaveProject(path("survey.qlp"), error)) << error;
    project = po{};
    boreholeFilePath.clear();
    boreholeProjectFile.clear();

    {
        po check;
        std::string why;
        const bool ok = OpenProject(path("survey.qlp"), check, false, why);
        EXPECT_TRUE(ok) << why;  // the fixture is a project the program reads
    }
    ProgramStyle = 0;
    TMainForm& f = makeForm();
    f.resize(1200, 800);
    f.show();
    EXPECT_TRUE(f.openFile(0, QString::fromStdString(path("survey.qlp")))) << dialogs.kinds().join(",").toStdString() << (dialogs.calls.empty() ? std::string() : dialogs.calls.back().text.toStdString());
    return f;
}

TEST_F(SectionBoreholesOpen, OpeningAProjectDrawsItsBoreholeFileOnTheFirstSectionOnly) {
    carotagedata curve;
    curve.kind = 0;
    curve.x = 60;
    curve.widthPercent = 5;
    curve.curve = {{0, 10}, {5, 30}, {12, 20}};
    curve.title = "W1";
    openProjectWith({curve});
    ASSERT_FALSE(HasFailure());
    auto* first = dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]);
    auto* second = dynamic_cast<TModelSection*>(viewRegistry().modelSections[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(boreholes.size(), 1u);
    EXPECT_EQ(boreholeFilePath, path("wells.crt"));
    EXPECT_EQ(boreholeProjectFile, path("line.qlf"));
    ASSERT_EQ(first->boreholeItems.size(), 1u);
    ChartSeries* s = first->boreholeItems[0].series;
    EXPECT_TRUE(s->active());
    EXPECT_EQ(s->count(), 3);
    EXPECT_EQ(s->chart(), first);
    EXPECT_TRUE(second->boreholeItems.empty());
    for (int i = 0; i < second->seriesCount(); ++i) EXPECT_NE(second->series(i)->title(), QStringLiteral("Borehole"));
    boreholes.clear();
    boreholeFilePath.clear();
    boreholeProjectFile.clear();
}

// "Print preview" > "Section" > "Print to PDF file" of a project with two column boreholes, read
// back at 150 dpi: the titles keep their size against the chart's other texts and their share of
// the columns' top layer as the section shows them on the screen.
TEST_F(SectionBoreholesOpen, PrintedSectionDrawsTheTitlesAtTheSizeOfItsOtherTexts) {
    constexpr int32_t Red = 0x0000FF, Blue = 0xFF0000;
    arcar written;
    for (const auto& [x, title] : {std::pair{45.0, "BH1"}, std::pair{105.0, "BH2"}}) {
        // Red down to 6, blue down to 12 (the layer shape: the reader makes the columns).
        carotagedata b;
        b.kind = 2;
        b.x = x;
        b.widthPercent = 5;
        b.depths = {6, 12};
        b.thicknesses = {6, 6};
        b.colors = {Red, Blue};
        b.patterns = {0, 0};
        b.captions = {"sand", "clay"};
        b.title = title;
        written.push_back(b);
    }
    TMainForm& f = openProjectWith(written);
    ASSERT_FALSE(HasFailure());
    auto* section = dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]);
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(boreholes.size(), 2u);
    QCoreApplication::processEvents();
    const test::TitlesSeen screen = test::SeeColumnTitles(section->renderToImage(section->size()));
    ASSERT_FALSE(screen.left.isEmpty());
    ASSERT_FALSE(screen.right.isEmpty());
    ASSERT_GT(screen.labelHeight, 4);
    ASSERT_GT(screen.redBelowLeft, 0);

    const QString file = QString::fromStdString(path("section.pdf"));
    bool printer = false;
    int pages = 0;
    dialogs.onExec = [&](QDialog* d) {
        auto* preview = qobject_cast<TChartPreview*>(d);
        if (!preview) return 0;
        ++pages;
        printer = preview->TeePreviewPanel1->printer() != nullptr;
        dialogs.fileAnswers.push_back({file, 1});
        preview->BPdf->click();
        return 0;
    };
    f.runCommand(QStringLiteral("Section1"));
    ASSERT_EQ(pages, 1);
    if (printer) GTEST_SKIP() << "a printer is installed: its page is the paper";
    const QImage page = test::PdfPageOnWhite(file, 150);
    ASSERT_FALSE(page.isNull()) << "the PDF does not load";
    const test::TitlesSeen printed = test::SeeColumnTitles(page);
    ASSERT_FALSE(printed.left.isEmpty());
    ASSERT_FALSE(printed.right.isEmpty());
    ASSERT_GT(printed.labelHeight, 3);
    test::ExpectTitlesAsOnTheScreen(screen, printed);
}

}  // namespace
}  // namespace quor
