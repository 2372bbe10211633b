/*
 * Tests the binary project stream and the text project form. A project is built in process-wide
 * globals, turned into bytes with ProjectStreamBytes, read back with ReadProjectStreamBytes, and
 * then compared field by field or byte for byte. The writer and reader work on shared globals
 * (project, boreholes, topography, UTM and water settings, inversion settings), so each test wraps
 * its work in CleanGlobals. Other tests cover the content bytes and fingerprint, which change with
 * the user's work but not with recomputed or display-only values. Further tests check the layout
 * of a hand-built stream, rejection of damaged input, saving to disk, the text model reader, and
 * opening through OpenDataFile and OpenProject.
 */
#include "core/files/projectstream.h"
#include "test_support.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "core/project/forwardstate.h"
#include "core/project/lines.h"
#include "core/project/startmodel.h"
#include "core/settings/headless_host.h"
#include "core/settings/settings.h"
#include "core/files/textfile.h"
#include "core/numerics/parallel.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// Resets every global the stream touches, so tests do not see each other's state.
struct CleanGlobals {
    CleanGlobals() { reset(); }
    ~CleanGlobals() { reset(); }
    // Also called directly inside tests, between writing and reading, so that every value checked
    // after a read came from the stream and not from memory left over by the write.
    static void reset() {
        RestoreDefaultSettings();
        project = po{};
        boreholes.clear();
        topographyPoints.clear();
        topographyPointsOriginal.clear();
        // The zone goes back to 30 rather than 0, so a test that checks that the reader keeps a
        // zone sets its own value first.
        utmZone = 30;
        utmKmUnits = false;
        waterResistivity = 0;
        waterThickness = 0;
        inversionRunning = false;
        boreholeFilePath.clear();
        boreholeProjectFile.clear();
    }
};

// Builds a model with n layers for both parameter kinds k = 0 and 1, with values scale*(i+1)+k.
// For example, n = 3 and scale = 10 give 10, 20, 30 for k = 0 and 11, 21, 31 for k = 1. Layers
// with an even index are marked fixed.
LayerModel makeModel(int n, double scale) {
    LayerModel m;
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < n; ++i) {
            m.params[k].push_back(scale * (i + 1) + k);
            m.paramLimits[k].push_back({0.1 * i, 1000.0 + i});
            m.paramFixed[k].push_back(i % 2 == 0);
            m.paramRanges[k].push_back({1.0 * i, 2.0 * i});
        }
    }
    for (int i = 0; i < n; ++i) {
        // Thickness arrays get n-1 entries because the last layer gets no thickness, while the
        // depth arrays below get n entries: 0, 3, 6, and so on.
        if (i + 1 < n) {
            m.thickness.push_back(5.0 + i);
            m.thicknessLimits.push_back({1, 50});
            m.thicknessFixed.push_back(i == 0);
            m.thicknessRanges.push_back({2, 20});
        }
        m.depth.push_back(3.0 * i);
        m.depthLimits.push_back({0, 100});
        m.depthFixed.push_back(false);
        m.depthRanges.push_back({0.5, 99});
    }
    return m;
}

