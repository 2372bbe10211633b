// Every menu item, toolbar button and popup item of the program's windows, run on a loaded
// survey of two lines with the dialogs answered by script: each changes the project or a view,
// opens a window, asks something or writes a file, or is disabled; none is connected to nothing,
// ends the program or loses the project.
#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QActionGroup>
#include <QDirIterator>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <algorithm>
#include <map>
#include <set>

#include "app/mainform.h"
#include "app/optionscommands.h"
#include "app/views/viewrefresh.h"
#include "core/files/projectstream.h"
#include "core/project/dataconfig.h"
#include "core/settings/settings.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// What running an item did.
enum Effect : unsigned {
    Dead = 0,
    Disabled = 1u << 31,  // the item cannot be chosen in this state
    AnyOf = 1u << 30,     // in a table: one of the listed effects is enough
    Project = 1,    // the project's content, current line or station, or changed flag
    View = 2,       // what a window shows, or a setting of the views
    Window = 4,     // a window opened, closed or was run modally
    File = 8,       // a file was written or removed
    Ask = 16,       // a question, a file dialog or a popup was put to the user
    Message = 32,   // a message was shown
    Quit = 64,      // the program was ended (through the fixture's quit routine)
    Tick = 128,     // the item's own tick changed (a choice read by another command)
    Url = 256,      // the desktop was asked to open an address
};

QString effectText(unsigned e) {
    if (e == Dead) return "Dead";
    if (e == Disabled) return "Disabled";
    static const std::pair<unsigned, const char*> names[] = {
        {Project, "Project"}, {View, "View"},   {Window, "Window"}, {File, "File"}, {Ask, "Ask"},
        {Message, "Message"}, {Quit, "Quit"},   {Tick, "Tick"},     {Url, "Url"},
    };
    QStringList parts;
    for (const auto& [bit, name] : names)
        if (e & bit) parts << name;
    return parts.join('|');
}

QByteArray digest(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5); }

QByteArray widgetPicture(QWidget* w) {
    const QImage image = w->grab().toImage();
    return digest(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
}

// The windows the user sees, by class and caption.
std::multiset<QString> visibleWindows(TMainForm& form) {
    std::multiset<QString> names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w))
            names.insert(QString(w->metaObject()->className()) + ":" + w->windowTitle());
    for (QMdiSubWindow* s : form.mdiArea()->subWindowList())
        names.insert(QString("mdi:") + (s->widget() ? s->widget()->metaObject()->className() : "") + ":" +
                     s->windowTitle());
    return names;
}

struct Snapshot {
    std::string content;
    std::string clipboard;
    int station = -1;
    int line = -1;
    bool changed = false;
    std::multiset<QString> windows;
    std::map<QString, QByteArray> files;
    QByteArray view;
    size_t calls = 0;
    size_t messages = 0;
    size_t asks = 0;  // questions, file dialogs, popups
    size_t runs = 0;  // windows run modally
    int quits = 0;
    size_t urls = 0;
};

class MenuWalk : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterModellingEngine();
        data = path("day.qlf");
        fs::copy_file(test::dataPath("walkthrough/day.qlf"), data);
        out = path("out");
        fs::create_directories(out);
        TMainForm& f = makeForm();
        f.resize(1200, 900);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(data), 1});
        f.runCommand("abcToolbarButton10");
        ASSERT_EQ(project.profile.fileName, data);
        ASSERT_GE(project.profile.lines.size(), 2u);
        ASSERT_TRUE(f.plotWindowOpen());
        stationCount = project.profile.stations.size();
        dialogs.calls.clear();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != form.get() && w->isVisible() && !qobject_cast<QMenu*>(w)) w->hide();
        MainFormTest::TearDown();
    }

    Snapshot snapshot(QWidget* owner = nullptr) {
        QApplication::processEvents();
        Snapshot s;
        s.content = ProjectContentBytes(project);
        s.clipboard = std::to_string(project.editStation.params[0].size()) + ":" +
                      std::to_string(project.editStation.thickness.size());
        for (double v : project.editStation.params[0]) s.clipboard += " " + std::to_string(v);
        s.station = project.currentStation;
        s.line = project.profile.currentLine;
        s.changed = form->projectChanged();
        s.windows = visibleWindows(*form);
        for (QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString name = it.next();
            QFile file(name);
            s.files[name] = file.open(QIODevice::ReadOnly) ? digest(file.readAll()) : QByteArray("?");
        }
        QByteArray view;
        view += QByteArray::number(ProgramStyle) + QByteArray::number(biLogScale) +
                QByteArray::number(jointInversion) + QByteArray::number(language);
        view += widgetPicture(form.get());
        if (owner && owner->window() != form.get() && owner->window()->isVisible())
            view += widgetPicture(owner->window());
        s.view = digest(view);
        s.calls = dialogs.calls.size();
        s.messages = static_cast<size_t>(dialogs.kinds().count("message"));
        s.runs = static_cast<size_t>(dialogs.kinds().count("exec"));
        s.asks = s.calls - s.messages - s.runs;
        s.quits = quits;
        s.urls = openedUrls.size();
        return s;
    }

    static unsigned compare(const Snapshot& a, const Snapshot& b) {
        unsigned e = Dead;
        if (a.content != b.content || a.clipboard != b.clipboard || a.station != b.station || a.line != b.line ||
            a.changed != b.changed)
            e |= Project;
        if (a.view != b.view) e |= View;
        if (a.windows != b.windows) e |= Window;
        if (a.files != b.files) e |= File;
        if (b.messages > a.messages) e |= Message;
        if (b.asks > a.asks) e |= Ask;
        if (b.runs > a.runs) e |= Window;
        if (b.quits != a.quits) e |= Quit;
        if (b.urls != a.urls) e |= Url;
        return e;
    }

    std::string data;
    std::string out;
    size_t stationCount = 0;
};

