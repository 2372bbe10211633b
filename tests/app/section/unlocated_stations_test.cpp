// Stations whose file gives no location (or an unreadable one), opened with File > "Open data"
// among located stations: the line runs between located stations only, such a station keeps its
// place in the file's order, and the plan and the sections keep the located stations at their
// true distances instead of stretching out to the no-value marker.
#include <QApplication>
#include <QDialog>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/numerics/arrays.h"
#include "app/views/layout.h"
#include "mainform_fixture.h"
#include "test_support.h"
#include "ui/grid/stringgrid.h"
#include "modelling/engine_registration.h"
#include "ui/chart/chartaxis.h"
#include "views/section/modelsection.h"
#include "views/section/pseudosection.h"
#include "views/survey/stationlocations.h"
#include "views/survey/stationplan.h"

namespace quor {
namespace {

// One ".usf" sounding block, Schlumberger, five spacings; location is the text after
// "/ Location:" (no location line when null).
std::string usfBlock(const std::string& name, const char* location) {
    std::string s = "//\n/ Array: Schlumberger\n/ Sounding_name: " + name + "\n";
    if (location) s += std::string("/ Location: ") + location + "\n";
    s += "/ Points: 5\nIndex, Spacing, MN, Resistivity, Mask, Chargeability\n";
    const double spacings[] = {1.5, 3, 6, 12, 25};
    for (int i = 0; i < 5; ++i)
        s += std::to_string(i + 1) + ", " + std::to_string(spacings[i]) + ", 1, " + std::to_string(100 + 20 * i) +
             ", 1, " + std::to_string(10 + i) + "\n";
    return s;
}

// One ".ves" station: its name, its position line (none when null) and five spacings.
std::string vesStation(const std::string& name, const char* position) {
    std::string s = "name: " + name + "\n";
    if (position) s += std::string(position) + "\n";
    s += "AB/2 MN ro_a eta_a\n";
    const double spacings[] = {1.5, 3, 6, 12, 25};
    for (int i = 0; i < 5; ++i)
        s += std::to_string(spacings[i]) + " 1 " + std::to_string(100 + 20 * i) + " " + std::to_string(1 + i) + "\n";
    return s;
}

// Both sections' position axes span the stations' positions from first to last and no more
// than a little beyond them; the model section, when asked for, through model.
void expectSectionsSpan(double first, double last, TModelSection** modelOut = nullptr) {
    const double span = last - first;
    auto* model = dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]);
    auto* pseudo = dynamic_cast<TPseudoSection*>(viewRegistry().pseudoSections[0]);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(pseudo, nullptr);
    model->replot(QCustomPlot::rpImmediateRefresh);
    pseudo->replot(QCustomPlot::rpImmediateRefresh);
    for (const ChartAxis* axis : {model->bottomAxis(), pseudo->bottomAxis()}) {
        EXPECT_LE(axis->minimum(), first + 1e-6);
        EXPECT_GE(axis->minimum(), first - 0.2 * span);
        EXPECT_GE(axis->maximum(), last - 1e-6);
        EXPECT_LE(axis->maximum(), last + 0.2 * span);
    }
    if (modelOut) *modelOut = model;
}

struct FileCase {
    const char* label;
    const char* fileName;
    std::string text;
    std::vector<std::string> order;  // the stations along the line
    arofdoubleM positions;           // and their positions
    arofcomplexM ends;               // the line built (none without two located stations)
    bool planShown;                  // the lines dialog opens (the stations spread over the plan)
    bool locationsAsked = false;     // "Stations locations" asks for coordinates (two stations
                                     // the plan cannot tell apart)
};

const double kDiagonal = std::hypot(50.0, 50.0);

