#include "app/mainform.h"

#include <QMdiArea>

#include <gtest/gtest.h>

#include "app/qthost.h"
#include "core/host.h"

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
