// Windows with a translation table show its texts of the interface language from the moment they
// are created: every component of the table that the window has shows the Russian text.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

#include "app/views/layout.h"
#include "mainform_fixture.h"
#include "core/project/project.h"
#include "ui/modal.h"
#include "ui/translation.h"
#include "views/station/datatable.h"
#include "views/station/modeltableform.h"

namespace quor {
namespace {

QString plain(QString s) { return s.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace('\x01', '&'); }

// The text a component shows for a property of the table (null when the component has none).
QString shownText(QObject* o, const QString& property) {
    if (property == "caption") {
        if (auto* a = qobject_cast<QAction*>(o)) return plain(a->text());
        if (auto* m = qobject_cast<QMenu*>(o)) return plain(m->title());
        if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
        if (auto* b = qobject_cast<QAbstractButton*>(o)) return plain(b->text());
        if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
        if (auto* w = qobject_cast<QWidget*>(o)) {
            if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    return plain(tabs->tabText(tabs->indexOf(w)));
            return w->windowTitle();
        }
        return QString();
    }
    if (property == "hint") {
        if (auto* a = qobject_cast<QAction*>(o)) return a->toolTip();
        if (auto* w = qobject_cast<QWidget*>(o)) return w->toolTip();
        return QString();
    }
    if (property == "items") {
        auto* box = qobject_cast<QComboBox*>(o);
        if (!box) return QString();
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items.join('\n');
    }
    if (property == "Panels[2].Text") {
        auto* label = o->findChild<QLabel*>("StatusPanel2");
        return label ? label->text() : QString();
    }
    return QString();
}

// The object belongs to one of the roots' own windows, not to another window made under them
// (the main window owns windows with their own texts, for example the curve editor).
bool inRootWindow(QObject* o, const std::vector<QObject*>& roots) {
    for (QObject* p = o; p; p = p->parent()) {
        if (std::find(roots.begin(), roots.end(), p) != roots.end()) return true;
        auto* w = qobject_cast<QWidget*>(p);
        if (w && w->isWindow() && !qobject_cast<QMenu*>(w)) return false;
    }
    return false;
}

// Every entry of the table with a Russian text is found in one of the roots' windows (or is one
// of the roots) and shows that text; `expectedMissing` lists components the windows do not have.
void expectRussian(TranslationTable table, const std::vector<QObject*>& roots, const QStringList& expectedMissing) {
    for (const TranslationEntry& e : translationTable(table)) {
        if (!e.russian || QByteArray(e.russian) == QByteArray(e.english)) continue;
        const QString name = QString::fromLatin1(e.component);
        if (expectedMissing.contains(name)) continue;
        QList<QObject*> targets;
        for (QObject* root : roots) {
            if (root->objectName() == name) targets << root;
            for (QObject* o : root->findChildren<QObject*>(name))
                if (inRootWindow(o, roots)) targets << o;
        }
        EXPECT_FALSE(targets.isEmpty()) << e.component;
        for (QObject* o : targets) {
            const QString shown = shownText(o, QString::fromLatin1(e.property));
            EXPECT_EQ(shown, QString::fromUtf8(e.russian))
                << e.component << " " << e.property << " shows \"" << shown.toStdString() << "\"";
            EXPECT_NE(shown.trimmed(), QString::fromUtf8(e.english).trimmed()) << e.component;
        }
    }
}

using RussianWindows = test::MainFormTest;

TEST_F(RussianWindows, MainWindowAndSetupWindowShowEveryTableTextInRussian) {
    {
        IniFile ini(settingsPath());
        ini.writeInteger(CommonSection, "alang", 1);
    }
    LoadLanguageSetting();
    ASSERT_EQ(language, 1);
    TMainForm& f = makeForm();
    QWidget* setup = f.toolWindow(1);
    ASSERT_NE(setup, nullptr);
    // The main window's table holds the setup window's controls too; the tool window of the setup
    // is its own window, so both are searched.
    expectRussian(TranslationTable::MainWindow, {&f, setup}, {});
    EXPECT_EQ(setup->windowTitle(), QString::fromUtf8("Настройки программы"));
    auto* tabs = setup->findChild<QTabWidget*>("PageControl1");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("Опции"));
    EXPECT_EQ(tabs->tabText(3), QString::fromUtf8("Инверсия"));
    auto* rebuild = setup->findChild<QAbstractButton*>("SpeedButton1");
    ASSERT_NE(rebuild, nullptr);
    EXPECT_EQ(rebuild->text(), QString::fromUtf8("Перестроить модели"));
    // The filter list is the code's: built from the message table in Russian after the table.
    auto* filter = setup->findChild<QComboBox*>("ComboBox4");
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->itemText(filter->count() - 1).startsWith(QString::fromUtf8("из ")));
}

