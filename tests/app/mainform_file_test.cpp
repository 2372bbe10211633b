#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/grid/stringgrid.h"
#include "ui/modal.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/viewinterfaces.h"
#include "core/files/dataexport.h"
#include "core/files/jointinv.h"
#include "core/files/opendata.h"
#include "core/files/secfile.h"
#include "core/numerics/numtext.h"
#include "core/files/sectionexport.h"
#include "core/settings/filemenuopens.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"
#include "views/section/modelsection.h"
#include "views/section/pseudosection.h"
#include "views/survey/stationplan.h"

namespace quor {
namespace {

using test::MainFormTest;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class FileCommandsTest : public MainFormTest {
protected:
    // A form whose open routine records the calls and answers `openAnswer`.
    TMainForm& recordingForm() {
        TMainForm& f = makeForm();
        f.setOpenRoutine([this, &f](int mode, const std::string& name) {
            opens.emplace_back(mode, name);
            timerActiveDuringOpen = f.timer()->isActive();
            return openAnswer;
        });
        return f;
    }
    std::vector<std::pair<int, std::string>> opens;
    bool openAnswer = true;
    bool timerActiveDuringOpen = true;
};

struct OpenCase {
    const char* name;
    int filter;
    int mode;  // -1: nothing opened
};

TEST_F(FileCommandsTest, OpenDataChoosesTheModeByExtensionAndFilter) {
    const OpenCase cases[] = {
        {"/w/p.qlp", 1, 0}, {"/w/p.qlp", 2, 1}, {"/w/p.qlp", 3, 2}, {"/w/P.QLP", 2, 1}, {"/w/a.es", 1, 0},
        {"/w/a.es", 2, 0},  {"/w/a.es", 3, 0},  {"/w/a.txt", 1, -1}, {"/w/a.VMD", 1, 0}, {"/w/noext", 1, -1},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " filter " + std::to_string(c.filter));
        TMainForm& f = recordingForm();
        opens.clear();
        f.timer()->start();
        dialogs.fileAnswers.push_back(FileChoice{c.name, c.filter});
        f.runCommand("Opendatafile1");
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_EQ(dialogs.calls.back().kind, "open");
        EXPECT_EQ(dialogs.calls.back().text, TMainForm::OpenDataFilter());
        if (c.mode < 0) {
            EXPECT_TRUE(opens.empty());
        } else {
            ASSERT_EQ(opens.size(), 1u);
            EXPECT_EQ(opens[0].first, c.mode);
            EXPECT_EQ(opens[0].second, c.name);
            EXPECT_FALSE(timerActiveDuringOpen);
        }
        EXPECT_TRUE(f.timer()->isActive());
        const bool opened = c.mode >= 0;
        EXPECT_EQ(f.windowTitle(), opened ? QString("QuorIP1D [%1]").arg(c.name) : QString("QuorIP1D"));
        EXPECT_EQ(f.recentFiles()->Files()[0], opened ? std::string(c.name) : std::string());
        EXPECT_EQ(f.modelCommandsEnabled(), opened);
        form.reset();
        std::filesystem::remove(settingsPath());
    }
    EXPECT_EQ(TMainForm::OpenDataFilter(),
              "Quor&IPI data files|*.qlp;*.ves;*.usf;*.dtg;*.xml;*.es;*.amp;*.dat;*.vmd;*.qlf|Project data files|*.qlp"
              "|Model data files|*.qlp");
}

TEST_F(FileCommandsTest, AFailedOpenChangesNothingAndRestartsTheTimer) {
    TMainForm& f = recordingForm();
    openAnswer = false;
    f.timer()->start();
    dialogs.fileAnswers.push_back(FileChoice{"/w/line.qlf", 1});
    f.runCommand("abcToolbarButton10");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(f.windowTitle(), "QuorIP1D");
    EXPECT_EQ(f.recentFiles()->Files()[0], "");
    EXPECT_FALSE(f.modelCommandsEnabled());
    EXPECT_TRUE(f.timer()->isActive());
    // An open that throws restarts the timer too.
    f.setOpenRoutine([](int, const std::string&) -> bool { throw std::out_of_range("bad index"); });
    dialogs.fileAnswers.push_back(FileChoice{"/w/line.qlf", 1});
    EXPECT_THROW(f.runCommand("abcToolbarButton10"), std::out_of_range);
    EXPECT_TRUE(f.timer()->isActive());
    // Cancel opens nothing.
    f.runCommand("abcToolbarButton10");
    EXPECT_EQ(opens.size(), 1u);
}

TEST_F(FileCommandsTest, TheOpenDialogStartsInTheFolderOfTheLastFile) {
    {
        IniFile ini(settingsPath());
        ini.writeString("QuorIP1Dparam", "LastPath", "/survey/2026/line7.qlf");
    }
    TMainForm& f = recordingForm();
    f.runCommand("abcToolbarButton10");
    EXPECT_EQ(dialogs.calls.back().extra, "/survey/2026/");
}

TEST_F(FileCommandsTest, RecentItemsOpenByExtensionWithTheirNamesShownExactly) {
    TMainForm& f = recordingForm();
    f.recentFiles()->AddFile("/w/old.qlp");
    f.recentFiles()->AddFile("/w/R&D/line.ves");
    f.recentFiles()->AddFile("/w/notes.txt");
    QMenu* recent = f.menu("Recent1");
    auto item = [&](const QString& path) -> QAction* {
        for (QAction* a : recent->actions())
            if (QString(a->text()).replace("&&", "&") == path) return a;
        return nullptr;
    };
    ASSERT_NE(item("/w/R&D/line.ves"), nullptr);
    item("/w/R&D/line.ves")->trigger();
    item("/w/old.qlp")->trigger();
    item("/w/notes.txt")->trigger();
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0], (std::pair<int, std::string>{0, "/w/R&D/line.ves"}));
    EXPECT_EQ(opens[1], (std::pair<int, std::string>{1, "/w/old.qlp"}));
    EXPECT_EQ(f.windowTitle(), "QuorIP1D [/w/old.qlp]");
    // The list keeps its order.
    EXPECT_EQ(f.recentFiles()->Files()[0], "/w/notes.txt");
    EXPECT_EQ(f.recentFiles()->Files()[2], "/w/old.qlp");
}

// ---- saving a loaded project ----

class SaveTest : public FileCommandsTest {
protected:
    void SetUp() override {
        FileCommandsTest::SetUp();
        RegisterModellingEngine();
        const std::string data = path("line.qlf");
        std::filesystem::copy_file(test::dataPath("open/four_stations.qlf"), data);
        TMainForm& f = makeForm();
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(data), 1});
        f.runCommand("abcToolbarButton10");
        ASSERT_EQ(f.windowTitle(), QString::fromStdString("QuorIP1D [" + data + "]"));
    }
};

