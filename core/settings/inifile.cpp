/*
 * Reads and writes a line-oriented settings file with [section] headers and key=value lines. Every
 * raw line is kept, so comments, blank lines and unknown text survive a rewrite. Each read calls
 * refresh, which parses the file again only when its stat stamp has changed. Each write goes
 * through submit, which validates the change, applies it to the parsed lines and saves at once;
 * inside a batch it queues the change in pending_, and the outermost endBatch saves once. Saving
 * writes a temporary file beside the target and renames it over the target. Section and key names
 * compare without regard to ASCII letter case, and a file that is not valid UTF-8 is decoded as
 * Windows-1251.
 */
#include "core/settings/inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/numerics/numtext.h"

namespace quor {

namespace {

// Shared by all IniFile objects through suppressAllWrites; being atomic, it may be set and read
// from different threads.
std::atomic<bool> allSuppressed{false};

// Only A to Z are folded, so names with other letters must match byte for byte.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

// Only spaces and tabs count as blanks; parse removes a trailing carriage return separately.
std::string_view trimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// Checks strict UTF-8. Lead bytes 0x80 to 0xC1 and above 0xF4 are rejected, which also excludes
// two-byte overlong forms. The check at the end rejects overlong three- and four-byte forms,
// surrogates and code points above U+10FFFF.
bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n = 0;
        uint32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
        else return false;
        // The n continuation bytes sit at i+1 to i+n, so i+n must lie inside the string; for
        // example, a two-byte lead as the last byte fails here.
        if (i + static_cast<size_t>(n) >= s.size()) return false;
        for (int k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(n) + 1;
    }
    return true;
}

// Code points of the Windows-1251 bytes 0x80..0xBF (0xC0..0xFF are U+0410..U+044F).
constexpr uint16_t cp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// At most three bytes are produced, which covers every value this file passes in, because the
// table entries and the range from 0x0410 all lie below U+10000.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Text that is valid UTF-8 once a leading UTF-8 byte order mark is dropped is kept as it is.
// Anything else is read byte by byte as Windows-1251, so decoding never fails; for example, byte
// 0xC1 becomes U+0411, which is written as two bytes.
std::string decodeText(std::string bytes) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    if (validUtf8(bytes)) return bytes;
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) out += ch;
        else if (c < 0xC0) appendUtf8(out, cp1251High[c - 0x80]);
        else appendUtf8(out, 0x0410u + (c - 0xC0u));
    }
    return out;
}