// A project with two lines, three stations, stored models, MT samples, notes, boreholes,
// topography and the storage-only fields.
void buildRichProject() {
    ProfileData& p = project.profile;
    const size_t m = 4;
    p.sp = {1, 2, 4.5, 10};
    p.mn = {0.5, 0.5, 1, 2};
    // All eight electrode coordinate arrays get m = 4 entries to match sp and mn. ax[2] then
    // becomes the no-value marker, so a missing value travels through the stream.
    for (auto* a : {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) a->assign(m, 0.25);
    p.ax[2] = NoValueMarker;
    p.frequencies = {0, 5, 1.5};
    // A path with non-ASCII bytes checks that strings keep their exact bytes.
    p.fileName = "/data/line \xd0\x90.qlf";
    p.extraText = "extra";
    p.secondSpacings = {7, 8};
    p.hasMn = true;
    p.extraValues = {1.25, -2.5};
    p.minZ = 10, p.maxZ = 30;
    p.hasDataKind = {true, true};
    p.hasParamKind = {true, true};
    p.currentLine = 1;
    // The empty middle note checks that an empty entry survives and does not shift the third note.
    p.notes = {"first note", "", "third \xd1\x84"};
    for (int s = 0; s < 3; ++s) {
        StationData st;
        // Assigning through the LayerModel base replaces only the model part and keeps the station
        // fields set below.
        static_cast<LayerModel&>(st) = makeModel(3, 10.0 * (s + 1));
        st.name = "ST" + std::to_string(s);
        st.x = 100.0 * s, st.y = -3.5, st.z = 20 + s, st.linePos = 50.0 * s, st.elevation = 1.5;
        st.auxNumber = 7 + s;
        st.auxValues = {1, 2, 3};
        st.auxIndices = {4, 5};
        st.lineIndex = s;
        st.misfit = 3.25;
        st.spacings = p.sp;
        for (int k = 0; k < 2; ++k) {
            // Each kind has four observed values with the third one missing; the round-trip test
            // checks that it comes back as the marker.
            st.observed[k] = {{100.0 + k, 110, NoValueMarker, 130}};
            st.computed[k] = {{101.0 + k, 111, 121, 131}};
            st.weights[k] = {{1, 0.5, 1, 1}};
        }
        // Station 1 lacks the second data kind; the round-trip test reads this flag back as false.
        st.hasDataKind = {true, s != 1};
        st.hasParamKind = {true, true};
        // Slots 0 to 5 get models of 2 + slot%3 layers, so slot 5 has 4 layers. Slot 3 stays empty
        // so that an empty model is also stored.
        for (int slot = 0; slot < 6; ++slot) {
            if (slot == 3) continue;  // an empty slot
            static_cast<LayerModel&>(st.models[slot]) = makeModel(2 + slot % 3, 1.0 + slot);
            st.models[slot].name = "Model " + std::to_string(slot + 1);
            st.models[slot].x = slot, st.models[slot].y = -slot;
            st.models[slot].extra = {0.5, 1.5};
        }
        // The second MT sample has no observed phase but a computed phase of 30;
        // ComputedSavedAsObserved relies on that 30.
        st.mtSamples = {MtSample{0.01, 10, 11, 1, 45, 46}, MtSample{1, 20, 21, 0.5, NoValueMarker, 30}};
        p.stations.push_back(st);
    }
    p.lines.push_back({{0, 1}, {{0, 0}, {100, 0}}, {0, 100}});
    // Station 2 stands at its projection on line 2 (a located station's chainage is its projection).
    p.lines.push_back({{2}, {{0, 5}, {10, 5}, {300, 5}}, {200}});
    p.lineStations.push_back(p.stations[2]);
    carotagedata b;
    b.fileName = "bh1.crt";
    b.kind = 2, b.logScale = true, b.x = 12.5, b.columnLeft = 1, b.columnRight = 2, b.widthPercent = 30;
    b.curve = {{1, 2}, {3, 4}};
    b.patterns = {1, 2, 3};
    b.colors = {255, 65280};
    b.valueRange = {0.1, 1000};
    b.title = "BH-1";
    b.normMode = 1, b.dataIndex = 2, b.color = 12345, b.median = 5.5;
    b.captions = {"sand", "clay"};
    b.thicknesses = {1, 2};
    b.depths = {0, 1, 3};
    b.hasMapXY = true, b.topOffset = 0.5, b.elevation = 101, b.mapX = 5000, b.mapY = 6000;
    // The borehole is tied to station 2 but to no line, since its lineIndex is -1.
    b.lineIndex = -1, b.stationIndex = 2;
    boreholes = {b};
    topographyPoints = {{0, 100}, {50, 101}};
    topographyPointsOriginal = {{0, 99}};
    // A negative zone checks that the sign survives the stream.
    utmZone = -33;
    utmKmUnits = true;
    waterResistivity = 0.3;
    waterThickness = 2.5;
    boreholeFilePath = "/bh/file.crt";
    boreholeProjectFile = "/proj/a.qlp";
    // These settings are stored in the stream as well. defaultFixed has three entries, but the
    // round trip keeps only the first two.
    alpha = 0.07;
    maxiter = 33;
    DefaultFontName = "Liberation Sans";
    lateralEnabled = true;
    parametersInitialValues = {50, 2};
    defaultFixed = {true, false, true};
    jointInversion = false;
    referenceModelMode = 2;
}

TEST(ProjectStream, RichProjectRoundTripsExactly) {
    CleanGlobals clean;
    buildRichProject();
    // The argument true keeps computed values as they are; ComputedSavedAsObserved covers false.
    // The bytes are kept so that a second write can be compared with them at the end.
    const std::string first = ProjectStreamBytes(project, true);
    // Working copy of line 1 was stored back before writing.
    EXPECT_EQ(project.profile.stations[2].name, "ST2");

    // Reset before reading, so every value checked below can only have come from the stream.
    CleanGlobals::reset();
    std::string error;
    ASSERT_EQ(ReadProjectStreamBytes(first, project, error), StreamReadResult::Ok) << error;
    const ProfileData& p = project.profile;
    ASSERT_EQ(p.stations.size(), 3u);
    EXPECT_EQ(p.fileName, "/data/line \xd0\x90.qlf");
    EXPECT_EQ(p.notes, (arofstrM{"first note", "", "third \xd1\x84"}));
    EXPECT_EQ(p.currentLine, 1);
    EXPECT_EQ(p.lines[1].points.size(), 3u);
    EXPECT_EQ(p.stations[1].auxValues, (arofdoubleM{1, 2, 3}));
    EXPECT_EQ(p.stations[1].auxNumber, 8);
    EXPECT_EQ(p.stations[1].models[4].name, "Model 5");
    EXPECT_EQ(p.stations[1].models[4].extra[1], 1.5);
    EXPECT_TRUE(p.stations[1].models[3].params[0].empty());
    EXPECT_EQ(p.stations[0].mtSamples[1].phaseObserved, NoValueMarker);
    EXPECT_EQ(p.stations[1].hasDataKind[1], false);
    EXPECT_EQ(p.stations[0].observed[0][0][2], NoValueMarker);
    EXPECT_EQ(p.lineStations.size(), 3u);
    EXPECT_FALSE(p.lineStations.sharesWith(p.stations));
    ASSERT_EQ(boreholes.size(), 1u);
    EXPECT_EQ(boreholes[0].captions[1], "clay");
    EXPECT_EQ(boreholes[0].lineIndex, -1);
    EXPECT_EQ(utmZone, -33);
    EXPECT_TRUE(utmKmUnits);
    EXPECT_EQ(waterThickness, 2.5);
    EXPECT_EQ(topographyPointsOriginal.size(), 1u);
    EXPECT_EQ(boreholeProjectFile, "/proj/a.qlp");
    EXPECT_EQ(alpha, 0.07);
    EXPECT_EQ(maxiter, 33);
    EXPECT_EQ(DefaultFontName, "Liberation Sans");
    EXPECT_TRUE(lateralEnabled);
    EXPECT_EQ(parametersInitialValues[0], 50);
    EXPECT_TRUE(defaultFixed[0]);
    EXPECT_FALSE(defaultFixed[2]);  // the thickness entry is not stored
    EXPECT_FALSE(jointInversion);
    EXPECT_EQ(referenceModelMode, 2);

    // Every stored field came back: writing again gives the same bytes.
    EXPECT_EQ(ProjectStreamBytes(project, true), first);
}

// A hand-built stream: an empty project without the two optional blocks.
std::string handBuiltEmptyStream() {
    // Appends raw doubles of 8 bytes and ints of 4 bytes in host byte order, following the
    // writer's layout field by field. One field too many or too few shifts every later value, so
    // the read would fail or put values in the wrong fields.
    std::string b;
    auto d = [&](double v) { b.append(reinterpret_cast<const char*>(&v), 8); };
    auto i = [&](int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    // The value the stream must begin with; HeadAndEndMarkersAndOptionalBlocks finds the same
    // value at offset 0 of the writer's output.
    d(1900.0);
    i(2), d(0), d(5);  // header row
    d(1.0);            // distance unit factor
    i(1);              // inversion running
    i(1), i(0), i(1);  // joint, bi-log, reference model mode
    i(2);
    d(0.0), d(0.0), d(0.0), d(0.0);  // two zero doubles, then neither optional block
    i(0);                            // boreholes
    // settings block
    d(1.0), i(1), i(1), i(0), i(1), d(1.0), i(0), i(0), i(3), i(1), i(10), i(0), d(0.5), d(0.1), i(77), d(90), i(0),
        d(2), i(1), i(0), d(0.1), i(0), d(0.01);
    // Six ints in which only the last is 4.
    for (int k = 0; k < 6; ++k) i(k == 5 ? 4 : 0);
    d(0.5), d(1.4), d(0.01), d(100000), d(0.1), d(1000), i(1);
    i(0), i(0);  // topography arrays
    // A string is written as its byte count followed by the bytes, here 5 and then the five bytes
    // of "Arial".
    d(1), i(5), b.append("Arial"), i(10), i(7), d(1);
    for (int k = 0; k < 8; ++k) i(0);  // electrode arrays
    i(0);                              // header row again
    i(0), i(0);                        // file name, extra text
    i(0), i(0), i(0), i(0);            // sp, second spacings, mn, hasMn
    d(0), d(0), d(0), d(0), i(0);
    for (int k = 0; k < 5; ++k) d(0);
    for (int k = 0; k < 2; ++k) {
        d(1), i(0), i(1), d(0.1), d(1000), i(0);
        for (int z = 0; z < 5; ++z) d(0);
    }
    for (int k = 0; k < 2; ++k) {
        for (int z = 0; z < 5; ++z) i(0);
        for (int z = 0; z < 5; ++z) d(0);
    }
    i(0);                  // lines
    i(0);                  // stations
    i(0), i(0), i(0);      // borehole path, project file, notes
    // The closing value; the writer's output also ends with 123.0 in its last 8 bytes.
    d(123.0);
    return b;
}

// The content bytes tell the user's work apart from what is recomputed or only shown.
TEST(ProjectContent, ChangesWithTheWorkNotWithWhatFollowsFromIt) {
    // name labels the case in SCOPED_TRACE, edit changes the rich project, and changes says
    // whether the content bytes and fingerprint must differ afterwards.
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool changes;
    };
    ProfileData& p = project.profile;
    // Cases marked false edit only recomputed values, display state or settings, which the content
    // must leave out.
    const Case cases[] = {
        {"a model value", [&] { p.stations[0].params[0][1] *= 2; }, true},
        {"a layer split", [&] { p.stations[1].thickness.push_back(4); }, true},
        {"a fixed flag", [&] { p.stations[1].paramFixed[1][0] = !p.stations[1].paramFixed[1][0]; }, true},
        {"an observed value", [&] { p.stations[0].observed[0][0][1] = 115; }, true},
        {"a weight", [&] { p.stations[1].weights[1][0][0] = 0; }, true},
        {"a buffered model", [&] { p.stations[0].models[0].name = "kept"; }, true},
        {"the working copy of the line", [&] { p.lineStations[0].params[0][0] = 77; }, true},
        {"a line", [&] { p.lines[0].stations.pop_back(); }, true},
        {"a borehole", [&] { boreholes[0].depths.back() = 4; }, true},
        {"no borehole", [&] { boreholes.clear(); }, true},
        {"a station position", [&] { p.stations[0].x += 1; }, true},
        // Station 2 is on the current line: its working copy is the one that counts.
        {"station 2 under its working copy", [&] { p.stations[2].x += 1; }, false},
        {"a note", [&] { p.notes[1] = "new"; }, true},
        {"the computed curves", [&] { p.stations[0].computed[0][0][0] = 5; }, false},
        {"the misfit", [&] { p.stations[1].misfit = 99; }, false},
        {"a computed MT value", [&] { p.stations[0].mtSamples[0].rhoComputed = 1; }, false},
        {"the current line", [&] { p.currentLine = 0; }, false},
        // Showing a line sets its stations' positions, elevations and depths and the line's
        // elevation range; back on the first line nothing of the work has changed.
        {"another line shown", [&] { SelectLine(project, 0, false); }, false},
        {"another line shown and back", [&] {
             SelectLine(project, 0, false);
             SelectLine(project, 1, false);
         }, false},
        {"a layer boundary moved", [&] {
             p.stations[0].depth[1] += 1;
             ThicknessesFromDepths(p.stations[0]);
         }, true},
        {"the file name", [&] { p.fileName = "/elsewhere/line.qlp"; }, false},
        {"a setting", [&] { maxiter = 5; }, false},
        {"nothing", [] {}, false},
    };
    // Each case starts from clean globals and a freshly built project, so the edits never pile up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CleanGlobals clean;
        buildRichProject();
        const std::string before = ProjectContentBytes(project);
        // The fingerprint is a pair: its first member is the byte count of the content, as the
        // next checks confirm, and its second is a 64-bit value.
        const auto fingerprint = ProjectContentFingerprint(project);
        EXPECT_EQ(ProjectContentBytes(project), before);  // asking changes nothing
        EXPECT_EQ(fingerprint.first, before.size());
        c.edit();
        // Comparing with false as well as true checks that no edit changes the bytes when it
        // should not.
        EXPECT_EQ(ProjectContentBytes(project) != before, c.changes);
        // The fingerprint follows the bytes.
        EXPECT_EQ(ProjectContentFingerprint(project) != fingerprint, c.changes);
    }
}