TEST_F(SaveTest, EachFilterReachesItsWriterUnderTheRightName) {
    TMainForm& f = *form;
    EXPECT_TRUE(f.action("Savefile1")->isEnabled());
    // The dialog offers the current file, named as the first filter's project.
    f.runCommand("Savefile1");
    EXPECT_EQ(dialogs.calls.back().kind, "save");
    EXPECT_EQ(dialogs.calls.back().text, TMainForm::SaveDataFilter());
    EXPECT_EQ(dialogs.calls.back().extra, QString::fromStdString(path("line.qlp")));

    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("line1.txt")), 1});
    f.runCommand("Savefile1");
    EXPECT_TRUE(std::filesystem::exists(path("line1.qlp")));
    EXPECT_FALSE(std::filesystem::exists(path("line1.txt")));

    EXPECT_EQ(f.saveData(QString::fromStdString(path("calc.x")), 2), 1);
    EXPECT_EQ(fileText(path("calc.ves")), DataTextExport(project.profile, false));
    EXPECT_EQ(f.saveData(QString::fromStdString(path("obs")), 7), 1);
    EXPECT_EQ(fileText(path("obs.ves")), DataTextExport(project.profile, true));
    EXPECT_NE(fileText(path("obs.ves")), fileText(path("calc.ves")));
    EXPECT_EQ(f.saveData(QString::fromStdString(path("xyz.sec")), 3), 1);
    EXPECT_TRUE(std::filesystem::exists(path("xyz.dat")));
    EXPECT_TRUE(std::filesystem::exists(path("xyz.bln")));
    EXPECT_EQ(f.saveData(QString::fromStdString(path("withcalc.qlp")), 5), 1);
    EXPECT_TRUE(std::filesystem::exists(path("withcalc.qlp")));
    EXPECT_NE(fileText(path("withcalc.qlp")), fileText(path("line1.qlp")));
    EXPECT_EQ(f.saveData(QString::fromStdString(path("cols.txt")), 6), 1);
    EXPECT_EQ(fileText(path("cols.dat")), ModelColumnsText(project.profile));
    // Saving changes neither the current file nor the caption.
    EXPECT_EQ(project.profile.fileName, path("line.qlf"));
    EXPECT_EQ(f.windowTitle(), QString::fromStdString("QuorIP1D [" + path("line.qlf") + "]"));
}

// Every export offers the data file's name under its filter's extension, as "Save data" does.
TEST_F(SaveTest, ExportsOfferTheDataFilesNameWithTheirExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"MOD1Dfile1", "line.mod1d"}, {"Jointinvfile1", "line.txt"}, {"Report1", "line.xlsx"},
        {"Map1", "line.xlsx"},        {"PseudoBHdata1", "line.crt"}, {"CADsection1", "line.dxf"},
    };
    for (const auto& [command, offered] : cases) {
        SCOPED_TRACE(command);
        dialogs.calls.clear();
        form->runCommand(command);  // the dialog is cancelled
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_EQ(dialogs.calls.back().kind, "save");
        EXPECT_EQ(dialogs.calls.back().extra, QString::fromStdString(path(offered)));
    }
}

TEST_F(SaveTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    TMainForm& f = *form;
    ASSERT_EQ(f.saveData(QString::fromStdString(path("keep.qlp")), 1), 1);
    const std::string before = fileText(path("keep.qlp"));
    EXPECT_EQ(f.saveData(QString::fromStdString(path("no/such/folder/x.qlp")), 1), 0);
    EXPECT_EQ(dialogs.calls.back().kind, "message");
    EXPECT_EQ(fileText(path("keep.qlp")), before);
    // Each kind of project names the file it could not write, once.
    for (int filter : {1, 5}) {
        SCOPED_TRACE(filter);
        EXPECT_EQ(f.saveData(QString::fromStdString(path("no/such/folder/x.txt")), filter), 0);
        EXPECT_EQ(dialogs.calls.back().kind, "message");
        EXPECT_EQ(dialogs.calls.back().text, "Could not write " + QString::fromStdString(path("no/such/folder/x.qlp")));
    }
}

class FakeSection : public ModelSectionView {
public:
    void SetProfile(po&) override {}
    void SetCurrentStation(int) override {}
    void HighlightStation(int, int32_t) override {}
    void PaintColumn(int) override {}
    void RefreshEditedLayer(int, int, int) override {}
    int FindJoinedPseudoSection() override { return -1; }
    void LoadSettings() override {}
    bool SavePicture(const std::string& name, std::string& failedFile) override {
        saved.push_back(name);
        failedFile.clear();
        return true;
    }
    std::vector<std::string> saved;
};

TEST_F(FileCommandsTest, SectionPicturesAreSavedPerOpenSectionUnderItsParameter) {
    TMainForm& f = makeForm();
    DisplayState& display = f.displayState();
    FakeSection first;
    display.modelSectionKinds = {0, 1};
    EXPECT_EQ(f.saveData("/w/pics/line.sec", 4), 0);  // no section open
    viewRegistry().modelSections = {&first, nullptr};
    EXPECT_EQ(f.saveData("/w/pics/line.sec", 4), 1);
    EXPECT_EQ(first.saved, std::vector<std::string>{"/w/pics/lineResistivity"});
    FakeSection second;
    viewRegistry().modelSections = {&first, &second};
    display.modelSectionKinds = {-1, 1};  // only the second pane, shown in the first slot
    first.saved.clear();
    EXPECT_EQ(f.saveData("/w/pics/line", 4), 1);
    EXPECT_EQ(first.saved, std::vector<std::string>{"/w/pics/linePolarizability"});
    EXPECT_TRUE(second.saved.empty());
    viewRegistry().modelSections = {nullptr, nullptr};
}

// A real model section of the opened line: "<name><parameter>.bmp" and its ".sec" beside it,
// even when the chosen name has a dot of its own.
TEST_F(SaveTest, SectionPictureOfTheOpenSectionWithItsPlacement) {
    TMainForm& f = *form;
    DisplayState& display = f.displayState();
    const auto kinds = display.modelSectionKinds;
    TModelSection section(display);
    section.resize(500, 300);
    section.SetProfile(project);
    ASSERT_TRUE(section.built);
    display.modelSectionKinds = {0, -1};
    viewRegistry().modelSections = {&section, nullptr};
    const int written = f.saveData(QString::fromStdString(path("pics.v2.sec")), 4);
    viewRegistry().modelSections = {nullptr, nullptr};
    display.modelSectionKinds = kinds;
    EXPECT_EQ(written, 1);
    const std::string bmp = path("pics.v2Resistivity.bmp");
    const QImage saved(QString::fromStdString(bmp), "BMP");
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), section.sectionImage().convertToFormat(QImage::Format_RGB32));
    SecPlacement placement;
    ASSERT_TRUE(ReadSecFile(path("pics.v2Resistivity.sec"), placement));
    EXPECT_EQ(placement.picture, bmp);
    EXPECT_FLOAT_EQ(placement.x1, section.xMin);
    EXPECT_FLOAT_EQ(placement.x2, section.xMax);
}

