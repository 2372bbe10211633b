// The main window's "Plane data" command and the "Plane XY" map it shows.
#include <QComboBox>
#include <QTest>
#include <QToolButton>

#include "../mainform_fixture.h"
#include "ui/chart/chartseries.h"
#include "views/maps/planemap.h"

namespace quor {
namespace {

using test::MainFormTest;

TEST_F(MainFormTest, PlaneDataWritesTheWorkingStationsBackAndShowsTheMapModally) {
    TMainForm& f = makeForm();
    ProfileData& p = project.profile;
    for (int i = 0; i < 4; ++i) {
        StationData s;
        s.name = "V" + std::to_string(i + 1);
        s.x = 10.0 * i;
        s.y = 5.0 * (i % 2);
        s.z = 100;
        p.stations.push_back(s);
    }
    p.lines.resize(1);
    p.lines[0].stations = {1, 2};
    p.lines[0].values = {0, 10};
    p.currentLine = 0;
    p.lineStations = StationArray(std::vector<StationData>{p.stations[1], p.stations[2]});
    p.lineStations[0].lineIndex = 1;
    p.lineStations[1].lineIndex = 2;
    p.lineStations[1].z = 130;  // an edit of the working copy not yet written back
    project.currentStation = 1;

    Tplfrm* shown = nullptr;
    int marks = -1;
    dialogs.onExec = [&](QDialog* d) {
        shown = qobject_cast<Tplfrm*>(d);
        if (shown) {
            QTest::mouseClick(shown->SpeedButton3, Qt::LeftButton);  // topography
            QTest::mouseClick(shown->SpeedButton4, Qt::LeftButton);  // repaint
            marks = shown->pointSeries->count();
        }
        return 0;
    };
    f.runCommand("Planedata1");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), "Plane XY");
    EXPECT_EQ(p.stations[2].z, 130);
    EXPECT_EQ(marks, 4);
    ASSERT_EQ(shown->points().size(), 4u);
    EXPECT_EQ(shown->points()[2].value, 130);
    EXPECT_EQ(shown->pointSeries->pointColor(2), 255);  // the current station
    EXPECT_EQ(shown->ComboBox2->count(), 2);
    // "Load google map" asks for the zone through the program's zone dialog.
    EXPECT_TRUE(static_cast<bool>(shown->askUtmZone));
    // One window for the program's life.
    f.runCommand("Planedata1");
    EXPECT_EQ(qobject_cast<Tplfrm*>(f.longLivedWindow("plfrm")), shown);
}

}  // namespace
}  // namespace quor