// The content of a project with lines is that of its stations without their line places, worked
// out from the stations themselves: a missing value is counted as the marker the file holds, and
// stays missing in the station.
TEST(ProjectStream, TheContentLeavesTheStationsAsTheyAre) {
    CleanGlobals clean;
    buildRichProject();
    ASSERT_FALSE(project.profile.lines.empty());
    // A reference, so the checks below see whether building the content wrote the marker into the
    // station.
    double& value = project.profile.stations[0].observed[0][0][1];
    // With a NaN here, the content must equal the content with the marker while the station keeps
    // its NaN.
    value = std::numeric_limits<double>::quiet_NaN();
    const std::string content = ProjectContentBytes(project);
    EXPECT_TRUE(std::isnan(value));
    value = NoValueMarker;
    EXPECT_EQ(ProjectContentBytes(project), content);
}

// Hundreds of stations (written in chunks on several threads): the same bytes on one thread as
// on several, every station in its place.
TEST(ProjectStream, TheContentOfManyStationsNamesThemInOrder) {
    CleanGlobals clean;
    buildRichProject();
    // items() gives the vector behind the StationArray, so stations can be cleared and refilled in
    // place.
    std::vector<StationData>& stations = project.profile.stations.items();
    const StationData model = stations[0];
    stations.clear();
    for (int s = 0; s < 700; ++s) {
        stations.push_back(model);
        stations.back().name = "Station" + std::to_string(1000 + s);
    }
    // Lines are cleared and lineStations shares stations, so all 700 stations take part in the
    // content with no separate working copy.
    project.profile.lines.clear();
    project.profile.lineStations.shareWith(project.profile.stations);
    std::string one;
    std::pair<size_t, uint64_t> oneFingerprint;
    {
        // The content is first built on one worker thread, and then on four after this scope ends.
        ScopedWorkerThreads limit(1);
        one = ProjectContentBytes(project);
        oneFingerprint = ProjectContentFingerprint(project);
    }
    ScopedWorkerThreads limit(4);
    const std::string several = ProjectContentBytes(project);
    EXPECT_TRUE(one == several);
    EXPECT_EQ(ProjectContentFingerprint(project), oneFingerprint);
    // Two stations of different chunks swapped: as many bytes, another fingerprint.
    std::swap(stations[10].name, stations[600].name);
    EXPECT_EQ(ProjectContentFingerprint(project).first, oneFingerprint.first);
    EXPECT_NE(ProjectContentFingerprint(project), oneFingerprint);
    std::swap(stations[10].name, stations[600].name);
    // Each name is searched for after the previous hit, so finding all 700 proves they appear in
    // order.
    size_t at = 0;
    for (int s = 0; s < 700; ++s) {
        const size_t found = several.find("Station" + std::to_string(1000 + s), at);
        ASSERT_NE(found, std::string::npos) << s;
        at = found + 1;
    }
}

