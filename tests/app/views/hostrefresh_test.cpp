// The Qt host's refresh entries on a real project: every model edit leaves the station with
// the response and misfit of its new model, and the profile inversion walks the line.
#include <gtest/gtest.h>

#include "app/mainform.h"
#include "app/qthost.h"
#include "ui/viewkit/editroute.h"
#include "ui/viewkit/displaystate.h"
#include "core/project/layeredit.h"
#include "core/project/modelundo.h"
#include "modelling/inversion_fixtures.h"
#include "modelling/stationcompute.h"
#include "modelling/stationinversion.h"

namespace quor {
namespace {

class HostRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        saved = CaptureSettings();
        RestoreDefaultSettings();
        // Sets the Qt host over the form, so the edit entries and the inversion refresh the
        // station and write to the form's status bar.
        setHost(&qtHost);
        sp = test::LogSpacings(1, 100, 8);
        test::UseProfile({0, 0}, sp);
        std::vector<StationData> st;
        for (int i = 0; i < 3; ++i) {
            StationData s = test::ModelStation({100, 20, 300, 50}, {1, 5, 2, 3}, {3, 10, 20}, sp.size());
            SetStationSpacings(s);
            // The observed data become the response of the true model, so the start model set next
            // leaves a nonzero misfit for an edit to change.
            test::ObserveOwnResponse(s);
            s.params[0] = {150, 30, 200, 60};  // a start model that does not fit
            ComputeStation(s, true, true);
            // The computed model records the start model, matching what the station's response was
            // computed from.
            s.computedModel.params = s.params;
            s.computedModel.thickness = s.thickness;
            s.name = "S" + std::to_string(i);
            s.linePos = 10.0 * i;
            st.push_back(std::move(s));
        }
        project.profile.stations = StationArray(std::move(st));
        project.profile.lineStations.shareWith(project.profile.stations);
        project.currentStation = 0;
        // Undo starts empty, so each test's edits are its own history.
        ResetUndo(project.undoRecord);
    }
    void TearDown() override {
        setHost(nullptr);
        ApplySettings(saved);
        // A default project, so the next test starts from no stations.
        project = po{};
    }
    StationData& station(int i) { return project.profile.lineStations[static_cast<size_t>(i)]; }
    // The station's response and misfit are those of its model.
    void expectFresh(int i) {
        // A copy recomputed from the same model gives the response and misfit a refreshed station
        // must already hold.
        StationData fresh = station(i);
        ComputeStation(fresh, true, true);
        EXPECT_EQ(station(i).computed[0][0], fresh.computed[0][0]);
        EXPECT_EQ(station(i).misfit, fresh.misfit);
        // Status panel 3 shows the station's error text only if the host refreshed the form after
        // the change.
        EXPECT_EQ(form.statusPanelText(3).toStdString(), FormatStationError(station(i)));
    }

    SettingsSnapshot saved;
    arofdoubleM sp;
    TMainForm form;
    QtHost qtHost{&form};
};

TEST_F(HostRefresh, EveryModelEditEntryRecomputesTheStation) {
    struct Entry {
        const char* name;
        std::function<void()> run;
    };
    // Each entry edits station 0's model through a different route: layer commands, paste, a view
    // edit or the table.
    const Entry entries[] = {
        {"merge layers", [] { project.activeLayer = 0; ModelEditCommand(CmdMergeLayers, false); }},
        {"delete layer", [] { project.activeLayer = 1; ModelEditCommand(CmdDeleteLayer, false); }},
        {"paste", [] {
             project.editStation = project.profile.lineStations[2];
             project.editStation.params[0][0] = 77;
             ModelEditCommand(CmdPasteModel, false);
         }},
        {"view edit", [] {
             arofdoubleM v(project.profile.lineStations[0].params[0].size(), 0.0);
             v[0] = 33;
             editRoute().applyLayerEdit(0, 0, EditMode::WChangeParam, 0, v);
         }},
        {"table limits", [] { ModelTableEdit(0, OpSetLimits, 1, 1, 400, 500, false, false); }},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        const arofdoubleM before = station(0).computed[0][0];
        const double misfit = station(0).misfit;
        e.run();
        expectFresh(0);
        // Without this, an entry that left the model untouched would pass expectFresh trivially.
        EXPECT_TRUE(station(0).computed[0][0] != before || station(0).misfit != misfit);
    }
}

TEST_F(HostRefresh, ToEndRunVisitsEveryStationOnce) {
    // Two iterations keep the run short; the large alarm threshold avoids a question between
    // stations.
    maxiter = 2;
    eps_Alarm = 1e9;
    InvertStationRange(0, 2);
    // The run ends on the range's last station.
    EXPECT_EQ(project.currentStation, 2);
    EXPECT_FALSE(inversionRunning);
    for (int i = 0; i < 3; ++i) expectFresh(i);
}

}  // namespace
}  // namespace quor