// A section picture that cannot be written is named as the file it would have been, with its
// extension: the picture in a folder that is not there, the section file when its name is taken
// by a folder.
TEST_F(SaveTest, AFailedSectionPictureNamesTheFileAsWritten) {
    TMainForm& f = *form;
    DisplayState& display = f.displayState();
    const auto kinds = display.modelSectionKinds;
    TModelSection section(display);
    section.resize(500, 300);
    section.SetProfile(project);
    ASSERT_TRUE(section.built);
    display.modelSectionKinds = {0, -1};
    viewRegistry().modelSections = {&section, nullptr};
    const std::pair<std::string, std::string> cases[] = {
        {"none/sect.sec", "none/sectResistivity.bmp"},
        {"none/sect", "none/sectResistivity.bmp"},
    };
    for (const auto& [chosen, named] : cases) {
        EXPECT_EQ(f.saveData(QString::fromStdString(path(chosen)), 4), 0) << chosen;
        EXPECT_EQ(dialogs.calls.back().text, "Could not write " + QString::fromStdString(path(named))) << chosen;
    }
    ASSERT_TRUE(std::filesystem::create_directory(path("takenResistivity.sec")));
    EXPECT_EQ(f.saveData(QString::fromStdString(path("taken")), 4), 0);
    EXPECT_EQ(dialogs.calls.back().text, "Could not write " + QString::fromStdString(path("takenResistivity.sec")));
    viewRegistry().modelSections = {nullptr, nullptr};
    display.modelSectionKinds = kinds;
}

// ---- model files, boundaries, smoothing ----

TEST_F(FileCommandsTest, ModelCommandsWaitForALoadedLine) {
    TMainForm& f = makeForm();
    for (const char* c : {"LoadMOD1D2D1", "Loadboundaries1", "Smoothmodel1"}) {
        EXPECT_TRUE(f.action(c)->isEnabled()) << c;
        f.action(c)->trigger();
    }
    EXPECT_TRUE(dialogs.calls.empty());  // nothing asked without a project
    // A model file that cannot be written is reported.
    project.profile.stations = StationArray(std::vector<StationData>(1));
    project.profile.lineStations.shareWith(project.profile.stations);
    dialogs.fileAnswers.push_back(FileChoice{"/w/out/model.txt", 1});
    f.runCommand("MOD1Dfile1");
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[0].kind, "save");
    EXPECT_EQ(dialogs.calls[0].text, "MOD1d files|*.mod1d");
    EXPECT_EQ(dialogs.calls[1].text, "Could not write /w/out/model.mod1d");
}

// A command of File > Export to with nothing to export says why at once, in a message of the
// main window, and asks nothing: no file name, no "Output scales", no SEG-Y window, no file. With
// no project none has anything to export; with stations on another line only, the commands of
// the current line say so while the two Excel exports (which take every line) ask for their file.
TEST_F(FileCommandsTest, AnExportWithNothingToExportSaysWhyBeforeAnyDialog) {
    TMainForm& f = makeForm();
    // A model section shows a parameter, as it may after an earlier project.
    test::NullModelSection section;
    section.parameter = 0;
    viewRegistry().modelSections[0] = &section;
    auto segyWindowShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("sgyfrm") && w->isVisible()) return true;
        return false;
    };
    const QString noData = QStringLiteral("No data are loaded. Open a data file first.");
    const QString noStations = QStringLiteral("The line has no stations.");
    const struct Case {
        const char* command;
        QString caption;
        bool wholeProject;
    } cases[] = {
        {"Report1", "Excel report", true},    {"Map1", "Excel map", true},
        {"SEGYfile1", "SEG-Y file", false},   {"CADsection1", "CAD section", false},
        {"PseudoBHdata1", "Pseudo BH data", false}, {"MOD1Dfile1", "MOD1D file", false},
        {"Jointinvfile1", "Joint_inv file", false},
    };
    // A file dialog, if one is asked, is answered with a name: nothing may be written under it.
    auto run = [&](const Case& c, bool answer) {
        dialogs.calls.clear();
        dialogs.fileAnswers.clear();
        if (answer) dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("out.txt")), 1});
        f.runCommand(c.command);
        EXPECT_FALSE(segyWindowShown());
        EXPECT_TRUE(QDir(dir.path()).entryList({"out.*", "*.crt"}, QDir::Files).isEmpty());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("no project: ") + c.command);
        run(c, true);
        EXPECT_EQ(dialogs.kinds(), QStringList{"message"});
        if (dialogs.calls.empty()) continue;
        EXPECT_EQ(dialogs.calls[0].caption, c.caption);
        EXPECT_EQ(dialogs.calls[0].text, noData);
        EXPECT_EQ(dialogs.calls[0].parent, &f);
    }

    // Two stations on the second line; the first line, the current one, has none.
    std::vector<StationData> all(2);
    all[0].name = "S1", all[1].name = "S2";
    project.profile.stations = StationArray(all);
    project.profile.lines.resize(2);
    project.profile.lines[1].stations = {0, 1};
    project.profile.lines[1].values = {0, 10};
    project.profile.currentLine = 0;
    project.profile.lineStations = StationArray();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("empty line: ") + c.command);
        run(c, !c.wholeProject);
        if (dialogs.calls.empty()) {
            ADD_FAILURE() << "nothing said";
            continue;
        }
        if (c.wholeProject) {
            EXPECT_EQ(dialogs.calls[0].kind, "save");
            continue;
        }
        EXPECT_EQ(dialogs.kinds(), QStringList{"message"});
        EXPECT_EQ(dialogs.calls[0].caption, c.caption);
        EXPECT_EQ(dialogs.calls[0].text, noStations);
        EXPECT_EQ(dialogs.calls[0].parent, &f);
    }
}