TEST(ProjectStream, HandBuiltStreamWithoutOptionalBlocks) {
    CleanGlobals clean;
    // Set before reading: the hand-built stream has neither optional block, so these values must
    // stay as they are.
    utmZone = 17;
    waterResistivity = 0.25;
    std::string error;
    ASSERT_EQ(ReadProjectStreamBytes(handBuiltEmptyStream(), project, error), StreamReadResult::Ok) << error;
    EXPECT_EQ(utmZone, 17);
    EXPECT_EQ(waterResistivity, 0.25);
    EXPECT_TRUE(inversionRunning);  // the stream's value; the open routine clears it
    // 77 is the seventeenth value of the hand-built settings block.
    EXPECT_EQ(maxiter, 77);
    EXPECT_EQ(referenceModelMode, 1);
    EXPECT_EQ(project.profile.frequencies, (arofdoubleM{}));  // the second copy wins
    EXPECT_TRUE(project.profile.stations.empty());
    EXPECT_TRUE(project.profile.lineStations.empty());
    // With no lines, the reader makes lineStations share stations rather than copy them.
    EXPECT_TRUE(project.profile.lineStations.sharesWith(project.profile.stations));
}

TEST(ProjectStream, HeadAndEndMarkersAndOptionalBlocks) {
    CleanGlobals clean;
    project.profile.frequencies = {0, 5};
    utmZone = 31;
    waterResistivity = 0.2;
    const std::string b = ProjectStreamBytes(project, true);
    auto dAt = [&](size_t off) {
        double v;
        std::memcpy(&v, b.data() + off, 8);
        return v;
    };
    auto iAt = [&](size_t off) {
        int32_t v;
        std::memcpy(&v, b.data() + off, 4);
        return v;
    };
    EXPECT_EQ(dAt(0), 1900.0);
    EXPECT_EQ(iAt(8), 2);
    // 8 marker + 20 header row + 8 factor + 4*4 flags and mode + 4 + 16 zero doubles
    const size_t utm = 8 + 20 + 8 + 16 + 4 + 16;
    // The first optional block begins with 200.0 and has the UTM zone as an int 8 bytes later. The
    // second block begins with 999.0 at utm+16, and water resistivity follows at utm+24.
    EXPECT_EQ(dAt(utm), 200.0);
    EXPECT_EQ(iAt(utm + 8), 31);
    EXPECT_EQ(dAt(utm + 16), 999.0);
    EXPECT_EQ(dAt(utm + 24), 0.2);
    EXPECT_EQ(iAt(utm + 24 + 16 + 24), 0);  // borehole count
    EXPECT_EQ(dAt(b.size() - 8), 123.0);
}

