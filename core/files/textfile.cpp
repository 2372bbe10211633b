/*
 * Reads and writes the program's text files. Reading takes a file's bytes and keeps them when
 * IsValidUtf8 accepts them, dropping a byte order mark. Otherwise it maps every byte into UTF-8 as
 * Windows-1251, then splits the text at LF. Every write first goes through writeScratch, which
 * fills a dot-named temporary beside the target, syncs it and gives it the replaced file's
 * permissions. WriteFileAtomic and WriteFilesAtomic then rename these temporaries over their
 * targets, and ReplaceFileAtomic does the same for a temporary another writer prepared.
 */
#include "core/files/textfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quor {

namespace {

// Unicode code points of the Windows-1251 bytes 0x80..0xBF (0xC0..0xFF are U+0410..U+044F).
constexpr char32_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Encodes one code point in one to three UTF-8 bytes; every value this file passes is below
// 0x10000. For example, U+0410 gives 0xD0 0x90.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        char32_t c = 0;
        // Lead bytes 0xC0 and 0xC1 are refused because they could only start overlong two-byte
        // forms. 0xF4 is the highest lead that can stay at or below U+10FFFF.
        if (b >= 0xC2 && b <= 0xDF) len = 2, c = b & 0x1F;
        else if (b >= 0xE0 && b <= 0xEF) len = 3, c = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4) len = 4, c = b & 0x07;
        else return false;
        // A sequence cut short by the end of the input makes the whole text invalid.
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms, values past U+10FFFF and UTF-16 surrogates are rejected; for example, E0
        // 80 80 decodes to 0 and fails the c < 0x800 test.
        if ((len == 3 && c < 0x800) || (len == 4 && c < 0x10000) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::string DecodeTextBytes(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        // The byte order mark is removed only on the UTF-8 path.
        if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // This path never fails: every byte yields output. A file with a single bad UTF-8 sequence
        // is therefore decoded as Windows-1251 throughout.
        if (b < 0x80) out += ch;
        else if (b >= 0xC0) appendUtf8(out, 0x0410 + (b - 0xC0));
        else appendUtf8(out, kCp1251High[b - 0x80]);
    }
    return out;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // Only LF ends a line, so a lone CR inside a line stays in its text.
        size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        size_t stop = end;
        // A CR is stripped only before an LF, so a last line ending in CR without LF keeps it.
        if (!last && stop > start && text[stop - 1] == '\r') --stop;
        lines.emplace_back(text.substr(start, stop - start));
        // Text ending in LF brings start to the size and stops the loop, so no empty line is
        // added. "a\n\nb" still gives an empty middle line, and empty text gives no lines.
        start = end + 1;
    }
    return lines;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    // A folder opens as a stream on Linux and then fails while reading: it is no file to read.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only a read error counts as failure, and then bytes is left unchanged.
    if (in.bad()) return false;
    bytes = std::move(data);
    return true;
}

bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    // Decoding comes before splitting, so line ends are found in the UTF-8 text.
    lines = SplitTextLines(DecodeTextBytes(bytes));
    return true;
}

std::string LowerAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

namespace {

// The permissions a file written in place of path gets: those of the file it replaces (a user's
// own choice stays), else the usual permissions of a created file (not mkstemp's 0600).
mode_t modeForReplacing(const std::string& path) {
    struct stat old {};
    // Only a regular file's permission bits are kept; a missing path or any other kind of entry
    // falls back to the umask default.
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
    // umask can only be read by setting it, so it is set to 0 and put straight back. With umask
    // 022 the result is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes data to a new temporary file beside path (flushed, with the usual permissions of a
// created file); its name goes to scratch. False, with nothing left behind, when anything fails.
bool writeScratch(const std::string& path, std::string_view data, std::string& scratch) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // The temporary sits in the target's folder, so the later rename stays on one file system. For
    // "out/a.txt" the template is "out/.a.txt.XXXXXX", which mkstemp fills in.
    std::string tmpl = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    // write may accept fewer bytes than asked, so the loop carries on from done; an interrupted
    // call is retried.
    while (ok && done < data.size()) {
        const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else {
            done += static_cast<size_t>(w);
        }
    }
    // fsync puts the data on disk before the rename can make it visible under the real name.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (ok) ::fchmod(fd, modeForReplacing(path));
    // A failed close also counts, and any failure removes the temporary.
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(tmpl.c_str());
        return false;
    }
    scratch = std::move(tmpl);
    return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view data) {
    std::string scratch;
    if (!writeScratch(path, data, scratch)) return false;
    // rename replaces path in one step. On failure the temporary is removed and path stays as it
    // was.
    if (std::rename(scratch.c_str(), path.c_str()) != 0) {
        ::unlink(scratch.c_str());
        return false;
    }
    return true;
}

bool ReplaceFileAtomic(const std::string& scratch, const std::string& path) {
    std::error_code ec;
    // The steps run in order and stop at the first failure: a folder at path, then chmod, then
    // rename.
    const bool ok = !std::filesystem::is_directory(path, ec) && ::chmod(scratch.c_str(), modeForReplacing(path)) == 0 &&
                    std::rename(scratch.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(scratch.c_str());
    return ok;
}

bool WriteFilesAtomic(const std::vector<std::pair<std::string, std::string>>& files, std::string* failedPath) {
    std::vector<std::string> scratches;
    // fail removes every temporary whose name is still recorded and reports the file at index i.
    const auto fail = [&](size_t i) {
        for (const std::string& s : scratches)
            if (!s.empty()) ::unlink(s.c_str());
        if (failedPath) *failedPath = files[i].first;
        return false;
    };
    // A name taken by a folder cannot be replaced: refused before any file changes.
    for (size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        if (std::filesystem::is_directory(files[i].first, ec)) return fail(i);
    }
    // Every temporary is written before any rename happens.
    for (size_t i = 0; i < files.size(); ++i) {
        std::string scratch;
        if (!writeScratch(files[i].first, files[i].second, scratch)) return fail(i);
        scratches.push_back(std::move(scratch));
    }
    // If a rename fails after earlier ones succeeded, those earlier targets are already replaced.
    for (size_t i = 0; i < files.size(); ++i) {
        if (std::rename(scratches[i].c_str(), files[i].first.c_str()) != 0) return fail(i);
        // Clearing the name keeps fail from unlinking what is now the target file.
        scratches[i].clear();
    }
    return true;
}

}  // namespace quor
