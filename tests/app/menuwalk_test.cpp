// Every menu item, toolbar button and popup item of the program's windows, run on a loaded
// survey of two lines with the dialogs answered by script: each changes the project or a view,
// opens a window, asks something or writes a file, or is disabled; none is connected to nothing,
// ends the program or loses the project. With QUOR_MENUWALK_DISCOVER set, the walk prints what
// each item did in the form of the tables below.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDialog>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "app/mainform.h"
#include "app/views/viewrefresh.h"
#include "core/files/projectstream.h"
#include "core/project/dataconfig.h"
#include "core/settings/settings.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"
#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "views/boreholes/boreholeeditor.h"
#include "views/geology/geologicaleditor.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// What running an item did.
enum Effect : unsigned {
    Dead = 0,
    Disabled = 1u << 31,  // the item cannot be chosen in this state
    AnyOf = 1u << 30,     // in a table: one of the listed effects is enough
    Same = 1u << 29,      // in a table: enabled, with nothing to do in this state (see its note)
    Project = 1,    // the project's content, current line or station, or changed flag
    View = 2,       // what a window shows, or a setting of the views
    Window = 4,     // a window opened, closed or was run modally
    File = 8,       // a file was written or removed
    Ask = 16,       // a question or a file dialog was put to the user
    Message = 32,   // a message was shown
    Quit = 64,      // the program was ended (through the fixture's quit routine)
    Tick = 128,     // the item's own tick changed (a choice read by another command)
    Url = 256,      // the desktop was asked to open an address
    Menu = 512,     // a popup menu was shown
};

QString effectText(unsigned e) {
    if (e == Dead) return "Dead";
    if (e == Disabled) return "Disabled";
    if (e == Same) return "Same";
    static const std::pair<unsigned, const char*> names[] = {
        {Project, "Project"}, {View, "View"},   {Window, "Window"}, {File, "File"}, {Ask, "Ask"},
        {Message, "Message"}, {Quit, "Quit"},   {Tick, "Tick"},     {Url, "Url"}, {Menu, "Menu"},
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

// The first pattern's extension of a dialog's filter ("Excel|*.xlsx|..." or "Excel (*.xlsx)").
QString firstExtension(const QString& filter) {
    const int star = filter.indexOf("*.");
    if (star < 0) return "out";
    int end = star + 2;
    while (end < filter.size() && (filter[end].isLetterOrNumber() || filter[end] == '_')) ++end;
    const QString ext = filter.mid(star + 2, end - star - 2);
    return ext.isEmpty() ? "out" : ext;
}

// What a window's controls hold: texts, values, choices, ticks and table cells.
QByteArray controlState(QWidget* window) {
    QByteArray state;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) state += l->text().toUtf8();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) state += e->text().toUtf8();
        else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w)) state += sb->text().toUtf8();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            state += QByteArray::number(c->count()) + c->currentText().toUtf8();
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) state += b->isChecked() ? "1" : "0";
        else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            const QAbstractItemModel* m = v->model();
            if (!m) continue;
            state += QByteArray::number(m->rowCount()) + "x" + QByteArray::number(m->columnCount());
            for (int r = 0; r < std::min(m->rowCount(), 200); ++r)
                for (int c = 0; c < std::min(m->columnCount(), 20); ++c)
                    state += m->data(m->index(r, c)).toString().toUtf8() + "|";
        }
        state += ";";
    }
    return digest(state);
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
    size_t asks = 0;  // questions and file dialogs
    size_t popups = 0;
    size_t runs = 0;  // windows run modally
    int quits = 0;
    size_t urls = 0;
};