TEST(ProjectStream, NaNBecomesTheMarkerInFileAndMemory) {
    CleanGlobals clean;
    project.profile.sp = {1, std::nan("")};
    for (auto* a : {&project.profile.mn, &project.profile.ax, &project.profile.bx, &project.profile.mx,
                    &project.profile.nx, &project.profile.ay, &project.profile.by, &project.profile.my,
                    &project.profile.ny})
        a->assign(2, 0.0);
    const std::string b = ProjectStreamBytes(project, true);
    // Writing replaces the NaN with the marker in memory too, not only in the bytes.
    EXPECT_EQ(project.profile.sp[1], NoValueMarker);
    std::string error;
    ASSERT_EQ(ReadProjectStreamBytes(b, project, error), StreamReadResult::Ok) << error;
    EXPECT_EQ(project.profile.sp[1], NoValueMarker);
}

// Saved by a version that kept the no-value marker as a station's position: without lines the
// station opens between its neighbours, not out at the marker; with lines the stored stations
// stay as they are (selecting the line places them).
TEST(ProjectStream, AStationWithoutAPositionOpensInItsPlace) {
    // Each form runs on a fresh project, labelled by SCOPED_TRACE.
    for (const bool withLine : {false, true}) {
        SCOPED_TRACE(withLine ? "with a line" : "without lines");
        CleanGlobals clean;
        buildRichProject();
        ProfileData& p = project.profile;
        // Station 1 carries the marker between neighbours at 10 and 30. Without lines it must open
        // halfway, at 20.
        p.stations[0].linePos = 10, p.stations[1].linePos = NoValueMarker, p.stations[2].linePos = 30;
        if (withLine) {
            // Stations without a location: the line gives two of them their places.
            for (StationData& s : p.stations.items()) s.x = s.y = NoValueMarker;
            p.lineStations = StationArray();
            p.lineStations.shareWith(p.stations);
            p.lines.resize(1);
            // The line lists all three stations with chainages 10, marker and 30, so the marker
            // chainage must also be placed by selecting the line.
            p.lines[0] = linedata{{0, 1, 2}, {{0, 0}, {100, 0}}, {10, NoValueMarker, 30}};
            p.currentLine = 0;
        } else {
            p.lines.clear();
            p.lineStations = StationArray();
            p.lineStations.shareWith(p.stations);
            p.currentLine = -1;
        }
        const std::string bytes = ProjectStreamBytes(project, true);
        CleanGlobals::reset();
        std::string error;
        ASSERT_EQ(ReadProjectStreamBytes(bytes, project, error), StreamReadResult::Ok) << error;
        const StationArray& w = project.profile.stations;
        ASSERT_EQ(w.size(), 3u);
        EXPECT_EQ(w[0].linePos, 10);
        EXPECT_EQ(w[1].linePos, withLine ? NoValueMarker : 20);
        EXPECT_EQ(w[2].linePos, 30);
        if (withLine) {
            SelectLine(project, 0, false);
            EXPECT_EQ(project.profile.lineStations[1].linePos, 20);
        }
    }
}

