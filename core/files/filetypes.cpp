/*
 * Produces the desktop integration for the program's file types. ProgramFileTypes lists the four
 * types once; MimeInfoXml turns each into a mime-type element, and DesktopEntry collects their
 * MIME names into its MimeType key. RegisterFileTypesForUser checks the executable path, then
 * writes the XML and the desktop entry below the given data folder, the XML first.
 */
#include "core/files/filetypes.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/files/textfile.h"
#include "core/project/dataconfig.h"
#include "core/settings/settings.h"

namespace quor {

// The MIME names are derived from the extensions, so MimeInfoXml's globs and DesktopEntry's
// MimeType list stay in step.
std::vector<FileTypeAssociation> ProgramFileTypes() {
    return {
        {dataFileExt, programName + " field data", "application/x-quorip1d-" + dataFileExt, 1},
        {"ves", programName + " field data1", "application/x-quorip1d-ves", 1},
        {"dtg", "IPI2WIN", "application/x-quorip1d-dtg", -1},
        {projectFileExt, programName + " project file", "application/x-quorip1d-" + projectFileExt, 2},
    };
}

namespace {

// Apostrophes pass unchanged: every escaped value lands in element text or in a double-quoted
// attribute.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A failure to create the folders is not reported on its own; it shows up as the write's failure.
bool writeAtomically(const std::filesystem::path& target, const std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (!WriteFileAtomic(target.string(), text)) {
        error = "cannot write " + target.string();
        return false;
    }
    return true;
}

}  // namespace

std::string MimeInfoXml() {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const auto& t : ProgramFileTypes()) {
        x += "  <mime-type type=\"" + xmlEscape(t.mimeType) + "\">\n";
        x += "    <comment>" + xmlEscape(t.description) + "</comment>\n";
        // Only the type whose extension is projectFileExt gets no text/plain parent.
        if (t.ext != projectFileExt) x += "    <sub-class-of type=\"text/plain\"/>\n";  // the project file is binary
        x += "    <glob pattern=\"*." + xmlEscape(t.ext) + "\"/>\n";
        x += "  </mime-type>\n";
    }
    x += "</mime-info>\n";
    return x;
}

std::string DesktopExecQuote(const std::string& argument) {
    // Inside double quotes '"', '`', '$' and '\' are escaped with a backslash; then the value
    // as a whole escapes each backslash once more, and a literal '%' is written "%%".
    std::string quoted = "\"";
    // Example: a$b becomes "a\$b" in this pass and "a\\$b" in the next; 50% becomes "50%%".
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string out;
    for (char c : quoted) {
        if (c == '\\') out += "\\\\";
        else if (c == '%') out += "%%";
        else out += c;
    }
    return out;
}

std::string DesktopEntry(const std::string& executable) {
    std::string mimeTypes;
    for (const auto& t : ProgramFileTypes()) mimeTypes += t.mimeType + ";";
    // %f asks the desktop for one local file per launch, placed after the quoted executable.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + programName + "\n"
           "Comment=Interpretation of vertical electrical soundings with induced polarisation\n"
           "Exec=" + DesktopExecQuote(executable) + " %f\n"
           "Terminal=false\n"
           "Categories=Science;Geoscience;\n"
           "MimeType=" + mimeTypes + "\n";
}

std::string UserDataHome() {
    // A relative or unset $XDG_DATA_HOME falls through to the home folder.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    std::string home;
    if (const char* h = std::getenv("HOME")) home = h;
    // With HOME unset or empty, the account's home from the password database is used.
    if (home.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    return home + "/.local/share";
}

bool RegisterFileTypesForUser(const std::string& executable, const std::string& dataHome, std::string& error) {
    // A line break in the path would end the Exec line and start a new key, so such paths, and
    // empty ones, are refused.
    if (executable.find_first_of("\r\n") != std::string::npos || executable.empty()) {
        error = "the program's path cannot be written into a desktop entry";
        return false;
    }
    const std::filesystem::path base(dataHome);
    // Short-circuit: when the XML cannot be written the desktop entry is not attempted; when only
    // the entry fails, the XML stays written and `error` names the entry's path.
    return writeAtomically(base / "mime" / "packages" / "quorip1d.xml", MimeInfoXml(), error) &&
           writeAtomically(base / "applications" / "quorip1d.desktop", DesktopEntry(executable), error);
}

}  // namespace quor
