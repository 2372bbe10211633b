// "Export to" > "CAD section": the file name, the "Output scales" dialog and the file, through the
// main window with scripted dialogs.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>

#include "app/views/viewregistry.h"
#include "core/project/project.h"
#include "dxf_reader.h"
#include "mainform_fixture.h"
#include "ui/viewkit/displaystate.h"
#include "views/section/cadout.h"
#include "views/section/modelsection.h"

namespace quor {
namespace {

// Puts a two-station line on a TModelSection owned by the fixture, registered as the first model
// section, and scripts the "Output scales" dialog.
class CadSection : public test::MainFormTest {
protected:
    DisplayState display;
    // The fixture owns the section, so TearDown must take it out of the registry before destroying
    // it.
    std::unique_ptr<TModelSection> section;

    // A line of two stations on the first model section of the layout.
    void showSection() {
        // S0 and S1 stand at 100 and 200 m. Each has a layer from 0 to 10 m, and parameter 0 holds
        // the values 100 and 300.
        std::vector<StationData> line(2);
        for (int i = 0; i < 2; ++i) {
            StationData& s = line[static_cast<size_t>(i)];
            s.name = "S" + std::to_string(i);
            s.linePos = 100.0 * (i + 1);
            s.z = 50;
            s.elevation = -50;
            s.depth = {0, 10};
            s.thickness = {10};
            s.params[0] = {100, 300};
            s.hasParamKind = {true, false};
        }
        project.profile.stations = StationArray(line);
        // lineStations shares storage with stations, so the section reads the same two stations.
        project.profile.lineStations.shareWith(project.profile.stations);
        display.modelSectionKinds = {0, -1};
        display.pseudoSectionKinds = {-1, -1};
        section = std::make_unique<TModelSection>(display);
        section->resize(800, 500);
        // The command looks for this slot; WithoutAModelSectionItSaysSo sets it back to null.
        viewRegistry().modelSections[0] = section.get();
        section->SetProfile(project);
    }
    void TearDown() override {
        // Forgetting the section before reset keeps the registry from holding a freed pointer.
        viewRegistry().forget(section.get());
        section.reset();
        test::MainFormTest::TearDown();
    }
    // The dialog's fields are filled as a user would before closing it.
    void answerScales(const QString& h, const QString& v, const QString& s) {
        // Replaces the modal loop. It fills Edit1, Edit2 and Edit3 with h, v and s and returns 0;
        // the command still reads the fields and writes the file.
        dialogs.onExec = [h, v, s](QDialog* d) {
            d->findChild<QLineEdit*>("Edit1")->setText(h);
            d->findChild<QLineEdit*>("Edit2")->setText(v);
            d->findChild<QLineEdit*>("Edit3")->setText(s);
            return 0;
        };
    }
};

TEST_F(CadSection, TheChosenNameGetsDxfAndTheScalesOfTheDialog) {
    TMainForm& f = makeForm();
    showSection();
    dialogs.fileAnswers.push_back({QString::fromStdString(path("line.txt"))});
    answerScales("2", "1", "100");
    f.runCommand("CADsection1");
    EXPECT_EQ(dialogs.kinds(), (QStringList{"save", "exec"}));
    EXPECT_EQ(dialogs.calls[0].text, QStringLiteral("DXF files|*.dxf"));
    EXPECT_EQ(dialogs.calls[1].caption, QStringLiteral("Output scales"));
    // The ".txt" the user chose is replaced by ".dxf", so nothing is written under the chosen
    // name.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("line.txt"))));
    const test::DxfReadFile file = test::ReadDxfFile(path("line.dxf"));
    ASSERT_TRUE(file.ok) << file.error;
    const auto cells = file.of("SOLID", "0");
    // The first corner sits at 100 − 12.5 / 2 = 93.75 m, so X = 93.75 × 200 = 18750. Its height e
    // = 50 gives Y = 5000.
    ASSERT_EQ(cells.size(), 4u);
    // w = 100 / 8 = 12.5 m; X = Round(x * 100 * 2), Y = Round(e * 100).
    EXPECT_EQ(cells[0]->points[0], (std::pair<double, double>{std::nearbyint(93.75 * 200), 5000}));
}

TEST_F(CadSection, ScalesThatAreNoPositiveNumbersWriteNothing) {
    TMainForm& f = makeForm();
    showSection();
    // Zero, a non-number and a negative value in the third field each end with a message after the
    // dialog.
    for (const char* bad : {"0", "x", "-2"}) {
        // Clearing the calls makes kinds() cover only this pass.
        dialogs.calls.clear();
        dialogs.fileAnswers.push_back({QString::fromStdString(path("bad.dxf"))});
        answerScales("1", "1", QString::fromLatin1(bad));
        f.runCommand("CADsection1");
        EXPECT_EQ(dialogs.kinds(), (QStringList{"save", "exec", "message"})) << bad;
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("bad.dxf")))) << bad;
    }
}

// Without a model section that shows a parameter the command says so before it asks for a name.
TEST_F(CadSection, WithoutAModelSectionItSaysSo) {
    TMainForm& f = makeForm();
    showSection();
    viewRegistry().modelSections[0] = nullptr;
    dialogs.fileAnswers.push_back({QString::fromStdString(path("none.dxf"))});
    f.runCommand("CADsection1");
    // The message comes before the save dialog, so the queued file answer is never used.
    EXPECT_EQ(dialogs.kinds(), (QStringList{"message"}));
    EXPECT_EQ(dialogs.calls[0].text, QStringLiteral("Open a model section that shows a model parameter first."));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("none.dxf"))));
}

}  // namespace
}  // namespace quor