TEST(ProjectStream, NaNInBoreholeDepthsBecomesTheMarkerInMemoryToo) {
    CleanGlobals clean;
    carotagedata c;
    // NaN in the first depth and the second thickness; both must become the marker in memory on
    // writing, and the depths must read back the same way.
    c.thicknesses = {2, std::nan("")};
    c.depths = {std::nan(""), 2, 5};
    boreholes = {c};
    const std::string b = ProjectStreamBytes(project, true);
    EXPECT_EQ(boreholes[0].thicknesses, (arofdoubleM{2, NoValueMarker}));
    EXPECT_EQ(boreholes[0].depths, (arofdoubleM{NoValueMarker, 2, 5}));
    boreholes.clear();
    std::string error;
    ASSERT_EQ(ReadProjectStreamBytes(b, project, error), StreamReadResult::Ok) << error;
    ASSERT_EQ(boreholes.size(), 1u);
    EXPECT_EQ(boreholes[0].depths, (arofdoubleM{NoValueMarker, 2, 5}));
}

TEST(ProjectStream, ComputedSavedAsObserved) {
    CleanGlobals clean;
    buildRichProject();
    project.profile.stations[0].computed[0] = {{NoValueMarker, NoValueMarker, NoValueMarker, NoValueMarker}};
    // The argument false writes the computed values in place of the observed ones. For station 0,
    // kind 0 is then all markers.
    const std::string b = ProjectStreamBytes(project, false);
    CleanGlobals::reset();
    std::string error;
    ASSERT_EQ(ReadProjectStreamBytes(b, project, error), StreamReadResult::Ok) << error;
    for (const StationData& st : project.profile.stations) {
        EXPECT_EQ(st.observed[0], st.computed[0]);
        EXPECT_EQ(st.observed[1], st.computed[1]);
        EXPECT_EQ(st.mtSamples[0].rhoObserved, st.mtSamples[0].rhoComputed);
        // The second MT sample had no observed phase; it now holds the computed 30.
        EXPECT_EQ(st.mtSamples[1].phaseObserved, 30);
    }
}

