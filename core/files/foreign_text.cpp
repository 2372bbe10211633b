/*
 * Implements the text helpers declared alongside: whole-file reading, character blanking, word
 * lookup, companion-file search and a line cursor. A file is read as bytes, optionally stripped of
 * a UTF-16 byte order mark and every NUL byte, then decoded and split into lines. The word helpers
 * locate a word's span in a blanked, lower-cased copy and cut the same offsets from the original
 * line, so the two must have equal length.
 */
#include "core/files/foreign_text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quor {

std::optional<arofstrM> ReadForeignFileLines(const std::string& path, bool dropNul) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return std::nullopt;
    if (dropNul) {
        // The mark is removed before the NUL strip because neither of its bytes is zero, so the
        // strip alone would leave both bytes in the text.
        if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
            bytes.erase(0, 2);
        bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
    }
    return SplitTextLines(DecodeTextBytes(bytes));
}

std::string BlankChars(std::string_view text, std::string_view chars) {
    std::string s(text);
    for (char& c : s)
        if (chars.find(c) != std::string_view::npos) c = ' ';
    return s;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The start and end of word number `word` of `words`; false when there are fewer words.
bool wordSpan(std::string_view words, size_t word, size_t& start, size_t& end) {
    // i walks characters and index counts words. For words "  ab cd" and word 1: "ab" spans [2,4)
    // and is word 0, then "cd" spans [5,7).
    size_t i = 0, index = 0;
    while (i < words.size()) {
        while (i < words.size() && isBlank(words[i])) ++i;
        if (i >= words.size()) break;
        size_t j = i;
        while (j < words.size() && !isBlank(words[j])) ++j;
        if (index == word) {
            start = i, end = j;
            return true;
        }
        ++index;
        i = j;
    }
    return false;
}

}  // namespace

std::string RawTextFromWord(std::string_view line, std::string_view words, size_t word) {
    size_t start = 0, end = 0;
    // Offsets from the copy index the line directly, so a length mismatch gives "" rather than a
    // misaligned cut.
    if (words.size() != line.size() || !wordSpan(words, word, start, end)) return {};
    std::string out;
    bool gap = false;
    for (size_t i = start; i < line.size(); ++i) {
        if (isBlank(line[i])) {
            gap = true;
            continue;
        }
        // A blank is written only before a later non-blank and never first, so "a  b " yields "a
        // b".
        if (gap && !out.empty()) out += ' ';
        gap = false;
        out += line[i];
    }
    return out;
}

std::string RawWord(std::string_view line, std::string_view words, size_t word) {
    size_t start = 0, end = 0;
    if (words.size() != line.size() || !wordSpan(words, word, start, end)) return {};
    return std::string(line.substr(start, end - start));
}

std::optional<std::string> FindCompanionFile(const std::string& path, std::string_view extension) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path wanted(path);
    wanted.replace_extension(fs::path(std::string(extension)));
    // An exact-case match is returned without listing the folder.
    if (fs::is_regular_file(wanted, ec)) return wanted.string();
    fs::path dir = wanted.parent_path();
    if (dir.empty()) dir = ".";
    const std::string wantedName = LowerAscii(wanted.filename().string());
    std::optional<std::string> found;
    // A listing error ends the scan, keeping any match already found.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (LowerAscii(it->path().filename().string()) != wantedName) continue;
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        // Several candidates: take the first in name order, so the choice does not depend on
        // the order of the folder listing.
        if (!found || it->path().string() < *found) found = it->path().string();
    }
    return found;
}

std::string TextLineCursor::next() {
    if (pos_ >= lines_->size()) return std::string();
    return (*lines_)[pos_++];
}

}  // namespace quor
