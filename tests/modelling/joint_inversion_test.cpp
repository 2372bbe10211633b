// Joint inversion of VES and MT data of one station.
#include <gtest/gtest.h>

#include <cmath>

#include "core/settings/headless_host.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "inversion_fixtures.h"
#include "modelling/stationcompute.h"
#include "modelling/stationinversion.h"

namespace quor {
namespace {

class JointInversion : public ::testing::Test {
protected:
    void SetUp() override {
        saved = CaptureSettings();
        RestoreDefaultSettings();
        waterResistivity = 0.0;
        stopRequested = false;
        setHost(&headless);
        test::UseProfile({0, 0}, sp);
    }
    void TearDown() override {
        setHost(nullptr);
        ApplySettings(saved);
        project.profile = ProfileData();
        project.currentStation = -1;
    }
    // Station with VES and MT data of the true model, carrying the start model.
    void UseStation(const arofdoubleM& rho, const arofdoubleM& h, const arofdoubleM& rho0, const arofdoubleM& h0) {
        StationData st = test::ModelStation(rho, arofdoubleM(rho.size(), 0.0), h, sp.size());
        st.hasDataKind = {true, false};
        SetStationSpacings(st);
        test::ObserveOwnResponse(st);
        for (int i = 0; i <= 20; ++i) st.mtSamples.push_back(MtSample{1e-6 * std::pow(10.0, i * 0.25), 0, 0, 1, 0, 0});
        ComputeMtResponse(st);
        for (MtSample& s : st.mtSamples) s.rhoObserved = s.rhoComputed, s.phaseObserved = s.phaseComputed;
        StationData start = test::ModelStation(rho0, arofdoubleM(rho0.size(), 0.0), h0, sp.size());
        static_cast<LayerModel&>(st) = static_cast<const LayerModel&>(start);
        project.profile.lineStations = StationArray(std::vector<StationData>{st});
        project.currentStation = 0;
    }
    StationData& Station() { return project.profile.lineStations[0]; }

    const arofdoubleM sp = test::LogSpacings(1, 30, 16);
    HeadlessHost headless;
    SettingsSnapshot saved;
};

// The VES spacings reach 30 m, so the basement below 45 m is beyond them: VES alone fits its
// data with a wrong basement, the MT samples pin it down.
TEST_F(JointInversion, MtSamplesResolveWhatTheVesCannotSee) {
    const arofdoubleM rho{100, 20, 1000}, h{5, 40};
    double basementError[2], depthError[2];
    for (const bool joint : {false, true}) {
        SCOPED_TRACE(joint ? "joint" : "VES alone");
        jointInversion = joint;
        UseStation(rho, h, {50, 50, 50}, {3, 10});
        InvertStation(Station());
        const StationData& st = Station();
        ASSERT_EQ(st.params[0].size(), 3u);
        // Both fit the VES data.
        EXPECT_LT(st.kindMisfit[0], 1.0);
        EXPECT_NEAR(st.params[0][0], 100.0, 1.0);
        basementError[joint] = std::fabs(st.params[0][2] / rho[2] - 1);
        depthError[joint] = std::fabs(st.depth[2] - st.depth[0] - 45.0) / 45.0;
        // The MT response computed for the result (the run ends with it).
        double mtRho = 0, mtPhase = 0;
        for (const MtSample& s : st.mtSamples) {
            mtRho = std::max(mtRho, std::fabs(s.rhoComputed / s.rhoObserved - 1));
            mtPhase = std::max(mtPhase, std::fabs(s.phaseComputed - s.phaseObserved));
        }
        if (joint) {
            EXPECT_LT(mtRho, 0.01);
            EXPECT_LT(mtPhase, 0.5);
            EXPECT_NEAR(st.params[0][1], 20.0, 0.4);
            EXPECT_NEAR(st.thickness[1], 40.0, 0.8);
        } else {
            EXPECT_GT(mtRho, 0.1);
        }
    }
    EXPECT_LT(basementError[1], 0.02);
    EXPECT_LT(basementError[1], basementError[0] / 10);
    EXPECT_LT(depthError[1], depthError[0]);
}

}  // namespace
}  // namespace quor
