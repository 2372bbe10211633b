#include <gtest/gtest.h>

#include <QMenu>

#include "ui/modal.h"
#include "scripted_dialogs.h"

using namespace quor;

TEST(FileFilter, PipeFormBecomesQtFilters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Data files|*.qlf;*.ves|Projects|*.qlp", "Data files (*.qlf *.ves);;Projects (*.qlp)"},
        {"Text files|*.txt", "Text files (*.txt)"},
        {"All (*.*)|*.*", "All (*.*)"},
        {"Odd|", "Odd (*)"},
        {"Qt form (*.x)", "Qt form (*.x)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertFileFilter(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
    EXPECT_EQ(FileFilterList("A|*.a|B|*.b;*.c").size(), 2);
}

TEST(ScriptedDialogs, AnswersInOrderAndPicksPopupItems) {
    test::ScriptedDialogs d;
    test::ScopedDialogs scope(d);
    d.yesNoAnswers = {true};
    d.inputAnswers = {QStringLiteral("7")};
    d.fileAnswers = {FileChoice{QStringLiteral("/tmp/a.qlp"), 2}};
    EXPECT_TRUE(modal().yesNo(nullptr, "c", "t"));
    EXPECT_FALSE(modal().yesNo(nullptr, "c", "t"));  // unanswered: cancel
    EXPECT_EQ(modal().input(nullptr, "c", "p", "3"), "7");
    EXPECT_EQ(modal().input(nullptr, "c", "p", "3"), "3");
    FileChoice f = modal().openFile(nullptr, "Open", "/tmp", "A|*.a|B|*.qlp");
    EXPECT_EQ(f.fileName, "/tmp/a.qlp");
    EXPECT_EQ(f.filterIndex, 2);
    EXPECT_FALSE(modal().saveFile(nullptr, "Save", "/tmp", "A|*.a").accepted());

    QMenu menu;
    int hits = 0;
    menu.addAction("&First");
    QObject::connect(menu.addAction("Second"), &QAction::triggered, [&] { ++hits; });
    d.popupAnswers = {QStringLiteral("Second"), QString()};
    EXPECT_EQ(modal().popup(&menu, {})->text(), "Second");
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(modal().popup(&menu, {}), nullptr);
    EXPECT_EQ(d.kinds().count("popup"), 2);
}