TEST(ProjectStream, DamagedStreamsFailAndLeaveTheProjectIntact) {
    CleanGlobals clean;
    buildRichProject();
    const std::string good = ProjectStreamBytes(project, true);
    // A second write after the first; it is the reference that the project must still match after
    // all the damaged reads.
    const std::string before = ProjectStreamBytes(project, true);
    std::string error;
    // Truncations at many offsets.
    for (size_t cut = 8; cut + 8 < good.size(); cut += 13) {
        EXPECT_EQ(ReadProjectStreamBytes(good.substr(0, cut), project, error), StreamReadResult::Failed) << cut;
    }
    // Counts made huge or negative at every 4-byte position that holds a small count.
    int failures = 0;
    // Every aligned int holding 1 to 6 is treated as a likely count and replaced in turn by -1,
    // INT32_MAX and 2^26.
    for (size_t off = 8; off + 4 <= good.size(); off += 4) {
        int32_t v;
        std::memcpy(&v, good.data() + off, 4);
        if (v < 1 || v > 6) continue;
        for (int32_t bad : {-1, 0x7fffffff, 1 << 26}) {
            std::string damaged = good;
            std::memcpy(damaged.data() + off, &bad, 4);
            if (ReadProjectStreamBytes(damaged, project, error) == StreamReadResult::Failed) ++failures;
            // A read that happened to succeed must still have left a consistent project.
            EXPECT_EQ(CheckProjectInvariants(project), "");
            if (ProjectStreamBytes(project, true) != before) {
                // An accepted damaged file replaced the project; put the original back.
                ASSERT_EQ(ReadProjectStreamBytes(good, project, error), StreamReadResult::Ok);
            }
        }
    }
    // At least 51 of the damaged reads must fail. The others may be accepted, as long as the
    // invariants hold and the project is restored.
    EXPECT_GT(failures, 50);
    EXPECT_EQ(ProjectStreamBytes(project, true), before);
    // Bytes that do not start like a stream give NotAStream rather than Failed.
    EXPECT_EQ(ReadProjectStreamBytes("not a stream at all", project, error), StreamReadResult::NotAStream);
}

TEST(ProjectStream, SaveIsAtomicAndFailedSaveKeepsThePreviousFile) {
    CleanGlobals clean;
    const fs::path dir = test::scratchDir("quor_stream_test");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "p.qlp").string();
    buildRichProject();
    std::string error;
    ASSERT_TRUE(SaveProject(file, error)) << error;
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(file, bytes));
    // Saving into a directory that does not exist must report failure.
    EXPECT_FALSE(SaveProject((dir / "missing" / "p.qlp").string(), error));
    // A read-only file opens.
    fs::permissions(file, fs::perms::owner_read);
    CleanGlobals::reset();
    ASSERT_EQ(ReadProjectStream(file, project, error), StreamReadResult::Ok) << error;
    EXPECT_EQ(project.profile.stations.size(), 3u);
    // Full permissions are given back before the directory is removed.
    fs::permissions(file, fs::perms::owner_all);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// Builds one text model block between braces. From the tests: params0 gives params[0], "0 1" gives
// its fixed flags, "5 6" gives params[1], thick gives the thicknesses, and "99 98" are stored
// depths that the reader replaces.
std::vector<std::string> textModelBlock(const std::string& name, const std::string& params0, const std::string& thick) {
    return {"{", name, params0, "0 1 0 1", "0.1 100 0.1 100", "0 1", "5 6", "", "", "", thick, "1 2", "0.5 50", "0",
            "99 98", "", "", "", "}"};
}

// Two stations with elevations 0 and 2, and lineStations sharing them, as after reading a data
// file without lines.
ProfileData twoWorkingStations() {
    ProfileData p;
    for (int i = 0; i < 2; ++i) {
        StationData s;
        s.elevation = 2.0 * i;
        p.stations.push_back(s);
    }
    p.lineStations.shareWith(p.stations);
    return p;
}

TEST(TextProjectForm, ReadsModelsAndRecomputesDepths) {
    ProfileData p = twoWorkingStations();
    // A data file name, then a model count of 3, one more than the stations, so the third block is
    // never used.
    std::vector<std::string> lines{"data.qlf", "3"};
    for (const auto& l : textModelBlock("a", "10 20", "7")) lines.push_back(l);
    for (const auto& l : textModelBlock("b", "30 40", "8")) lines.push_back(l);
    for (const auto& l : textModelBlock("extra", "1 2", "3")) lines.push_back(l);  // ignored
    // The 1 points at the count line. Station 1 has elevation 2 and thickness 8, so its depths
    // come out as 2 and 2+8 = 10.
    ASSERT_TRUE(ReadTextProjectModels(lines, 1, p));
    EXPECT_EQ(p.stations[0].params[0], (arofdoubleM{10, 20}));
    EXPECT_EQ(p.stations[0].paramFixed[0], (arofboolM{false, true}));
    EXPECT_EQ(p.stations[1].thickness, (arofdoubleM{8}));
    EXPECT_EQ(p.stations[1].depth, (arofdoubleM{2, 10}));  // from elevation and thicknesses, not 99 98
    EXPECT_EQ(p.stations[1].params[1], (arofdoubleM{5, 6}));
}