// Data added to the work keep its name in the caption, which names the file saving offers; a
// file opened as a new project names the caption.
TEST_F(SaveTest, AddedDataKeepTheWorksCaption) {
    TMainForm& f = *form;
    const QString work = QString::fromStdString("QuorIP1D [" + path("line.qlf") + "]");
    const std::string added = path("more.qlf");
    std::filesystem::copy_file(test::dataPath("open/two_lines.qlf"), added);
    dialogs.yesNoAnswers.push_back(true);  // "Add data in existing project"
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(added), 1});
    f.runCommand("abcToolbarButton10");
    ASSERT_EQ(project.profile.stations.size(), 9u);
    EXPECT_EQ(f.windowTitle().toStdString(), work.toStdString());
    EXPECT_EQ(project.profile.fileName, path("line.qlf"));
    EXPECT_EQ(f.recentFiles()->Files()[0], added);
    f.runCommand("Savefile1");
    EXPECT_EQ(dialogs.calls.back().extra, QString::fromStdString(path("line.qlp")));

    dialogs.yesNoCancelAnswers.push_back(YesNoCancel::No);  // "Save changes?": the added data go
    dialogs.yesNoAnswers.push_back(false);                   // a new project
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(added), 1});
    f.runCommand("abcToolbarButton10");
    ASSERT_EQ(project.profile.stations.size(), 5u);
    EXPECT_EQ(f.windowTitle(), QString::fromStdString("QuorIP1D [" + added + "]"));
}

TEST_F(SaveTest, ModelFilesGoToTheirReadersAndWriters) {
    TMainForm& f = *form;
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("models.txt")), 1});
    f.runCommand("MOD1Dfile1");
    EXPECT_TRUE(std::filesystem::exists(path("models.mod1d")));
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("models.mod1d")), 1});
    f.runCommand("LoadMOD1D2D1");
    EXPECT_EQ(dialogs.calls.back().kind, "open");
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("missing.mod2d")), 1});
    f.runCommand("LoadMOD1D2D1");
    EXPECT_EQ(dialogs.calls.back().text, "Error in data file");
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("joint.txt")), 1});
    f.runCommand("Jointinvfile1");
    EXPECT_EQ(fileText(path("joint.txt")), JointInvFileText(project.profile));
    EXPECT_EQ(dialogs.calls.back().naming, SaveNaming::AsTyped);
}

// "Joint_inv file" through the real save dialog: the name typed is the name written, with no
// extension added or put in place of the typed one.
TEST_F(SaveTest, JointInvFileTakesTheTypedNameThroughTheRealDialog) {
    TMainForm& f = *form;
    ModalDialogs real;
    setModal(&real);
    for (const char* typed : {"jointA", "jointB.dat"}) {
        SCOPED_TRACE(typed);
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->setDirectory(QString::fromStdString(path("")));
            auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::fromLatin1(typed));
            QMetaObject::invokeMethod(dlg, "accept");
        });
        f.runCommand("Jointinvfile1");
        EXPECT_EQ(fileText(path(typed)), JointInvFileText(project.profile));
    }
    setModal(&dialogs);
    EXPECT_FALSE(std::filesystem::exists(path("jointA.txt")));
    EXPECT_FALSE(std::filesystem::exists(path("jointB.txt")));
}

// ---- resistance data ----

// The kind-0 values of the project's stations as "Save data" prints apparent resistivities, by
// station name and spacing.
using PrintedValues = std::map<std::pair<std::string, double>, std::string>;
PrintedValues printedKindZero(bool observed) {
    PrintedValues out;
    const ProfileData& p = project.profile;
    for (const StationData& s : p.stations) {
        const arofdoubleM& c = (observed ? s.observed[0] : s.computed[0]).at(0);
        for (size_t i = 0; i < c.size() && i < p.sp.size(); ++i)
            if (!IsMissing(c[i])) out[{s.name, p.sp[i]}] = FloatToTextDigits(2, true, c[i]);
    }
    return out;
}

// Resistance data (frequency 8) are held as apparent resistivities. Their "Observed data files"
// and "Calculated data files", opened again as a new project, give the values the project holds
// (observed) or computed, with the real forward engine: the files keep the frequency 8 and
// hold resistances. A missing value stays missing.
TEST_F(FileCommandsTest, SavedDataFilesOfResistanceDataOpenToTheSameValues) {
    RegisterModellingEngine();
    const std::string schlumberger = path("soundings.ves");
    std::ofstream(schlumberger, std::ios::binary)
        << "Freq = 8\nname: V1\nXYZ: 40 0 0\nAB/2 MN ro_a eta_a\n1.5 0.5 2.1 1.2\n3 0.5 0.37 2\n6 1 0.21 *\n"
           "12 1 0.042 3.5\n25 2 0.0081 4\nname: V2\nXYZ: 60 0 0\nAB/2 MN ro_a eta_a\n1.5 0.5 1.7 1\n"
           "3 0.5 * 1.5\n6 1 0.18 2\n12 1 0.035 2.5\n25 2 0.0069 3\n";
    const std::string poleDipole = path("line.qlf");
    std::ofstream(poleDipole, std::ios::binary) << "8 0\n2 4 8 16\n1 1 2 2\n{\nP1\n0 10\nro_a 3.1 0.9 0.24 0.061\n}\n"
                                                   "{\nP2\n50 12\nro_a 2.7 0.8 * 0.05\n}\n";
    // Electrode positions with more decimals than the file writes (M 1.375 is written 1.38).
    const std::string finePositions = path("fine.qlf");
    std::ofstream(finePositions, std::ios::binary)
        << "8 0\n1.5 3 4.5 6\n0.25 0.25 0.75 1\n{\nF1\n0 10\nro_a 6.1234 1.2345 1.9876 0.8765\n}\n"
           "{\nF2\n50 12\nro_a 5.4321 * 1.7654 0.7321\n}\n";
    const std::map<std::string, size_t> valueCounts{{schlumberger, 9}, {poleDipole, 7}, {finePositions, 7}};
    TMainForm& f = makeForm();
    for (const auto& [data, count] : valueCounts) {
        SCOPED_TRACE(data);
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(data), 1});
        f.runCommand("abcToolbarButton10");
        ASSERT_EQ(project.profile.stations.size(), 2u);
        ASSERT_EQ(project.profile.frequencies.at(0), 8);
        const PrintedValues observed = printedKindZero(true);
        // The computed file leaves out the spacings without an observed value of either kind, as
        // the observed one (V2 at 3 has a chargeability only: its computed resistivity is written).
        std::set<std::pair<std::string, double>> measured;
        for (const StationData& s : project.profile.stations)
            for (int k = 0; k < 2; ++k)
                for (size_t i = 0; i < s.observed[k].at(0).size(); ++i)
                    if (!IsMissing(s.observed[k][0][i])) measured.insert({s.name, project.profile.sp.at(i)});
        PrintedValues computed;
        for (const auto& [key, value] : printedKindZero(false))
            if (measured.count(key)) computed[key] = value;
        ASSERT_EQ(computed.size(), measured.size());
        ASSERT_EQ(observed.size(), count);
        ASSERT_EQ(f.saveData(QString::fromStdString(path("obs")), 7), 1);
        ASSERT_EQ(f.saveData(QString::fromStdString(path("calc")), 2), 1);
        for (const auto& [file, expected] : {std::pair{path("obs.ves"), observed}, std::pair{path("calc.ves"), computed}}) {
            SCOPED_TRACE(file);
            EXPECT_EQ(fileText(file).substr(0, 30), "freq  8.00000000000000E+0000\r\n");
            dialogs.yesNoAnswers.push_back(false);  // not added: a new project
            dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(file), 1});
            f.runCommand("abcToolbarButton10");
            EXPECT_EQ(dialogs.calls.back().kind, "yesNo");
            EXPECT_EQ(project.profile.frequencies.at(0), 8);
            EXPECT_EQ(printedKindZero(true), expected);
        }
    }
}

