#include "app/recentmenu.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quor {
namespace {

QStringList names(const QMenu& menu) {
    QStringList n;
    for (const QAction* a : menu.actions()) n << (a->objectName().isEmpty() ? a->text() : a->objectName());
    return n;
}

TEST(RecentMenu, ListShownAsMenuActions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QMenu recent;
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
    EXPECT_EQ(names(recent), (QStringList{"FileOpen1", "FileOpen2", "Open"}));
    const QAction* first = recent.actions().front();
    EXPECT_EQ(first->text(), "/data/R&&D профиль.qlf");
    EXPECT_EQ(first->data().toString(), "/data/R&D профиль.qlf");
    recent.actions()[1]->trigger();
    EXPECT_EQ(opened, (std::vector<std::string>{"/data/a.qlf"}));
    list.AddFile("/data/a.qlf");  // already listed: nothing moves
    EXPECT_EQ(names(recent), (QStringList{"FileOpen1", "FileOpen2", "Open"}));
    list.setNumbers(1);
    EXPECT_EQ(names(recent), (QStringList{"FileOpen1", "Open"}));
}

}  // namespace
}  // namespace quor
