// Inputs that once ended in undefined behaviour (found by fuzzing the readers). Each must give
// the reader's documented failure or a sound reading; the sanitizer build of the tests turns
// any overflow or bad access back into a failure here.
#include <gtest/gtest.h>

#include "core/files/foreign_readers.h"
#include "core/files/modelfiles.h"
#include "core/files/textfile.h"
#include "core/looks/chartlook.h"
#include "core/settings/headless_host.h"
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

}  // namespace
}  // namespace quor
