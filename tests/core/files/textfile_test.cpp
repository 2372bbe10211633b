#include "core/files/textfile.h"
#include "test_support.h"

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(TextFile, DecodesUtf8OrWindows1251) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain ascii", "plain ascii"},
        {"\xEF\xBB\xBFwith bom", "with bom"},
        {"\xD0\x9F\xD0\xBA", "\xD0\x9F\xD0\xBA"},                       // valid UTF-8 kept
        {"\xCF\xEA \xB9 \xA8\xB8", "\xD0\x9F\xD0\xBA \xE2\x84\x96 \xD0\x81\xD1\x91"},  // 1251: "Пк № Ёё"
        {"\xC0\xFF", "\xD0\x90\xD1\x8F"},                               // overlong-looking bytes are 1251
        {"\xED\xA0\x80", "\xD0\xBD\xC2\xA0\xD0\x82"},                   // a UTF-8 surrogate is not UTF-8
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(DecodeTextBytes(in), out) << in;
}

TEST(TextFile, SplitsLfAndCrLfLines) {
    EXPECT_EQ(SplitTextLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SplitTextLines("a\n\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitTextLines(""), (std::vector<std::string>{}));
    EXPECT_EQ(SplitTextLines("\r\n"), (std::vector<std::string>{""}));
    EXPECT_EQ(LowerAscii("RO_A Пк"), "ro_a Пк");
}

TEST(TextFile, AtomicWriteReplacesTheFile) {
    namespace fs = std::filesystem;
    const fs::path dir = test::scratchDir("atomic_write_test");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "out.txt").string();
    ASSERT_TRUE(WriteFileAtomic(path, "first"));
    ASSERT_TRUE(WriteFileAtomic(path, "second\r\n"));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "second\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left
    EXPECT_FALSE(WriteFileAtomic((dir / "missing" / "out.txt").string(), "x"));
    fs::remove_all(dir);
}

// A file saved again keeps the permissions its owner gave it (read for the group only, or
// executable); a new file gets those of a created file.
TEST(TextFile, AReplacedFileKeepsItsPermissions) {
    namespace fs = std::filesystem;
    const fs::path dir = test::scratchDir("atomic_write_mode_test");
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A finished file that another writer left under a scratch name replaces the file the same way.
    const auto replaceFrom = [&](const std::string& path, const std::string& text) {
        const std::string scratch = (dir / ".kept.txt.scratch").string();
        std::FILE* f = std::fopen(scratch.c_str(), "wb");
        if (f == nullptr) return false;
        std::fputs(text.c_str(), f);
        std::fclose(f);
        fs::permissions(scratch, fs::perms(0600));  // as mkstemp makes it
        return ReplaceFileAtomic(scratch, path);
    };
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755), fs::perms(0604)}) {
        const std::string path = (dir / "kept.txt").string();
        fs::remove(path);
        ASSERT_TRUE(WriteFileAtomic(path, "first"));
        fs::permissions(path, mode);
        ASSERT_TRUE(WriteFileAtomic(path, "second"));
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, mode) << static_cast<int>(mode);
        ASSERT_TRUE(WriteFilesAtomic({{path, "third"}}, nullptr));
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, mode) << static_cast<int>(mode);
        ASSERT_TRUE(replaceFrom(path, "fourth"));
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, mode) << static_cast<int>(mode);
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(path, bytes));
        EXPECT_EQ(bytes, "fourth");
    }
    const std::string fresh = (dir / "new.txt").string();
    ASSERT_TRUE(WriteFileAtomic(fresh, "x"));
    EXPECT_NE(fs::status(fresh).permissions() & fs::perms::owner_read, fs::perms::none);
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::owner_exec, fs::perms::none);
    // A new file put in place from a scratch file has the permissions of a created file too, not
    // the scratch file's 0600.
    const std::string freshFromScratch = (dir / "kept.txt").string();
    fs::remove(freshFromScratch);
    ASSERT_TRUE(replaceFrom(freshFromScratch, "new"));
    EXPECT_EQ(fs::status(freshFromScratch).permissions() & fs::perms::all, fs::status(fresh).permissions() & fs::perms::all);
    // A name taken by a folder is refused, and the scratch file goes.
    fs::remove(freshFromScratch);
    fs::create_directories(dir / "kept.txt");
    EXPECT_FALSE(replaceFrom(freshFromScratch, "x"));
    EXPECT_TRUE(fs::is_directory(freshFromScratch));
    EXPECT_FALSE(fs::exists(dir / ".kept.txt.scratch"));
    fs::remove_all(dir);
}

TEST(TextFile, FilesOfOneSaveReplaceTheirFilesOnlyWhenAllAreWritten) {
    namespace fs = std::filesystem;
    const fs::path dir = test::scratchDir("atomic_files_test");
    fs::remove_all(dir);
    fs::create_directories(dir / "taken.txt");
    const std::string a = (dir / "a.txt").string(), b = (dir / "b.txt").string();
    ASSERT_TRUE(WriteFileAtomic(a, "old a"));
    ASSERT_TRUE(WriteFileAtomic(b, "old b"));
    const auto text = [](const std::string& path) {
        std::string bytes;
        return ReadFileBytes(path, bytes) ? bytes : std::string("(none)");
    };
    // A third file that cannot be written: a name taken by a folder, a folder that is not there.
    for (const fs::path& third : {dir / "taken.txt", dir / "missing" / "c.txt"}) {
        std::string failed;
        EXPECT_FALSE(WriteFilesAtomic({{a, "new a"}, {b, "new b"}, {third.string(), "c"}}, &failed)) << third;
        EXPECT_EQ(failed, third.string());
        EXPECT_EQ(text(a), "old a") << third;
        EXPECT_EQ(text(b), "old b") << third;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3) << third;  // no temporary left
    }
    EXPECT_TRUE(WriteFilesAtomic({{a, "new a"}, {b, "new b"}}));
    EXPECT_EQ(text(a), "new a");
    EXPECT_EQ(text(b), "new b");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
    fs::remove_all(dir);
}

TEST(TextFile, AFolderOrAMissingFileIsNoFileToRead) {
    namespace fs = std::filesystem;
    const fs::path dir = test::scratchDir("read_folder_test");
    fs::create_directories(dir);
    std::string bytes = "kept";
    std::vector<std::string> lines{"kept"};
    EXPECT_FALSE(ReadFileBytes(dir.string(), bytes));
    EXPECT_FALSE(ReadTextFileLines(dir.string(), lines));
    EXPECT_FALSE(ReadFileBytes((dir / "missing.txt").string(), bytes));
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quor
