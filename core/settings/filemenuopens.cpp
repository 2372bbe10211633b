/*
 * Keeps a recent-files list in one section of a settings file and mirrors it into a menu supplied
 * through RecentFilesMenu. Every setter stores its value and then calls Rebuild. Rebuild removes
 * the items named in created_, reads the list through Files and inserts one item per non-empty
 * key. Changes to the stored keys go through IniFile batches, so one setter call or one AddFile
 * saves the file once. Files caches its last successful read in remembered_ and falls back on that
 * cache when the section has vanished from the file.
 */
#include "core/settings/filemenuopens.h"

#include "core/settings/inifile.h"
#include "core/settings/settings.h"

namespace quor {

namespace {
// Keys are plain decimal numbers: entry 3 is key "3".
std::string keyOf(uint32_t j) { return std::to_string(j); }
}  // namespace

TFileMenuOpens::TFileMenuOpens() : TFileMenuOpens(SettingsFilePath()) {}

TFileMenuOpens::TFileMenuOpens(const std::string& settingsPath) : ini_(std::make_unique<IniFile>(settingsPath)) {}

// The items belong to the menu and go with it; the menu may already be gone here.
TFileMenuOpens::~TFileMenuOpens() = default;

// Only absent keys get an empty value, so existing entries keep their paths. The batch makes the
// whole range one save, and with from greater than to nothing is written.
void TFileMenuOpens::writeMissingKeys(uint32_t from, uint32_t to) {
    IniFile::Batch batch(*ini_);
    for (uint32_t j = from; j <= to; ++j)
        if (!ini_->valueExists(Section, keyOf(j))) ini_->writeString(Section, keyOf(j), "");
}

void TFileMenuOpens::setRegPath(const std::string& value) {
    const bool changed = value != regPath_;
    regPath_ = value;
    // Only a changed text completes the list; an equal text just rebuilds the menu.
    if (changed) writeMissingKeys(1, numbers_);
    Rebuild();
}

void TFileMenuOpens::setNumbers(uint32_t value) {
    const uint32_t old = numbers_;
    numbers_ = value;
    // Example: going from 4 to 6 writes keys "5" and "6" where absent; going from 6 to 4 deletes
    // "5" and "6".
    if (value > old) {
        writeMissingKeys(old + 1, value);
    } else if (value < old) {
        IniFile::Batch batch(*ini_);
        for (uint32_t j = value + 1; j <= old; ++j) ini_->deleteKey(Section, keyOf(j));
    }
    Rebuild();
}

void TFileMenuOpens::setMenus(RecentFilesMenu* value) {
    // Items are taken out of the old menu before it is replaced, because Rebuild only removes
    // items from the menu that is current when it runs.
    if (menus_ && menus_ != value) {
        for (const auto& name : created_) menus_->removeItem(name);
        created_.clear();
    }
    menus_ = value;
    Rebuild();
}

void TFileMenuOpens::setMenuIndex(uint32_t value) {
    menuIndex_ = value;
    Rebuild();
}

void TFileMenuOpens::setOnAction(Action value) {
    onAction_ = std::move(value);
    Rebuild();
}

std::vector<std::string> TFileMenuOpens::Files() const {
    std::vector<std::string> files;
    files.reserve(numbers_);
    // The list is copied into remembered_ only on a successful read, so the fallback below holds
    // the last list actually seen.
    if (ini_->sectionExists(Section)) {
        for (uint32_t j = 1; j <= numbers_; ++j) files.push_back(ini_->readString(Section, keyOf(j), ""));
        remembered_ = files;
        return files;
    }
    // The file lost its list (the settings were reset while the program runs): the list read
    // last stands until it is written again.
    for (uint32_t j = 1; j <= numbers_; ++j) files.push_back(j <= remembered_.size() ? remembered_[j - 1] : std::string());
    return files;
}

bool TFileMenuOpens::SaveList() {
    const std::vector<std::string> files = Files();
    IniFile::Batch batch(*ini_);
    for (uint32_t j = 1; j <= numbers_; ++j) ini_->writeString(Section, keyOf(j), files[j - 1]);
    return batch.commit();
}

void TFileMenuOpens::AddFile(const std::string& fileName) {
    // With Numbers 0 there is no place to put the file, so nothing is written.
    if (fileName.empty() || !IniFile::isValidValue(fileName) || numbers_ == 0) return;
    const std::vector<std::string> files = Files();
    for (const auto& f : files)
        if (f == fileName) {
            Rebuild();
            return;
        }
    {
        // The whole move is one write, so the list is never left half moved.
        IniFile::Batch batch(*ini_);
        // files was read before any write, so key k takes the old value of key k-1 and not a value
        // already moved. With Numbers 4 the old entry 4 is overwritten and dropped. Because the
        // loop stops at 2, k-2 never wraps below zero.
        for (uint32_t k = numbers_; k >= 2; --k) ini_->writeString(Section, keyOf(k), files[k - 2]);
        ini_->writeString(Section, keyOf(1), fileName);
    }
    Rebuild();
}

void TFileMenuOpens::Rebuild() {
    if (!menus_) return;
    for (const auto& name : created_) menus_->removeItem(name);
    created_.clear();
    const std::vector<std::string> files = Files();
    for (uint32_t j = 1; j <= numbers_; ++j) {
        const std::string& file = files[j - 1];
        if (file.empty()) continue;
        const std::string name = ItemNamePrefix + keyOf(j);
        // The sum is 64-bit so that a large MenuIndex cannot overflow before the bounds check. For
        // example, MenuIndex 2 and j 1 give index 2, and each insertion raises count() for the
        // next item.
        const uint64_t at = static_cast<uint64_t>(menuIndex_) + j - 1;
        if (at <= static_cast<uint64_t>(menus_->count())) menus_->insertItem(static_cast<int>(at), name, file);
        // The name is recorded even when the item was not inserted; removeItem ignores names it
        // does not know.
        created_.push_back(name);
    }
}

void TFileMenuOpens::itemClicked(const std::string& caption) const {
    if (onAction_) onAction_(caption);
}

}  // namespace quor