// The observed values of both kinds as the station text export prints them, by station name,
// kind and spacing.
std::map<std::tuple<std::string, int, double>, std::string> printedObserved() {
    std::map<std::tuple<std::string, int, double>, std::string> out;
    const ProfileData& p = project.profile;
    for (const StationData& s : p.stations)
        for (int k = 0; k < 2; ++k) {
            const arofdoubleM& c = s.observed[k].at(0);
            for (size_t i = 0; i < c.size() && i < p.sp.size(); ++i)
                if (!IsMissing(c[i])) out[{s.name, k, p.sp[i]}] = FloatToTextDigits(2, true, c[i]);
        }
    return out;
}

// A station's chargeability is kept where it has no resistivity: the "Observed data files" of a
// project with a spacing measured for chargeability only, and with a station measured for
// chargeability only, opened again as a new project, give every value back, both stations
// included.
TEST_F(FileCommandsTest, ObservedDataFilesKeepTheChargeabilityWithoutResistivity) {
    RegisterModellingEngine();
    const std::string data = path("chargeability.qlf");
    std::ofstream(data, std::ios::binary) << "0 0\n1 2 3 4\n{\nS1\n0\nro_a 100 * 120 130\neta_a 1 2 3 4\n}\n"
                                             "{\nS2\n10\nro_a * * * *\neta_a 1.5 2.5 3.5 4.5\n}\n";
    TMainForm& f = makeForm();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(data), 1});
    f.runCommand("abcToolbarButton10");
    ASSERT_EQ(project.profile.stations.size(), 2u);
    const auto held = printedObserved();
    ASSERT_EQ(held.size(), 11u);
    ASSERT_EQ(held.count({"S1", 0, 2.0}), 0u);
    ASSERT_EQ(held.count({"S1", 1, 2.0}), 1u);

    ASSERT_EQ(f.saveData(QString::fromStdString(path("obs")), 7), 1);
    // The spacing without a resistivity is written with its chargeability.
    EXPECT_NE(fileText(path("obs.ves")).find("2 0 * 2 0 * 1.90 2.10"), std::string::npos) << fileText(path("obs.ves"));
    dialogs.yesNoAnswers.push_back(false);  // not added: a new project
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("obs.ves")), 1});
    f.runCommand("abcToolbarButton10");
    EXPECT_EQ(project.profile.fileName, path("obs.ves"));
    ASSERT_EQ(project.profile.stations.size(), 2u);
    EXPECT_EQ(project.profile.stations[1].name, "S2");
    EXPECT_EQ(printedObserved(), held);
    EXPECT_TRUE(project.profile.hasDataKind[1]);
}

// "Observed data files" writes each station's name on a line "name ...": opened again, every
// station has its name back, whatever the name holds (a column's key "rk", "res" or "u/i", a
// name key "Title", a number).
TEST_F(FileCommandsTest, ObservedDataFilesGiveEveryStationItsNameBack) {
    RegisterModellingEngine();
    const std::vector<std::string> stationNames = {"Park1", "Forest2", "Title 3", "u/i X 5 Y 7", "Name"};
    const std::string data = path("named.qlf");
    {
        std::ofstream out(data, std::ios::binary);
        out << "0 0\n1 2 3 4\n";
        for (size_t k = 0; k < stationNames.size(); ++k)
            out << "{\n" << stationNames[k] << "\n" << 10 * k << "\nro_a 100 110 120 130\n}\n";
    }
    TMainForm& f = makeForm();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(data), 1});
    f.runCommand("Opendatafile1");
    auto shownNames = [] {
        std::vector<std::string> out;
        for (const StationData& s : project.profile.stations) out.push_back(s.name);
        return out;
    };
    ASSERT_EQ(shownNames(), stationNames);
    const auto held = printedObserved();

    ASSERT_EQ(f.saveData(QString::fromStdString(path("named")), 7), 1);
    dialogs.yesNoAnswers.push_back(false);  // not added: a new project
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("named.ves")), 1});
    f.runCommand("Opendatafile1");
    EXPECT_EQ(project.profile.fileName, path("named.ves"));
    EXPECT_EQ(shownNames(), stationNames);
    EXPECT_EQ(printedObserved(), held);
}

// A data file is judged by the spacings that hold a value, the spacings its "Observed data files"
// are written with. With a value where its layout computes it opens, and its observed data saved
// open again to the same values. With a usable layout only at a spacing without a value (M
// stands on B at the others) it is refused at open with the reason, as a new project and added
// to the loaded one, which stays.
TEST_F(FileCommandsTest, AFileThatOpensSavesObservedDataThatOpen) {
    RegisterModellingEngine();
    const std::string layout = "0 5\n1 2 3 4\nax 0 0 0 0\nbx 10 20 30 40\nmx 4 20 30 40\nnx 6 8 12 16\n";
    const std::string measured = path("measured.qlf");
    std::ofstream(measured, std::ios::binary) << layout << "{\nS1\n0\nro_a 50 60 70 80\n}\n"
                                                          "{\nS2\n10\nro_a 51 61 71 81\n}\n";
    const std::string unmeasured = path("unmeasured.qlf");
    std::ofstream(unmeasured, std::ios::binary) << layout << "{\nS1\n0\nro_a * 60 70 80\n}\n"
                                                            "{\nS2\n10\nro_a * 61 71 81\n}\n";
    TMainForm& f = makeForm();
    // Opens the file through File > Open data, answering "Add data in existing project" when
    // asked; the messages shown.
    const auto open = [&](const std::string& file, bool add) {
        dialogs.calls.clear();
        dialogs.yesNoAnswers = {add};
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(file), 1});
        f.runCommand("Opendatafile1");
        QApplication::processEvents();
        dialogs.yesNoAnswers.clear();
        std::vector<std::string> shown;
        for (const auto& call : dialogs.calls)
            if (call.kind == "message") shown.push_back(call.text.toStdString());
        return shown;
    };
    using Messages = std::vector<std::string>;
    EXPECT_EQ(open(measured, false), Messages{});
    const auto held = printedObserved();
    ASSERT_EQ(held.size(), 8u);
    ASSERT_EQ(f.saveData(QString::fromStdString(path("obs")), 7), 1);
    EXPECT_EQ(open(path("obs.ves"), false), Messages{});
    EXPECT_EQ(project.profile.fileName, path("obs.ves"));
    EXPECT_EQ(printedObserved(), held);

    for (const bool add : {false, true}) {
        SCOPED_TRACE(add ? "added" : "as a new project");
        EXPECT_EQ(open(unmeasured, add), Messages{"Error in data file: no spacing with a usable electrode layout"});
        EXPECT_EQ(project.profile.fileName, path("obs.ves"));
        EXPECT_EQ(printedObserved(), held);
    }

    // The spacings that compute are measured at a station of the second line only: the file
    // opens although the line shown first holds no value there, and saves observed data that open.
    const std::string second = path("second_line.qlf");
    std::ofstream(second, std::ios::binary)
        << "lines 2\n0 0 100 0\n0 1\n0 10\n0 50 100 50\n2\n0\n"
           "0 5\n1 2 3 4 5 6\nax 0 0 0 0 0 0\nbx 10 20 30 40 50 60\nmx 4 8 12 40 50 60\nnx 6 12 18 8 12 16\n"
           "{\nS1\n0 0 0 0\nro_a * * * 60 70 80\n}\n"
           "{\nS2\n10 0 10 0\nro_a * * * 61 71 81\n}\n"
           "{\nS3\n0 0 0 50\nro_a 52 62 72 * * *\n}\n";
    EXPECT_EQ(open(second, false), Messages{});
    EXPECT_EQ(project.profile.fileName, second);
    EXPECT_EQ(project.profile.stations.size(), 3u);
    ASSERT_EQ(f.saveData(QString::fromStdString(path("obs2")), 7), 1);
    EXPECT_EQ(open(path("obs2.ves"), false), Messages{});
    EXPECT_EQ(project.profile.fileName, path("obs2.ves"));
}

