#include "app/mainform.h"

#include <QMdiArea>

#include <gtest/gtest.h>

#include "app/qthost.h"
#include "core/settings/host.h"

namespace quor {
namespace {

TEST(MainForm, CaptionIsProgramNameAndClosesCleanly) {
    auto* form = new TMainForm;
    form->show();
    EXPECT_EQ(form->windowTitle(), "QuorIP1D");
    EXPECT_NE(form->mdiArea(), nullptr);
    EXPECT_TRUE(form->close());
    delete form;
}

TEST(MainForm, HostWritesStatusPanels) {
    TMainForm form;
    QtHost qtHost(&form);
    setHost(&qtHost);
    host().setStatusText(5, "50 % processed");
    EXPECT_EQ(form.statusPanelText(5), "50 % processed");
    setHost(nullptr);
}

}  // namespace
}  // namespace quor

#include "modelling/stationcompute.h"

namespace quor {
namespace {

TEST(MainForm, HostComputesTheMisfitOfAStation) {
    TMainForm form;
    QtHost qtHost(&form);
    StationData s;
    s.hasDataKind = {true, false};
    s.observed[0] = {{100, 200}};
    s.computed[0] = {{110, 180}};
    s.weights[0] = {{1, 1}};
    s.observed[1] = {{NoValueMarker, NoValueMarker}};
    s.computed[1] = {{0, 0}};
    s.weights[1] = {{1, 1}};
    StationData expected = s;
    ComputeStationMisfit(expected);
    qtHost.computeStationMisfit(s);
    EXPECT_EQ(s.misfit, expected.misfit);
    EXPECT_GT(s.misfit, 0.0);
}

}  // namespace
}  // namespace quor
