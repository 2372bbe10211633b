// The program's file types for the desktop: a shared-mime-info description of the four types
// (field data ".qlf" and ".ves", ".dtg", project ".qlp") and a desktop entry that opens them
// with the program (the file is passed as one argument). They are installed by packaging or
// by the explicit per-user registration step; nothing is written at every start and no
// system setting is changed.
#pragma once

#include <string>
#include <vector>

namespace quor {

struct FileTypeAssociation {
    std::string ext;          // without the dot
    std::string description;  // shown by file managers
    std::string mimeType;
    int iconIndex = 0;  // 1 data, 2 project, -1 none
};

// The four types, in registration order.
std::vector<FileTypeAssociation> ProgramFileTypes();
// The shared-mime-info package (mime/packages/quorip1d.xml).
std::string MimeInfoXml();
// The desktop entry (applications/quorip1d.desktop) for the given executable.
std::string DesktopEntry(const std::string& executable);
// One argument of a desktop entry's Exec key, quoted and escaped as desktop entries require.
std::string DesktopExecQuote(const std::string& argument);
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string UserDataHome();
// Writes the two files into dataHome/applications and dataHome/mime/packages (atomically).
// The desktop's caches pick them up when update-mime-database / update-desktop-database run
// (the desktop usually does so at the next login). False with a message on failure.
bool RegisterFileTypesForUser(const std::string& executable, const std::string& dataHome, std::string& error);

}  // namespace quor
