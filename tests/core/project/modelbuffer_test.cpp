/*
 * Tests the model buffer, which copies every station's current model into a numbered slot,
 * restores it, and names and plots the slots. The fixture builds ten stations with station 3
 * current and sends the dialogs and refresh calls to a recording headless host. A store asks once
 * for a name, and a cancelled name leaves every slot as it was. A restore changes only the
 * stations that hold the slot, and only when the current station holds it too. The host is
 * installed before each test and removed after it.
 */
#include <gtest/gtest.h>

#include "core/project/modelbuffer.h"
#include "core/settings/headless_host.h"
#include "model_fixtures.h"

namespace quor {
namespace {

using test::installProject;
using test::lineStation;
using test::makeModelStation;

// Records the text offered in the input box.
struct OfferHost : HeadlessHost {
    std::vector<std::string> offered;
    std::vector<std::string> captions, prompts;
    // Records the box's texts, then lets the base host answer, so its queued answers and cancel
    // flag still decide the result.
    std::string inputBox(const std::string& caption, const std::string& prompt, const std::string& def) override {
        offered.push_back(def);
        captions.push_back(caption);
        prompts.push_back(prompt);
        return HeadlessHost::inputBox(caption, prompt, def);
    }
};

struct BufferTest : ::testing::Test {
    OfferHost h;
    void SetUp() override {
        setHost(&h);
        std::vector<StationData> line;
        // Station i gets first resistivity 10+i, so a restore can be checked per station; for
        // example, station 7 holds 17.
        for (int i = 0; i < 10; ++i)
            line.push_back(makeModelStation({10.0 + i, 100, 1000}, {1, 2, 3}, {5, 20}, 0.0, "S" + std::to_string(i)));
        installProject(std::move(line), 3);
    }
    void TearDown() override { setHost(nullptr); }
};

TEST_F(BufferTest, StoreFillsTheSlotOfEveryStationWithOneName) {
    h.inputAnswers = {"good fit"};
    lineStation(7).x = 70;
    StoreModelsInBuffer(2);
    // Slots count from zero but are offered from 1, so slot 2 defaults to "model 3".
    ASSERT_EQ(h.offered, std::vector<std::string>{"model 3"});
    // The box has no caption and no prompt: it offers the name alone.
    EXPECT_EQ(h.captions.back(), "");
    EXPECT_EQ(h.prompts.back(), "");
    for (int i = 0; i < 10; ++i) {
        const modrec& m = lineStation(i).models[2];
        EXPECT_TRUE(BufferSlotFilled(lineStation(i), 2));
        EXPECT_EQ(m.name, "good fit");
        EXPECT_EQ(m.params[0], lineStation(i).params[0]);
        EXPECT_EQ(m.thickness, lineStation(i).thickness);
        EXPECT_EQ(m.paramFixed[1], lineStation(i).paramFixed[1]);
    }
    // Fields set before the store are copied with the model, such as the x of station 7.
    EXPECT_EQ(lineStation(7).models[2].x, 70);
    EXPECT_FALSE(BufferSlotFilled(lineStation(0), 1));
    // The name is offered again next time; OK on the offered text keeps it.
    StoreModelsInBuffer(2);
    EXPECT_EQ(h.offered.back(), "good fit");
    EXPECT_EQ(lineStation(0).models[2].name, "good fit");
}

TEST_F(BufferTest, CancelledNameStoresNothing) {
    // Slot 1 holds the models of an earlier store; the line's models change since.
    h.inputAnswers = {"earlier"};
    StoreModelsInBuffer(1);
    for (int i = 0; i < 10; ++i) lineStation(i).params[0] = {7, 7, 7};
    h.cancelInputQuery = true;
    // After the cancel, the filled slot keeps its earlier copy and the empty slot stays empty.
    StoreModelsInBuffer(1);  // a filled slot
    StoreModelsInBuffer(0);  // an empty one
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lineStation(i).models[1].name, "earlier") << i;
        EXPECT_EQ(lineStation(i).models[1].params[0][0], 10.0 + i) << i;
        EXPECT_FALSE(BufferSlotFilled(lineStation(i), 0)) << i;
    }
}

