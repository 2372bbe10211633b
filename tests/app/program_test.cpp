// The program itself: started offscreen with a data file, it opens the file at the first tick
// and writes its settings when it is asked to end.
#include <QDir>
#include <QFile>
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

TEST(Program, OpensTheFileOfTheCommandLineAndWritesSettingsOnSigterm) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A private copy of the program, so that its settings file lands in the temporary folder.
    const QString exe = dir.filePath("QuorIP1D");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUOR_EXECUTABLE), exe));
    const QString data = dir.filePath("line 1.qlf");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(test::dataPath("open/four_stations.qlf")), data));
    const QString settings = dir.filePath("QuorIP1D.in");

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUOR_NO_SPLASH", "1");
    env.insert("QUOR_PRINT_CAPTION", "1");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    // A relative name: the program makes it absolute.
    program.start(exe, {"line 1.qlf"});
    ASSERT_TRUE(program.waitForStarted(10000));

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

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    IniFile ini(settings.toStdString());
    EXPECT_EQ(ini.readString("QuorIP1Dparam", "LastPath", ""), absolute);
    EXPECT_EQ(ini.readString("common", "alang", ""), "0");
    // Nothing was changed after the open: no autosave file was needed.
    EXPECT_FALSE(QFile::exists(dir.filePath("line 1Temp.qlp")));
}

}  // namespace
}  // namespace quor

#endif
