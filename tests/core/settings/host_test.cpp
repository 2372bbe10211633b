/*
 * Tests for the headless host: ScopedHeadlessHost installs one for the test's scope, and host()
 * then reaches it; yes/no and input answers come from queues, and calls are recorded as text.
 */
#include "core/settings/headless_host.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(HeadlessHost, ScriptedAnswersAndRecordedCalls) {
    ScopedHeadlessHost h;
    h->yesNoAnswers = {true, false};
    h->inputAnswers = {"3"};
    EXPECT_TRUE(host().askYesNo("Continue?"));
    EXPECT_FALSE(host().askYesNo("Continue?"));
    EXPECT_FALSE(host().askYesNo("Continue?"));  // queue empty: default answer
    EXPECT_EQ(host().inputBox("Array", "type", "0"), "3");
    EXPECT_EQ(host().inputBox("Array", "type", "0"), "0");  // cancel returns the default
    host().setStatusText(5, "10 % processed");
    EXPECT_EQ(h->statusPanels[5], "10 % processed");
    host().updateStationViews(2, {true, false, true, true});
    // All three yes/no calls are recorded, including the one answered from an empty queue.
    EXPECT_EQ(h->count("yesno: "), 3);
    // The four view flags appear as the digits 1011.
    EXPECT_EQ(h->calls.back(), "update 2 1011");
}

TEST(HeadlessHost, DefaultHostIsSilent) {
    // With no host set, host() still answers: no, the given default, and -1 for the selected line.
    setHost(nullptr);
    EXPECT_FALSE(host().askYesNo("x"));
    EXPECT_EQ(host().inputBox("a", "b", "def"), "def");
    EXPECT_EQ(host().selectedLine(), -1);
}

}  // namespace
}  // namespace quor
