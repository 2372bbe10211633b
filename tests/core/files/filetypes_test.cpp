/*
 * Checks the file-type registration code: the table of the four program file types with their MIME
 * names, the MIME-info XML and desktop entry built from that table, and the quoting of the
 * executable path on the entry's Exec line. It also covers registration into one user's data
 * folder and how that folder is found from XDG_DATA_HOME. The packaged desktop and XML files are
 * compared byte for byte with the generated text, so a change to the generator needs those files
 * updated too.
 */
#include "core/files/filetypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "settings_fixture.h"
#include "test_support.h"

namespace quor {
namespace {

TEST(FileTypes, TheFourTypes) {
    const auto types = ProgramFileTypes();
    ASSERT_EQ(types.size(), 4u);
    // The expected arrays are matched by index, so the order that ProgramFileTypes returns is part
    // of what is checked.
    const char* exts[] = {"qlf", "ves", "dtg", "qlp"};
    const char* descriptions[] = {"QuorIP1D field data", "QuorIP1D field data1", "IPI2WIN", "QuorIP1D project file"};
    const int icons[] = {1, 1, -1, 2};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(types[i].ext, exts[i]);
        EXPECT_EQ(types[i].description, descriptions[i]);
        EXPECT_EQ(types[i].iconIndex, icons[i]);
        // The MIME type is a fixed prefix plus the extension, so "qlp" gives
        // "application/x-quorip1d-qlp".
        EXPECT_EQ(types[i].mimeType, std::string("application/x-quorip1d-") + exts[i]);
    }
    const std::string xml = MimeInfoXml();
    EXPECT_NE(xml.find("<glob pattern=\"*.qlp\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<comment>QuorIP1D field data1</comment>"), std::string::npos);
}

TEST(FileTypes, ExecutableIsOneQuotedArgument) {
    // Each pair is a path and its expected Exec argument. The path is put in double quotes; a
    // double quote, dollar sign or backquote is preceded by two backslashes, a backslash becomes
    // four, and a percent sign is doubled.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/QuorIP1D", R"("/usr/bin/QuorIP1D")"},
        {"/opt/Quor IP/QuorIP1D", R"("/opt/Quor IP/QuorIP1D")"},
        {"/opt/a\"b/x", R"("/opt/a\\"b/x")"},
        {"/opt/$HOME`id`/x", R"("/opt/\\$HOME\\`id\\`/x")"},
        {"/opt/a\\b/x", R"("/opt/a\\\\b/x")"},
        {"/opt/100%/x", R"("/opt/100%%/x")"},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(DesktopExecQuote(path), want) << path;
    const std::string entry = DesktopEntry("/opt/Quor IP/QuorIP1D");
    // The quoted path is followed by the %f field code on the Exec line.
    EXPECT_NE(entry.find("\nExec=\"/opt/Quor IP/QuorIP1D\" %f\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=application/x-quorip1d-qlf;application/x-quorip1d-ves;"
                         "application/x-quorip1d-dtg;application/x-quorip1d-qlp;\n"),
              std::string::npos);
}

TEST(FileTypes, PackagedFilesMatchTheProgram) {
    // The packaging folder is reached from the test data folder, and the packaged entry is
    // generated with the bare name "QuorIP1D" as its executable.
    const std::string packaging = std::string(QUOR_TEST_DATA_DIR) + "/../../packaging/";
    EXPECT_EQ(test::readBytes(packaging + "quorip1d.desktop"), DesktopEntry("QuorIP1D"));
    EXPECT_EQ(test::readBytes(packaging + "quorip1d.xml"), MimeInfoXml());
}

TEST(FileTypes, RegistrationForOneUserWritesOnlyIntoTheGivenFolder) {
    test::TempFolder dir;
    std::string error;
    ASSERT_TRUE(RegisterFileTypesForUser("/opt/q/QuorIP1D", dir.path(), error)) << error;
    EXPECT_EQ(test::readBytes(dir.file("mime/packages/quorip1d.xml")), MimeInfoXml());
    EXPECT_EQ(test::readBytes(dir.file("applications/quorip1d.desktop")), DesktopEntry("/opt/q/QuorIP1D"));
    // Only the two subfolders may appear at the top of the target folder.
    EXPECT_EQ(test::folderListing(dir.path()), "applications mime");
    // A path holding a line break is refused, and the error text is set.
    EXPECT_FALSE(RegisterFileTypesForUser("/opt/q\nExec=evil", dir.path(), error));
    EXPECT_FALSE(error.empty());
}

// Registered again, the files keep the permissions their owner gave them.
TEST(FileTypes, RegisteredAgainTheFilesKeepTheirPermissions) {
    namespace fs = std::filesystem;
    test::TempFolder dir;
    std::string error;
    ASSERT_TRUE(RegisterFileTypesForUser("/opt/q/QuorIP1D", dir.path(), error)) << error;
    const std::string files[] = {dir.file("mime/packages/quorip1d.xml"), dir.file("applications/quorip1d.desktop")};
    // Both files are narrowed to 0600 between the two registrations; the second run must rewrite
    // them without resetting these bits.
    for (const std::string& f : files) fs::permissions(f, fs::perms(0600));
    ASSERT_TRUE(RegisterFileTypesForUser("/opt/q/QuorIP1D", dir.path(), error)) << error;
    for (const std::string& f : files) EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, fs::perms(0600)) << f;
    EXPECT_EQ(test::folderListing(dir.file("applications")), "quorip1d.desktop");  // nothing left beside it
}

TEST(FileTypes, UserDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The old value is kept as a string so it can be put back at the end, and later tests see the
    // original environment.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(UserDataHome(), "/srv/data");
    ::setenv("XDG_DATA_HOME", "rel", 1);
    // A relative value is not used: the result falls back to $HOME/.local/share, or to
    // "/.local/share" when HOME is unset.
    EXPECT_EQ(UserDataHome(), std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.local/share");
    // Put the old value back, or unset the variable when it was absent before the test.
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace quor
