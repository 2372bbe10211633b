// A project whose borehole file exists: opening it draws the boreholes on the first model
// section of the layout and on no other.
#include <gtest/gtest.h>

#include "core/files/projectstream.h"
#include "core/geology/crtfile.h"
#include "core/model_fixtures.h"
#include "core/settings/settings.h"
#include "mainform_fixture.h"
#include "views/section/modelsection.h"

namespace quor {
namespace {

using SectionBoreholesOpen = test::MainFormTest;

TEST_F(SectionBoreholesOpen, OpeningAProjectDrawsItsBoreholeFileOnTheFirstSectionOnly) {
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

    carotagedata curve;
    curve.kind = 0;
    curve.x = 60;
    curve.widthPercent = 5;
    curve.curve = {{0, 10}, {5, 30}, {12, 20}};
    curve.title = "W1";
    arcar written = {curve};
    ASSERT_TRUE(WriteCrtFile(path("wells.crt"), written, false));
    // The project keeps the name of its borehole file but no boreholes.
    boreholes.clear();
    boreholeFilePath = path("wells.crt");
    boreholeProjectFile = project.profile.fileName;
    std::string error;
    ASSERT_TRUE(SaveProject(path("survey.qlp"), error)) << error;
    project = po{};
    boreholeFilePath.clear();
    boreholeProjectFile.clear();

    {
        po check;
        std::string why;
        const bool ok = OpenProject(path("survey.qlp"), check, false, why);
        ASSERT_TRUE(ok) << why;  // the fixture is a project the program reads
    }
    ProgramStyle = 0;
    TMainForm& f = makeForm();
    f.resize(1200, 800);
    f.show();
    ASSERT_TRUE(f.openFile(0, QString::fromStdString(path("survey.qlp")))) << dialogs.kinds().join(",").toStdString() << (dialogs.calls.empty() ? std::string() : dialogs.calls.back().text.toStdString());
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

}  // namespace
}  // namespace quor