mode_t currentUmask() {
    // umask can only be read by setting it, so it is set to 0 here and restored on the next line.
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// A NUL byte is rejected along with CR and LF.
bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos || s.find('\0') != std::string_view::npos; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// value text

bool IniFile::isValidSection(std::string_view name) {
    const auto t = trimBlanks(name);
    // Leading or trailing blanks make the name invalid because parse trims them. A ']' would end
    // the header early.
    return !t.empty() && t.size() == name.size() && !hasLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool IniFile::isValidKey(std::string_view name) {
    const auto t = trimBlanks(name);
    // An '=' would split the line at the wrong place. A line starting with '[' reads as a header,
    // and one starting with ';' or '#' reads as a comment.
    return !t.empty() && t.size() == name.size() && !hasLineBreak(name) && name.find('=') == std::string_view::npos &&
           name.front() != '[' && name.front() != ';' && name.front() != '#';
}

// Values may hold '=' and blanks, since parse splits each line at its first '='.
bool IniFile::isValidValue(std::string_view value) { return !hasLineBreak(value); }

std::string IniFile::formatFloat(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // Negative zero compares equal to zero and is also written as "0".
    if (value == 0.0) return "0";
    char buf[64];
    // This uses 15 significant digits in general format: 0.1 prints "0.1", while 1e20 prints
    // "1e+20", which is reshaped below.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    // The largest doubles round up past the double range at 15 digits ("1.79769313486232E308"
    // reads as no number): they are written with the 17 that read back.
    if (std::fabs(value) > 1.79769313486231e308)
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
    std::string s(buf, res.ptr);
    const size_t e = s.find('e');
    if (e == std::string::npos) return s;
    // "1.5e+20" -> "1.5E20", "1e-07" -> "1E-7"
    std::string mant = s.substr(0, e);
    size_t p = e + 1;
    bool negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
    while (p + 1 < s.size() && s[p] == '0') ++p;
    return mant + "E" + (negative ? "-" : "") + s.substr(p);
}

bool IniFile::parseFloat(std::string_view text, double& value) {
    const auto t = trimBlanks(text);
    // Text without a digit, such as "INF" or "NAN", is refused here. Non-finite results are
    // refused next, and value is left untouched on any failure.
    if (t.find_first_of("0123456789") == std::string_view::npos) return false;
    double v = 0.0;
    if (!TryParseNumber(t, v) || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool IniFile::parseInteger(std::string_view text, int32_t& value) {
    auto t = trimBlanks(text);
    // One leading '+' is stripped because from_chars does not accept it; "++5" is still refused by
    // the next test.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty() || t.front() == '+') return false;
    int32_t v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v, 10);
    // The whole trimmed text must be consumed, so "12abc" fails. Values outside int32_t fail with
    // result_out_of_range, and value stays unchanged.
    if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return false;
    value = v;
    return true;
}

// ---------------------------------------------------------------------------------------------
// file state

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

// Open batches are ended on destruction, so their queued writes still reach the disk.
IniFile::~IniFile() {
    while (batchDepth_ > 0) endBatch();
}

void IniFile::suppressAllWrites(bool suppressed) { allSuppressed = suppressed; }
bool IniFile::allWritesSuppressed() { return allSuppressed; }

IniFile::Stamp IniFile::currentStamp() const {
    Stamp st;
    struct stat sb {};
    // A file that cannot be stat'ed gives the default stamp, with exists false.
    if (::stat(path_.c_str(), &sb) != 0) return st;
    st.exists = true;
    st.dev = static_cast<unsigned long long>(sb.st_dev);
    st.ino = static_cast<unsigned long long>(sb.st_ino);
    st.size = static_cast<unsigned long long>(sb.st_size);
    st.mtimeSec = static_cast<long long>(sb.st_mtim.tv_sec);
    st.mtimeNsec = static_cast<long long>(sb.st_mtim.tv_nsec);
    return st;
}

void IniFile::refresh() {
    const Stamp now = currentStamp();
    // The stamp covers device, inode, size and modification time, so a file replaced by rename or
    // changed by another writer is read again. An unchanged file is not parsed again.
    if (loaded_ && now == stamp_) return;
    std::string bytes;
    unreadable_ = false;
    if (now.exists) {
        // A file that exists but cannot be read is not rewritten: its keys would be lost.
        struct stat sb {};
        // Not blocking: a named pipe in the file's place must not hold the program up.
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        // A failed open or anything but a regular file marks the file unreadable, and submit and
        // endBatch then refuse to write.
        if (fd < 0 || ::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
            unreadable_ = true;
        } else {
            char buf[65536];
            for (;;) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) unreadable_ = true;
                // n == 0 is the end of the file. A read error also stops the loop and then empties
                // what was read, so the file parses as empty.
                if (n <= 0) break;
                bytes.append(buf, static_cast<size_t>(n));
            }
        }
        if (fd >= 0) ::close(fd);
        if (unreadable_) bytes.clear();
    }
    // A missing file parses as empty text and leaves only the header-less first section.
    parse(decodeText(std::move(bytes)));
    stamp_ = now;
    loaded_ = true;
    // Queued writes of an open batch are applied again over the freshly parsed text, so reads made
    // during a batch see them.
    for (const auto& op : pending_) apply(op);  // a batch in progress stays visible
}

void IniFile::parse(const std::string& text) {
    sections_.clear();
    // Section 0 has no header and holds the lines before the first header; serialize writes its
    // lines without a header line.
    sections_.push_back(Section{});  // lines before the first header
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto t = trimBlanks(line);
        if (!t.empty() && t.front() == '[') {
            const size_t close = t.find(']');
            Section s;
            s.raw = line;
            s.header = true;
            // A header without ']' takes the rest of the line as its name. With ']' the text is
            // cut there: "[ Main ]x" gives the name "Main".
            s.name = std::string(trimBlanks(t.substr(1, close == std::string_view::npos ? t.size() - 1 : close - 1)));
            sections_.push_back(std::move(s));
            continue;
        }
        Entry e;
        e.raw = line;
        const size_t eq = line.find('=');
        // Comment lines and lines without '=' keep an empty key, so lookups skip them, but they
        // are written back unchanged from raw.
        if (eq != std::string::npos && !t.empty() && t.front() != ';' && t.front() != '#') {
            e.key = std::string(trimBlanks(std::string_view(line).substr(0, eq)));
            e.value = std::string(trimBlanks(std::string_view(line).substr(eq + 1)));
        }
        sections_.back().lines.push_back(std::move(e));
    }
}

std::string IniFile::serialize() const {
    std::string out;
    for (const auto& s : sections_) {
        // Untouched lines are written back from raw byte for byte, with LF line ends, since parse
        // dropped any CR.
        if (s.header) out += s.raw + "\n";
        for (const auto& e : s.lines) out += e.raw + "\n";
    }
    return out;
}

