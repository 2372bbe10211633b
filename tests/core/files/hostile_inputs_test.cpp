// Inputs that once ended in undefined behaviour (found by fuzzing the readers). Each must give
// the reader's documented failure or a sound reading; the sanitizer build of the tests turns
// any overflow or bad access back into a failure here.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "core/files/foreign_readers.h"
#include "core/files/modelfiles.h"
#include "core/files/textfile.h"
#include "core/geology/crtfile.h"
#include "core/looks/chartlook.h"
#include "core/numerics/linalg.h"
#include "core/settings/headless_host.h"
#include "core/survey/segyfile.h"
#include "core/viewer3d/sections3d.h"
#include "test_support.h"

namespace quor {
namespace {

std::string fixture(const std::string& name) { return test::dataPath("fuzz/" + name); }

std::string bytesOf(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(fixture(name), bytes)) << name;
    return bytes;
}

// A font size near the smallest integer is refused like any other bad number; inside an axis
// text the font is left as it was and the rest applies.
TEST(HostileInputs, LookTextWithAFontSizeAtTheIntegerLimit) {
    EXPECT_FALSE(TextToChartFont(bytesOf("font_size_limit.look")).has_value());
    AxisLookRecord axis;
    const AxisLook defaults = axis.look;
    EXPECT_TRUE(AxisFromText(axis, bytesOf("axis_font_size_limit.look"), true));
    EXPECT_EQ(axis.look.labelsFont, defaults.labelsFont);
    // The largest sane size still reads.
    auto f = TextToChartFont("0^1^0^0^32767^96^0^0^50$0$0$536870911$16777215$0$16777215$0^0000^Tahoma");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->size, 32767);
}

// An MN count beyond what the file can hold (here beyond 32 bits) is a read failure.
TEST(HostileInputs, DtgWithAHugeMnCount) {
    ScopedHeadlessHost host;
    ProfileData profile;
    EXPECT_FALSE(ReadDtgFile(fixture("huge_mn_count.dtg"), profile));
    EXPECT_TRUE(profile.stations.empty());
    EXPECT_FALSE(ConvertDtgToNative(SplitTextLines(bytesOf("huge_mn_count.dtg")), nullptr).ok);
}

// A parameter index far outside the parameters is refused.
TEST(HostileInputs, GridModelWithAnIndexAtTheIntegerLimit) {
    GridModel grid;
    EXPECT_FALSE(ParseGridModelFile(fixture("index_limit.mod2d"), grid));
    for (const char* index : {"-5200000000", "5200000000", "0", "3", "nan", "-1"}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(ParseGridModelLines({"paramnumb 2", std::string("minmaxCs ") + index}, grid));
    }
    EXPECT_TRUE(ParseGridModelLines({"paramnumb 2", "minmaxCs 2 1 10"}, grid));
    EXPECT_EQ(grid.colorRanges[1], (complex{1, 10}));
}

// The largest 64-bit count of entries is read as "up to the end of the file": the one entry
// there loads.
TEST(HostileInputs, ViewerProjectWithTheLargestEntryCount) {
    ScopedHeadlessHost host;
    SectionViewerState state;
    ASSERT_TRUE(OpenViewerProject(state, fixture("huge_entry_count.prj")));
    EXPECT_TRUE(host.get().messages.empty());
    ASSERT_EQ(state.sections.size(), 3u);
    EXPECT_EQ(FileNamePart(state.sections[2].fileName), "small_grid.q2d");
    EXPECT_EQ(state.sections[2].cells.size(), 4u);
}

// A project naming a grid of a million nodes eight times: the sections that would take the
// viewer beyond its node total are left out, each with a message naming the file.
TEST(HostileInputs, ViewerProjectBeyondTheNodeTotal) {
    ScopedHeadlessHost host;
    SectionViewerState state;
    ASSERT_TRUE(OpenViewerProject(state, fixture("eight_times.prj")));
    size_t nodes = 0;
    for (size_t n = 1; n < state.sections.size(); ++n) nodes += state.sections[n].points.size();
    EXPECT_LE(nodes, MaxViewerNodes);
    ASSERT_EQ(state.sections.size(), 2u + 3u);  // three of a million nodes fit
    EXPECT_EQ(state.sections[4].points.size(), 1000u * 1001u);
    ASSERT_EQ(host.get().messages.size(), 5u);
    for (const std::string& m : host.get().messages) EXPECT_EQ(m, ViewerFullMessage("million_nodes.q2d"));
    // A section in place of a loaded one counts without it.
    EXPECT_TRUE(SectionFitsViewer(state, state.sections[4], 4));
    EXPECT_FALSE(SectionFitsViewer(state, state.sections[4], state.sections.size()));
}

// A first trace of 4000 samples followed by 100 traces announcing none: what is kept is bounded
// by the samples the file holds, and the picture is the one of traces padded with 0.
TEST(HostileInputs, SegyWithTracesOfNoSamples) {
    const std::string bytes = bytesOf("empty_traces.sgy");
    SegyTraces data;
    std::string error;
    ASSERT_TRUE(ReadSegyTraces(bytes, data, error)) << error;
    ASSERT_EQ(data.traces.size(), 100u);  // a header at the very end of the file is no trace
    EXPECT_EQ(data.samplesPerTrace, 4000);
    const size_t kept = std::accumulate(data.traces.begin(), data.traces.end(), size_t{0},
                                        [](size_t n, const std::vector<float>& t) { return n + t.size(); });
    EXPECT_LE(kept, bytes.size() / 2);
    SegyTraces padded = data;
    for (auto& t : padded.traces) t.resize(4000, 0.0f);
    const SegyGreyPicture got = SegyTracesToGrey(data), expected = SegyTracesToGrey(padded);
    EXPECT_EQ(got.width, expected.width);
    EXPECT_EQ(got.height, expected.height);
    EXPECT_EQ(got.grey, expected.grey);
    EXPECT_GT(got.width, 0);
}

// A log curve with one infinite sample: the sample is no data for the robust mean and the value
// range, which stay those of the other samples.
TEST(HostileInputs, CrtLogCurveWithAnInfiniteSample) {
    ScopedHeadlessHost host;
    arcar list;
    ASSERT_EQ(ReadCrtFile(fixture("infinite_log_sample.crt"), list, {}), CrtReadResult::Read);
    ASSERT_EQ(list.size(), 1u);
    const carotagedata& b = list[0];
    ASSERT_EQ(b.curve.size(), 40u);
    EXPECT_TRUE(std::isinf(b.curve[17].im));  // kept as read
    EXPECT_TRUE(std::isfinite(b.median));
    EXPECT_GE(b.median, 10.0);
    EXPECT_LE(b.median, 14.0);
    EXPECT_EQ(b.valueRange[0], 10.0);
    EXPECT_EQ(b.valueRange[1], 14.0);
    arofdoubleM values;
    for (const complex& p : b.curve) values.push_back(p.im);
    values[17] = NoValueMarker;
    EXPECT_EQ(b.median, RobustMean(values));
    // Sums beyond the largest double still give a finite mean.
    EXPECT_DOUBLE_EQ(RobustMean(arofdoubleM(40, 1.5e308)), 1.5e308);
    EXPECT_EQ(RobustMean({1.7e308, 1.7e308, -1.7e308, 1.7e308}), 1.7e308);
}

}  // namespace
}  // namespace quor