// ---- the main window ----------------------------------------------------------------------

struct Item {
    QString path;
    QAction* action = nullptr;           // a menu item
    QAbstractButton* button = nullptr;   // a toolbar button
    Qt::MouseButton mouse = Qt::LeftButton;
    std::vector<QMenu*> menus;           // the menus opened on the way to it
};

void collectMenu(QMenu* menu, const QString& prefix, std::vector<QMenu*> chain, std::vector<Item>& items) {
    chain.push_back(menu);
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString name = prefix + "/" + QString(a->text()).remove('&');
        if (a->menu()) collectMenu(a->menu(), name, chain, items);
        else items.push_back({name, a, nullptr, Qt::LeftButton, chain});
    }
}

std::vector<Item> mainWindowItems(TMainForm& f) {
    std::vector<Item> items;
    for (QAction* a : f.menuBar()->actions())
        if (a->menu()) collectMenu(a->menu(), QString(a->text()).remove('&'), {}, items);
    if (QToolBar* bar = f.findChild<QToolBar*>("dfsToolBar1")) {
        for (QAction* a : bar->actions()) {
            if (!a->isVisible()) continue;
            auto* b = qobject_cast<QAbstractButton*>(bar->widgetForAction(a));
            if (!b) continue;
            items.push_back({"Toolbar/" + b->text(), nullptr, b, Qt::LeftButton, {}});
            if (b->toolTip().contains("[Right]"))
                items.push_back({"Toolbar/" + b->text() + " [Right]", nullptr, b, Qt::RightButton, {}});
        }
    }
    collectMenu(f.menu("PopupMenu1"), "Inversion popup", {}, items);
    collectMenu(f.menu("PopupMenu2"), "Paste popup", {}, items);
    return items;
}

// Opens the menus on the way, as the user does; true when the item can be chosen.
bool reach(const Item& item) {
    for (QMenu* m : item.menus) emit m->aboutToShow();
    if (item.action) return item.action->isEnabled();
    return item.button->isEnabled();
}

void fire(const Item& item) {
    if (item.action) {
        item.action->trigger();
    } else if (item.mouse == Qt::RightButton) {
        QTest::mousePress(item.button, Qt::RightButton);
        QTest::mouseRelease(item.button, Qt::RightButton);
    } else {
        item.button->click();
    }
    QApplication::processEvents();
}

// The first pattern's extension of a dialog's filter ("Excel|*.xlsx|..." or "Excel (*.xlsx)").
QString firstExtension(const QString& filter) {
    const int star = filter.indexOf("*.");
    if (star < 0) return "out";
    int end = star + 2;
    while (end < filter.size() && (filter[end].isLetterOrNumber() || filter[end] == '_')) ++end;
    const QString ext = filter.mid(star + 2, end - star - 2);
    return ext.isEmpty() ? "out" : ext;
}

// Hides every window but the main one, so that the next item that opens one is seen to.
void closeOtherWindows(TMainForm& f) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &f && w->isVisible() && !qobject_cast<QMenu*>(w)) w->hide();
    QApplication::processEvents();
}

// A tick of an exclusive group that is already set: another one is ticked first, so that the
// item has a choice to make.
void untick(QAction* a) {
    if (!a || !a->isCheckable() || !a->isChecked() || !a->actionGroup() || !a->actionGroup()->isExclusive()) return;
    for (QAction* other : a->actionGroup()->actions())
        if (other != a && other->isEnabled()) {
            other->trigger();
            return;
        }
}

