// The main window's "VES notepad" entry: the notepad is prepared empty, shown modally, and the
// station file it writes on "Goto interpretation mode" is opened as field data.
#include <QFileInfo>
#include <QLabel>
#include <QSplitter>

#include "ui/grid/stringgrid.h"
#include "mainform_fixture.h"
#include "views/station/vesnotepad.h"

namespace quor::test {

class NotepadEntryTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    }
    void TearDown() override {
        if (oldDataHome.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", oldDataHome);
        MainFormTest::TearDown();
    }
    QByteArray oldDataHome;
    std::vector<std::pair<int, std::string>> opens;
};

TEST_F(NotepadEntryTest, GotoInterpretationOpensTheWrittenFile) {
    TMainForm& f = makeForm();
    const QString caption = f.windowTitle();
    f.setOpenRoutine([this](int mode, const std::string& name) {
        opens.emplace_back(mode, name);
        return true;
    });
    QString shownLabel;
    dialogs.onExec = [&](QDialog* d) {
        auto* n = qobject_cast<Tfrmeditor*>(d);
        if (!n) return 0;
        shownLabel = n->Label2->text();
        EXPECT_EQ(n->AdvStringGrid1->cell(1, 1), "");
        for (int r = 1; r <= 3; ++r) {
            n->AdvStringGrid1->editCell(1, r, QString::number(r * 3));
            n->AdvStringGrid1->editCell(2, r, "1");
            n->AdvStringGrid1->editCell(6, r, QString::number(r * 10));
        }
        n->SpeedButton9->click();
        return n->result();
    };
    EXPECT_TRUE(f.isConnected("VESnotepad1"));
    f.runCommand("VESnotepad1");
    EXPECT_EQ(dialogs.calls.back().caption, "VES notepad");
    EXPECT_EQ(shownLabel, "1/1");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].first, 0);
    EXPECT_EQ(QString::fromStdString(opens[0].second), dir.path() + "/QuorIP1D/tempd.ves");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(opens[0].second)));
    EXPECT_TRUE(f.modelCommandsEnabled());
    EXPECT_EQ(f.windowTitle(), caption);

    // The next showing starts from an empty notepad; closing it otherwise opens nothing.
    dialogs.onExec = [&](QDialog* d) {
        auto* n = qobject_cast<Tfrmeditor*>(d);
        EXPECT_EQ(n->AdvStringGrid1->cell(1, 1), "");
        EXPECT_EQ(n->sheets.size(), 1u);
        return 0;
    };
    f.runCommand("VESnotepad1");
    EXPECT_EQ(opens.size(), 1u);
}

TEST_F(NotepadEntryTest, AFailedOpenLeavesTheModelCommandsOff) {
    TMainForm& f = makeForm();
    f.setOpenRoutine([this](int mode, const std::string& name) {
        opens.emplace_back(mode, name);
        return false;
    });
    dialogs.onExec = [](QDialog* d) {
        auto* n = qobject_cast<Tfrmeditor*>(d);
        // A sounding of two points, so that there is something to hand over.
        for (int r = 1; r <= 2; ++r) {
            n->AdvStringGrid1->editCell(1, r, QString::number(10 * r));
            n->AdvStringGrid1->editCell(2, r, "2");
            n->AdvStringGrid1->editCell(3, r, "1");
            n->AdvStringGrid1->editCell(4, r, "1");
        }
        n->SpeedButton9->click();
        return n->result();
    };
    f.runCommand("VESnotepad1");
    EXPECT_EQ(opens.size(), 1u);
    EXPECT_FALSE(f.modelCommandsEnabled());
}

}  // namespace quor::test
