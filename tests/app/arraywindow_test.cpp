// The main window's hidden "Display array" item and the "Array" window it shows.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "ui/chart/chart.h"
#include "core/project/forwardstate.h"
#include "mainform_fixture.h"
#include "modelling/vesforward.h"
#include "views/station/arrayform.h"

namespace quor {
namespace {

using test::MainFormTest;

TEST_F(MainFormTest, DisplayArrayShowsTheArrayOnlyWhileAProfileWindowIsOpen) {
    // The geometry is the forward engine's module state: later tests start without one.
    struct ClearGeometry {
        ~ClearGeometry() { geometryPrepared = false; }
    } clearGeometry;
    TMainForm& f = makeForm();
    ProfileData& p = project.profile;
    p.sp = {1, 2, 4, 8};
    p.frequencies = {0, 1, 1};
    PrepareElectrodeGeometry(p);

    QAction* item = f.action("Displayarray1");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isVisible());
    EXPECT_TRUE(f.isConnected("Displayarray1"));
    // Created once at start-up and kept.
    auto* arform = qobject_cast<Tarform*>(f.longLivedWindow("arform"));
    ASSERT_NE(arform, nullptr);
    EXPECT_EQ(arform->windowTitle(), "Array");

    f.runCommand("Displayarray1");
    EXPECT_FALSE(arform->isVisible());
    EXPECT_EQ(arform->Series1->count(), 0);

    f.mdiArea()->addSubWindow(new QWidget)->show();
    f.runCommand("Displayarray1");
    EXPECT_TRUE(arform->isVisible());
    EXPECT_EQ(arform->Series1->count(), 16);
    EXPECT_EQ(arform->Series2->count(), 16);
    EXPECT_EQ(qobject_cast<Tarform*>(f.longLivedWindow("arform")), arform);
}

}  // namespace
}  // namespace quor
