// The program itself: started offscreen with a data file, it opens the file at the first tick
// and writes its settings when it is asked to end.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "core/settings/inifile.h"
#include "test_support.h"

#ifdef QUOR_EXECUTABLE

namespace quor {
namespace {

// Starts a private copy of the program in the folder (so that its settings file lands there),
// offscreen and printing its captions, on the data file given by its relative name (a copy of
// the four-station file unless the file is there already); with splash, its start-up picture
// is shown as a user sees it.
void startProgramCopy(const QTemporaryDir& dir, const QString& dataFile, QProcess& program, bool splash = false) {
    const QString exe = dir.filePath("QuorIP1D");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUOR_EXECUTABLE), exe));
    if (!QFile::exists(dir.filePath(dataFile)))
        ASSERT_TRUE(
            QFile::copy(QString::fromStdString(test::dataPath("open/four_stations.qlf")), dir.filePath(dataFile)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!splash) env.insert("QUOR_NO_SPLASH", "1");
    env.insert("QUOR_PRINT_CAPTION", "1");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    // A relative name: the program makes it absolute.
    program.start(exe, {dataFile});
    ASSERT_TRUE(program.waitForStarted(10000));
}

// Asks the program to end as the system does and waits for its normal end.
void endProgram(QProcess& program) {
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(Program, OpensTheFileOfTheCommandLineAndWritesSettingsOnSigterm) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settings = dir.filePath("QuorIP1D.in");
    QProcess program;
    ASSERT_NO_FATAL_FAILURE(startProgramCopy(dir, "line 1.qlf", program));

    // The first tick opens the file and puts it at the top of the recent list.
    const std::string absolute = QDir(dir.path()).absoluteFilePath("line 1.qlf").toStdString();
    bool opened = false;
    for (int i = 0; i < 1200 && !opened; ++i) {  // up to a minute on a loaded machine
        QTest::qWait(50);
        IniFile ini(settings.toStdString());
        opened = ini.readString("FileOpen", "1", "") == absolute;
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ(program.state(), QProcess::Running);
    program.waitForReadyRead(2000);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(out.contains("caption: QuorIP1D [" + QString::fromStdString(absolute) + "]\n")) << out.toStdString();

    ASSERT_NO_FATAL_FAILURE(endProgram(program));
    IniFile ini(settings.toStdString());
    EXPECT_EQ(ini.readString("QuorIP1Dparam", "LastPath", ""), absolute);
    EXPECT_EQ(ini.readString("common", "alang", ""), "0");
    // Nothing was changed after the open: no autosave file was needed.
    EXPECT_FALSE(QFile::exists(dir.filePath("line 1Temp.qlp")));
}

// Reads the program's standard output until a line appears (or the program ends, or a minute
// passes); returns everything read.
QString readUntil(QProcess& program, const QString& line) {
    QString out;
    for (int i = 0; i < 1200 && !out.contains(line) && program.state() == QProcess::Running; ++i) {
        program.waitForReadyRead(50);
        out += QString::fromUtf8(program.readAllStandardOutput());
    }
    return out;
}

// A viewer project on the command line opens the 3D sections viewer with its own modal loop
// over the main window (and the start-up picture); SIGTERM still ends the program, its
// settings written.
TEST(Program, ASigtermEndsTheProgramWhileTheViewerOfTheCommandLineIsOpen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QString::fromStdString(test::dataPath("viewer3d/rho_line.q2d")), dir.filePath("rho.q2d")));
    QFile project(dir.filePath("survey.prj"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write("\r\n\r\n0\r\n20 360 360\r\n0\r\nrho.q2d\r\n0 0 100 0\r\n");
    project.close();
    QProcess program;
    ASSERT_NO_FATAL_FAILURE(startProgramCopy(dir, "survey.prj", program, true));
    const QString out = readUntil(program, "front: 3D sections viewer\n");
    ASSERT_TRUE(out.contains("front: 3D sections viewer\n")) << out.toStdString()
                                                             << program.readAllStandardError().toStdString();
    ASSERT_NO_FATAL_FAILURE(endProgram(program));
    IniFile ini(dir.filePath("QuorIP1D.in").toStdString());
    EXPECT_EQ(ini.readString("common", "alang", ""), "0");
}

// A file on the command line that does not read shows its error while it opens; SIGTERM with the
// message up (nobody there to answer it) still ends the program, its settings written.
TEST(Program, ASigtermEndsTheProgramWhileTheErrorOfItsFileIsShown) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QString::fromStdString(test::dataPath("open/malformed.qlf")), dir.filePath("bad.qlf")));
    QProcess program;
    ASSERT_NO_FATAL_FAILURE(startProgramCopy(dir, "bad.qlf", program));
    // The main window comes to the front, then the message over it.
    QString out;
    for (int i = 0; i < 1200 && out.count("front: QuorIP1D\n") < 2 && program.state() == QProcess::Running; ++i) {
        program.waitForReadyRead(50);
        out += QString::fromUtf8(program.readAllStandardOutput());
    }
    ASSERT_GE(out.count("front: QuorIP1D\n"), 2) << out.toStdString() << program.readAllStandardError().toStdString();
    endProgram(program);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(10000);
    }
    IniFile ini(dir.filePath("QuorIP1D.in").toStdString());
    EXPECT_EQ(ini.readString("common", "alang", ""), "0");
}

// A folder named like the settings file: the program starts on its defaults, opens its file,
// ends normally and leaves the folder as it was.
TEST(Program, StartsAndEndsWithAFolderInPlaceOfItsSettingsFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("QuorIP1D.in"));
    QFile inside(dir.filePath("QuorIP1D.in/notes.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("[QuorIP1Dparam]\nmaxiter=7\n");
    inside.close();
    QProcess program;
    ASSERT_NO_FATAL_FAILURE(startProgramCopy(dir, "line 1.qlf", program));

    const QString caption = "caption: QuorIP1D [" + QDir(dir.path()).absoluteFilePath("line 1.qlf") + "]\n";
    QString out;
    for (int i = 0; i < 1200 && !out.contains(caption) && program.state() == QProcess::Running; ++i) {
        program.waitForReadyRead(50);
        out += QString::fromUtf8(program.readAllStandardOutput());
    }
    ASSERT_TRUE(out.contains(caption)) << out.toStdString() << program.readAllStandardError().toStdString();
    ASSERT_NO_FATAL_FAILURE(endProgram(program));
    EXPECT_TRUE(QFileInfo(dir.filePath("QuorIP1D.in")).isDir());
    EXPECT_EQ(QDir(dir.filePath("QuorIP1D.in")).entryList(QDir::Files), QStringList{"notes.txt"});
    ASSERT_TRUE(inside.open(QIODevice::ReadOnly));
    EXPECT_EQ(inside.readAll(), QByteArray("[QuorIP1Dparam]\nmaxiter=7\n"));
}

}  // namespace
}  // namespace quor

#endif
