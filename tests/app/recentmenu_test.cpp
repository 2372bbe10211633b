/*
 * Tests how TFileMenuOpens shows its recent files in a QMenu through the QtRecentFilesMenu
 * adapter. Each file becomes a FileOpen<n> action placed ahead of the menu's own items, newest
 * first. The action's text escapes "&", its data keeps the raw path, and triggering it hands that
 * path to the setOnAction callback. A long path is cut in the middle to fit RecentItemWidth, and
 * the whole path is shown as the item's tooltip.
 */
#include "app/recentmenu.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace quor {
namespace {

// Uses the object name, or the text when the object name is empty, so the plain "Open" action can
// be told apart from the recent items.
QStringList names(const QMenu& menu) {
    QStringList n;
    for (const QAction* a : menu.actions()) n << (a->objectName().isEmpty() ? a->text() : a->objectName());
    return n;
}

TEST(RecentMenu, ListShownAsMenuActions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QMenu recent;
    // An empty object name makes names() report this action as "Open", which marks where the
    // recent items are inserted.
    recent.addAction("Open")->setObjectName("");
    TFileMenuOpens list(dir.filePath("QuorIP1D.in").toStdString());
    QtRecentFilesMenu adapter(&recent, &list);
    std::vector<std::string> opened;
    list.setOnAction([&](const std::string& f) { opened.push_back(f); });
    list.setNumbers(6);
    list.setMenus(&adapter);
    list.setMenuIndex(0);
    list.AddFile("/data/a.qlf");
    list.AddFile("/data/R&D профиль.qlf");
    // The later file takes FileOpen1, and both recent items stand before the existing "Open".
    EXPECT_EQ(names(recent), (QStringList{"FileOpen1", "FileOpen2", "Open"}));
    const QAction* first = recent.actions().front();
    // "&" is doubled so Qt does not read it as a mnemonic marker; the data keeps the path
    // unchanged.
    EXPECT_EQ(first->text(), "/data/R&&D профиль.qlf");
    EXPECT_EQ(first->data().toString(), "/data/R&D профиль.qlf");
    // Index 1 is the older file, a.qlf.
    recent.actions()[1]->trigger();
    EXPECT_EQ(opened, (std::vector<std::string>{"/data/a.qlf"}));
    list.AddFile("/data/a.qlf");  // already listed: nothing moves
    EXPECT_EQ(names(recent), (QStringList{"FileOpen1", "FileOpen2", "Open"}));
    // Lowering the count to one drops the older entry and leaves "Open" in place.
    list.setNumbers(1);
    EXPECT_EQ(names(recent), (QStringList{"FileOpen1", "Open"}));
}

TEST(RecentMenu, ALongNameIsShortenedInTheMiddle) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QMenu recent;
    TFileMenuOpens list(dir.filePath("QuorIP1D.in").toStdString());
    QtRecentFilesMenu adapter(&recent, &list);
    std::vector<std::string> opened;
    list.setOnAction([&](const std::string& f) { opened.push_back(f); });
    list.setNumbers(6);
    list.setMenus(&adapter);
    // 6 + 21 × 11 + 1 = 238 characters of folder, plus 16 for the file name, gives 254.
    const QString folder = "/data/" + QString("survey R&D ").repeated(21) + "/";
    const QString path = folder + "line 7 final.qlp";
    ASSERT_GE(path.size(), 250);
    list.AddFile("/data/short.qlf");
    list.AddFile(path.toStdString());
    ASSERT_EQ(recent.actions().size(), 2);
    const QAction* item = recent.actions()[0];
    // Undoes the "&&" escaping so the text can be compared with the path's own characters.
    const QString text = QString(item->text()).replace("&&", "&");
    EXPECT_LT(text.size(), path.size());
    EXPECT_TRUE(text.startsWith("/data/survey R&D")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("/line 7 final.qlp")) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
    EXPECT_LE(QFontMetrics(recent.font()).horizontalAdvance(text), RecentItemWidth(&recent));
    // The menu may not grow past the item width plus 200 pixels, so a long item does not widen it.
    EXPECT_LE(recent.sizeHint().width(), RecentItemWidth(&recent) + 200);
    // A short name is shown whole; the item still opens the whole path.
    EXPECT_EQ(recent.actions()[1]->text(), "/data/short.qlf");
    EXPECT_EQ(item->data().toString(), path);
    recent.actions()[0]->trigger();
    EXPECT_EQ(opened, (std::vector<std::string>{path.toStdString()}));

    // Hovering the shortened item shows its whole path.
    recent.popup(QPoint(10, 10));
    // actionGeometry and the tooltip need the popup to be mapped on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&recent));
    const QRect itemRect = recent.actionGeometry(recent.actions()[0]);
    // A synthetic tooltip event at the item's centre, with both local and global coordinates.
    QHelpEvent hover(QEvent::ToolTip, itemRect.center(), recent.mapToGlobal(itemRect.center()));
    QApplication::sendEvent(&recent, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), path);
    QToolTip::hideText();
    recent.close();
}

}  // namespace
}  // namespace quor
