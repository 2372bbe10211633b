// Text input of the foreign field-data readers: whole files decoded and split into lines,
// a cursor that reads them the way a text file is read line by line, ASCII lower-casing,
// and the lookup of companion files whose names differ only in letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/numerics/arrays.h"
#include "core/files/textfile.h"

namespace quor {

// Reads a whole text file, decodes it and splits it into lines. With dropNul every byte 0 is
// removed first (a UTF-16 file of ASCII text then reads like its 8-bit twin; a UTF-16 byte
// order mark is dropped too). No value when the file cannot be read.
std::optional<arofstrM> ReadForeignFileLines(const std::string& path, bool dropNul = false);

// Every character of `chars` in text replaced by a blank.
std::string BlankChars(std::string_view text, std::string_view chars);

// The words of a line are found in a lower-cased copy with its separators blanked (the copy has
// the same length as the line); a name is then taken from the line itself. RawTextFromWord gives
// the line from the start of the copy's word number `word` (0-based, blank/tab separated as
// ParseStringList splits) to its end, in the case and characters of the line, runs of blanks and
// tabs made one blank and none at either end; "" when the copy has fewer words. RawWord gives
// that one word of the line.
std::string RawTextFromWord(std::string_view line, std::string_view words, size_t word);
std::string RawWord(std::string_view line, std::string_view words, size_t word);

// The path of an existing file in the folder of `path` whose name equals the name of `path`
// with its extension replaced by `extension` (".dpr"), compared without regard to the case of
// Latin letters; an exact match is preferred. No value when there is none.
std::optional<std::string> FindCompanionFile(const std::string& path, std::string_view extension);

// Reads the lines of a text one at a time. Past the end, reading gives empty lines.
class TextLineCursor {
public:
    explicit TextLineCursor(const arofstrM& lines) : lines_(&lines) {}
    bool atEnd() const { return pos_ >= lines_->size(); }
    // The next line, or an empty line at the end.
    std::string next();
    size_t position() const { return pos_; }
    size_t lineCount() const { return lines_->size(); }

private:
    const arofstrM* lines_;
    size_t pos_ = 0;
};

}  // namespace quor
