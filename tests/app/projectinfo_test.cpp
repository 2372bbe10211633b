/*
 * Tests the project-information dialog and the information table beside it. The fixture installs
 * one model station with a hundred notes, names only the first ten, and gives the table two
 * columns of four rows with one cell set by hand. Dialogs are scripted: each modal exec runs the
 * test's onExec lambda instead of waiting for a user, and file choices come from queued answers.
 * The tests drive the dialog, the table's load and save buttons and the main window's commands,
 * then check notes, cells and the recorded dialog calls.
 */
#include "app/projectinfo.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/grid/stringgrid.h"
#include "core/model_fixtures.h"
#include "scripted_dialogs.h"

namespace quor {
namespace {

struct ProjectInfoFixture : ::testing::Test {
    // The scope object must follow the dialogs it installs, since members are built in declaration
    // order.
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope{dialogs};
    void SetUp() override {
        test::installProject({test::makeModelStation({10, 20}, {}, {5})}, 0);
        // A hundred entries, so the test can show that the dialog neither shrinks nor grows a list
        // that is already long enough.
        project.profile.notes.assign(100, "");
        for (int i = 0; i < 10; ++i) project.profile.notes[static_cast<size_t>(i)] = "note" + std::to_string(i);
        InfoForm()->grid()->setTable(GridTable(2, 4));
        // A cell that no note maps to, used to prove that filling the table leaves the table's own
        // entries alone.
        InfoForm()->grid()->setCell(1, 2, "kept");
    }
    void TearDown() override {
        DestroyInfoForm();
        // Resets the shared project and info form so that no test sees the state of the one before
        // it.
        project = po{};
    }
    StringGrid* table() { return InfoForm()->grid(); }
};

TEST_F(ProjectInfoFixture, TypingReachesTheTableAtOnceProgramFillsDoNot) {
    QString duringTyping, beforeTyping;
    dialogs.onExec = [&](QDialog* d) {
        auto* dialog = static_cast<Tprjinf*>(d);
        EXPECT_EQ(dialog->edit(4)->text(), "note4");
        // The table is read while the dialog is still open, so these two values show when the
        // table changes, not only the result after closing.
        beforeTyping = table()->cell(1, 3);
        dialog->edit(4)->setFocus();
        dialog->edit(4)->selectAll();
        QTest::keyClicks(dialog->edit(4), "May 2026");
        duringTyping = table()->cell(1, 3);
        // setText stands for a fill made by the program rather than by typing; these edits still
        // reach the notes below.
        dialog->edit(5)->setText("55 N 37 E");
        dialog->edit(8)->setText("free");
        return QDialog::Rejected;
    };
    // The dialog is rejected, yet every edit is kept in the notes.
    Projectinformation1Click(nullptr);
    EXPECT_EQ(dialogs.kinds().count("exec"), 1);
    EXPECT_EQ(beforeTyping, "");
    EXPECT_EQ(duringTyping, "May 2026");
    const auto& notes = project.profile.notes;
    EXPECT_EQ(notes[4], "May 2026");
    EXPECT_EQ(notes[5], "55 N 37 E");
    EXPECT_EQ(notes[8], "free");
    EXPECT_EQ(notes.size(), 100u);
    // The six lines with a cell, whatever way the dialog was closed.
    EXPECT_EQ(table()->cell(0, 0), "note0");
    EXPECT_EQ(table()->cell(0, 1), "note1");
    EXPECT_EQ(table()->cell(0, 2), "note2");
    EXPECT_EQ(table()->cell(0, 3), "note3");
    EXPECT_EQ(table()->cell(1, 0), "note6");
    EXPECT_EQ(table()->cell(1, 1), "note7");
    // The mapping seen here: notes 0 to 3 fill column 0 top to bottom, notes 6 and 7 fill rows 0
    // and 1 of column 1, and note 4 fills row 3 of column 1.
    EXPECT_EQ(table()->cell(1, 3), "May 2026");
    // Coordinates and the free lines never reach the table; its own cell stays.
    EXPECT_EQ(table()->cell(1, 2), "kept");
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) {
            EXPECT_NE(table()->cell(c, r), "55 N 37 E");
            EXPECT_NE(table()->cell(c, r), "free");
        }
}

TEST_F(ProjectInfoFixture, NothingHappensWithoutStations) {
    // With no stations, the click returns before any dialog opens, so the notes and the table stay
    // as they were.
    test::installProject({}, -1);
    project.profile.notes = {"x"};
    Projectinformation1Click(nullptr);
    EXPECT_EQ(dialogs.kinds().count("exec"), 0);
    EXPECT_EQ(project.profile.notes.size(), 1u);
    EXPECT_EQ(table()->cell(0, 0), "");
}

TEST_F(ProjectInfoFixture, FewerThanTenNotesGetEmptyOnes) {
    // A single note is padded with empty entries to ten, one for each edit from 0 to 9.
    project.profile.notes = {"Company A"};
    dialogs.onExec = [](QDialog* d) {
        EXPECT_EQ(static_cast<Tprjinf*>(d)->edit(0)->text(), "Company A");
        static_cast<Tprjinf*>(d)->edit(9)->setText("last");
        return QDialog::Accepted;
    };
    Projectinformation1Click(nullptr);
    ASSERT_EQ(project.profile.notes.size(), 10u);
    EXPECT_EQ(project.profile.notes[9], "last");
    EXPECT_EQ(table()->cell(0, 0), "Company A");
}

TEST_F(ProjectInfoFixture, TableFilesKeepTheExtensionAndReportBadFiles) {
    QTemporaryDir dir;
    table()->setCell(0, 0, "Firm");
    dialogs.fileAnswers = {{dir.filePath("title.txt"), 1}};
    // Saving with a .txt name writes title.tbl instead, and no .txt file is created.
    InfoForm()->SpeedButton2Click();
    EXPECT_EQ(dialogs.calls.back().text, "Table files|*.tbl");
    ASSERT_TRUE(QFile::exists(dir.filePath("title.tbl")));
    EXPECT_FALSE(QFile::exists(dir.filePath("title.txt")));
    table()->setCell(0, 0, "changed");
    dialogs.fileAnswers = {{dir.filePath("title.tbl"), 1}};
    // Loading brings back both the overwritten cell and the hand-set one.
    InfoForm()->SpeedButton1Click();
    EXPECT_EQ(table()->cell(0, 0), "Firm");
    EXPECT_EQ(table()->cell(1, 2), "kept");
    // A corrupt file is reported and leaves the grid as it was.
    QFile bad(dir.filePath("bad.tbl"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("9,9\r\n12,0,x\r\n");
    bad.close();
    dialogs.fileAnswers = {{dir.filePath("bad.tbl"), 1}};
    InfoForm()->SpeedButton1Click();
    EXPECT_EQ(dialogs.kinds().count("message"), 1);
    EXPECT_EQ(dialogs.calls.back().text, "File contains no data or corrupt file " + dir.filePath("bad.tbl"));
    EXPECT_EQ(table()->colCount(), 2);
    EXPECT_EQ(table()->cell(0, 0), "Firm");
}

}  // namespace
}  // namespace quor

#include "app/mainform.h"
#include "core/settings/settings.h"

namespace quor {
namespace {

TEST_F(ProjectInfoFixture, MainWindowMenuItemsRunTheCommands) {
    QTemporaryDir dir;
    // Points the settings at the temporary folder so that the window built below reads and writes
    // no real settings file.
    SetSettingsFilePath(dir.filePath("QuorIP1D.in").toStdString());
    {
        TMainForm form;
        test::installProject({test::makeModelStation({10, 20}, {}, {5})}, 0);
        project.profile.notes.assign(100, "");
        dialogs.onExec = [](QDialog* d) {
            static_cast<Tprjinf*>(d)->edit(0)->setText("Firm");
            return QDialog::Accepted;
        };
        form.runCommand("Projectinformation1");
        EXPECT_EQ(project.profile.notes[0], "Firm");
        EXPECT_EQ(InfoForm()->grid()->cell(0, 0), "Firm");
        // The answers are used in order: the first by Report1, which writes r.txt, the second by
        // Map1, which writes m.xlsx.
        dialogs.fileAnswers = {{dir.filePath("r"), 2}, {dir.filePath("m"), 1}};
        form.runCommand("Report1");
        form.runCommand("Map1");
        EXPECT_TRUE(QFile::exists(dir.filePath("r.txt")));
        EXPECT_TRUE(QFile::exists(dir.filePath("m.xlsx")));
        EXPECT_TRUE(form.action("Report1")->isEnabled());
    }
    // Checked after the window's scope has ended and the window is destroyed.
    EXPECT_EQ(InfoForm()->parent(), nullptr);  // the main window's table went with it
    SetSettingsFilePath("");
}

}  // namespace
}  // namespace quor