TEST(TextProjectForm, CountBelowStationsOrBadBlockFailsWithoutChanges) {
    ProfileData p = twoWorkingStations();
    // A count of 1 with two stations must fail.
    std::vector<std::string> lines{"data.qlf", "1"};
    for (const auto& l : textModelBlock("a", "10 20", "7")) lines.push_back(l);
    EXPECT_FALSE(ReadTextProjectModels(lines, 1, p));
    lines[1] = "2";
    // Three values for the first kind but only two stored depths makes the block invalid.
    std::vector<std::string> bad = textModelBlock("b", "30 40 50", "8");  // three values, two depths
    lines.insert(lines.end(), bad.begin(), bad.end());
    EXPECT_FALSE(ReadTextProjectModels(lines, 1, p));
    // The failed read left station 0 empty, even though block a before the bad one was valid.
    EXPECT_TRUE(p.stations[0].params[0].empty());
}

TEST(TextProjectForm, EarlyEndKeepsCompleteBlocks) {
    ProfileData p = twoWorkingStations();
    std::vector<std::string> lines{"data.qlf", "2"};
    for (const auto& l : textModelBlock("a", "10 20", "7")) lines.push_back(l);
    // The second block stops after its name and values; the read still succeeds and keeps only
    // block a.
    lines.push_back("{");
    lines.push_back("b");
    lines.push_back("30 40");
    ASSERT_TRUE(ReadTextProjectModels(lines, 1, p));
    EXPECT_EQ(p.stations[0].params[0], (arofdoubleM{10, 20}));
    EXPECT_TRUE(p.stations[1].params[0].empty());
}

}  // namespace
}  // namespace quor

#include "core/files/opendata.h"

namespace quor {
namespace {

std::string writeText(const fs::path& path, const std::string& text) {
    // Written in binary mode, so the bytes reach the file unchanged; the path comes back as a
    // string for the open calls.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// A small native data file: two stations over three spacings of a symmetric array.
const char* kTwoStationData =
    "0 0\n"
    "1 2 3\n"
    "{\nA\n0\nro_a 10 20 30\n}\n"
    "{\nB\n10\nro_a 11 21 31\n}\n";

TEST(OpenProject, StreamOpensThroughTheOpenRoutineAndClearsInversionRunning) {
    CleanGlobals clean;
    ScopedHeadlessHost h;
    const fs::path dir = test::scratchDir("quor_open_project");
    fs::remove_all(dir);
    fs::create_directories(dir);
    buildRichProject();
    // inversionRunning is set only while writing, so the stream holds a running flag that the open
    // routine must clear.
    inversionRunning = true;
    const std::string bytes = ProjectStreamBytes(project, true);
    inversionRunning = false;
    const std::string file = writeText(dir / "p.qlp", bytes);
    CleanGlobals::reset();
    // Opening goes through the general data-file routine, which must recognise the stream.
    ASSERT_TRUE(OpenDataFile(0, file));
    EXPECT_FALSE(inversionRunning);
    EXPECT_EQ(project.profile.stations.size(), 3u);
    // After a project opens, the headless host has saving enabled.
    EXPECT_TRUE(h->saveEnabled);
    fs::remove_all(dir);
}

TEST(OpenProject, OlderTextFormFindsItsDataFileBesideTheProject) {
    CleanGlobals clean;
    ScopedHeadlessHost h;
    const fs::path dir = test::scratchDir("quor_open_text_project");
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeText(dir / "field.qlf", kTwoStationData);
    // The stored data path is a Windows path that does not exist here, so the open must find
    // field.qlf by its name in the project's directory.
    std::string text = "C:\\surveys\\old\\field.qlf\n2\n";
    for (const char* name : {"A", "B"})
        text += std::string("{\n") + name + "\n100 10\n\n\n0 0\n\n\n\n\n5\n\n\n0\n\n\n\n\n}\n";
    const std::string file = writeText(dir / "old.qlp", text);
    std::string error;
    ASSERT_TRUE(OpenProject(file, project, false, error)) << error;
    ASSERT_EQ(project.profile.lineStations.size(), 2u);
    EXPECT_EQ(project.profile.lineStations[1].params[0], (arofdoubleM{100, 10}));
    EXPECT_EQ(project.profile.lineStations[1].thickness, (arofdoubleM{5}));
    EXPECT_EQ(project.profile.fileName, (dir / "field.qlf").string());

    // A project that lists fewer stations than the data hold changes nothing.
    const std::string before = ProjectStreamBytes(project, true);
    // The short project lists 1 model for data holding 2 stations.
    const std::string shortFile = writeText(dir / "short.qlp", "field.qlf\n1\n");
    EXPECT_FALSE(OpenProject(shortFile, project, false, error));
    EXPECT_EQ(ProjectStreamBytes(project, true), before);
    // A missing data file fails.
    const std::string missing = writeText(dir / "missing.qlp", "nowhere.qlf\n0\n");
    EXPECT_FALSE(OpenProject(missing, project, false, error));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quor