// ---- the joint-inversion file ----

ProfileData jointLine(bool withMn) {
    ProfileData p;
    p.sp = {1.5, 3.0, 6.0};
    p.mn = {0.01, 0.5, 2.0};
    p.hasMn = withMn;
    StationData a;
    a.name = "P1";
    a.linePos = 100.0;
    a.observed[0] = {{120.0, NoValueMarker, 10.5}};
    StationData b;
    b.name = "P2";
    b.linePos = 250.5;
    b.observed[0] = {{NoValueMarker, NoValueMarker, NoValueMarker}};
    p.lineStations.push_back(a);
    p.lineStations.push_back(b);
    return p;
}

TEST(JointInvFile, EqualsTheHandCheckedFiles) {
    EXPECT_EQ(JointInvFileText(jointLine(true)), fileText(test::dataPath("jointinv/with_mn.txt")));
    EXPECT_EQ(JointInvFileText(jointLine(false)), fileText(test::dataPath("jointinv/without_mn.txt")));
}

TEST_F(FileCommandsTest, JointInvFileIsWrittenAtomically) {
    const ProfileData p = jointLine(true);
    const std::string name = path("joint.txt");
    ASSERT_TRUE(WriteJointInvFile(name, p));
    EXPECT_EQ(fileText(name), JointInvFileText(p));
    EXPECT_FALSE(WriteJointInvFile(path("none/joint.txt"), p));
    EXPECT_EQ(fileText(name), JointInvFileText(p));
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST_F(FileCommandsTest, TheLineSelectorMakesTheChosenLineCurrent) {
    RegisterModellingEngine();
    const std::string data = path("two.qlf");
    std::filesystem::copy_file(test::dataPath("open/two_lines.qlf"), data);
    TMainForm& f = makeForm();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(data), 1});
    f.runCommand("abcToolbarButton10");
    ASSERT_GE(project.profile.lines.size(), 2u);
    ASSERT_EQ(f.lineSelector()->count(), static_cast<int>(project.profile.lines.size()));
    EXPECT_EQ(project.profile.currentLine, 0);
    const size_t firstCount = project.profile.lineStations.size();
    // An edit of the working copy survives the switch.
    project.profile.lineStations[0].name = "edited";
    const int edited = project.profile.lines[0].stations[0];
    f.lineSelector()->setCurrentIndex(1);
    EXPECT_EQ(project.profile.currentLine, 1);
    EXPECT_EQ(project.profile.lineStations.size(), project.profile.lines[1].stations.size());
    EXPECT_EQ(project.profile.stations[static_cast<size_t>(edited)].name, "edited");
    f.lineSelector()->setCurrentIndex(0);
    EXPECT_EQ(project.profile.lineStations.size(), firstCount);
}

// A station without a location (no X on its position line) and without a chainage takes the
// position that follows from its place among its line's stations when the file opens, and keeps it
// when its line is chosen again in the line selector and when the project is saved and opened
// again. (A chainage the lines block gave it would be its position along X.)
TEST_F(FileCommandsTest, AStationWithoutALocationStaysWhereItWasPlaced) {
    RegisterModellingEngine();
    const std::string data = path("unlocated.qlf");
    {
        std::ofstream out(data, std::ios::binary);
        out << "lines 2\n0 0 30 0\n0 1 2 3\n* 10 5 20\n30 0 40 0\n4 5\n0 10\n"
               "0 0\n1 2 4\n"
               "{\nP1\n* 6\nro_a 100 110 120\n}\n{\nQ\n10 4\nro_a 101 111 121\n}\n"
               "{\nR\n5 96\nro_a 102 112 122\n}\n{\nS\n20 2\nro_a 103 113 123\n}\n"
               "{\nT\n30 1\nro_a 104 114 124\n}\n{\nU\n40 1\nro_a 105 115 125\n}\n";
    }
    TMainForm& f = makeForm();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(data), 1});
    f.runCommand("abcToolbarButton10");
    ASSERT_EQ(project.profile.lines.size(), 2u);
    ASSERT_EQ(f.lineSelector()->count(), 2);
    auto positionOfP1 = [] {
        for (const StationData& s : project.profile.lineStations)
            if (s.name == "P1") return s.linePos;
        ADD_FAILURE() << "P1 is not on the line shown";
        return 0.0;
    };
    // First on its line, before R at 5, Q at 10 and S at 20 (the line runs along X): one mean
    // step (7.5) before R.
    const double placed = -2.5;
    EXPECT_EQ(positionOfP1(), placed);
    for (int again = 0; again < 2; ++again) {
        f.lineSelector()->setCurrentIndex(1);
        ASSERT_EQ(project.profile.currentLine, 1);
        f.lineSelector()->setCurrentIndex(0);
        ASSERT_EQ(project.profile.currentLine, 0);
        EXPECT_EQ(positionOfP1(), placed) << "line chosen again, time " << again + 1;
    }
    const std::string saved = path("unlocated.qlp");
    ASSERT_EQ(f.saveData(QString::fromStdString(saved), 1), 1);
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(saved), 1});
    f.runCommand("abcToolbarButton10");
    ASSERT_TRUE(f.windowTitle().contains("unlocated.qlp")) << f.windowTitle().toStdString();
    EXPECT_EQ(positionOfP1(), placed) << "saved and opened again";
    f.lineSelector()->setCurrentIndex(1);
    f.lineSelector()->setCurrentIndex(0);
    EXPECT_EQ(positionOfP1(), placed) << "saved, opened again and chosen again";
}

