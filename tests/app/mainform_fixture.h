// A main window on a private settings file, with scripted dialogs, a recording address opener
// and a fake end of the program.
#pragma once

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/mainform.h"
#include "app/views/viewregistry.h"
#include "core/project/project.h"
#include "core/settings/host.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"
#include "scripted_dialogs.h"

namespace quor::test {

// Records the showings and hidings of a window in order.
class ShowHideRecorder : public QObject {
public:
    // The filter is installed when the recorder is built, so only showings and hidings after that
    // point are recorded; the recorder has no parent and is owned by whoever creates it.
    explicit ShowHideRecorder(QWidget* w) { w->installEventFilter(this); }
    // Returning false only observes: every event still reaches the watched widget.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) events << "show";
        if (e->type() == QEvent::Hide) events << "hide";
        return false;
    }
    QStringList events;
};

// A model section that is there and does nothing: for commands that only ask whether one exists.
struct NullModelSection : ModelSectionView {
    void SetProfile(po&) override {}
    void SetCurrentStation(int) override {}
    void HighlightStation(int, int32_t) override {}
    void PaintColumn(int) override {}
    void RefreshEditedLayer(int, int, int) override {}
    int FindJoinedPseudoSection() override { return -1; }
    void LoadSettings() override {}
};

class MainFormTest : public ::testing::Test {
protected:
    // Each test starts from the same globals: default settings, language 0, an empty project and
    // writes allowed. The settings file sits in this test's temporary directory, dialogs are
    // scripted, the address opener records each address and answers urlOpenerAnswer, and quitting
    // only counts.
    void SetUp() override {
        RestoreDefaultSettings();
        language = 0;
        project = po();
        IniFile::suppressAllWrites(false);
        // The settings path lies inside dir, so the directory must exist before
        // SetSettingsFilePath is given that path.
        ASSERT_TRUE(dir.isValid());
        SetSettingsFilePath(settingsPath());
        scoped = std::make_unique<ScopedDialogs>(dialogs);
        SetUrlOpener([this](const QUrl& url) {
            openedUrls.push_back(url);
            return urlOpenerAnswer;
        });
        TMainForm::setQuitRoutine([this] { ++quits; });
        layoutCommands() = {};
    }
    void TearDown() override {
        // The window is destroyed first, while the test's settings path, dialogs, opener and quit
        // routine are still in place for whatever it does on closing.
        form.reset();
        IniFile::suppressAllWrites(false);
        SetSettingsFilePath("");
        SetUrlOpener(nullptr);
        TMainForm::setQuitRoutine(nullptr);
        layoutCommands() = {};
        scoped.reset();
        setHost(nullptr);
        language = 0;
        RestoreDefaultSettings();
        project = po();
        viewRegistry().clear();
    }

    std::string settingsPath() const { return path("QuorIP1D.in"); }
    std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    TMainForm& makeForm() {
        form = std::make_unique<TMainForm>();
        return *form;
    }
    std::string settingsText() const {
        IniFile ini(settingsPath());
        return ini.readString(CommonSection, "alang", "<none>");
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<ScopedDialogs> scoped;
    std::vector<QUrl> openedUrls;
    // Set to false to make the recording opener report that no program took the address.
    bool urlOpenerAnswer = true;
    int quits = 0;
    std::unique_ptr<TMainForm> form;
};

}  // namespace quor::test
