// The main window's "3D sections " with the program's own viewer: the project's lines become its
// rows, the parameter choice follows the stations, and the viewer stays embedded. One viewer
// serves the program's life.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QLineEdit>
#include <QToolButton>

#include <functional>

#include "app/application.h"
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

// The depth plane's values (its crossing points).
std::vector<double> PlaneValues(const SectionViewerState& state) {
    std::vector<double> values;
    const arp3d& p = state.sections.empty() ? arp3d{} : state.sections[0].points;
    for (size_t m = 1; m <= state.planePointCount && m < p.size(); ++m) values.push_back(p[m].value);
    return values;
}

// The viewer is filled anew at every opening: the depth plane, left on, is rebuilt with the
// sections (resistivity again after polarizability was shown, the models as they are now).
TEST_F(SectionsViewerCommand, TheDepthPlaneIsRebuiltWithTheSectionsAtEveryOpening) {
    std::vector<StationData> st;
    for (int i = 0; i < 4; ++i) st.push_back(Station3d(0, {100, 10, 1000}, {1, 2, 3}));
    test::installProject(std::move(st), 0);
    project.profile.lines.push_back({{0, 1}, {{0, 0}, {60, 0}}, {0, 60}});
    project.profile.lines.push_back({{2, 3}, {{0, 50}, {60, 50}}, {0, 60}});
    TMainForm& f = makeForm();
    std::vector<std::vector<double>> seen;
    std::function<void(Tsect3dfrm&)> act;
    dialogs.onExec = [&](QDialog* d) {
        auto* v = dynamic_cast<Tsect3dfrm*>(d);
        if (!v) return 0;
        if (act) act(*v);
        seen.push_back(PlaneValues(v->viewerState()));
        return 0;
    };
    // First opening: the plane on at 10 below the ground, then polarizability shown.
    act = [](Tsect3dfrm& v) {
        v.Edit1->setText(QStringLiteral("10"));
        v.CheckBox1->setChecked(true);
        v.CheckBox1Click();
        v.SpeedButton9->setChecked(true);
        v.SpeedButton9Click();
        v.ComboBox1->setCurrentIndex(1);
        v.ParameterChange(1);
    };
    f.runCommand("N3Dsections1");
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_FALSE(seen[0].empty());
    for (double value : seen[0]) EXPECT_LE(value, 3) << "polarizability";

    // Reopened: resistivity, the plane with it.
    act = nullptr;
    f.runCommand("N3Dsections1");
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_EQ(seen[1].size(), seen[0].size());
    for (double value : seen[1]) EXPECT_GE(value, 10) << "resistivity";

    // A model changed (as an inversion changes it): the plane shows the new one.
    for (StationData& s : project.profile.stations.items()) s.params[0] = {200, 20, 2000};
    f.runCommand("N3Dsections1");
    ASSERT_EQ(seen.size(), 3u);
    ASSERT_EQ(seen[2].size(), seen[1].size());
    for (size_t i = 0; i < seen[2].size(); ++i) EXPECT_NEAR(seen[2][i], 2 * seen[1][i], 1e-9 * seen[1][i]) << i;
}

// What a shown viewer offers: its file buttons, its rows and its parameter choice.
struct ViewerLook {
    Tsect3dfrm* viewer = nullptr;
    bool fileButtons = false;  // Open, Save, + and - all visible
    bool embedded = true;
    QStringList names;         // column 1 of rows 1..last
    bool choiceShown = false;
    QStringList items;
    size_t sections = 0;
    int meshedSections = 0;
};

ViewerLook LookAt(QDialog* d) {
    ViewerLook look;
    look.viewer = dynamic_cast<Tsect3dfrm*>(d);
    if (!look.viewer) return look;
    Tsect3dfrm* v = look.viewer;
    QCoreApplication::processEvents();  // the toolbar lays its widgets out
    look.fileButtons = v->SpeedButton4->isVisible() && v->SpeedButton5->isVisible() && v->SpeedButton1->isVisible() &&
                       v->SpeedButton6->isVisible();
    look.embedded = v->embedded();
    for (int r = 1; r < v->AdvStringGrid1->rowCount(); ++r) look.names << v->AdvStringGrid1->cell(1, r);
    look.choiceShown = v->Panel2->isVisible();
    for (int i = 0; i < v->ComboBox1->count(); ++i) look.items << v->ComboBox1->itemText(i);
    look.sections = v->viewerState().sections.size();
    for (const fdata& s : v->viewerState().sections)
        if (!s.cells.empty() && s.sourceKind == 0) ++look.meshedSections;
    return look;
}