IniFile::Section* IniFile::findSection(std::string_view name) {
    // When names repeat, the first matching section wins; findEntry likewise takes the first
    // matching key.
    for (auto& s : sections_)
        if (s.header && sameName(s.name, name)) return &s;
    return nullptr;
}

IniFile::Entry* IniFile::findEntry(Section* s, std::string_view key) {
    if (!s) return nullptr;
    for (auto& e : s->lines)
        if (!e.key.empty() && sameName(e.key, key)) return &e;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// reading

bool IniFile::sectionExists(std::string_view section) {
    refresh();
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(std::string_view section, std::string_view key) {
    refresh();
    return findEntry(findSection(section), key) != nullptr;
}

std::string IniFile::readString(std::string_view section, std::string_view key, const std::string& def) {
    refresh();
    const Entry* e = findEntry(findSection(section), key);
    return e ? e->value : def;
}

int32_t IniFile::readInteger(std::string_view section, std::string_view key, int32_t def) {
    refresh();
    const Entry* e = findEntry(findSection(section), key);
    int32_t v = def;
    if (e && parseInteger(e->value, v)) return v;
    return def;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) {
    // The ranged overload turns anything but 0 or 1 into the default: a stored "2" reads as def.
    return readInteger(section, key, def ? 1 : 0, 0, 1) == 1;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double def) {
    refresh();
    const Entry* e = findEntry(findSection(section), key);
    double v = def;
    if (e && parseFloat(e->value, v)) return v;
    return def;
}

int32_t IniFile::readInteger(std::string_view section, std::string_view key, int32_t def, int32_t lo, int32_t hi) {
    const int32_t v = readInteger(section, key, def);
    // An out-of-range stored value gives def rather than a clamped value: 7 with range 0 to 5
    // gives def.
    return (v >= lo && v <= hi) ? v : def;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double def, double lo, double hi) {
    const double v = readFloat(section, key, def);
    return (v >= lo && v <= hi) ? v : def;
}

std::vector<std::string> IniFile::readSectionKeys(std::string_view section) {
    refresh();
    std::vector<std::string> keys;
    if (Section* s = findSection(section))
        for (const auto& e : s->lines)
            if (!e.key.empty()) keys.push_back(e.key);
    return keys;
}

std::vector<std::string> IniFile::readSections() {
    refresh();
    std::vector<std::string> names;
    for (const auto& s : sections_)
        if (s.header) names.push_back(s.name);
    return names;
}

// ---------------------------------------------------------------------------------------------
// writing

void IniFile::apply(const Op& op) {
    // apply is shared by submit and refresh, so an op must be able to run again on freshly parsed
    // text. Write creates a missing section at the end of the file; DeleteKey and EraseSection do
    // nothing when the section is missing.
    Section* s = findSection(op.section);
    switch (op.kind) {
        case Op::Write: {
            if (!s) {
                Section ns;
                ns.header = true;
                ns.name = op.section;
                ns.raw = "[" + op.section + "]";
                sections_.push_back(std::move(ns));
                s = &sections_.back();
            }
            if (Entry* e = findEntry(s, op.key)) {
                e->value = op.value;
                // An existing key keeps its stored spelling, but its raw line is rebuilt, so any
                // other text or spacing on that line is replaced.
                e->raw = e->key + "=" + op.value;
                return;
            }
            // A new key goes after the last non-blank line of its section.
            size_t at = s->lines.size();
            while (at > 0 && trimBlanks(s->lines[at - 1].raw).empty()) --at;
            Entry e;
            e.key = op.key;
            e.value = op.value;
            e.raw = op.key + "=" + op.value;
            // Example: with the lines "a=1", "b=2" and "", the new key goes after "b=2", and the
            // blank line stays before the next header.
            s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(e));
            return;
        }
        case Op::DeleteKey: {
            if (!s) return;
            for (auto it = s->lines.begin(); it != s->lines.end(); ++it)
                if (!it->key.empty() && sameName(it->key, op.key)) {
                    // Only the first matching entry is removed.
                    s->lines.erase(it);
                    return;
                }
            return;
        }
        case Op::EraseSection: {
            for (auto it = sections_.begin(); it != sections_.end(); ++it)
                if (it->header && sameName(it->name, op.section)) {
                    sections_.erase(it);
                    return;
                }
            return;
        }
    }
}

bool IniFile::submit(Op op) {
    // Every refusal marks an open batch as failed, so its commit reports false even when later
    // writes succeed.
    if (writesSuppressed()) {
        if (batchDepth_ > 0) batchFailed_ = true;
        return false;
    }
    if (!isValidSection(op.section) || (op.kind != Op::EraseSection && !isValidKey(op.key)) ||
        !isValidValue(op.value)) {
        lastError_ = "not a valid settings entry: [" + op.section + "] " + op.key;
        if (batchDepth_ > 0) batchFailed_ = true;
        return false;
    }
    // The value is trimmed so that the parsed copy matches what parse produces when the file is
    // read back.
    op.value = std::string(trimBlanks(op.value));  // as it will read back
    // Inside a batch, beginBatch already refreshed the parsed state and it holds the queued
    // writes, so the file is not read again for each write.
    if (batchDepth_ == 0) refresh();
    if (unreadable_) {
        lastError_ = "cannot read " + path_ + "; it is left as it is";
        if (batchDepth_ > 0) batchFailed_ = true;
        return false;
    }
    apply(op);
    if (batchDepth_ > 0) {
        pending_.push_back(std::move(op));
        return true;
    }
    // Outside a batch, each write saves the whole file at once.
    return save();
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    return submit(Op{Op::Write, std::string(section), std::string(key), std::string(value)});
}

bool IniFile::writeInteger(std::string_view section, std::string_view key, int32_t value) {
    return writeString(section, key, std::to_string(value));
}

bool IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    return writeString(section, key, value ? "1" : "0");
}

