// The hand-over to the contouring program: no connection, no files read; a link that connects
// gets the scanned extremes of the data file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/survey/surferlink.h"

namespace quor {
namespace {

struct RecordingLink : SurferLink {
    bool connects = true;
    int built = 0;
    SurferJob last;
    bool Connect() override { return connects; }
    void BuildContourMap(const SurferJob& job) override {
        ++built;
        last = job;
    }
};

TEST(SurferLink, ThisPlatformHasNone) {
    NoSurferLink link;
    SurferJob job;
    job.dataFile = "/nonexistent/tmp.dat";
    // The data file path leads nowhere, yet the result is NotFound and not a read failure, because
    // a link that cannot connect ends the call first.
    EXPECT_EQ(BuildSurferContourMap(link, job), SurferResult::NotFound);
}

TEST(SurferLink, AConnectedLinkGetsTheScannedRange) {
    const std::string file = ::testing::TempDir() + "surferlink_tmp.dat";
    {
        std::ofstream out(file);
        // Two points that share Y = 2, so the scan should give 2 lines, xMax 4, zMin -6 and a flat
        // Y range.
        out << "X Y  Z\n1 2 3\n4 2 -6\n";
    }
    RecordingLink link;
    SurferJob job;
    job.dataFile = file;
    EXPECT_EQ(BuildSurferContourMap(link, job), SurferResult::Built);
    ASSERT_EQ(link.built, 1);
    EXPECT_EQ(link.last.range.lines, 2);
    EXPECT_EQ(link.last.range.xMax, 4.0f);
    EXPECT_EQ(link.last.range.yMin, link.last.range.yMax);
    EXPECT_EQ(link.last.range.zMin, -6.0f);
    // Once Connect fails, the result is NotFound and BuildContourMap is not called again, so built
    // stays at 1.
    link.connects = false;
    EXPECT_EQ(BuildSurferContourMap(link, job), SurferResult::NotFound);
    EXPECT_EQ(link.built, 1);
    std::remove(file.c_str());
}

}  // namespace
}  // namespace quor