class MenuWalk : public test::MainFormTest {
protected:
    // Runs an action and tells what it did. When it asked for a file or folder to write to
    // (answered "cancel"), it runs again with a name in the output folder.
    unsigned run(const std::function<void()>& act, QWidget* owner, const QString& name) {
        const Snapshot before = snapshot(owner);
        const size_t first = dialogs.calls.size();
        act();
        const Snapshot after = snapshot(owner);
        unsigned effect = compare(before, after);
        QString filter;
        bool wantsFile = false;
        for (size_t i = first; i < dialogs.calls.size(); ++i)
            if (dialogs.calls[i].kind == "save" || dialogs.calls[i].kind == "folder") {
                wantsFile = true;
                filter = dialogs.calls[i].text;
            }
        if (!wantsFile) return effect;
        QString base = QString(name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
        const QString file = QString::fromStdString(out) + "/" + base.right(60) + "." + firstExtension(filter);
        dialogs.fileAnswers.push_back(FileChoice{file, 1});
        dialogs.folderAnswers.push_back(QString::fromStdString(out));
        act();
        effect |= compare(after, snapshot(owner));
        dialogs.fileAnswers.clear();
        dialogs.folderAnswers.clear();
        return effect;
    }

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
        if (owner && owner->window() != form.get()) view += controlState(owner->window());
        // The borehole editor's own list of boreholes (a new one may look like the last).
        if (auto* editor = owner ? qobject_cast<Tbhfrm1*>(owner->window()) : nullptr)
            view += QByteArray::number(static_cast<qulonglong>(editor->boreholes.size())) + "/" +
                    QByteArray::number(editor->current);
        // What the charts keep besides their picture: the axes' looks and the legend's mode.
        for (QWidget* top : {static_cast<QWidget*>(form.get()), owner ? owner->window() : nullptr}) {
            if (!top) continue;
            for (Chart* chart : top->findChildren<Chart*>()) {
                view += QByteArray::number(chart->legendMode);
                for (ChartAxis* axis : chart->chartAxes()) view += QByteArray::fromStdString(axis->lookText());
            }
        }
        s.view = digest(view);
        s.calls = dialogs.calls.size();
        s.messages = static_cast<size_t>(dialogs.kinds().count("message"));
        s.runs = static_cast<size_t>(dialogs.kinds().count("exec"));
        s.popups = static_cast<size_t>(dialogs.kinds().count("popup"));
        s.asks = s.calls - s.messages - s.runs - s.popups;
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
        if (b.popups > a.popups) e |= Menu;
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
        // The menu a right click asks for, as the windowing system sends it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), item.button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(item.button, &event);
    } else {
        // A real press and release: some buttons act on the press.
        QTest::mouseClick(item.button, Qt::LeftButton);
    }
    QApplication::processEvents();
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
    {"Options/Remove borehole data", Same},  // the walk's editor visit changed nothing: no boreholes, no file
    {"Options/Set boundaries", Window},
    {"Options/Load boundaries", Ask},
    {"Options/Smooth model", Project | View},
    {"Options/MT data/Load MT data", Ask},
    {"Options/MT data/Load MDF data", Ask},
    {"Options/MT data/Remove MT data", Project},
    {"Options/MT data/Joint inversion", View | Tick},
    {"Options/MT data/Display MT plot", Window | Tick},
    // The name box of an empty slot is cancelled: nothing is stored.
    {"Buffer/Model 1", Ask},
    {"Buffer/Model 2", Ask},
    {"Buffer/Model 3", Ask},
    {"Buffer/Model 4", Ask},
    {"Buffer/Model 5", Ask},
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
    // The walk has changed the project: the question comes first, and its Cancel keeps the program.
    {"Help/Error! Clear settings", Ask},
    {"File/Exit", Ask},
    {"Toolbar/Open", Ask},
    {"Toolbar/Save", Ask | File},
    {"Toolbar/Setup", Window},
    {"Toolbar/Split", Project | View},
    {"Toolbar/Merge", Project | View},
    {"Toolbar/Delete", Project | View},
    {"Toolbar/Inversion", Project | View},
    {"Toolbar/Inversion [Right]", Menu},
    {"Toolbar/Copy", Project},
    {"Toolbar/Paste", Project | View},
    {"Toolbar/Paste [Right]", Menu},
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
    if (expected == Same) return true;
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
        const size_t first = dialogs.calls.size();
        unsigned effect = run(
            [&] {
                closeOtherWindows(f);
                (void)reach(item);
                fire(item);
            },
            nullptr, item.path);
        if (item.action && item.action->isCheckable() && item.action->isChecked() != tick) effect |= Tick;
        seen[tableName(item.path)] = effect;
        if (discover) {
            QStringList asked;
            for (size_t i = first; i < dialogs.calls.size(); ++i)
                asked << dialogs.calls[i].kind + ":" + dialogs.calls[i].caption;
            std::printf("  {\"%s\", %s},  // %s\n", qUtf8Printable(tableName(item.path)),
                        qUtf8Printable(effectText(effect)), qUtf8Printable(asked.join(", ")));
        }
        // The project is never lost.
        EXPECT_EQ(project.profile.stations.size(), stationCount) << qUtf8Printable(item.path);
    }
    checkAgainst(mainWindowTable, seen);
    // "Exit" and "Error! Clear settings" were answered "cancel" to their question: the window
    // stays, with the project, and the program was never ended.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(project.profile.fileName, data);
    EXPECT_EQ(project.profile.lines.size(), 2u);
    EXPECT_FALSE(project.profile.lineStations.empty());
}


TEST_F(MenuWalk, ALookAtTheProjectInformationLeavesTheWorkSaved) {
    TMainForm& f = *form;
    ASSERT_FALSE(f.projectChanged());
    const std::vector<std::string> notes = project.profile.notes;
    f.runCommand("Projectinformation1");  // closed without typing
    EXPECT_FALSE(f.projectChanged());
    EXPECT_EQ(project.profile.notes, notes);
    // A typed line is a change.
    dialogs.onExec = [](QDialog* d) {
        if (auto* edit = d->findChild<QLineEdit*>()) edit->setText("Survey company");
        return 0;
    };
    f.runCommand("Projectinformation1");
    dialogs.onExec = nullptr;
    EXPECT_TRUE(f.projectChanged());
    ASSERT_FALSE(project.profile.notes.empty());
}