// However the line selector's list closes, the keys belong to the model again: the selector gives
// up the focus, and Space does not open its list anew.
TEST_F(FileCommandsTest, TheLineSelectorGivesUpTheFocusHoweverItsListCloses) {
    RegisterModellingEngine();
    const std::string data = path("two.qlf");
    std::filesystem::copy_file(test::dataPath("open/two_lines.qlf"), data);
    TMainForm& f = makeForm();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(data), 1});
    f.runCommand("abcToolbarButton10");
    ASSERT_GE(project.profile.lines.size(), 2u);
    f.show();
    QComboBox* lines = f.lineSelector();
    ASSERT_TRUE(lines->isVisibleTo(&f));
    QAbstractItemView* list = lines->view();
    const char* closings[] = {"Esc", "click outside"};
    for (const char* closing : closings) {
        SCOPED_TRACE(closing);
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f; }));
        lines->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.focusWidget() == lines; }));
        lines->showPopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
        if (closing == closings[0]) QTest::keyClick(list, Qt::Key_Escape);
        else QTest::mouseClick(list->window(), Qt::LeftButton, {}, QPoint(-40, -40));  // outside the list
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.focusWidget() != lines; }, 1000));
        EXPECT_EQ(project.profile.currentLine, 0);
        QWidget* focus = f.focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible());
        if (list->isVisible()) lines->hidePopup();
    }
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// What every view of the layout shows, as text: the layout's kind selections; per chart its
// title, its axes' limits and the points of every series; the sections' extents and value
// ranges; the charts' stations; the layer grid's cells and the model table's caption.
std::vector<std::string> shownViews(const DisplayState& display) {
    std::vector<std::string> out;
    auto n = [](double v) { return QString::number(v, 'g', 10).toStdString(); };
    auto kinds = [](const char* what, const KindPair& k) {
        return std::string(what) + " " + std::to_string(k[0]) + " " + std::to_string(k[1]);
    };
    out.push_back(kinds("pseudo-section kinds", display.pseudoSectionKinds));
    out.push_back(kinds("model-section kinds", display.modelSectionKinds));
    out.push_back(kinds("model-chart kinds", display.modelChartKinds));
    out.push_back(kinds("model-chart curve kinds", display.modelChartCurveKinds));
    out.push_back(kinds("curve-plot kinds", display.curvePlotKinds));
    out.push_back(kinds("profile-chart kinds", display.profileChartKinds));
    auto chart = [&](const std::string& name, const void* view, Chart* c) {
        if (view == nullptr) return;
        out.push_back(name);
        if (c == nullptr) return;
        out.push_back(name + " title " + c->title()->lines.join('|').toStdString());
        for (ChartAxis* a : c->chartAxes())
            out.push_back(name + " axis " + n(a->minimum()) + ".." + n(a->maximum()) + " mapped " + n(a->limitT0()) +
                          ".." + n(a->limitT1()));
        for (int i = 0; i < c->seriesCount(); ++i) {
            const ChartSeries* s = c->series(i);
            std::string points = name + " series " + s->title().toStdString() + ":";
            for (int j = 0; j < s->count(); ++j) points += " " + n(s->xValue(j)) + "/" + n(s->yValue(j));
            out.push_back(points);
        }
    };
    const ViewRegistry& views = viewRegistry();
    for (size_t i = 0; i < views.pseudoSections.size(); ++i) {
        PseudoSectionView* v = views.pseudoSections[i];
        chart("pseudo-section " + std::to_string(i), v, dynamic_cast<Chart*>(v));
        if (auto* ps = dynamic_cast<TPseudoSection*>(v)) out.push_back("  current " + std::to_string(ps->currentStation));
    }
    for (size_t i = 0; i < views.modelSections.size(); ++i) {
        ModelSectionView* v = views.modelSections[i];
        chart("model section " + std::to_string(i), v, dynamic_cast<Chart*>(v));
        if (v == nullptr) continue;
        std::string stations;
        for (const StationData& s : v->profile.lineStations) stations += " " + s.name;
        out.push_back("  parameter " + std::to_string(v->parameter) + " x " + n(v->xMin) + ".." + n(v->xMax) + " z " +
                      n(v->zTop) + ".." + n(v->zBottom) + " values " + n(v->valueMin) + ".." + n(v->valueMax) +
                      " current " + std::to_string(v->currentStation) + " stations" + stations);
    }
    for (size_t i = 0; i < views.modelCharts.size(); ++i) {
        ModelChartView* v = views.modelCharts[i];
        chart("model chart " + std::to_string(i), v, dynamic_cast<Chart*>(v));
        if (v != nullptr) out.push_back("  station " + std::to_string(v->station));
    }
    for (size_t i = 0; i < views.curvePlots.size(); ++i) {
        CurvePlotView* v = views.curvePlots[i];
        chart("curve plot " + std::to_string(i), v, dynamic_cast<Chart*>(v));
        if (v != nullptr) out.push_back("  station " + std::to_string(v->station));
    }
    for (size_t i = 0; i < views.profileCharts.size(); ++i)
        chart("profile chart " + std::to_string(i), views.profileCharts[i], dynamic_cast<Chart*>(views.profileCharts[i]));
    if (auto* grid = dynamic_cast<StringGrid*>(views.dataTable))
        for (int r = 0; r < grid->rowCount(); ++r) {
            std::string row = "grid row " + std::to_string(r) + ":";
            for (int c = 0; c < grid->colCount(); ++c) row += " " + grid->cell(c, r).toStdString();
            out.push_back(row);
        }
    if (auto* table = dynamic_cast<QWidget*>(views.tableForm)) out.push_back("table " + table->windowTitle().toStdString());
    return out;
}

// The lines of a views' description that differ from those expected, "- expected" and
// "+ shown" in order; empty when they are the same.
std::string viewDifferences(const std::vector<std::string>& shown, const std::vector<std::string>& expected) {
    std::string out;
    for (size_t i = 0; i < std::max(shown.size(), expected.size()); ++i) {
        const std::string was = i < expected.size() ? expected[i] : "(nothing)";
        const std::string is = i < shown.size() ? shown[i] : "(nothing)";
        if (was != is) out += "- " + was + "\n+ " + is + "\n";
    }
    return out;
}

