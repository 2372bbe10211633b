// Point edits of the measured data: each change reaches exactly its datum, and a change that
// names no datum of the line is skipped without touching anything.
#include "core/project/dataedit.h"

#include <gtest/gtest.h>

#include "model_fixtures.h"

namespace quor {
namespace {

// Builds two identical stations with data kinds 0 and 1 and three points per curve; kind 0 gets a
// second curve, so curve 1 exists for kind 0 only, which the out-of-range cases below rely on.
ProfileData twoStations() {
    ProfileData p;
    std::vector<StationData> st;
    for (int i = 0; i < 2; ++i) {
        StationData s = test::makeModelStation({100, 10}, {}, {5});
        test::setCurves(s, {1, 2, 5}, {50, 60, 70}, {1, 2, 3});
        s.observed[0].push_back({7, 8, 9});  // a second curve of kind 0
        s.computed[0].push_back({0, 0, 0});
        s.weights[0].push_back({1, 1, 1});
        st.push_back(s);
    }
    p.stations = StationArray(std::move(st));
    // Changes and the checks below reach stations through lineStations, so it is made to share the
    // array just built.
    p.lineStations.shareWith(p.stations);
    return p;
}

TEST(DataEdit, EachChangeReachesItsDatumOnly) {
    struct Case {
        const char* what;
        PointChange change;
        bool applied;
    } const cases[] = {
        {"observed", {1, 0, 1, 2, DataField::Observed, 99}, true},
        {"computed", {0, 1, 0, 0, DataField::Computed, 4}, true},
        {"weight", {0, 0, 0, 1, DataField::Weight, 0.5}, true},
        {"deleted", {1, 1, 0, 1, DataField::Observed, NoValueMarker}, true},
        {"station past the line", {2, 0, 0, 0, DataField::Observed, 1}, false},
        {"negative station", {-1, 0, 0, 0, DataField::Observed, 1}, false},
        {"kind 2", {0, 2, 0, 0, DataField::Weight, 1}, false},
        {"curve past the kind", {0, 1, 1, 0, DataField::Observed, 1}, false},
        {"point past the curve", {0, 0, 0, 3, DataField::Observed, 1}, false},
        {"negative point", {0, 0, 0, -1, DataField::Observed, 1}, false},
    };
    // Each case starts from fresh data, so no earlier case's edit can leak into the next
    // comparison.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileData p = twoStations();
        // Built anew instead of copied from p, so it keeps the untouched values to compare
        // against.
        const ProfileData before = twoStations();
        // An applied change counts one and a skipped change counts zero; the changes are given as
        // {station, kind, curve, point, field, value}.
        EXPECT_EQ(ApplyPointChanges(p, {c.change}), c.applied ? 1 : 0);
        for (size_t s = 0; s < 2; ++s)
            for (size_t k = 0; k < 2; ++k) {
                const StationData& a = p.lineStations[s];
                const StationData& b = before.lineStations[s];
                for (DataField f : {DataField::Observed, DataField::Computed, DataField::Weight}) {
                    const auto& got = f == DataField::Observed ? a.observed[k] : f == DataField::Computed ? a.computed[k] : a.weights[k];
                    const auto& was = f == DataField::Observed ? b.observed[k] : f == DataField::Computed ? b.computed[k] : b.weights[k];
                    for (size_t cv = 0; cv < got.size(); ++cv)
                        for (size_t i = 0; i < got[cv].size(); ++i) {
                            // Only the single datum that an applied change names may differ; every
                            // other value must stay as it was. A skipped change must leave every
                            // value as it was.
                            const bool target = c.applied && static_cast<int>(s) == c.change.station &&
                                                static_cast<int>(k) == c.change.kind && f == c.change.field &&
                                                static_cast<int>(cv) == c.change.curve &&
                                                static_cast<int>(i) == c.change.point;
                            EXPECT_EQ(got[cv][i], target ? c.change.value : was[cv][i]);
                        }
                }
            }
    }
}

TEST(DataEdit, ListsApplyInOrderAndCountWhatWasApplied) {
    ProfileData p = twoStations();
    const std::vector<PointChange> changes = {{0, 0, 0, 0, DataField::Observed, 1},
                                              {0, 0, 0, 0, DataField::Observed, 2},
                                              {5, 0, 0, 0, DataField::Observed, 3}};
    // The third change names station 5, past the two-station line, so it is skipped and only two
    // are counted; the first two both name the same datum.
    EXPECT_EQ(ApplyPointChanges(p, changes), 2);
    EXPECT_EQ(p.lineStations[0].observed[0][0][0], 2);  // the later change wins
    // Gives the address of the named datum, or null for a change that names none.
    EXPECT_EQ(PointChangeTarget(p, changes[2]), nullptr);
    EXPECT_EQ(PointChangeTarget(p, changes[0]), &p.lineStations[0].observed[0][0][0]);
}

}  // namespace
}  // namespace quor