// ---- the other windows ----------------------------------------------------------------------

// A user's gesture on a widget that may bring up a popup menu.
enum class Gesture { Context, Right, ShiftRight, Double };

const char* gestureName(Gesture g) {
    switch (g) {
        case Gesture::Context: return "context";
        case Gesture::Right: return "right";
        case Gesture::ShiftRight: return "shift+right";
        case Gesture::Double: return "double";
    }
    return "";
}

void perform(QWidget* w, Gesture g, QPoint p) {
    switch (g) {
        case Gesture::Context: {
            QContextMenuEvent event(QContextMenuEvent::Mouse, p, w->mapToGlobal(p));
            QApplication::sendEvent(w, &event);
            break;
        }
        case Gesture::Right:
            QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, p);
            break;
        case Gesture::ShiftRight:
            QTest::mouseClick(w, Qt::RightButton, Qt::ShiftModifier, p);
            break;
        case Gesture::Double:
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, p);
            break;
    }
    QApplication::processEvents();
}

QStringList itemTexts(QMenu* menu, const QString& prefix = QString()) {
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString t = prefix + QString(a->text()).remove('&');
        if (a->menu()) texts << itemTexts(a->menu(), t + "/");
        else texts << t;
    }
    return texts;
}

QAction* findByPath(QMenu* menu, const QString& path) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString t = QString(a->text()).remove('&');
        if (a->menu()) {
            if (path.startsWith(t + "/"))
                if (QAction* sub = findByPath(a->menu(), path.mid(t.size() + 1))) return sub;
        } else if (t == path) {
            return a;
        }
    }
    return nullptr;
}

// A popup reached by a gesture at a point of a widget.
struct Popup {
    QString name;  // window, widget and menu
    QPointer<QWidget> widget;
    Gesture gesture;
    QPoint point;
    QStringList items;
    QPointer<QMenu> menu;  // the menu itself, when the view keeps it
};

class WindowWalk : public MenuWalk {
protected:
    bool discover = qEnvironmentVariableIsSet("QUOR_MENUWALK_DISCOVER");
    std::map<QString, unsigned> seen;

    void record(const QString& path, unsigned effect) {
        seen[path] = effect;
        if (discover) std::printf("  {\"%s\", %s},\n", qUtf8Printable(QString(path).replace('"', "\\\"")),
                                  qUtf8Printable(effectText(effect)));
        EXPECT_EQ(project.profile.stations.size(), stationCount) << qUtf8Printable(path);
        EXPECT_EQ(quits, 0) << qUtf8Printable(path);
    }

    // The popups the gestures bring up over a window's widgets, one gesture per distinct menu.
    std::vector<Popup> findPopups(QWidget* window, const QString& windowName) {
        std::vector<Popup> found;
        std::set<QString> signatures;
        std::set<QWidget*> targets;
        const QRect r = window->rect();
        for (double fx : {0.03, 0.25, 0.5, 0.75, 0.97})
            for (double fy : {0.03, 0.25, 0.5, 0.75, 0.97}) {
                const QPoint p(r.left() + int(fx * r.width()), r.top() + int(fy * r.height()));
                QWidget* w = window->childAt(p);
                if (!w || qobject_cast<QAbstractButton*>(w)) continue;
                const QPoint local = w->mapFrom(window, p);
                for (Gesture g : {Gesture::Context, Gesture::Right, Gesture::ShiftRight, Gesture::Double}) {
                    QMenu* shown = nullptr;
                    QStringList items;
                    dialogs.onPopup = [&](QMenu* m) {
                        if (!shown && m) {
                            shown = m;
                            items = itemTexts(m);
                        }
                    };
                    perform(w, g, local);
                    dialogs.onPopup = nullptr;
                    closeStrayWindows(window);
                    if (!shown || items.isEmpty()) continue;
                    const QString signature = QString(w->metaObject()->className()) + "|" + items.join("|");
                    if (!signatures.insert(signature).second) continue;
                    const QString menuName = shown->objectName().isEmpty() ? shown->title() : shown->objectName();
                    QString name = windowName + "/" + w->metaObject()->className() + "/" + gestureName(g) +
                                   (menuName.isEmpty() ? QString() : " " + menuName);
                    // Two menus of one gesture on one kind of widget (an axis's and the legend's).
                    int same = 0;
                    for (const Popup& p : found) same += p.name.section(" #", 0, 0) == name ? 1 : 0;
                    if (same > 0) name += QString(" #%1").arg(same + 1);
                    found.push_back({name, w, g, local, items, shown});
                }
            }
        return found;
    }

