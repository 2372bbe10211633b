// The program's ini file: "[section]" lines and "key=value" lines.
//
// - Section and key names match without regard to ASCII letter case; the first occurrence
//   of a duplicated section or key is the one read and written.
// - Values are kept raw: no quoting, no escaping; blanks around keys and values are not part
//   of them. Text is UTF-8 in memory; a file that is not valid UTF-8 is read as Windows-1251.
// - Integers are decimal text, booleans "1" / "0", doubles are written with '.' and read with
//   '.' or ','. A missing key or a value that does not convert reads as the default the caller
//   supplies; so does a value outside the range the caller gives for the key, and a boolean
//   that is neither 0 nor 1.
// - Every write reaches the file at once (through a temporary file in the same folder and a
//   rename, so the file is never left half written). A Batch holds the writes of a group and
//   writes them together when it ends. The file is read again whenever it changed on disk,
//   so several objects on one file see each other's writes.
// - Writes can be suppressed, for one object or for the whole process; a suppressed write
//   changes nothing.
// - A file that exists but cannot be read (or is not a regular file) reads as empty and is
//   never rewritten.
// - Lines the class does not understand (comments, text without '=') are kept as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class IniFile {
public:
    explicit IniFile(std::string path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::string& fileName() const { return path_; }

    // ---- reading ----
    bool sectionExists(std::string_view section);
    bool valueExists(std::string_view section, std::string_view key);
    std::string readString(std::string_view section, std::string_view key, const std::string& def);
    int32_t readInteger(std::string_view section, std::string_view key, int32_t def);
    bool readBool(std::string_view section, std::string_view key, bool def);
    double readFloat(std::string_view section, std::string_view key, double def);
    // The same for a key whose use allows only lo..hi (bounds included): a value outside them
    // (a damaged file) reads as the default, as a missing key does.
    int32_t readInteger(std::string_view section, std::string_view key, int32_t def, int32_t lo, int32_t hi);
    double readFloat(std::string_view section, std::string_view key, double def, double lo, double hi);
    std::vector<std::string> readSectionKeys(std::string_view section);  // in file order
    std::vector<std::string> readSections();

    // ---- writing; false when the write was refused, suppressed or failed ----
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    bool writeInteger(std::string_view section, std::string_view key, int32_t value);
    bool writeBool(std::string_view section, std::string_view key, bool value);
    bool writeFloat(std::string_view section, std::string_view key, double value);
    bool deleteKey(std::string_view section, std::string_view key);
    bool eraseSection(std::string_view section);

    // Holds the writes made while it lives and writes them to the file in one go at its end.
    class Batch {
    public:
        explicit Batch(IniFile& file);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch now: writes the held writes; false when that or any write of the
        // batch failed or was refused or suppressed.
        bool commit();

    private:
        IniFile& file_;
        bool open_ = true;
    };

    void setWritesSuppressed(bool suppressed) { suppressed_ = suppressed; }
    bool writesSuppressed() const { return suppressed_ || allWritesSuppressed(); }
    // Suppresses the writes of every ini object of the process (for example once the user
    // has cleared the settings and the program ends).
    static void suppressAllWrites(bool suppressed);
    static bool allWritesSuppressed();

    // Text of the last failed write (empty when none failed).
    const std::string& lastError() const { return lastError_; }

    // ---- value text ----
    // True for texts that fit on one line of the file.
    static bool isValidSection(std::string_view name);
    static bool isValidKey(std::string_view name);
    static bool isValidValue(std::string_view value);
    // General float text: up to 15 significant digits, '.', an exponent only when needed
    // (0.05 -> "0.05", 1e-7 -> "1E-7", 1.5e20 -> "1.5E20").
    static std::string formatFloat(double value);
    static bool parseFloat(std::string_view text, double& value);
    static bool parseInteger(std::string_view text, int32_t& value);

private:
    struct Entry {
        std::string raw;  // the line as read (or as written)
        std::string key;  // empty for lines that are not key lines
        std::string value;
    };
    struct Section {
        std::string raw;   // the header line; empty for the lines before the first header
        std::string name;
        bool header = false;
        std::vector<Entry> lines;
    };
    struct Op {
        enum Kind { Write, DeleteKey, EraseSection } kind;
        std::string section, key, value;
    };
    struct Stamp {
        bool exists = false;
        unsigned long long dev = 0, ino = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const Stamp&) const = default;
    };

    void refresh();  // reads the file again when it changed on disk
    void parse(const std::string& text);
    std::string serialize() const;
    Stamp currentStamp() const;
    Section* findSection(std::string_view name);
    Entry* findEntry(Section* s, std::string_view key);
    void apply(const Op& op);
    bool submit(Op op);
    bool save();
    void beginBatch();
    bool endBatch();

    std::string path_;
    std::vector<Section> sections_;
    Stamp stamp_;
    bool loaded_ = false;
    bool unreadable_ = false;  // the file exists but could not be read: never rewritten
    bool suppressed_ = false;
    int batchDepth_ = 0;
    bool batchFailed_ = false;
    std::vector<Op> pending_;
    std::string lastError_;
};

}  // namespace quor
