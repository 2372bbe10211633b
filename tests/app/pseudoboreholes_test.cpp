/*
 * Tests the main window's pseudo borehole export for a single model station at line position
 * 125.5. The command asks for a file only while a model section is registered, then writes the
 * .crt list and a layer file named after the station's position.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "core/model_fixtures.h"
#include "mainform_fixture.h"

namespace quor {
namespace {

using FakeModelSection = test::NullModelSection;

using PseudoBoreholeCommand = test::MainFormTest;

TEST_F(PseudoBoreholeCommand, AsksOnlyWithAModelSectionAndWritesTheList) {
    StationData s = test::makeModelStation({100, 10}, {}, {20}, 0, "S1");
    s.linePos = 125.5;
    test::installProject({s}, 0);
    TMainForm& f = makeForm();
    viewRegistry().modelSections = {};
    dialogs.fileAnswers.push_back({QString::fromStdString(path("line.txt"))});
    f.action("PseudoBHdata1")->trigger();
    // The queued answer is not used here, so the next trigger can use it.
    EXPECT_TRUE(dialogs.calls.empty());  // no model section: nothing asked

    FakeModelSection section;
    viewRegistry().modelSections[0] = &section;
    f.action("PseudoBHdata1")->trigger();
    ASSERT_EQ(dialogs.kinds(), QStringList{"save"});
    EXPECT_EQ(dialogs.calls[0].text, "1D models as pseudo borehole for 2D [*.crt]|*.crt");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("line.crt"))));
    // The layer file's name comes from the line position 125.5, with the point written as an
    // underscore.
    QFile layers(QString::fromStdString(path("125_5.txt")));
    ASSERT_TRUE(layers.open(QIODevice::ReadOnly));
    EXPECT_TRUE(layers.readAll().endsWith(" 2.40000000000000E+0001  1.00000000000000E+0001 0 0\r\n"));

    // Cancelled: nothing written, nothing reported.
    QFile::remove(QString::fromStdString(path("line.crt")));
    // No answer is left in the queue, so the save dialog returns no file.
    f.action("PseudoBHdata1")->trigger();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("line.crt"))));
    EXPECT_EQ(dialogs.kinds(), (QStringList{"save", "save"}));

    // An unwritable folder is reported.
    dialogs.fileAnswers.push_back({QString::fromStdString(path("no/such/x.crt"))});
    f.action("PseudoBHdata1")->trigger();
    EXPECT_EQ(dialogs.kinds(), (QStringList{"save", "save", "save", "message"}));
    viewRegistry().modelSections = {};
}

}  // namespace
}  // namespace quor