    // Windows other than the main one and the one walked are hidden again.
    void closeStrayWindows(QWidget* keep) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != form.get() && w != keep->window() && w->isVisible() && !qobject_cast<QMenu*>(w)) w->hide();
    }

    // Chooses every item of every popup of the window through its gesture.
    void walkPopups(QWidget* window, const QString& windowName) {
        for (const Popup& popup : findPopups(window, windowName)) {
            for (const QString& item : popup.items) {
                if (!popup.widget) break;
                if (!window->isVisible()) window->show();
                QString chosen;
                bool enabled = false;
                unsigned effect = run(
                    [&] {
                        chosen.clear();
                        dialogs.onPopup = [&](QMenu* m) {
                            if (!chosen.isEmpty() || !m) return;
                            QAction* a = findByPath(m, item);
                            chosen = a ? item : QString("-");
                            enabled = a && a->isEnabled();
                            if (!enabled) dialogs.popupAnswers.clear();
                        };
                        dialogs.popupAnswers = {item.section('/', -1)};
                        // The first gesture may only bring its chart's station forward: a second one
                        // then finds the menu.
                        for (int attempt = 0; attempt < 2 && (chosen.isEmpty() || chosen == "-"); ++attempt) {
                            chosen.clear();
                            dialogs.popupAnswers = {item.section('/', -1)};
                            if (popup.widget) perform(popup.widget, popup.gesture, popup.point);
                        }
                        // A menu that comes only over what the mouse last hovered (a layer of the
                        // model) is chosen from directly when the view keeps it.
                        if ((chosen.isEmpty() || chosen == "-") && popup.menu) {
                            if (QAction* a = findByPath(popup.menu, item)) {
                                chosen = item;
                                enabled = a->isEnabled();
                                if (enabled) a->trigger();
                            }
                        }
                        dialogs.onPopup = nullptr;
                        dialogs.popupAnswers.clear();
                    },
                    window, popup.name + "/" + item);
                // Bringing up the popup itself is shown every time: only what follows counts.
                effect &= ~Menu;
                if (chosen.isEmpty() || chosen == "-") effect = Dead;  // the popup did not come again
                else if (!enabled) effect = Disabled;
                closeStrayWindows(window);
                record(popup.name + "/" + item, effect);
            }
        }
    }

    // Runs every item of the window's menu bars, tool bars and tool buttons.
    void walkControls(QWidget* window, const QString& windowName) {
        std::vector<Item> items;
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            for (QAction* a : bar->actions())
                if (a->menu()) collectMenu(a->menu(), windowName + "/" + QString(a->text()).remove('&'), {}, items);
        for (QToolButton* b : window->findChildren<QToolButton*>()) {
            if (!b->isVisibleTo(window) || b->objectName().startsWith("qt_")) continue;
            bool inner = false;
            for (QWidget* p = b->parentWidget(); p && p != window; p = p->parentWidget())
                if (p->inherits("QTabBar") || p->inherits("QMenuBar") || p->inherits("QAbstractSpinBox") ||
                    p->inherits("QScrollBar") || p->inherits("QMdiSubWindow"))
                    inner = true;
            if (inner) continue;
            QString label = b->text().isEmpty() ? b->toolTip().section('\n', 0, 0).trimmed() : b->text();
            if (label.isEmpty()) label = b->objectName();
            items.push_back({windowName + "/button " + label, nullptr, b, Qt::LeftButton, {}});
            // A button whose hint speaks of the right button does something with it too.
            if (b->toolTip().contains("right", Qt::CaseInsensitive))
                items.push_back({windowName + "/button " + label + " [Right]", nullptr, b, Qt::RightButton, {}});
        }
        for (const Item& item : items) {
            if (!window->isVisible()) window->show();
            untick(item.action);
            if (!reach(item)) {
                record(item.path, Disabled);
                continue;
            }
            const bool tick = item.action ? item.action->isChecked() : item.button->isChecked();
            unsigned effect = run(
                [&] {
                    if (!window->isVisible()) window->show();
                    (void)reach(item);
                    fire(item);
                },
                window, item.path);
            if ((item.action ? item.action->isChecked() : item.button->isChecked()) != tick) effect |= Tick;
            closeStrayWindows(window);
            record(item.path, effect);
            if (effect & Menu) walkButtonPopup(window, item);
        }
    }

    // Chooses every item of the popup menu a control brings up.
    void walkButtonPopup(QWidget* window, const Item& control) {
        QStringList texts;
        dialogs.onPopup = [&](QMenu* m) {
            if (texts.isEmpty() && m) texts = itemTexts(m);
        };
        if (!window->isVisible()) window->show();
        fire(control);
        dialogs.onPopup = nullptr;
        closeStrayWindows(window);
        for (const QString& text : texts) {
            bool enabled = true;
            unsigned effect = run(
                [&] {
                    if (!window->isVisible()) window->show();
                    dialogs.onPopup = [&](QMenu* m) {
                        QAction* a = m ? findByPath(m, text) : nullptr;
                        enabled = a && a->isEnabled();
                        if (!enabled) dialogs.popupAnswers.clear();
                    };
                    dialogs.popupAnswers = {text.section('/', -1)};
                    fire(control);
                    dialogs.onPopup = nullptr;
                    dialogs.popupAnswers.clear();
                },
                window, control.path + "/" + text);
            closeStrayWindows(window);
            record(control.path + "/" + text, enabled ? effect & ~Menu : Disabled);
        }
    }

    // Walks a window run modally by a command of the main window.
    void walkModal(const QString& command, const QString& name) {
        bool walked = false;
        int depth = 0;
        dialogs.onExec = [&](QDialog* d) {
            if (depth > 0 || walked) return 0;  // windows opened from the walked one close at once
            ++depth;
            walked = true;
            d->resize(1000, 700);
            QApplication::processEvents();
            walkControls(d, name);
            walkPopups(d, name);
            --depth;
            return 0;
        };
        form->runCommand(command);
        dialogs.onExec = nullptr;
        EXPECT_TRUE(walked) << qUtf8Printable(command);
    }
};