std::vector<FileCase> fileCases() {
    const std::string head = "// Sounding file\n";
    const arofcomplexM usfEnds{{100.5, 200.5}, {150.5, 250.5}};
    const std::vector<std::string> u123{"U1", "U2", "U3"};
    const arofdoubleM usfPositions{0, kDiagonal / 2, kDiagonal};
    auto usf = [&](const char* u2) {
        return head + usfBlock("U1", "100.5, 200.5") + usfBlock("U2", u2) + usfBlock("U3", "150.5, 250.5");
    };
    const arofcomplexM vesEnds{{0, 0}, {40, 0}};
    const std::vector<std::string> v123{"V1", "V2", "V3"};
    auto ves = [&](const char* v2) { return vesStation("V1", "XYZ: 0 0 3") + vesStation("V2", v2) + vesStation("V3", "XYZ: 40 0 3"); };
    return {
        {"usfNan", "nan.usf", usf("nan, nan"), u123, usfPositions, usfEnds, true},
        {"usfNoLocationLine", "none.usf", usf(nullptr), u123, usfPositions, usfEnds, true},
        {"usfStars", "stars.usf", usf("*, *"), u123, usfPositions, usfEnds, true},
        // Only an X: no place on the plan either. After the last located station it goes on
        // at their step per place.
        {"usfOnlyX", "onlyx.usf",
         head + usfBlock("U1", "100.5, 200.5") + usfBlock("U3", "150.5, 250.5") + usfBlock("U4", "300"),
         {"U1", "U3", "U4"}, {0, kDiagonal, 2 * kDiagonal}, usfEnds, true},
        {"vesNoXyz", "noxyz.ves", ves(nullptr), v123, {0, 20, 40}, vesEnds, false},
        {"vesStarX", "starx.ves", ves("XYZ: * 0 5"), v123, {0, 20, 40}, vesEnds, false},
        {"vesNanX", "nanx.ves", ves("x = nan"), v123, {0, 20, 40}, vesEnds, false},
        {"vesStarZ", "starz.ves", ves("XYZ: 100 0 *"), v123, {0, 20, 40}, vesEnds, false},
        // No station has a location: the file's order, one metre apart.
        {"vesNoneLocated", "none.ves", vesStation("V1", nullptr) + vesStation("V2", nullptr) + vesStation("V3", nullptr),
         v123, {0, 1, 2}, {}, false, true},
    };
}

class UnlocatedStations : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterModellingEngine();
    }
};

TEST_F(UnlocatedStations, KeepTheirPlaceAndTheLocatedOnesTheirDistances) {
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.label);
        project = po();
        const std::string file = path(c.fileName);
        std::ofstream(file, std::ios::binary) << c.text;

        TMainForm& f = makeForm();
        f.resize(1280, 900);
        f.show();
        // The plan as the lines dialog shows it; closed with OK.
        bool planShown = false, locationsAsked = false;
        double planX[2] = {0, 0}, planY[2] = {0, 0};
        dialogs.onExec = [&](QDialog* d) {
            if (d->objectName() == "crdfrm") locationsAsked = true;
            auto* lines = dynamic_cast<TFormsurv*>(d);
            if (!lines) return int(QDialog::Rejected);
            planShown = true;
            lines->resize(900, 600);
            QApplication::processEvents();
            lines->Chart1->replot(QCustomPlot::rpImmediateRefresh);
            planX[0] = lines->Chart1->bottomAxis()->minimum(), planX[1] = lines->Chart1->bottomAxis()->maximum();
            planY[0] = lines->Chart1->leftAxis()->minimum(), planY[1] = lines->Chart1->leftAxis()->maximum();
            // No station is projected from the marker onto the line.
            for (const p3& st : lines->plan().stations)
                if (IsMissing(st.x) || IsMissing(st.y)) EXPECT_EQ(st.projX, NoValueMarker) << st.name;
            return int(QDialog::Accepted);
        };
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(file), 1});
        f.action("Opendatafile1")->trigger();
        dialogs.onExec = nullptr;

        const ProfileData& p = project.profile;
        ASSERT_EQ(p.lineStations.size(), c.order.size());
        for (size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(p.lineStations[i].name, c.order[i]) << i;
            EXPECT_NEAR(p.lineStations[i].linePos, c.positions[i], 1e-6) << c.order[i];
        }

        // The line and its chainages.
        if (c.ends.empty()) {
            EXPECT_TRUE(p.lines.empty());
        } else {
            ASSERT_EQ(p.lines.size(), 1u);
            EXPECT_EQ(p.lines[0].points, c.ends);
            ASSERT_EQ(p.lines[0].values.size(), c.order.size());
            for (size_t i = 0; i < c.order.size(); ++i)
                EXPECT_NEAR(p.lines[0].values[i], c.positions[i], 1e-6) << i;
        }

        // The plan: around the located stations (its scale may widen one axis).
        EXPECT_EQ(planShown, c.planShown);
        EXPECT_EQ(locationsAsked, c.locationsAsked);
        if (c.planShown) {
            EXPECT_LT(planX[0], 100.5);
            EXPECT_GT(planX[1], 150.5);
            EXPECT_LT(planY[0], 200.5);
            EXPECT_GT(planY[1], 250.5);
            EXPECT_LT(planX[1] - planX[0], 200.0);
            EXPECT_LT(planY[1] - planY[0], 200.0);
        }

        // Both sections span the stations' positions and no more than a little beyond them.
        TModelSection* model = nullptr;
        ASSERT_NO_FATAL_FAILURE(expectSectionsSpan(c.positions.front(), c.positions.back(), &model));
        const double first = c.positions.front(), last = c.positions.back(), span = last - first;
        EXPECT_LE(model->xMin, first + 1e-6);
        EXPECT_GE(model->xMax, last - 1e-6);
        EXPECT_LE(model->xMax - model->xMin, 1.4 * span);
        form.reset();
    }
}

