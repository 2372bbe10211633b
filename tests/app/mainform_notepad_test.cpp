// The main window's "VES notepad" entry: the notepad is prepared empty, shown modally, and the
// station file it writes on "Goto interpretation mode" is opened as field data.
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QSplitter>

#include <cstdlib>
#include <memory>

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

// The notepad is laid out hidden and shown once, by its modal run: never shown and hidden
// before it (the window manager could be left with a window it never maps while the run
// blocks the program), however often it is opened.
TEST_F(NotepadEntryTest, TheWindowIsShownOnlyByItsModalRun) {
    TMainForm& f = makeForm();
    f.show();
    f.setOpenRoutine([](int, const std::string&) { return true; });
    std::unique_ptr<ShowHideRecorder> recorder;
    int runs = 0;
    dialogs.onExec = [&](QDialog* d) {
        auto* n = qobject_cast<Tfrmeditor*>(d);
        EXPECT_NE(n, nullptr);
        if (!n) return 0;
        if (!recorder) {
            recorder = std::make_unique<ShowHideRecorder>(n);  // watched from the second run on
        } else {
            // Since the end of the last run (its hide): only the showing of this run.
            EXPECT_EQ(recorder->events, (QStringList{"hide", "show"}));
        }
        if (recorder) recorder->events.clear();
        EXPECT_TRUE(n->isVisible());
        // Laid out all the same: the grid and the chart in halves of the splitter.
        const QList<int> sizes = n->abcBiSplit1->sizes();
        EXPECT_EQ(sizes.size(), 2);
        if (sizes.size() == 2) {
            EXPECT_LE(std::abs(sizes[0] - sizes[1]), 2);
        }
        EXPECT_GT(n->abcBiSplit1->width(), 500);
        ++runs;
        return 0;
    };
    for (int i = 0; i < 3; ++i) f.runCommand("VESnotepad1");
    EXPECT_EQ(runs, 3);
}

}  // namespace quor::test