// What each item of the other windows does on the loaded survey: its main effect (a file
// written, a window, a popup, a question, a message, the project, a tick, the picture), or Same
// where the item has nothing to do in the state the walk leaves it (the note says why). The
// layout's views are named by their place in the window list; popups by the gesture that
// brings them and the kind of widget under the mouse.
const Expected otherWindowsTable[] = {
    {"layout 2/quor::TPseudoSection/shift+right/Options", Window},
    {"layout 2/quor::TPseudoSection/shift+right/Default", Same},  // the axis has its default look already
    {"layout 2/quor::TPseudoSection/shift+right/Fix", View},
    {"layout 2/quor::TPseudoSection/double/Setup", Window},
    {"layout 2/quor::TPseudoSection/double/Print preview", Window},
    {"layout 2/quor::TPseudoSection/double/Log data scale", View},
    {"layout 2/quor::TPseudoSection/double/Smooth image", View},
    {"layout 2/quor::TPseudoSection/double/Display labels", View},
    {"layout 2/quor::TPseudoSection/double/Display ColorBar", View},
    {"layout 2/quor::TPseudoSection/double/Save XYZ file", File},
    {"layout 2/quor::TPseudoSection/double/Save picture", File},
    {"layout 2/quor::TModelSection/shift+right/Options", Window},
    {"layout 2/quor::TModelSection/shift+right/Default", Same},  // the axis has its default look already
    {"layout 2/quor::TModelSection/shift+right/Fix", View},
    // joined to its pseudo-section, whose scale it takes
    {"layout 2/quor::TModelSection/double modelSectionMenu/Log data scale", Same},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Display labels", View},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Display ColorBar", View},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Setup", Window},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Print preview", Window},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Refresh section", View},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Save picture", File},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Output settings", Window},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Layered section", Same},  // the section is layered already
    {"layout 2/quor::TModelSection/double modelSectionMenu/Layered section[topo]", View},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Contour section", View},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Smooth section", View},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Add background", Ask},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Remove background", Same},  // no background is loaded
    {"layout 2/quor::TModelSection/double modelSectionMenu/Increase bottom", View},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Decrease bottom", View},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Set bottom", Ask},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Model interpolation", Window},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Bad data interpolation", Ask},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Column percent", Ask},
    {"layout 2/quor::TModelSection/double modelSectionMenu/Resistivity display", Same},  // the section shows it already
    {"layout 2/quor::TModelSection/double modelSectionMenu/Polarizability display", View},
    {"layout 3/quor::TPseudoSection/shift+right/Options", Window},
    {"layout 3/quor::TPseudoSection/shift+right/Default", Same},  // the axis has its default look already
    {"layout 3/quor::TPseudoSection/shift+right/Fix", View},
    {"layout 3/quor::TPseudoSection/double/Setup", Window},
    {"layout 3/quor::TPseudoSection/double/Print preview", Window},
    {"layout 3/quor::TPseudoSection/double/Log data scale", View},
    {"layout 3/quor::TPseudoSection/double/Smooth image", View},
    {"layout 3/quor::TPseudoSection/double/Display labels", View},
    {"layout 3/quor::TPseudoSection/double/Display ColorBar", View},
    {"layout 3/quor::TPseudoSection/double/Save XYZ file", File},
    {"layout 3/quor::TPseudoSection/double/Save picture", File},
    {"layout 3/quor::TModelSection/shift+right/Options", Window},
    {"layout 3/quor::TModelSection/shift+right/Default", Same},  // the axis has its default look already
    {"layout 3/quor::TModelSection/shift+right/Fix", View},
    // joined to its pseudo-section, whose scale it takes
    {"layout 3/quor::TModelSection/double modelSectionMenu/Log data scale", Same},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Display labels", View},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Display ColorBar", View},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Setup", Window},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Print preview", Window},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Refresh section", View},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Save picture", File},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Output settings", Window},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Layered section", Same},  // the section is layered already
    {"layout 3/quor::TModelSection/double modelSectionMenu/Layered section[topo]", View},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Contour section", View},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Smooth section", View},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Add background", Ask},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Remove background", Same},  // no background is loaded
    {"layout 3/quor::TModelSection/double modelSectionMenu/Increase bottom", View},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Decrease bottom", View},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Set bottom", Ask},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Model interpolation", Window},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Bad data interpolation", Ask},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Column percent", Ask},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Resistivity display", View},
    {"layout 3/quor::TModelSection/double modelSectionMenu/Polarizability display", View},
    {"layout 4/quor::TModelChart/right chartMenu/Print preview", Window},
    {"layout 4/quor::TModelChart/right chartMenu/Display legend", View},
    {"layout 4/quor::TModelChart/right chartMenu/Setup", Window},
    // the chart shows it there or on its other axis already
    {"layout 4/quor::TModelChart/right chartMenu/Left axis Resistivity", Same},
    // the chart shows it there or on its other axis already
    {"layout 4/quor::TModelChart/right chartMenu/Left axis Polarizability", Same},
    // the chart shows it there or on its other axis already
    {"layout 4/quor::TModelChart/right chartMenu/Right axis Resistivity", Same},
    // the chart shows it there or on its other axis already
    {"layout 4/quor::TModelChart/right chartMenu/Right axis Polarizability", Same},
    {"layout 4/quor::TModelChart/shift+right/Options", Window},
    {"layout 4/quor::TModelChart/shift+right/Default", Same},  // the axis has its default look already
    {"layout 4/quor::TModelChart/shift+right/Fix", View},
    {"layout 4/quor::TModelChart/right layerMenu/Split layer", Window},
    {"layout 4/quor::TModelChart/right layerMenu/Delete layer", Window},
    {"layout 4/quor::TModelChart/right layerMenu/Merge layers", Project},
    {"layout 1/button Options", Menu},
    {"layout 1/button Options/Significant digits 1", Ask},
    {"layout 1/button Options/Display limits", Same},  // no model value has limits to show (the tick changes)
    {"layout 1/button Options/Options", Window},
    {"layout 1/button Options/Correlation matrix", Window},
    {"layout 1/button Options/Correlation plot", Window},
    {"layout 1/button Options/Equalence plot", Window},
    {"layout 1/button Options/Start model", Window},
    {"layout 1/button Options/Save table", File},
    {"layout 1/button Options/Open table", Ask},
    {"layout 1/button Options/Layers summarization", Window},
    {"layout 1/button Next", Window},
    {"layout 1/button Previous", Window},
    {"layout 2/button Options", Menu},
    {"layout 2/button Options/Change orientation", View},
    {"layout 2/button Options/Apparent resistivity Pseudo-section setup", Window},
    {"layout 2/button Options/Polarizability Model-section setup", Window},
    {"layout 2/button Next", Window},
    {"layout 2/button Previous", Window},
    {"layout 3/button Options", Menu},
    {"layout 3/button Options/Change orientation", View},
    {"layout 3/button Options/Apparent polarizability Pseudo-section setup", Window},
    {"layout 3/button Options/Polarizability Model-section setup", Window},
    {"layout 3/button Next", Window},
    {"layout 3/button Previous", Window},
    {"layout 4/button Options", Menu},
    {"layout 4/button Options/Change orientation", View},
    {"layout 4/button Options/ModelCurves plot setup", Window},
    {"layout 4/button Options/Set ModelCurves plot number", Ask},
    {"layout 4/button Next", Window},
    {"layout 4/button Previous", Window},
    {"Geological editor/File/Open section", Ask},
    {"Geological editor/File/Save section", File},
    {"Geological editor/File/Remove picture", View},
    {"Geological editor/File/Print preview", Window},
    {"Geological editor/File/Exit", Window},
    {"Geological editor/Options/Automatic scaling", Tick},
    {"Geological editor/Options/Model setup", Window},
    {"Geological editor/Options/Delete all poly", View},
    {"Geological editor/Options/Output settings", Window},
    {"Geological editor/button P+", Tick},
    {"Geological editor/button S-", Tick},
    {"Geological editor/button S+", Tick},
    {"Geological editor/button S|", Tick},
    {"Geological editor/button P/", Tick},
    {"Geological editor/button S~", Tick},
    {"Geological editor/button P~", Tick},
    {"Geological editor/button N+", Tick},
    {"Geological editor/button N-", Tick},
    {"Geological editor/button N|", Tick},
    {"Geological editor/button N=", Tick},
    {"Geological editor/button N~", Tick},
    {"Geological editor/button L+", Tick},
    {"Geological editor/button LN~", Tick},
    {"Geological editor/button LN-", Tick},
    {"Geological editor/button LN+", Tick},
    {"Geological editor/button L-", Tick},
    {"Geological editor/button LL1", Tick},
    {"Geological editor/button LL2", Tick},
    {"Geological editor/button L~", Tick},
    {"Geological editor/button LS", Same},  // no free line to take the look of
    {"Geological editor/button UnDo", Same},  // nothing to undo
    {"Geological editor/quor::TPolygonChart/shift+right/Options", Window},
    {"Geological editor/quor::TPolygonChart/shift+right/Default", View},
    {"Geological editor/quor::TPolygonChart/shift+right/Fix", Same},  // the axis is fixed already
    {"Line settings/button Map", Menu},
    {"Line settings/button Map/Load map", Ask},
    {"Line settings/button Map/Draw topography", View},
    {"Line settings/button Google", Message},
    {"Line settings/button New line", Project},
    {"Line settings/button New line [Right]", Menu},
    {"Line settings/button New line [Right]/Set line coordinates", Window},
    {"Line settings/button New line [Right]/Cursor to near point", Same},  // a tick read by the mouse on the plan
    {"Line settings/button New line [Right]/Invert line ", Same},  // the plan is in drawing mode
    {"Line settings/button Select", Same},  // the plan is in drawing mode
    {"Line settings/button Remove line", Project},
    {"Line settings/button Remove all", Project},
    {"Line settings/button BL->XY", Same},  // the project has its views: no conversion any more
    {"Line settings/button Table", Window},
    {"Line settings/button Scale", Tick},
    // the lines hold no station after "Remove all": the dialog stays
    {"Line settings/button Goto Interpretation mode", Same},
    {"Line settings/quor::Chart/shift+right/Options", Window},
    {"Line settings/quor::Chart/shift+right/Default", Same},  // the axis has its default look already (equal scales keep their step out of it)
    {"Line settings/quor::Chart/shift+right/Fix", View},
    {"Line settings/quor::Chart/shift+right #2/Options", Window},
    {"Line settings/quor::Chart/shift+right #2/Visible", Same},  // the legend is in that mode already
    {"Line settings/quor::Chart/shift+right #2/X auto", View},
    {"Line settings/quor::Chart/shift+right #2/Y auto", View},
    {"Plane XY/button Map", Ask},
    {"Plane XY/button G", Message},
    {"Plane XY/button S", Message},
    {"Plane XY/button M", Same},  // the map shows model parameters already
    {"Plane XY/button D", Tick},
    {"Plane XY/button T", Tick},
    {"Plane XY/button Repaint", View},
    {"Plane XY/quor::TPseudoSection/shift+right/Options", Window},
    {"Plane XY/quor::TPseudoSection/shift+right/Default", View},
    {"Plane XY/quor::TPseudoSection/shift+right/Fix", View},
    {"Plane XY/quor::TPseudoSection/double/Setup", Window},
    {"Plane XY/quor::TPseudoSection/double/Print preview", Window},
    {"Plane XY/quor::TPseudoSection/double/Log data scale", View},
    {"Plane XY/quor::TPseudoSection/double/Smooth image", View},
    {"Plane XY/quor::TPseudoSection/double/Display labels", View},
    {"Plane XY/quor::TPseudoSection/double/Display ColorBar", View},
    {"Plane XY/quor::TPseudoSection/double/Save XYZ file", File},
    {"Plane XY/quor::TPseudoSection/double/Save picture", File},
    {"Borehole editor/File/Open project", Ask},
    {"Borehole editor/File/Save project", File},
    {"Borehole editor/File/Exit", Window},
    {"Borehole editor/Options/Add borehole", View},
    // one borehole: nothing to remove, step to, sort or repaint; column mode already
    {"Borehole editor/Options/Remove borehole", Same},
    {"Borehole editor/Options/Add layer", View},
    {"Borehole editor/Options/Remove layer", View},
    // one borehole: nothing to remove, step to, sort or repaint; column mode already
    {"Borehole editor/Options/Prev borehole", Same},
    // one borehole: nothing to remove, step to, sort or repaint; column mode already
    {"Borehole editor/Options/Next borehole", Same},
    // one borehole: nothing to remove, step to, sort or repaint; column mode already
    {"Borehole editor/Options/Refresh image", Same},
    // one borehole: nothing to remove, step to, sort or repaint; column mode already
    {"Borehole editor/Options/Sort boreholes", Same},
    {"Borehole editor/button Open", Ask},
    {"Borehole editor/button Save", File},
    {"Borehole editor/button Add new borehole", View},
    {"Borehole editor/button Remove borehole", View},
    {"Borehole editor/button Add layer", View},
    {"Borehole editor/button Delete layer", View},
    // one borehole: nothing to remove, step to, sort or repaint; column mode already
    {"Borehole editor/button Column mode", Same},
    {"Borehole editor/button carotage mode", Ask},
    // one borehole: nothing to remove, step to, sort or repaint; column mode already
    {"Borehole editor/button Prev borehole", Same},
    // one borehole: nothing to remove, step to, sort or repaint; column mode already
    {"Borehole editor/button Next borehole", Same},
    // one borehole: nothing to remove, step to, sort or repaint; column mode already
    {"Borehole editor/button Repaint", Same},
    // one borehole: nothing to remove, step to, sort or repaint; column mode already
    {"Borehole editor/button Sort boreholes by coordinates", Same},
    {"Borehole editor/button Chart color", Ask},
    {"Borehole editor/button Options", Menu},
    {"Borehole editor/button Options/Load default palette ", Ask},
    {"Borehole editor/button Options/Save default palette", File},
    {"Borehole editor/button Options/Set percent", Ask},
    {"VES notepad/button Open text database", Ask},
    {"VES notepad/button Save text database", File},
    {"VES notepad/button +", View},
    {"VES notepad/button −", View},
    {"VES notepad/button Copy", Same},  // the notepad is empty: nothing to copy, paste, insert, shift or step through
    {"VES notepad/button Paste", Same},  // the notepad is empty: nothing to copy, paste, insert, shift or step through
    // the notepad is empty: nothing to copy, paste, insert, shift or step through
    {"VES notepad/button Prev point", Same},
    // the notepad is empty: nothing to copy, paste, insert, shift or step through
    {"VES notepad/button Prev point [Right]", Same},
    // the notepad is empty: nothing to copy, paste, insert, shift or step through
    {"VES notepad/button Next point", Same},
    // the notepad is empty: nothing to copy, paste, insert, shift or step through
    {"VES notepad/button Next point [Right]", Same},
    {"VES notepad/button Goto interpretation mode", Message},
    {"VES notepad/QWidget/right PopupMenu1/Delete line", View},
    // the notepad is empty: nothing to copy, paste, insert, shift or step through
    {"VES notepad/QWidget/right PopupMenu1/Insert line", Same},
    // the notepad is empty: nothing to copy, paste, insert, shift or step through
    {"VES notepad/QWidget/right PopupMenu1/Copy line", Same},
    // the notepad is empty: nothing to copy, paste, insert, shift or step through
    {"VES notepad/QWidget/right PopupMenu1/Paste line", Same},
    {"VES notepad/QWidget/right PopupMenu2/Paste from Excel", View},
    {"VES notepad/quor::Chart/right PopupMenu3/Shift segments to first", View},
    // the notepad is empty: nothing to copy, paste, insert, shift or step through
    {"VES notepad/quor::Chart/right PopupMenu3/Shift segments to last", Same},
    {"VES notepad/quor::Chart/right PopupMenu3/Shift segments to user", Ask},
    {"VES notepad/quor::Chart/shift+right/Options", Window},
    {"VES notepad/quor::Chart/shift+right/Default", Same},  // the axis has its default look already
    {"VES notepad/quor::Chart/shift+right/Fix", View},
    {"Models from buffer/quor::Chart/shift+right/Options", Window},
    {"Models from buffer/quor::Chart/shift+right/Default", Same},  // the axis has its default look already
    {"Models from buffer/quor::Chart/shift+right/Fix", View},
};

