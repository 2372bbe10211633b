/*
 * Tests for IniFile, the reader and writer of sectioned key=value settings files. Section and key
 * names match without regard to case, and reads accept blanks around '=', ',' as the decimal point
 * and Windows-1251 text. Writes replace the file through a temporary file while keeping comments,
 * other sections, blank lines and the file mode. Each object sees the current file, so a second
 * object or a hand edit shows at once; a Batch holds writes until commit and merges them with what
 * others wrote meanwhile. Writes that would break the file, suppressed writes and writes to a file
 * that cannot be read are refused and leave it as it was.
 */
#include "core/settings/inifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "settings_fixture.h"
#include "test_support.h"

namespace quor {
namespace {

using test::folderListing;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

TEST(IniFile, ReadsHandWrittenFileWithoutRegardToCase) {
    TempFolder dir;
    const std::string path = dir.file("a.in");
    // A copy in the temporary folder keeps the test from changing the data file.
    writeBytes(path, readBytes(test::dataPath("settings/handwritten.in")));
    IniFile ini(path);
    EXPECT_TRUE(ini.sectionExists("QuorIP1Dparam"));
    EXPECT_TRUE(ini.sectionExists("COMMON"));
    // Case is ignored but a trailing blank makes another name.
    EXPECT_FALSE(ini.sectionExists("quorip1dparam "));
    EXPECT_EQ(ini.readInteger("QuorIP1Dparam", "ForwardModelDefaultLayer_numb", 0), 7);  // blanks around '='
    EXPECT_EQ(ini.readInteger("QUORIP1DPARAM", "forwardmodeldefaultdividetype", 0), 1);
    EXPECT_EQ(ini.readFloat("QuorIP1Dparam", "ForwardModelDefaultThicknessKoeff", 0), 0.75);  // ','
    EXPECT_EQ(ini.readFloat("QuorIP1Dparam", "MinRelerr", 0), 0.015);
    EXPECT_EQ(ini.readString("QuorIP1Dparam", "LastPath", ""), "/home/геолог/профиль 3.qlf");
    EXPECT_EQ(ini.readString("QuorIP1Dparam", "es", "x"), "");  // present and empty
    EXPECT_EQ(ini.readString("QuorIP1Dparam", "nokey", "x"), "x");
    EXPECT_EQ(ini.readInteger("common", "alang", 0), 1);
    EXPECT_EQ(ini.readSectionKeys("FileOpen"), (std::vector<std::string>{"1", "2"}));
    // Section names come back spelled as in the file and in file order.
    EXPECT_EQ(ini.readSections(), (std::vector<std::string>{"QuorIP1D", "quorip1dPARAM", "Common", "FileOpen"}));
}

TEST(IniFile, ReadsWindows1251FileAsText) {
    TempFolder dir;
    const std::string path = dir.file("a.in");
    // "Инвер0=1" and a value "Таймс" in Windows-1251.
    writeBytes(path, "[p]\r\n\xC8\xED\xE2\xE5\xF0" "0=1\r\nfont=\xD2\xE0\xE9\xEC\xF1\r\n");
    IniFile ini(path);
    // Key bytes read as Windows-1251 match the same name given as UTF-8, and the value "1" reads
    // as true.
    EXPECT_TRUE(ini.readBool("p", "Инвер0", false));
    EXPECT_EQ(ini.readString("p", "font", ""), "Таймс");
}

TEST(IniFile, ValueConversions) {
    struct Case {
        const char* text;
        int32_t asInt;  // default -7
        double asFloat;  // default -7.5
        int asBool;      // 0 false, 1 true, -1 the default (a boolean is 0 or 1 only)
    };
    // Integers take an optional sign and blanks within 32 bits, floats also accept '.', ',' and
    // exponents; hex, inf, nan, overflow and trailing text give the default, and a boolean accepts
    // only 0 or 1.
    const Case cases[] = {
        {"12", 12, 12.0, -1},
        {"-3", -3, -3.0, -1},
        {"+4", 4, 4.0, -1},
        {" 0 ", 0, 0.0, 0},
        {"1", 1, 1.0, 1},
        {"+1", 1, 1.0, 1},
        {"-1", -1, -1.0, -1},
        {"-99999999", -99999999, -99999999.0, -1},
        {"2", 2, 2.0, -1},
        {"1.5", -7, 1.5, -1},
        {"1,5", -7, 1.5, -1},
        {"2.5E-3", -7, 0.0025, -1},
        {"1e3", -7, 1000.0, -1},
        {"99999999999", -7, 99999999999.0, -1},
        {"0x10", -7, -7.5, -1},
        {"abc", -7, -7.5, -1},
        {"", -7, -7.5, -1},
        {".", -7, -7.5, -1},
        {"inf", -7, -7.5, -1},
        {"nan", -7, -7.5, -1},
        {"1e999", -7, -7.5, -1},
        {"1,5,3", -7, -7.5, -1},
        {"12abc", -7, -7.5, -1},
    };
    TempFolder dir;
    const std::string path = dir.file("v.in");
    std::string text = "[v]\n";
    // Key k<i> holds the text of case i.
    for (size_t i = 0; i < std::size(cases); ++i) text += "k" + std::to_string(i) + "=" + cases[i].text + "\n";
    writeBytes(path, text);
    IniFile ini(path);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string key = "k" + std::to_string(i);
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(ini.readInteger("v", key, -7), cases[i].asInt);
        EXPECT_EQ(ini.readFloat("v", key, -7.5), cases[i].asFloat);
        // Reading with both defaults tells a real value apart from a fallback to the default.
        for (const bool def : {false, true})
            EXPECT_EQ(ini.readBool("v", key, def), cases[i].asBool < 0 ? def : cases[i].asBool == 1) << def;
    }
}

TEST(IniFile, FloatText) {
    const std::pair<double, const char*> cases[] = {
        {0.05, "0.05"},
        {100000.0, "100000"},
        {1.4, "1.4"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {0.0001, "0.0001"},
        {1e-7, "1E-7"},
        {-0.0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    // At most 15 significant digits; plain form from 1E-4 up to below 1E15, 'E' without '+' or
    // padding beyond; -0 gives "0".
    for (const auto& [v, text] : cases) EXPECT_EQ(IniFile::formatFloat(v), text);
    // The ends of the double range read back as themselves, not as no number.
    for (const double v : {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(), 1.7976931348623e308}) {
        double read = 0;
        EXPECT_TRUE(IniFile::parseFloat(IniFile::formatFloat(v), read)) << v;
        // The largest magnitudes must parse back to the same double and not be refused as out of
        // range.
        EXPECT_EQ(read, v);
    }
    // Written text reads back (to 15 digits) with '.' and with ','.
    double back = 0;
    // ',' as decimal point reads back to the value whose written form uses '.'.
    ASSERT_TRUE(IniFile::parseFloat("0,333333333333333", back));
    EXPECT_EQ(IniFile::formatFloat(back), "0.333333333333333");
}

TEST(IniFile, WritesKeepTheRestOfTheFile) {
    TempFolder dir;
    const std::string path = dir.file("w.in");
    writeBytes(path, "; comment\r\n[One]\r\nA=1\r\nb = 2\r\n\r\n[Two]\r\nx=y\r\n");
    IniFile ini(path);
    // Matching ignores case; the replaced line keeps the stored key name and loses the blanks
    // around '='.
    ASSERT_TRUE(ini.writeInteger("one", "B", 5));         // existing key: replaced in place
    ASSERT_TRUE(ini.writeString("ONE", "c", "Тест"));     // new key: after the section's last line
    ASSERT_TRUE(ini.writeFloat("Three", "d", 0.5));       // new section at the end
    ASSERT_TRUE(ini.writeBool("Two", "flag", true));
    // Every rewritten line ends in "\n" whatever the file had; the new key lands before the blank
    // line that ends [One].
    EXPECT_EQ(readBytes(path), "; comment\n[One]\nA=1\nb=5\nc=Тест\n\n[Two]\nx=y\nflag=1\n[Three]\nd=0.5\n");
    ASSERT_TRUE(ini.deleteKey("one", "a"));
    ASSERT_TRUE(ini.eraseSection("two"));
    // Erasing [Two] removes its header and keys but not the blank line before it, which belongs to
    // [One].
    EXPECT_EQ(readBytes(path), "; comment\n[One]\nb=5\nc=Тест\n\n[Three]\nd=0.5\n");
    // Only the file itself is left in the folder: the temporary file was renamed over it.
    EXPECT_EQ(folderListing(dir.path()), "w.in");
}

TEST(IniFile, WriteCreatesFileAndFolderAndKeepsMode) {
    TempFolder dir;
    const std::string path = dir.file("sub/deeper/new.in");
    IniFile ini(path);
    // A missing file reads as empty; the first write creates the file and both folders.
    EXPECT_EQ(ini.readInteger("s", "k", 3), 3);  // a missing file reads as empty
    ASSERT_TRUE(ini.writeInteger("s", "k", 4));
    EXPECT_EQ(readBytes(path), "[s]\nk=4\n");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(ini.writeInteger("s", "k", 5));
    struct stat sb {};
    ASSERT_EQ(::stat(path.c_str(), &sb), 0);
    // The rewrite keeps the mode 0640 set by hand instead of a fresh file's default.
    EXPECT_EQ(sb.st_mode & 0777, 0640u);
}

TEST(IniFile, TwoObjectsOnOneFileSeeEachOther) {
    TempFolder dir;
    const std::string path = dir.file("s.in");
    IniFile a(path), b(path);
    ASSERT_TRUE(a.writeString("s", "x", "1"));
    EXPECT_EQ(b.readString("s", "x", ""), "1");
    ASSERT_TRUE(b.writeString("s", "y", "2"));
    // Each write starts from the file as it is now, so a's later write keeps b's key y.
    ASSERT_TRUE(a.writeString("s", "z", "3"));  // does not lose b's key
    EXPECT_EQ(readBytes(path), "[s]\nx=1\ny=2\nz=3\n");
    // A change made by another program is seen too.
    writeBytes(path, "[s]\nx=changed-by-hand\n");
    EXPECT_EQ(a.readString("s", "x", ""), "changed-by-hand");
}

TEST(IniFile, BatchWritesOnceAndMergesOtherWriters) {
    TempFolder dir;
    const std::string path = dir.file("b.in");
    writeBytes(path, "[s]\nold=1\n");
    IniFile a(path), other(path);
    {
        // Until commit the writes stay in the object: the file is unchanged, yet the object's own
        // reads see them.
        IniFile::Batch batch(a);
        ASSERT_TRUE(a.writeString("s", "k1", "v1"));
        ASSERT_TRUE(a.writeString("s", "k2", "v2"));
        EXPECT_EQ(readBytes(path), "[s]\nold=1\n");        // nothing written yet
        EXPECT_EQ(a.readString("s", "k1", ""), "v1");      // but seen by the object
        ASSERT_TRUE(other.writeString("t", "m", "n"));     // another writer meanwhile
        EXPECT_EQ(a.readString("s", "k2", ""), "v2");      // still seen after the file changed
        EXPECT_TRUE(batch.commit());
    }
    // The commit applies the held writes on top of the current file, keeping the other writer's
    // section.
    EXPECT_EQ(readBytes(path), "[s]\nold=1\nk1=v1\nk2=v2\n[t]\nm=n\n");
}

TEST(IniFile, SuppressedWritesChangeNothing) {
    TempFolder dir;
    const std::string path = dir.file("q.in");
    writeBytes(path, "[s]\nk=1\n");
    {
        IniFile ini(path);
        // This suppression belongs to one object; reads still work.
        ini.setWritesSuppressed(true);
        EXPECT_FALSE(ini.writeString("s", "k", "2"));
        EXPECT_FALSE(ini.deleteKey("s", "k"));
        EXPECT_EQ(ini.readString("s", "k", ""), "1");
    }
    // Suppression for every object is global, so it is switched off again before the end of the
    // test.
    IniFile::suppressAllWrites(true);
    {
        IniFile ini(path);
        EXPECT_FALSE(ini.writeString("s", "k", "3"));
        IniFile::Batch batch(ini);
        ini.writeString("s", "k", "4");
        EXPECT_FALSE(batch.commit());
    }
    IniFile::suppressAllWrites(false);
    EXPECT_EQ(readBytes(path), "[s]\nk=1\n");
}

TEST(IniFile, RefusesEntriesThatWouldBreakTheFile) {
    TempFolder dir;
    const std::string path = dir.file("r.in");
    writeBytes(path, "[s]\nk=1\n");
    IniFile ini(path);
    // A line break in a value would add keys of its own to the file.
    EXPECT_FALSE(ini.writeString("s", "k", "a\n[evil]\nx=1"));
    EXPECT_FALSE(ini.writeString("s", "k", "a\rb"));
    EXPECT_FALSE(ini.writeString("s", "a=b", "1"));
    EXPECT_FALSE(ini.writeString("s", "", "1"));
    EXPECT_FALSE(ini.writeString("s]x", "k", "1"));
    EXPECT_FALSE(ini.writeString("s", "[k", "1"));
    EXPECT_FALSE(ini.lastError().empty());
    EXPECT_EQ(readBytes(path), "[s]\nk=1\n");
    // A value may hold '=', ';' and brackets once it stays on one line.
    EXPECT_TRUE(ini.writeString("s", "k", "  = ;[x] ok"));  // anything on one line is fine
    EXPECT_EQ(ini.readString("s", "k", ""), "= ;[x] ok");     // blanks around a value are not kept
}

TEST(IniFile, FailedWriteReportsAndKeepsTheFile) {
    TempFolder dir;
    writeBytes(dir.file("plain"), "x");
    // Creating the folder fails because a regular file has that name; lastError then names the
    // settings file.
    IniFile ini(dir.file("plain/s.in"));  // its folder is a file
    EXPECT_FALSE(ini.writeString("s", "k", "1"));
    EXPECT_NE(ini.lastError().find("s.in"), std::string::npos);
    EXPECT_EQ(readBytes(dir.file("plain")), "x");
}

TEST(IniFile, FileThatCannotBeReadIsNeverRewritten) {
    TempFolder dir;
    const std::string path = dir.file("d.in");
    // A folder where the file should be makes the file unreadable: reads give defaults, while
    // writes and commits are refused without touching the folder or leaving a temporary file.
    std::filesystem::create_directory(path);  // in the way: not a regular file
    writeBytes(path + "/inside", "keep");
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("s", "k", 3), 3);
    EXPECT_FALSE(ini.writeInteger("s", "k", 4));
    EXPECT_NE(ini.lastError().find("cannot read"), std::string::npos);
    {
        IniFile::Batch batch(ini);
        ini.writeInteger("s", "k", 4);
        EXPECT_FALSE(batch.commit());
    }
    EXPECT_EQ(readBytes(path + "/inside"), "keep");
    EXPECT_EQ(folderListing(dir.path()), "d.in");
}

}  // namespace
}  // namespace quor