TEST_F(BufferTest, EmptyNameShowsAsModelKAndIsOfferedInLowerCase) {
    EXPECT_EQ(BufferSlotCaption(lineStation(0), 0), "Model 1");
    StoreModelsInBuffer(0);
    EXPECT_EQ(h.offered.back(), "model 1");
    // With no queued answer the offered default is accepted, and the caption shows it as stored,
    // in lower case.
    EXPECT_EQ(BufferSlotCaption(lineStation(0), 0), "model 1");
    EXPECT_EQ(BufferSlotCaption(lineStation(0), 4), "Model 5");
}

TEST_F(BufferTest, RestoreChangesOnlyStationsHoldingTheSlot) {
    StoreModelsInBuffer(1);
    // Stations 0..4 lose their slot; everybody's model changes afterwards.
    for (int i = 0; i < 5; ++i) lineStation(i).models[1] = modrec{};
    for (int i = 0; i < 10; ++i) lineStation(i).params[0] = {1, 1, 1};
    project.currentStation = 7;
    h.calls.clear();
    RestoreModelsFromBuffer(1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(lineStation(i).params[0][0], i < 5 ? 1.0 : 10.0 + i) << i;
    std::vector<std::string> updates;
    for (const auto& c : h.calls)
        if (c.rfind("update", 0) == 0) updates.push_back(c);
    // Only the five stations that hold the slot report an update.
    EXPECT_EQ(updates, (std::vector<std::string>{"update 5 1111", "update 6 1111", "update 7 1111", "update 8 1111",
                                                 "update 9 1111"}));

    // The current station (3) has no slot 1: nothing happens at all.
    project.currentStation = 3;
    for (int i = 5; i < 10; ++i) lineStation(i).params[0] = {2, 2, 2};
    h.calls.clear();
    // The restore is gated on the current station, so not even the stations holding the slot
    // change.
    RestoreModelsFromBuffer(1);
    EXPECT_TRUE(h.calls.empty());
    EXPECT_EQ(lineStation(5).params[0][0], 2.0);
}

TEST_F(BufferTest, NothingWithoutStations) {
    // An empty line with no current station opens no box and makes no calls.
    installProject({}, -1);
    StoreModelsInBuffer(0);
    RestoreModelsFromBuffer(0);
    EXPECT_TRUE(h.offered.empty());
    EXPECT_TRUE(h.calls.empty());
}

TEST(BufferModels, StaircaseOfAThreeLayerModel) {
    StationData s = makeModelStation({10, 100, 1000}, {1, 2, 3}, {5, 20});
    // Copies the station's own layer model into slot 0 through its LayerModel base.
    static_cast<LayerModel&>(s.models[0]) = static_cast<const LayerModel&>(s);
    s.models[0].name = "A";
    // A half-space slot: two points at depth 0.
    s.models[3].params[1] = {7};
    s.models[3].depth = {0};
    // The second argument picks the parameter row to draw: row 0 here, and row 1 below.
    auto series = BufferModels(s, 0);
    ASSERT_EQ(series.size(), 5u);
    EXPECT_EQ(series[0].title, "A");
    // Each layer is a vertical step over its depth range, 0–5, 5–25, and then the half-space from
    // 25 down to 45.
    const arofcomplexM want = {{10, 0}, {10, 5}, {100, 5}, {100, 25}, {1000, 25}, {1000, 45}};
    EXPECT_EQ(series[0].points, want);
    EXPECT_TRUE(series[1].points.empty());
    // Slot 3 holds only a row 1 value, so row 0 draws nothing for it.
    EXPECT_TRUE(series[3].points.empty());  // no resistivities in that slot
    series = BufferModels(s, 1);
    EXPECT_EQ(series[3].points, (arofcomplexM{{7, 0}, {7, 0}}));
    EXPECT_EQ(series[0].points.front(), (complex{1, 0}));
}

}  // namespace
}  // namespace quor
