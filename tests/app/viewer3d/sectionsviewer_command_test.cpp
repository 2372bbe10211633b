// The main window's "3D sections " with the program's own viewer: the project's lines become its
// rows, the parameter choice follows the stations, and the viewer stays embedded. One viewer
// serves the program's life.
#include <QComboBox>
#include <QToolButton>

#include "app/optionscommands.h"
#include "core/model_fixtures.h"
#include "mainform_fixture.h"
#include "ui/chart/chartseries.h"
#include "ui/grid/stringgrid.h"
#include "ui/viewkit/sectionsviewer.h"
#include "views/viewer3d/sectionsviewer.h"

namespace quor {
namespace {

StationData Station3d(double z, arofdoubleM rho, arofdoubleM eta) {
    StationData s;
    s.z = z;
    s.depth = {0, 5, 20};
    s.params[0] = std::move(rho);
    s.hasParamKind[0] = !s.params[0].empty();
    s.params[1] = std::move(eta);
    s.hasParamKind[1] = !s.params[1].empty();
    return s;
}

class SectionsViewerCommand : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterSectionsViewer();  // as at start-up (other tests install viewers of their own)
    }
    void TearDown() override {
        MainFormTest::TearDown();
        RegisterSectionsViewer();
    }
    // Two lines of two stations; the last station has a polarizability model.
    void twoLines() {
        std::vector<StationData> st;
        for (int i = 0; i < 4; ++i)
            st.push_back(Station3d(1.0 * i, {100, 10, 1000}, i == 3 ? arofdoubleM{1, 2, 3} : arofdoubleM{}));
        test::installProject(std::move(st), 0);
        project.profile.lines.push_back({{0, 1}, {{100, 200}, {100, 260}}, {0, 60}});
        project.profile.lines.push_back({{2, 3}, {{0.5, 7}, {50, 7}, {99.5, 8}}, {0, 50}});
    }
};

TEST_F(SectionsViewerCommand, TheProjectsLinesFillTheEmbeddedViewer) {
    twoLines();
    TMainForm& f = makeForm();
    ASSERT_TRUE(f.action("N3Dsections1")->isEnabled());
    Tsect3dfrm* shown = nullptr;
    QStringList rows;
    QStringList items;
    bool embedded = false, openHidden = false, checked = false;
    dialogs.onExec = [&](QDialog* d) {
        shown = dynamic_cast<Tsect3dfrm*>(d);
        if (!shown) return 0;
        StringGrid* g = shown->AdvStringGrid1;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c) cells << g->cell(c, r);
            rows << cells.join('|');
        }
        checked = g->checkBoxState(6, 1) && g->checkBoxState(6, 2);
        for (int i = 0; i < shown->ComboBox1->count(); ++i) items << shown->ComboBox1->itemText(i);
        embedded = shown->embedded();
        openHidden = shown->SpeedButton4->isHidden();
        return 0;
    };
    f.runCommand("N3Dsections1");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(dialogs.calls.back().caption, "3D sections viewer");
    EXPECT_EQ(rows, (QStringList{"#|Line|X0|Y0|X1|Y1", "1|line1|100|200|100|260", "2|line2|0.5|7|99.5|8"}));
    EXPECT_TRUE(checked);
    // A station with a polarizability model offers both parameters.
    EXPECT_EQ(items, (QStringList{"Resistivity", "Polarizability"}));
    EXPECT_TRUE(embedded);
    EXPECT_TRUE(openHidden);
    ASSERT_EQ(shown->viewerState().sections.size(), 3u);
    EXPECT_FALSE(shown->viewerState().sections[1].cells.empty());
    EXPECT_EQ(shown->Series1->count(), 5);

    // The same viewer the next time, filled again.
    Tsect3dfrm* first = shown;
    shown = nullptr;
    f.runCommand("N3Dsections1");
    EXPECT_EQ(shown, first);
}

TEST_F(SectionsViewerCommand, ResistivityAloneHidesTheParameterChoice) {
    std::vector<StationData> st;
    for (int i = 0; i < 2; ++i) st.push_back(Station3d(0, {100, 10, 1000}, {}));
    test::installProject(std::move(st), 0);
    project.profile.lines.push_back({{0, 1}, {{0, 0}, {60, 0}}, {0, 60}});
    TMainForm& f = makeForm();
    bool choiceHidden = false;
    dialogs.onExec = [&](QDialog* d) {
        if (auto* v = dynamic_cast<Tsect3dfrm*>(d)) choiceHidden = !v->Panel2->isVisible() && v->ComboBox1->count() == 0;
        return 0;
    };
    f.runCommand("N3Dsections1");
    EXPECT_TRUE(choiceHidden);
}

}  // namespace
}  // namespace quor