QString tableName(const QString& path) {
    // The recent files are named by their (temporary) paths.
    if (path.startsWith("File/Recent/")) return "File/Recent/*";
    return path;
}

// What each command of the main window does on the loaded survey (the whole effect it must
// show; with AnyOf, one of them). The project has changed by the time the recent file is
// chosen again and the program is left, so both ask whether to save it first.
struct Expected {
    const char* path;
    unsigned effects;
};
const Expected mainWindowTable[] = {
    {"File/Open data", Ask},
    {"File/Save data", Ask | File},
    {"File/Edit data", Url},
    {"File/Program setup", Window},
    {"File/Project information", Window},
    {"File/Load MOD1D/2D", Ask},
    {"File/Export to/Excel report", Ask | File},
    {"File/Export to/Excel map", Ask | File},
    {"File/Export to/SEG-Y file", Window},
    {"File/Export to/CAD section", Ask | Window | File},
    {"File/Export to/Pseudo BH data", Ask | File},
    {"File/Export to/MOD1D file", Ask | File},
    {"File/Export to/Joint_inv file", Ask | File},
    {"File/Print preview/Station", Window},
    {"File/Print preview/Section", Window},
    {"File/Русский", Message | Tick},
    {"File/English", Message | Tick},
    {"File/Recent/*", Ask},
    {"Options/VES notepad", Window},
    {"Options/Set lines/coordinates", Window},
    {"Options/Plane data", Window},
    {"Options/3D sections ", Window},
    {"Options/Geological editor", Window},
    {"Options/BiLog equal scale", View | Tick},
    {"Options/Load borehole data", Ask},
    {"Options/Create/edit borehole data", Window},
    {"Options/Remove borehole data", Project},
    {"Options/Set boundaries", Window},
    {"Options/Load boundaries", Ask},
    {"Options/Smooth model", Project | View},
    {"Options/MT data/Load MT data", Ask},
    {"Options/MT data/Load MDF data", Ask},
    {"Options/MT data/Remove MT data", Project},
    {"Options/MT data/Joint inversion", View | Tick},
    {"Options/MT data/Display MT plot", Window | Tick},
    {"Buffer/Model 1", Project | Ask},
    {"Buffer/Model 2", Project | Ask},
    {"Buffer/Model 3", Project | Ask},
    {"Buffer/Model 4", Project | Ask},
    {"Buffer/Model 5", Project | Ask},
    {"Buffer/Open", Window},
    {"Window/Tile vertical", View},
    {"Window/Tile horizontal", View},
    {"Window/Quor \"Standart\"", View | Tick},
    {"Window/Quor \"Profile\"", View | Tick},
    {"Window/Quor \"User\"", View | Tick},
    {"Window/Quor \"Interpretation\"", View | Tick},
    {"Window/Default", View},
    {"Help/About", Window},
    // The guide is opened when it is found beside the program, else its absence is told.
    {"Help/Context", AnyOf | Message | Url},
    {"Help/Check for updates", Message},
    {"Help/Error! Clear settings", Message | Quit},
    {"File/Exit", Ask},
    {"Toolbar/Open", Ask},
    {"Toolbar/Save", Ask | File},
    {"Toolbar/Setup", Window},
    {"Toolbar/Split", Project | View},
    {"Toolbar/Merge", Project | View},
    {"Toolbar/Delete", Project | View},
    {"Toolbar/Inversion", Project | View},
    {"Toolbar/Inversion [Right]", Ask},
    {"Toolbar/Copy", Project},
    {"Toolbar/Paste", Project | View},
    {"Toolbar/Paste [Right]", Ask},
    {"Toolbar/UnDo", Project | View},
    {"Inversion popup/Current", Tick},
    {"Inversion popup/To end", Tick},
    {"Inversion popup/To start", Tick},
    {"Paste popup/Current", Tick},
    {"Paste popup/To end", Tick},
    {"Paste popup/To start", Tick},
    {"Paste popup/Unfixed only", Tick},
};

bool meets(unsigned seen, unsigned expected) {
    if (expected == Disabled || seen == Disabled) return seen == expected;
    if (expected & AnyOf) return (seen & expected & ~AnyOf) != 0;
    return (seen & expected) == expected;
}

