/*
 * Tests for TFileMenuOpens, a recent-files list that keeps paths as keys 1..N of the [FileOpen]
 * section in a settings file and shows the non-empty ones as menu items named "FileOpen<key>",
 * placed at MenuIndex plus the key's position. FakeMenu records menu items as "name=caption"
 * strings, and MainWindowList sets the list up through its setters in the order the main window
 * uses. The tests check the file bytes and the menu after construction, AddFile, setNumbers,
 * setMenus, setMenuIndex and Rebuild, including gaps, menus too short for an item, and a settings
 * file deleted while the list lives.
 */
#include "core/settings/filemenuopens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/settings/inifile.h"
#include "settings_fixture.h"

namespace quor {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// A menu that keeps its items as "name=caption" texts.
class FakeMenu : public RecentFilesMenu {
public:
    explicit FakeMenu(std::vector<std::string> fixed = {}) : items(std::move(fixed)) {}
    int count() const override { return static_cast<int>(items.size()); }
    void insertItem(int index, const std::string& name, const std::string& caption) override {
        // Insertion is by position, so the tests can see where the list places each item among the
        // menu's own items.
        items.insert(items.begin() + index, name + "=" + caption);
    }
    void removeItem(const std::string& name) override {
        // rfind(prefix, 0) == 0 is a starts-with test; the "=" in the prefix keeps removing
        // FileOpen1 from also removing FileOpen10.
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const std::string& s) { return s.rfind(name + "=", 0) == 0; }),
                    items.end());
    }
    std::vector<std::string> items;
};

using Strings = std::vector<std::string>;

// The main window's component, set up property by property as the window does.
struct MainWindowList {
    explicit MainWindowList(const std::string& path, FakeMenu& menu) : list(path) {
        // Every path the list's action receives is recorded, so itemClicked can be checked.
        list.setOnAction([this](const std::string& f) { opened.push_back(f); });
        list.setRegPath("Software\\Quor-IP");
        list.setNumbers(6);
        list.setMenus(&menu);
        list.setMenuIndex(0);
    }
    TFileMenuOpens list;
    Strings opened;
};

TEST(RecentFiles, FirstFileOnAFreshSettingsFile) {
    TempFolder dir;
    const std::string path = dir.file("QuorIP1D.in");
    FakeMenu menu;
    MainWindowList w(path, menu);
    // After setup a fresh file holds six empty keys, one per place, and an empty place gets no
    // menu item.
    EXPECT_EQ(readBytes(path), "[FileOpen]\n1=\n2=\n3=\n4=\n5=\n6=\n");
    EXPECT_TRUE(menu.items.empty());
    w.list.AddFile("/data/a.qlf");
    EXPECT_EQ(readBytes(path), "[FileOpen]\n1=/data/a.qlf\n2=\n3=\n4=\n5=\n6=\n");
    // The item is named after key 1 and captioned with the path.
    EXPECT_EQ(menu.items, (Strings{"FileOpen1=/data/a.qlf"}));
    w.list.itemClicked("/data/a.qlf");
    EXPECT_EQ(w.opened, (Strings{"/data/a.qlf"}));
}

