// The main window's "Plane data" command and the "Plane XY" map it shows.
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "../mainform_fixture.h"
#include "app/plotsettings.h"
#include "ui/chart/chartseries.h"
#include "ui/section/levelset.h"
#include "views/section/planemap.h"
#include "views/section/pseudosection.h"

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

// The map's popup "Setup" is the program's settings dialog of a pseudo-section: a new level count
// applied there is the map's at once, colour bar included.
TEST_F(MainFormTest, ThePlaneMapsSetupIsTheSectionSettingsDialog) {
    TMainForm& f = makeForm();
    ProfileData& p = project.profile;
    for (int i = 0; i < 6; ++i) {
        StationData s;
        s.name = "V" + std::to_string(i + 1);
        s.x = 10.0 * (i % 3);
        s.y = 10.0 * (i / 3);
        s.z = 100 + 7 * i;
        p.stations.push_back(s);
    }
    p.lines.resize(1);
    p.lines[0].stations = {0, 1, 2, 3, 4, 5};
    p.currentLine = 0;
    p.lineStations = StationArray(std::vector<StationData>(p.stations.begin(), p.stations.end()));
    Tplfrm* map = nullptr;
    int setupShown = 0;
    size_t levels = 0, labels = 0;
    dialogs.onExec = [&](QDialog* d) {
        if (auto* form = qobject_cast<TSetupObjectsForm*>(d)) {
            ++setupShown;
            EXPECT_EQ(form->pseudoSection, map->PseudoSection1);
            form->PSLevNum->setValue(5);
            QTest::mouseClick(form->applyButton, Qt::LeftButton);
            return 0;
        }
        map = qobject_cast<Tplfrm*>(d);
        if (!map) return 0;
        QTest::mouseClick(map->SpeedButton3, Qt::LeftButton);  // topography
        QTest::mouseClick(map->SpeedButton4, Qt::LeftButton);  // repaint
        dialogs.popupAnswers.push_back(QStringLiteral("Setup"));
        map->PseudoSection1->mouseZone = 2;
        map->PseudoSection1->SectionDblClick();
        levels = map->PseudoSection1->data.levels.size();
        map->Chart1->replot(QCustomPlot::rpImmediateRefresh);
        map->Chart1->grab();
        labels = map->PseudoSection1->barLabels.size();
        return 0;
    };
    f.runCommand("Planedata1");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(setupShown, 1);
    EXPECT_EQ(levels, 5u);
    EXPECT_EQ(labels, 5u);
}

// "Apply" in the map's "Setup" acts before the dialog closes: the map's levels, its bands and
// its colour bar follow the new level count and the user's limits at once, and agree.
TEST_F(MainFormTest, ApplyInThePlaneMapsSetupReachesTheMapAndItsBarBeforeClose) {
    TMainForm& f = makeForm();
    ProfileData& p = project.profile;
    for (int i = 0; i < 6; ++i) {
        StationData s;
        s.name = "V" + std::to_string(i + 1);
        s.x = 10.0 * (i % 3);
        s.y = 10.0 * (i / 3);
        s.z = 100 + 7 * i;
        p.stations.push_back(s);
    }
    p.lines.resize(1);
    p.lines[0].stations = {0, 1, 2, 3, 4, 5};
    p.currentLine = 0;
    p.lineStations = StationArray(std::vector<StationData>(p.stations.begin(), p.stations.end()));
    Tplfrm* map = nullptr;
    struct Seen {
        size_t levels = 0;
        std::vector<std::string> barTexts, levelTexts;
        double low = 0, high = 0;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        TPseudoSection* s = map->PseudoSection1;
        Seen v;
        v.levels = s->data.levels.size();
        map->Chart1->replot(QCustomPlot::rpImmediateRefresh);
        map->Chart1->grab();
        // The bar writes its labels from the top (the highest level) down.
        for (const auto& l : s->barLabels) v.barTexts.insert(v.barTexts.begin(), l.text.toStdString());
        const arofdoubleM shown(s->data.levels.begin(),
                                s->data.levels.begin() + std::min<std::ptrdiff_t>(s->data.levelCount, s->data.levels.size()));
        for (const std::string& t : LevelLabels(shown)) v.levelTexts.push_back(t);
        if (!s->data.levels.empty()) v.low = s->data.levels.front(), v.high = s->data.levels.back();
        seen.push_back(v);
    };
    dialogs.onExec = [&](QDialog* d) {
        if (auto* form = qobject_cast<TSetupObjectsForm*>(d)) {
            form->PSLevNum->setValue(4);
            QTest::mouseClick(form->applyButton, Qt::LeftButton);
            look();
            form->PSuseExternal->setChecked(true);
            form->PSExtMin->setText(QStringLiteral("110"));
            form->PSExtMax->setText(QStringLiteral("130"));
            QTest::mouseClick(form->applyButton, Qt::LeftButton);
            look();
            return 0;
        }
        map = qobject_cast<Tplfrm*>(d);
        if (!map) return 0;
        QTest::mouseClick(map->SpeedButton3, Qt::LeftButton);  // topography
        QTest::mouseClick(map->SpeedButton4, Qt::LeftButton);  // repaint
        look();
        dialogs.popupAnswers.push_back(QStringLiteral("Setup"));
        map->PseudoSection1->mouseZone = 2;
        map->PseudoSection1->SectionDblClick();
        return 0;
    };
    f.runCommand("Planedata1");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0].levels, 4u);
    EXPECT_EQ(seen[1].levels, 4u);
    EXPECT_EQ(seen[2].levels, 4u);
    for (size_t k = 0; k < seen.size(); ++k) {
        EXPECT_EQ(seen[k].barTexts, seen[k].levelTexts) << k;  // every label is a level of the bands
        EXPECT_FALSE(seen[k].barTexts.empty()) << k;
    }
    EXPECT_GE(seen[2].low, 110.0);
    EXPECT_LE(seen[2].high, 130.0);
}

}  // namespace
}  // namespace quor