TEST_F(SectionsViewerCommand, WithoutLinesTheViewerOpensInItsFileMode) {
    // First a project with lines (embedded), then one without: the viewer comes back in its
    // file mode, empty, with its file buttons.
    twoLines();
    TMainForm& f = makeForm();
    std::vector<ViewerLook> looks;
    dialogs.onExec = [&](QDialog* d) {
        looks.push_back(LookAt(d));
        return 0;
    };
    f.runCommand("N3Dsections1");
    project.profile.lines.clear();
    ASSERT_TRUE(f.action("N3Dsections1")->isEnabled());
    f.runCommand("N3Dsections1");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_TRUE(looks[0].embedded);
    EXPECT_FALSE(looks[0].fileButtons);
    ASSERT_NE(looks[1].viewer, nullptr);
    EXPECT_FALSE(looks[1].embedded);
    EXPECT_TRUE(looks[1].fileButtons);
    EXPECT_EQ(looks[1].names, QStringList{""});
    EXPECT_EQ(looks[1].sections, 1u);
    EXPECT_FALSE(looks[1].choiceShown);
    EXPECT_EQ(looks[1].viewer->AdvStringGrid1->cell(1, 0), "File Name");

    // In the file mode a right press on row 1 loads a result file there.
    dialogs.fileAnswers.push_back(FileChoice{QStringLiteral(QUOR_TEST_DATA_DIR "/viewer3d/rho_line.q2d"), 1});
    looks[1].viewer->AdvStringGrid1MouseDown(1, 1, Qt::RightButton);
    EXPECT_EQ(looks[1].viewer->AdvStringGrid1->cell(1, 1), "rho_line.q2d");
    EXPECT_EQ(looks[1].viewer->viewerState().sections.size(), 2u);
}

class ViewerCommandLine : public SectionsViewerCommand {
protected:
    // The fixture's result files copied beside a viewer project naming them by their names.
    std::string viewerProject() {
        for (const char* name : {"rho_line.q2d", "eta_line.q2d"})
            EXPECT_TRUE(QFile::copy(QStringLiteral(QUOR_TEST_DATA_DIR "/viewer3d/") + name,
                                    QString::fromStdString(path(name))));
        const std::string prj = path("two lines.prj");
        QFile file(QString::fromStdString(prj));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\r\n\r\n0\r\n30 340 350\r\n1\r\nrho_line.q2d\r\n\r\neta_line.q2d\r\n\r\n");
        return prj;
    }
    ViewerLook startWith(const std::string& file) {
        TMainForm& f = makeForm();
        ViewerLook look;
        dialogs.onExec = [&](QDialog* d) {
            if (dynamic_cast<Tsect3dfrm*>(d)) look = LookAt(d);
            return 0;
        };
        TakeCommandLineFile(f, {QStringLiteral("QuorIP1D"), QString::fromStdString(file)});
        f.show();
        for (int i = 0; i < 100 && look.viewer == nullptr; ++i) QTest::qWait(50);
        dialogs.onExec = nullptr;
        return look;
    }
};

TEST_F(ViewerCommandLine, AViewerProjectOpensTheViewerWithItsSections) {
    const ViewerLook look = startWith(viewerProject());
    ASSERT_NE(look.viewer, nullptr);
    EXPECT_FALSE(look.embedded);
    EXPECT_TRUE(look.fileButtons);
    EXPECT_EQ(look.names, (QStringList{"", "rho_line.q2d", "eta_line.q2d"}));
    EXPECT_EQ(look.sections, 4u);
    EXPECT_EQ(look.meshedSections, 2);
    // The second file holds polarizability: both parameters are offered.
    EXPECT_TRUE(look.choiceShown);
    EXPECT_EQ(look.items, (QStringList{"Resistivity", "Polarizability"}));
    EXPECT_EQ(look.viewer->viewerState().viewRotation, 340);
    // The main window did not take the viewer's file as data.
    EXPECT_TRUE(project.profile.stations.empty());
}

TEST_F(ViewerCommandLine, AResultFileOpensTheViewerWithItInRowOne) {
    const ViewerLook look = startWith(QUOR_TEST_DATA_DIR "/viewer3d/rho_line.q2d");
    ASSERT_NE(look.viewer, nullptr);
    EXPECT_TRUE(look.fileButtons);
    EXPECT_EQ(look.names, QStringList{"rho_line.q2d"});
    EXPECT_EQ(look.meshedSections, 1);
    EXPECT_FALSE(look.choiceShown);
}

}  // namespace
}  // namespace quor