TEST_F(RussianWindows, ModelTableWindowShowsEveryTableTextInRussian) {
    language = 1;
    FillCaptionPairs();
    // The window of the layouts and the content standing alone.
    TTableWindow window;
    auto* content = window.findChild<TableFormContent*>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Таблица модели"));
    expectRussian(TranslationTable::ModelTable, {content}, {"TTableForm"});

    TableFormContent alone;
    EXPECT_EQ(alone.windowTitle(), QString::fromUtf8("Таблица модели"));
    expectRussian(TranslationTable::ModelTable, {&alone}, {"TTableForm"});
    EXPECT_EQ(alone.PageControl1->tabText(1), QString::fromUtf8("Пределы"));
    // The option button writes the grid's precision into the item in the same language.
    alone.OptionsButtonClick();
    EXPECT_EQ(alone.action("Dataprecision1")->text(), QString::fromUtf8("Значащие цифры ") +
                                                          QString::number(alone.DataTable1->precision));
}

// Texts the code builds for the update check, the box naming a buffer slot and the "Project
// information" dialog: in Russian like the rest of their windows.
TEST_F(RussianWindows, UpdateCheckBufferNameBoxAndProjectInformationSpeakRussian) {
    language = 1;
    FillCaptionPairs();
    TMainForm& f = makeForm();
    StationData station;
    station.name = "S1";
    station.depth = {0, 10};
    station.thickness = {10};
    station.params[0] = {100, 10};
    station.params[1] = {1, 2};
    project.profile.stations = StationArray(std::vector<StationData>{station});
    project.profile.lineStations.shareWith(project.profile.stations);
    project.currentStation = 0;

    // Help > "Check for updates" without an address.
    f.action("Checkforupdates1")->trigger();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_TRUE(dialogs.calls[0].text.startsWith(QString::fromUtf8("Не задан адрес пакета обновления")))
        << dialogs.calls[0].text.toStdString();

    // Buffer > "Model 1" (an empty slot) asks for the slot's name in the real input box.
    setModal(nullptr);
    QStringList buttons;
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = true;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->isVisible()) buttons << plain(b->text());
        box->reject();
    });
    f.action("Model11")->trigger();
    setModal(&dialogs);
    ASSERT_TRUE(asked);
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({QString::fromUtf8("ОК"), QString::fromUtf8("Отмена")}));
    EXPECT_TRUE(project.profile.lineStations[0].models[0].depth.empty());  // cancelled: nothing stored

    // File > "Project information".
    bool shown = false;
    dialogs.onExec = [&](QDialog* d) {
        shown = true;
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Информация о проекте"));
        const char* const english[8] = {"Company",       "Client",      "Territory",   "Project title",
                                        "Project dates", "Coordinates", "Instruments", "Operators"};
        for (int i = 1; i <= 8; ++i) {
            auto* label = d->findChild<QLabel*>(QStringLiteral("Label%1").arg(i));
            EXPECT_NE(label, nullptr) << i;
            if (!label) continue;
            EXPECT_FALSE(label->text().trimmed().isEmpty()) << i;
            EXPECT_NE(label->text().trimmed(), QString::fromLatin1(english[i - 1])) << i;
        }
        EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(), QString::fromUtf8("   Компания"));
        return int(QDialog::Rejected);
    };
    f.action("Projectinformation1")->trigger();
    dialogs.onExec = nullptr;
    EXPECT_TRUE(shown);
}

TEST_F(RussianWindows, EnglishWindowsKeepTheirTexts) {
    language = 0;
    TableFormContent alone;
    EXPECT_EQ(alone.windowTitle(), "Model table");
    EXPECT_EQ(alone.PageControl1->tabText(1), "Limits");
    alone.OptionsButtonClick();
    EXPECT_EQ(alone.action("Dataprecision1")->text(),
              "Significant digits " + QString::number(alone.DataTable1->precision));
    TMainForm& f = makeForm();
    auto* label = f.toolWindow(1)->findChild<QLabel*>("abcSuperLabel12");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "  Time interval (min)");
    EXPECT_EQ(f.toolWindow(1)->findChild<QAbstractButton*>("SpeedButton1")->text(), "ReConstruct models");
}

}  // namespace
}  // namespace quor
