// The recently opened files: a list kept in the settings file, section "FileOpen", keys "1" to
// `Numbers` (decimal), newest first; an empty or missing key is a free place. The list is shown
// as items of a menu, which the GUI provides through RecentFilesMenu.
//
// Every change of the list is written to the settings file at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quor {

class IniFile;

// The menu whose items show the list (the GUI adapts its menu to this).
class RecentFilesMenu {
public:
    virtual ~RecentFilesMenu() = default;
    // Number of items the menu has now.
    virtual int count() const = 0;
    // Inserts an item at index (0 <= index <= count()) with an object name and a caption.
    virtual void insertItem(int index, const std::string& name, const std::string& caption) = 0;
    // Removes and destroys the item of that name; unknown names are ignored.
    virtual void removeItem(const std::string& name) = 0;
};

class TFileMenuOpens {
public:
    inline static const char* const Section = "FileOpen";
    inline static const char* const ItemNamePrefix = "FileOpen";

    // Opens the list in the given settings file (by default the program's settings file).
    TFileMenuOpens();
    explicit TFileMenuOpens(const std::string& settingsPath);
    ~TFileMenuOpens();
    TFileMenuOpens(const TFileMenuOpens&) = delete;
    TFileMenuOpens& operator=(const TFileMenuOpens&) = delete;

    // Length of the list (default 4). Growing writes an empty value for each new key that does
    // not exist; shrinking deletes the keys beyond the new length. Then the menu is rebuilt.
    uint32_t Numbers() const { return numbers_; }
    void setNumbers(uint32_t value);
    // A path text (default empty). A new text completes the list: each key 1..Numbers that does
    // not exist is written with an empty value. Then the menu is rebuilt.
    const std::string& RegPath() const { return regPath_; }
    void setRegPath(const std::string& value);
    // The menu whose items show the list (not owned; nullptr for none).
    RecentFilesMenu* Menus() const { return menus_; }
    void setMenus(RecentFilesMenu* value);
    // Position in Menus of the first list item (default 0).
    uint32_t MenuIndex() const { return menuIndex_; }
    void setMenuIndex(uint32_t value);
    // Called with the file name (the item's caption) when a list item is clicked.
    using Action = std::function<void(const std::string& fileName)>;
    void setOnAction(Action value);

    // Puts a file at the top of the list. A file already in the list (the same text, letter
    // case counts) keeps its place and nothing changes; else the entries move down one place
    // and the oldest falls off the end. An empty name, or one that cannot be stored on one
    // line of the settings file, changes nothing.
    void AddFile(const std::string& fileName);
    // Shows the stored list in the menu: the items of the last rebuild are removed; each
    // non-empty key j gets an item "FileOpen" + j captioned with the path, inserted at
    // MenuIndex + j - 1 when the menu has at least that many items (otherwise it is not shown).
    void Rebuild();
    // The list as stored: key 1 .. Numbers (empty texts for free places). When the file has no
    // list (it was deleted while the program runs), the list as last read.
    std::vector<std::string> Files() const;
    // Writes the whole list (every key 1 .. Numbers) into the settings file; false when the
    // write was refused or failed.
    bool SaveList();
    // The menu calls this when the item with that caption was clicked.
    void itemClicked(const std::string& caption) const;
    // Names of the items the last rebuild created (shown or not).
    const std::vector<std::string>& createdItems() const { return created_; }

private:
    void writeMissingKeys(uint32_t from, uint32_t to);

    std::unique_ptr<IniFile> ini_;
    uint32_t numbers_ = 4;
    std::string regPath_;
    RecentFilesMenu* menus_ = nullptr;
    uint32_t menuIndex_ = 0;
    Action onAction_;
    std::vector<std::string> created_;
    mutable std::vector<std::string> remembered_;  // the list as last read from the file
};

}  // namespace quor