// Checks the walk against a table: every item has its entry and shows its effect, and every
// entry names an item that is there.
template <size_t N>
void checkAgainst(const Expected (&table)[N], const std::map<QString, unsigned>& seen) {
    std::map<QString, unsigned> expected;
    for (const Expected& e : table) expected[QString::fromUtf8(e.path)] = e.effects;
    for (const auto& [path, effect] : seen) {
        const auto it = expected.find(path);
        if (it == expected.end()) {
            ADD_FAILURE() << "no expected effect for \"" << qUtf8Printable(path) << "\" (it did "
                          << qUtf8Printable(effectText(effect)) << ")";
            continue;
        }
        EXPECT_TRUE(meets(effect, it->second)) << qUtf8Printable(path) << ": expected "
                                               << qUtf8Printable(effectText(it->second & ~AnyOf)) << ", did "
                                               << qUtf8Printable(effectText(effect));
    }
    for (const auto& [path, effect] : expected)
        EXPECT_TRUE(seen.count(path)) << "no item \"" << qUtf8Printable(path) << "\" was found";
}

TEST_F(MenuWalk, EveryCommandOfTheMainWindowDoesWhatItSays) {
    TMainForm& f = *form;
    const bool discover = qEnvironmentVariableIsSet("QUOR_MENUWALK_DISCOVER");
    std::vector<Item> items = mainWindowItems(f);
    // The items that end or leave the running program go last.
    std::stable_partition(items.begin(), items.end(), [](const Item& i) {
        return !i.path.endsWith("/Exit") && !i.path.endsWith("Clear settings");
    });
    // What some items need first to have something to do on this project.
    const std::map<QString, std::function<void()>> prepare = {
        // The layout in use is not built again: another one is chosen first.
        {"Window/Quor \"Standart\"", [&] { f.runCommand("QuorProfile1"); }},
        // The clipboard holds the model of the station copied from: paste on another one.
        {"Toolbar/Paste", [&] {
             const int next = (project.currentStation + 3) % static_cast<int>(project.profile.lineStations.size());
             GotoStation(project, f.displayState(), next, false);
         }},
        // The station gets MT data to remove.
        {"Options/MT data/Remove MT data", [&] {
             ASSERT_GE(project.currentStation, 0);
             MtSample sample;
             sample.period = 0.01;
             sample.rhoObserved = 120;
             sample.phaseObserved = 45;
             project.profile.lineStations[static_cast<size_t>(project.currentStation)].mtSamples = {sample};
         }},
    };
    std::map<QString, unsigned> seen;
    for (const Item& item : items) {
        closeOtherWindows(f);
        if (const auto p = prepare.find(item.path); p != prepare.end()) p->second();
        untick(item.action);
        if (!reach(item)) {
            seen[tableName(item.path)] = Disabled;
            if (discover) std::printf("  {\"%s\", Disabled},\n", qUtf8Printable(item.path));
            continue;
        }
        const bool tick = item.action && item.action->isCheckable() ? item.action->isChecked() : false;
        const Snapshot before = snapshot();
        const size_t first = dialogs.calls.size();
        fire(item);
        Snapshot after = snapshot();
        unsigned effect = compare(before, after);
        if (item.action && item.action->isCheckable() && item.action->isChecked() != tick) effect |= Tick;
        // A file dialog answered "cancel": now choose a name in the output folder.
        bool wantsFile = false;
        QString filter;
        for (size_t i = first; i < dialogs.calls.size(); ++i)
            if (dialogs.calls[i].kind == "save" || dialogs.calls[i].kind == "folder") {
                wantsFile = true;
                filter = dialogs.calls[i].text;
            }
        if (wantsFile) {
            const QString name = QString::fromStdString(out) + "/" +
                                 QString(item.path).replace('/', '_').replace(' ', '_').remove('"') + "." +
                                 firstExtension(filter);
            dialogs.fileAnswers.push_back(FileChoice{name, 1});
            dialogs.folderAnswers.push_back(QString::fromStdString(out));
            closeOtherWindows(f);
            (void)reach(item);
            fire(item);
            effect |= compare(after, snapshot());
            dialogs.fileAnswers.clear();
            dialogs.folderAnswers.clear();
        }
        seen[tableName(item.path)] = effect;
        if (discover) {
            QStringList asked;
            for (size_t i = first; i < dialogs.calls.size(); ++i) asked << dialogs.calls[i].kind + ":" + dialogs.calls[i].caption;
            std::printf("  {\"%s\", %s},  // %s\n", qUtf8Printable(tableName(item.path)),
                        qUtf8Printable(effectText(effect)), qUtf8Printable(asked.join(", ")));
        }
        // The project is never lost.
        EXPECT_EQ(project.profile.stations.size(), stationCount) << qUtf8Printable(item.path);
    }
    checkAgainst(mainWindowTable, seen);
    // "Exit" was answered "cancel" to its question: the window stays, with the project; the
    // program was ended only once, by "Error! Clear settings".
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(project.profile.fileName, data);
    EXPECT_EQ(project.profile.lines.size(), 2u);
    EXPECT_FALSE(project.profile.lineStations.empty());
}

}  // namespace
}  // namespace quor