TEST_F(WindowWalk, EveryItemOfEveryWindowDoesSomething) {
    TMainForm& f = *form;
    // The views of the layout, in the main window.
    const QList<QMdiSubWindow*> subs = f.mdiArea()->subWindowList();
    // First the popups of every view, then their buttons (which go to other stations).
    for (bool buttons : {false, true}) {
        for (int n = 0; n < subs.size(); ++n) {
            QMdiSubWindow* sub = subs[n];
            QWidget* view = sub->widget();
            if (!view) continue;
            sub->showMaximized();
            QApplication::processEvents();
            if (buttons) walkControls(view, QString("layout %1").arg(n + 1));
            else walkPopups(view, QString("layout %1").arg(n + 1));
            sub->showNormal();
        }
    }
    // The windows the menus open.
    f.runCommand("Geologicaleditor1");
    if (QWidget* editor = f.geologicalEditor()) {
        walkControls(editor, "Geological editor");
        walkPopups(editor, "Geological editor");
    }
    walkModal("Setlines1", "Line settings");
    walkModal("Planedata1", "Plane XY");
    walkModal("Createeditboreholedata1", "Borehole editor");
    walkModal("VESnotepad1", "VES notepad");
    walkModal("Open1", "Models from buffer");
    checkAgainst(otherWindowsTable, seen);
    // The project is all there after the walk.
    EXPECT_EQ(project.profile.fileName, data);
    EXPECT_EQ(project.profile.lines.size(), 2u);
    EXPECT_EQ(project.profile.stations.size(), stationCount);
    EXPECT_FALSE(project.profile.lineStations.empty());
}

}  // namespace
}  // namespace quor