struct Relief {
    double top = 0;
    arofcomplexM points, asRead;
    bool operator==(const Relief&) const = default;
};
Relief relief() { return {lineTopElevation, topographyPoints, topographyPointsOriginal}; }

class RefusedOpenTest : public MainFormTest {
protected:
    void selectLine(int row) {
        form->lineSelector()->setCurrentIndex(row);
        QApplication::processEvents();
        ASSERT_EQ(project.profile.currentLine, row);
    }
    // The spacing range boxes of the Line settings dialog, as the command shows them (the dialog
    // is cancelled).
    std::pair<QString, QString> lineSettingsBoxes() {
        std::pair<QString, QString> boxes;
        dialogs.onExec = [&](QDialog* d) {
            if (auto* plan = dynamic_cast<TFormsurv*>(d)) boxes = {plan->Edit1->text(), plan->Edit2->text()};
            return int(QDialog::Rejected);
        };
        form->action("Setlines1")->trigger();
        dialogs.onExec = nullptr;
        return boxes;
    }
};

// A file refused after its candidate project was prepared leaves everything shown as it was:
// the views of the line shown, the relief, the Line settings boxes; and selecting the other line
// afterwards shows that line in every view, with both data kinds.
TEST_F(RefusedOpenTest, ARefusedFileLeavesTheViewsTheReliefAndTheLineSettingsAsTheyWere) {
    RegisterModellingEngine();
    struct Case {
        const char* file;
        std::deque<bool> yesNo;  // "Add data in existing project"
        const char* says;
    };
    const Case cases[] = {
        {"open/refused_layout.qlf", {false}, "Error in data file: no spacing with a usable electrode layout"},
        // Added to the project: judged by its own spacings, refused the same way.
        {"open/refused_layout.qlf", {true}, "Error in data file: no spacing with a usable electrode layout"},
        // An array code of no layout, as a new project and added.
        {"open/array_code_9.qlf", {false}, "Error in data file: no spacing with a usable electrode layout"},
        {"open/array_code_9.qlf", {true}, "Error in data file: no spacing with a usable electrode layout"},
        // An older text project: its data file's layout computes nothing.
        {"open/refused_text.qlp", {}, "Error in data file"},
        // An older text project listing fewer models than its data file has stations.
        {"open/short_models.qlp", {}, "Error in data file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.yesNo.empty() ? "" : c.yesNo.front() ? " added" : " as a new project"));
        TMainForm& f = makeForm();
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(test::dataPath("walkthrough/day.qlf")), 1});
        f.runCommand("Opendatafile1");
        ASSERT_EQ(project.profile.lines.size(), 2u);
        ASSERT_EQ(project.profile.hasDataKind, (PerKind<bool>{true, true}));
        selectLine(1);
        selectLine(0);
        const std::vector<std::string> lineOne = shownViews(f.displayState());
        ASSERT_EQ(project.profile.lineStations[0].name, "A01");
        selectLine(1);
        ASSERT_EQ(project.profile.lineStations[0].name, "B01");
        const std::vector<std::string> lineTwo = shownViews(f.displayState());
        ASSERT_NE(lineOne, lineTwo);
        const std::pair<QString, QString> boxes = lineSettingsBoxes();
        const Relief before = relief();
        const arofdoubleM spacings = project.profile.sp;
        const std::vector<std::string> stations = [] {
            std::vector<std::string> out;
            for (const StationData& s : project.profile.stations) out.push_back(s.name);
            return out;
        }();

        dialogs.calls.clear();
        dialogs.yesNoAnswers = c.yesNo;
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(test::dataPath(c.file)), 1});
        f.runCommand("Opendatafile1");
        QApplication::processEvents();
        EXPECT_EQ(dialogs.kinds().count("yesNo"), static_cast<int>(c.yesNo.size()));
        ASSERT_EQ(dialogs.kinds().count("message"), 1);
        for (const auto& call : dialogs.calls)
            if (call.kind == "message") EXPECT_EQ(call.text.toStdString(), c.says);
        EXPECT_EQ(project.profile.fileName, test::dataPath("walkthrough/day.qlf"));
        EXPECT_EQ(project.profile.sp, spacings);
        std::vector<std::string> after;
        for (const StationData& s : project.profile.stations) after.push_back(s.name);
        EXPECT_EQ(after, stations);
        EXPECT_EQ(viewDifferences(shownViews(f.displayState()), lineTwo), "");
        EXPECT_TRUE(relief() == before) << "line top " << lineTopElevation << " was " << before.top;

        selectLine(0);
        EXPECT_EQ(project.profile.lineStations[0].name, "A01");
        EXPECT_EQ(viewDifferences(shownViews(f.displayState()), lineOne), "");
        EXPECT_EQ(lineSettingsBoxes(), boxes);
        form.reset();
        viewRegistry().clear();
        project = po();
    }
}

// A file whose first line keeps no station (their rows name no data kind) opens on the first line
// that has stations: the selector names it and every model section shows its stations. The line
// without stations is offered but cannot be chosen: neither by the keys nor by a choice made
// anyway does another line's stations come to stand under its name.
TEST_F(MainFormTest, TheLineSelectorNamesTheLineWhoseStationsAreShown) {
    RegisterModellingEngine();
    TMainForm& f = makeForm();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(test::dataPath("open/first_line_empty.qlf")), 1});
    f.runCommand("Opendatafile1");
    QApplication::processEvents();
    QComboBox* lines = f.lineSelector();
    ASSERT_EQ(lines->count(), 2);
    // The line the selector names and the stations every model section shows.
    const auto shown = [&] {
        std::string out = lines->currentText().toStdString() + ":";
        for (ModelSectionView* v : viewRegistry().modelSections) {
            if (v == nullptr) continue;
            out += " [";
            for (const StationData& s : v->profile.lineStations) out += " " + s.name;
            out += " ]";
        }
        return out;
    };
    ASSERT_FALSE(viewRegistry().modelSections.empty());
    const std::string lineTwo = "Line2: [ L2b L2a ]";  // resistivity only: one model section
    EXPECT_EQ(shown(), lineTwo);
    EXPECT_EQ(project.profile.currentLine, 1);
    EXPECT_FALSE(lines->model()->flags(lines->model()->index(0, 0)) & Qt::ItemIsEnabled);
    EXPECT_TRUE(lines->model()->flags(lines->model()->index(1, 0)) & Qt::ItemIsEnabled);

    f.show();
    QTest::keyClick(lines, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(shown(), lineTwo) << "key Up";
    lines->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(shown(), lineTwo) << "Line1 chosen";
    EXPECT_EQ(project.profile.currentLine, 1);
}

}  // namespace
}  // namespace quor