TEST(RecentFiles, AddingFiles) {
    struct Case {
        const char* what;
        Strings before;  // keys 1..6
        std::string add;
        Strings after;
    };
    // Key 1 holds the newest file, so /f1 in key 6 is the oldest.
    const Strings full = {"/f6", "/f5", "/f4", "/f3", "/f2", "/f1"};
    const Case cases[] = {
        {"seventh file drops the oldest", full, "/f7", {"/f7", "/f6", "/f5", "/f4", "/f3", "/f2"}},
        {"already first", full, "/f6", full},
        {"already in the middle", full, "/f3", full},
        {"already last", full, "/f1", full},
        {"other letter case is another file", full, "/F3", {"/F3", "/f6", "/f5", "/f4", "/f3", "/f2"}},
        {"free places move down too", {"/a", "", "/c", "", "", ""}, "/n", {"/n", "/a", "", "/c", "", ""}},
        {"empty name changes nothing", {"/a", "", "", "", "", ""}, "", {"/a", "", "", "", "", ""}},
        {"a line break cannot be stored", {"/a", "", "", "", "", ""}, "/x\n1=/evil", {"/a", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir.file("QuorIP1D.in");
        std::string text = "[FileOpen]\n";
        // before[i] goes to key i + 1, so the file starts exactly as the case describes.
        for (size_t i = 0; i < c.before.size(); ++i) text += std::to_string(i + 1) + "=" + c.before[i] + "\n";
        writeBytes(path, text);
        FakeMenu menu;
        MainWindowList w(path, menu);
        const std::string unchanged = readBytes(path);
        w.list.AddFile(c.add);
        EXPECT_EQ(w.list.Files(), c.after);
        // When nothing changes the file must be left byte for byte as it was.
        if (c.after == c.before) {
            EXPECT_EQ(readBytes(path), unchanged);
        }
        // The menu shows the non-empty entries, newest first; an entry behind a free place
        // is shown only while its position exists in the menu.
        Strings shown;
        // Worked example for {"/n", "/a", "", "/c", "", ""}: keys 1 and 2 go to positions 0 and 1;
        // key 4 would need position 3 while the empty menu then has 2 items, so /c is not shown.
        for (size_t j = 0; j < c.after.size(); ++j)
            if (!c.after[j].empty() && j <= shown.size())
                shown.push_back("FileOpen" + std::to_string(j + 1) + "=" + c.after[j]);
        EXPECT_EQ(menu.items, shown);
    }
}

TEST(RecentFiles, EntriesFiveAndSixSurviveARestart) {
    TempFolder dir;
    const std::string path = dir.file("QuorIP1D.in");
    writeBytes(path, "[Other]\nx=1\n[FileOpen]\n1=/f1\n2=/f2\n3=/f3\n4=/f4\n5=/f5\n6=/f6\n");
    FakeMenu menu;
    MainWindowList w(path, menu);  // starts with 4 and grows to 6
    EXPECT_EQ(w.list.Files(), (Strings{"/f1", "/f2", "/f3", "/f4", "/f5", "/f6"}));
    EXPECT_EQ(menu.items.size(), 6u);
    // Rewriting [FileOpen] keeps the other section's key.
    EXPECT_EQ(IniFile(path).readInteger("Other", "x", 0), 1);
}

TEST(RecentFiles, ShrinkingDeletesTheKeysBeyond) {
    TempFolder dir;
    const std::string path = dir.file("QuorIP1D.in");
    writeBytes(path, "[FileOpen]\n1=/f1\n2=/f2\n3=/f3\n4=/f4\n5=/f5\n6=/f6\n");
    FakeMenu menu;
    MainWindowList w(path, menu);
    w.list.setNumbers(2);
    // Shrinking to two places deletes keys 3 to 6 from the file and their items from the menu.
    EXPECT_EQ(readBytes(path), "[FileOpen]\n1=/f1\n2=/f2\n");
    EXPECT_EQ(menu.items, (Strings{"FileOpen1=/f1", "FileOpen2=/f2"}));
    w.list.AddFile("/n");
    // With two places a new file pushes the older /f2 out.
    EXPECT_EQ(readBytes(path), "[FileOpen]\n1=/n\n2=/f1\n");
}

TEST(RecentFiles, GapsAndMenuPositions) {
    TempFolder dir;
    const std::string path = dir.file("QuorIP1D.in");
    writeBytes(path, "[FileOpen]\n1=/f1\n2=\n3=/f3\n");
    {
        // The menu has items of its own; the list starts at position 1.
        FakeMenu menu({"Open", "Exit"});
        // Without setNumbers the list keeps the default of 4 places, which is why four entries
        // show after AddFile.
        TFileMenuOpens list(path);
        list.setMenus(&menu);
        list.setMenuIndex(1);
        // Key 3 keeps its place MenuIndex + 2 although key 2 is free.
        EXPECT_EQ(menu.items, (Strings{"Open", "FileOpen1=/f1", "Exit", "FileOpen3=/f3"}));
        // createdItems names only items for non-empty keys.
        EXPECT_EQ(list.createdItems(), (Strings{"FileOpen1", "FileOpen3"}));
        list.AddFile("/f4");  // rebuilt: the old items go, the new ones come
        EXPECT_EQ(list.Files(), (Strings{"/f4", "/f1", "", "/f3"}));
        // /f4 goes in at position 1, /f1 moves to 2 before "Exit", and key 4 keeps its offset of 3
        // from MenuIndex.
        EXPECT_EQ(menu.items, (Strings{"Open", "FileOpen1=/f4", "FileOpen2=/f1", "Exit", "FileOpen4=/f3"}));
    }
    {
        // Key 3 would go to MenuIndex + 2 = 4, but the menu then has fewer items: left out.
        writeBytes(path, "[FileOpen]\n1=\n2=\n3=/f3\n");
        FakeMenu menu({"A"});
        TFileMenuOpens list(path);
        list.setMenus(&menu);
        list.setMenuIndex(2);
        EXPECT_EQ(menu.items, (Strings{"A"}));
        // Key 3 is still named in createdItems although the menu did not receive its item.
        EXPECT_EQ(list.createdItems(), (Strings{"FileOpen3"}));
        list.setMenuIndex(0);
        EXPECT_EQ(menu.items, (Strings{"A"}));  // position 2, but the menu has 1 item
        FakeMenu bigger({"A", "B"});
        // Switching menus builds the items in the new one, where position 2 now exists, and leaves
        // the old menu untouched.
        list.setMenus(&bigger);
        EXPECT_EQ(bigger.items, (Strings{"A", "B", "FileOpen3=/f3"}));
        EXPECT_EQ(menu.items, (Strings{"A"}));
    }
}

TEST(RecentFiles, WithoutMenuOnlyTheFileChanges) {
    TempFolder dir;
    const std::string path = dir.file("QuorIP1D.in");
    TFileMenuOpens list(path);
    // A list that is never given a count has 4 places.
    EXPECT_EQ(list.Numbers(), 4u);
    list.AddFile("/a");
    list.AddFile("/b");
    EXPECT_EQ(list.Files(), (Strings{"/b", "/a", "", ""}));
    // With no menu nothing is named, while the file is still updated.
    EXPECT_TRUE(list.createdItems().empty());
}

TEST(RecentFiles, ListOutlivesItsDeletedFileAndIsWrittenAgain) {
    TempFolder dir;
    const std::string path = dir.file("QuorIP1D.in");
    FakeMenu menu;
    MainWindowList w(path, menu);
    w.list.AddFile("/data/a.qlf");
    w.list.AddFile("/data/b.qlf");
    ASSERT_TRUE(std::filesystem::remove(path));
    // Another part of the program writes its own keys into the fresh file meanwhile.
    writeBytes(path, "[QuorIP1D]\nStyle0=Present\n");
    // Rebuild works from the list kept in memory, not from the new file that lacks [FileOpen], so
    // both remembered paths come back.
    w.list.Rebuild();
    EXPECT_EQ(menu.items, (Strings{"FileOpen1=/data/b.qlf", "FileOpen2=/data/a.qlf"}));
    EXPECT_EQ(w.list.Files(), (Strings{"/data/b.qlf", "/data/a.qlf", "", "", "", ""}));
    // SaveList adds the whole section after the other writer's keys and keeps them.
    ASSERT_TRUE(w.list.SaveList());
    EXPECT_EQ(readBytes(path),
              "[QuorIP1D]\nStyle0=Present\n[FileOpen]\n1=/data/b.qlf\n2=/data/a.qlf\n3=\n4=\n5=\n6=\n");
    // A new file goes on top of the remembered list.
    ASSERT_TRUE(std::filesystem::remove(path));
    // Even with the file gone again, the new path goes on top of the remembered entries.
    w.list.AddFile("/data/c.qlf");
    EXPECT_EQ(w.list.Files(), (Strings{"/data/c.qlf", "/data/b.qlf", "/data/a.qlf", "", "", ""}));
}

}  // namespace
}  // namespace quor
