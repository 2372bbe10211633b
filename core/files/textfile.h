// Text files as the program reads and writes them: bytes decoded as UTF-8 when they are valid
// UTF-8, otherwise as Windows-1251; CR LF and LF both end a line; lower-casing touches ASCII
// letters only. Writes go to a temporary file in the target folder that is then renamed over
// the target, so a failed write never destroys the previous file.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quor {

// True when bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// Bytes as UTF-8 text: valid UTF-8 is kept (a leading byte order mark is dropped), anything else
// is decoded as Windows-1251.
std::string DecodeTextBytes(std::string_view bytes);
// Splits text into lines at LF; a CR right before the LF is dropped. A last line without a line
// end counts; the empty remainder after a final line end does not.
std::vector<std::string> SplitTextLines(std::string_view text);
// Reads a whole file as bytes. False when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Reads, decodes and splits a text file. False when it cannot be opened or read.
bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines);
// ASCII-only lower case (Cyrillic and other letters are left as they are).
std::string LowerAscii(std::string_view text);
// Writes data atomically: a temporary file beside path, flushed, then renamed over path.
// False (and the previous file untouched) when anything fails.
bool WriteFileAtomic(const std::string& path, std::string_view data);
// Puts a file that another writer has finished under the name scratch (a temporary name in
// path's folder) in place of path, renamed over it with the permissions of the file it
// replaces (those of a created file when path is new), as WriteFileAtomic does. False when it
// cannot (a name taken by a folder, a failed rename): scratch is removed and path untouched.
bool ReplaceFileAtomic(const std::string& scratch, const std::string& path);
// Writes the files (name, bytes) of one save together: each goes to a temporary file beside it,
// and only when all of them are written are they renamed over their names, in order. A failure
// while writing (or a name taken by a folder) leaves every previous file as it was. False, with
// the name of the file that failed in failedPath, when anything fails.
bool WriteFilesAtomic(const std::vector<std::pair<std::string, std::string>>& files,
                      std::string* failedPath = nullptr);

}  // namespace quor