// The row of a station in the "Stations locations" table.
int tableRow(StringGrid* g, const char* name) {
    for (int r = 1; r < g->rowCount(); ++r)
        if (g->cell(0, r) == name) return r;
    ADD_FAILURE() << "no row " << name;
    return 1;
}

// A station without a location (U) on a line whose stations have one: it stands where its line,
// its place in that line's order and its neighbours put it, after "Set lines/coordinates" with
// its Table and "Goto Interpretation mode", and on the line chosen in the line selector; both
// sections run over that line's stations.
TEST_F(UnlocatedStations, FollowTheirLineThroughTheLinesDialog) {
    // One "Set lines/coordinates": the active line set, the Table edited (when there is an edit),
    // then "Goto Interpretation mode".
    struct Pass {
        int activeLine;
        std::function<void(StringGrid*)> table;
    };
    auto tick = [](const char* name, bool on) {
        return [name, on](StringGrid* g) {
            const int row = tableRow(g, name);
            EXPECT_NE(g->checkBoxState(4, row), on) << name;
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, g->cellRect(4, row).center()));
            EXPECT_EQ(g->checkBoxState(4, row), on) << name;
        };
    };
    auto typeY = [](const char* name, const char* y) {
        return [name, y](StringGrid* g) { EXPECT_TRUE(g->editCell(2, tableRow(g, name), y)) << name; };
    };
    struct Case {
        const char* what;
        const char* file;
        std::vector<Pass> passes;
        int line;  // chosen in the line selector at the end (0-based)
        std::vector<std::string> order;
        arofdoubleM positions;
        const char* added = nullptr;  // a file of data added first (its dialogs closed unchanged)
    };
    const std::vector<std::string> line1{"S1", "S2", "U", "S4", "S5"};
    auto both = [](auto a, auto b) {
        return [a, b](StringGrid* g) { a(g), b(g); };
    };
    const std::vector<Case> cases = {
        {"off line 1, onto line 2", "unlocated_two_lines.qlf", {{1, tick("U", false)}, {2, tick("U", true)}}, 1,
         {"U", "T1", "T2", "T3", "T4"}, {90, 100, 110, 120, 130}},
        {"the spread typed and taken back", "unlocated_a1000.qlf", {{1, typeY("S5", "5")}, {1, typeY("S5", "0")}}, 0,
         line1, {1000, 1010, 1020, 1030, 1040}},
        {"the dialog unchanged over a spread", "unlocated_spread_order.qlf", {{1, nullptr}}, 0, line1,
         {0, 10, 20, 30, 40}},
        {"added, then ticked onto line 1", "unlocated_two_lines.qlf", {{1, both(tick("W1", true), tick("W2", true))}},
         0, {"S1", "S2", "U", "S4", "S5", "W1", "W2"}, {0, 10, 20, 30, 40, 50, 60}, "unlocated_added.qlf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        project = po();
        const std::string file = path(c.file);
        std::filesystem::copy_file(test::dataPath(std::string("open/") + c.file), file,
                                   std::filesystem::copy_options::overwrite_existing);
        TMainForm& f = makeForm();
        f.resize(1280, 900);
        f.show();
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(file), 1});
        f.action("Opendatafile1")->trigger();
        ASSERT_FALSE(project.profile.lines.empty());
        if (c.added) {
            const std::string more = path(c.added);
            std::filesystem::copy_file(test::dataPath(std::string("open/") + c.added), more,
                                       std::filesystem::copy_options::overwrite_existing);
            dialogs.yesNoAnswers.push_back(true);  // "Add data in existing project"
            dialogs.onExec = [](QDialog* d) {
                if (auto* lines = dynamic_cast<TFormsurv*>(d)) {
                    lines->show();
                    QTest::mouseClick(lines->SpeedButton4, Qt::LeftButton);  // "Goto Interpretation mode"
                    return d->result();
                }
                return int(QDialog::Rejected);  // "Stations locations" closed
            };
            dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(more), 1});
            f.action("Opendatafile1")->trigger();
            dialogs.onExec = nullptr;
            ASSERT_EQ(project.profile.stations.size(), 11u);
        }

        for (const Pass& pass : c.passes) {
            int tables = 0;
            dialogs.onExec = [&](QDialog* d) {
                if (auto* table = dynamic_cast<Tcrdfrm*>(d)) {
                    ++tables;
                    table->show();
                    pass.table(table->AdvStringGrid1);
                    return int(QDialog::Rejected);  // closed
                }
                auto* lines = dynamic_cast<TFormsurv*>(d);
                if (!lines) return int(QDialog::Rejected);
                lines->resize(900, 600);
                lines->show();
                lines->SpinEdit2->setValue(pass.activeLine);
                if (pass.table) QTest::mouseClick(lines->SpeedButton9, Qt::LeftButton);  // "Table"
                QTest::mouseClick(lines->SpeedButton4, Qt::LeftButton);  // "Goto Interpretation mode"
                return d->result();
            };
            f.action("Setlines1")->trigger();
            dialogs.onExec = nullptr;
            EXPECT_EQ(tables, pass.table ? 1 : 0);
        }
        f.lineSelector()->setCurrentIndex(c.line);
        ASSERT_EQ(project.profile.currentLine, c.line);
        ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));

        const ProfileData& p = project.profile;
        std::vector<std::string> order;
        arofdoubleM positions;
        for (const StationData& s : p.lineStations) order.push_back(s.name), positions.push_back(s.linePos);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(positions, c.positions);

        ASSERT_NO_FATAL_FAILURE(expectSectionsSpan(c.positions.front(), c.positions.back()));
        // The status names the current station and its position.
        const int current = project.currentStation;
        ASSERT_TRUE(current >= 0 && static_cast<size_t>(current) < order.size());
        EXPECT_TRUE(f.statusPanelText(5).startsWith(QString::fromStdString("Station: " + order[static_cast<size_t>(current)] +
                                                                           ", position ") +
                                                    QString::number(positions[static_cast<size_t>(current)]) + ","))
            << f.statusPanelText(5).toStdString();
        form.reset();
    }
}

}  // namespace
}  // namespace quor