bool IniFile::writeFloat(std::string_view section, std::string_view key, double value) {
    return writeString(section, key, formatFloat(value));
}

bool IniFile::deleteKey(std::string_view section, std::string_view key) {
    return submit(Op{Op::DeleteKey, std::string(section), std::string(key), {}});
}

bool IniFile::eraseSection(std::string_view section) {
    return submit(Op{Op::EraseSection, std::string(section), {}, {}});
}

void IniFile::beginBatch() {
    // Only the outermost begin refreshes the parsed state and resets the queue and the failure
    // flag; nested batches join it.
    if (batchDepth_++ == 0) {
        refresh();
        pending_.clear();
        batchFailed_ = false;
    }
}

bool IniFile::endBatch() {
    // Inner ends return the current failure state without saving; an endBatch without a matching
    // begin does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return !batchFailed_;
    if (pending_.empty()) return !batchFailed_;
    if (writesSuppressed()) {
        pending_.clear();
        // Clearing loaded_ makes the next read parse the file again, which drops the queued
        // changes from memory.
        loaded_ = false;  // forget the writes that did not happen
        batchFailed_ = true;
        return false;
    }
    // Another writer may have changed the file since the batch began: apply the batch to
    // what is on disk now.
    refresh();  // re-applies the batch when another writer changed the file meanwhile
    // By now refresh has applied the queue over the current file, so the queue is dropped to keep
    // later refreshes from applying it twice.
    pending_.clear();
    if (unreadable_) {
        lastError_ = "cannot read " + path_ + "; it is left as it is";
        batchFailed_ = true;
        loaded_ = false;
    } else if (!save()) {
        batchFailed_ = true;
    }
    return !batchFailed_;
}

IniFile::Batch::Batch(IniFile& file) : file_(file) { file_.beginBatch(); }
IniFile::Batch::~Batch() {
    // A Batch that was not committed ends itself when it goes out of scope, so an early return or
    // an exception still closes it.
    if (open_) file_.endBatch();
}
bool IniFile::Batch::commit() {
    // A second commit only reports the file's failure flag.
    if (!open_) return !file_.batchFailed_;
    open_ = false;
    return file_.endBatch();
}

bool IniFile::save() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path_);
    // Write through a symbolic link to the file it names.
    if (fs::is_symlink(target, ec)) {
        // If the link cannot be resolved, the link path itself is used, and the rename then
        // replaces the link.
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::create_directories(folder, ec);
    std::string tmpl = (folder / (target.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the six X characters in place, so tmpl then names the created file. The
    // temporary file sits in the target's folder, so the rename stays within one file system.
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        lastError_ = "cannot create a temporary file beside " + path_ + ": " + std::strerror(errno);
        loaded_ = false;  // the next access reads the file as it is
        return false;
    }
    struct stat sb {};
    // mkstemp creates the file with mode 0600. The new file therefore takes the old file's
    // permission bits, or 0644 less the umask when there is no old file.
    if (::stat(target.c_str(), &sb) == 0) ::fchmod(fd, sb.st_mode & 07777);
    else ::fchmod(fd, 0644 & ~currentUmask());
    const std::string text = serialize();
    bool ok = true;
    size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // fsync runs before the rename so that the file replacing the old one has its contents on
    // disk.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmpl.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        lastError_ = "cannot write " + path_ + ": " + std::strerror(errno);
        ::unlink(tmpl.c_str());
        // Forgetting the parsed state makes the next access read the file again, which drops the
        // change that failed to save.
        loaded_ = false;
        return false;
    }
    // Recording the stamp of the file just written keeps the next refresh from parsing it again.
    stamp_ = currentStamp();
    lastError_.clear();
    return true;
}

}  // namespace quor
