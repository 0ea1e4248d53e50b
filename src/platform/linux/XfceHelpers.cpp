/*
 * Finds a file manager's program and arguments by reading XFCE's own settings files, without
 * starting anything itself. XfcePlacesHere takes the folders to look in from the environment, and
 * PreferredFileManagerCommand works through them in two passes: the config folders give a name,
 * then the data folders give the helper file of that name. The helper's fields are checked, one of
 * its binaries is located, and its command line is rebuilt with the folder's URI in it. A step
 * that finds nothing usable ends in an empty list, which the caller must take as "not found here".
 */
#include "platform/linux/XfceHelpers.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "common/FileIo.h"
#include "common/Text.h"
#include "platform/linux/Environment.h"
#include "platform/linux/DesktopOpener.h"

namespace varnholm {
namespace {

// Carriage returns count as blanks, so a file with CRLF line ends reads the same as one with LF.
std::string Trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A plain file's text (never a pipe or a device under the name, nor more than a few megabytes).
std::optional<std::string> Readable(const std::string& path) {
    ReadResult read = ReadWholeFile(path);
    // An unreadable file counts as a missing one, so the callers' loops go on to the next folder.
    if (read.status != ReadStatus::Ok) return std::nullopt;
    return std::move(read.content);
}

// The value of `key` in the lines of `group` ("" for the lines before any group); the last, where it repeats.
std::optional<std::string> Value(const std::string& text, const std::string& group, const std::string& key) {
    std::optional<std::string> value;
    // Starts as "", which is why lines above the first header belong to group "".
    std::string current;
    for (const std::string& raw : SplitNonEmpty(text, '\n')) {
        const std::string line = Trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        // A line that passes both tests has at least two characters, so size() - 2 cannot wrap
        // around.
        if (line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        // Split at the first '=' only: "A=b=c" gives key "A" and value "b=c".
        const std::size_t eq = line.find('=');
        if (current == group && eq != std::string::npos && Trimmed(line.substr(0, eq)) == key)
            value = Trimmed(line.substr(eq + 1));
    }
    return value;
}

// Words split at spaces, a double-quoted stretch one word; nothing for an unclosed quote or for
// what the shell's rules would read otherwise (single quotes, backslashes, tabs): exo-open then.
std::optional<std::vector<std::string>> Words(const std::string& command) {
    if (command.find_first_of("'\\\t") != std::string::npos) return std::nullopt;
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (const char c : command) {
        if (c == '"') {
            quoted = !quoted;
            // A quote starts a word even with nothing in it, so "" yields an empty word, while a
            // run of spaces yields none.
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) return std::nullopt;
    if (inWord) words.push_back(word);
    return words;
}

}  // namespace

XfcePlaces XfcePlacesHere() {
    const std::string home = EnvironmentValue("HOME");
    XfcePlaces places;
    places.configHome = XdgBaseFolder(EnvironmentValue("XDG_CONFIG_HOME"), home, ".config");
    places.configDirs = EnvironmentValue("XDG_CONFIG_DIRS");
    if (places.configDirs.empty()) places.configDirs = "/etc/xdg";
    places.dataHome = XdgBaseFolder(EnvironmentValue("XDG_DATA_HOME"), home, ".local/share");
    places.dataDirs = EnvironmentValue("XDG_DATA_DIRS");
    if (places.dataDirs.empty()) places.dataDirs = "/usr/local/share:/usr/share";
    places.searchPath = EnvironmentValue("PATH");
    return places;
}

std::string FileUri(const std::string& absolutePath) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : absolutePath) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || (c < 0x80 && std::strchr("-._~/!$&'()*+,;=:@", c))) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

std::vector<std::string> PreferredFileManagerCommand(const XfcePlaces& places, const std::string& folder) {
    // The user's choice, else the system's default.
    std::string name;
    std::vector<std::string> configs{places.configHome};
    for (const std::string& dir : SplitNonEmpty(places.configDirs, ':')) configs.push_back(dir);
    for (const std::string& dir : configs) {
        // Relative and empty entries are passed over, here and for the data folders below.
        if (dir.empty() || dir[0] != '/') continue;
        const std::optional<std::string> rc = Readable(JoinPath(dir, "xfce4/helpers.rc"));
        // The first file with a FileManager line decides, even when its value is empty: the search
        // stops and the check below returns nothing.
        if (const std::optional<std::string> chosen = rc ? Value(*rc, "", "FileManager") : std::nullopt; chosen) {
            name = *chosen;
            break;
        }
    }
    // The name becomes part of a path below, so one with a slash or a leading dot is refused:
    // "../x" would lead out of the helpers folder.
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return {};

    std::vector<std::string> datas{places.dataHome};
    for (const std::string& dir : SplitNonEmpty(places.dataDirs, ':')) datas.push_back(dir);
    std::optional<std::string> helper;
    // The first readable helper file hides those in later folders, even if it then fails the
    // checks.
    for (const std::string& dir : datas)
        if (!dir.empty() && dir[0] == '/' && (helper = Readable(JoinPath(dir, "xfce4/helpers/" + name + ".desktop"))))
            break;
    // A helper exo-open takes: of its kind, named, with a command, for file managers.
    const auto field = [&helper](const char* key) { return Value(*helper, "Desktop Entry", key).value_or(""); };
    // The test for a missing helper must come first, because field() dereferences it.
    if (!helper || field("Type") != "X-XFCE-Helper" || field("Name").empty() || field("X-XFCE-Commands").empty() ||
        field("X-XFCE-Category") != "FileManager")
        return {};

    std::string binary;
    // The first binary found wins: a bare name is looked up on the search path, an absolute path
    // must itself be a program.
    for (const std::string& entry : SplitNonEmpty(field("X-XFCE-Binaries"), ';')) {
        const std::string candidate = Trimmed(entry);
        if (candidate.find('/') == std::string::npos) binary = ProgramOnSearchPath(candidate, places.searchPath);
        else if (candidate[0] == '/' && IsProgramFile(candidate)) binary = candidate;
        else if (candidate[0] != '/') return {};  // a path from wherever exo-open runs: its own lookup
        if (!binary.empty()) break;
    }
    const std::vector<std::string> commands = SplitNonEmpty(field("X-XFCE-CommandsWithParameter"), ';');
    if (binary.empty() || commands.empty()) return {};
    const std::optional<std::vector<std::string>> words = Words(Trimmed(commands.front()));
    // Only the first command is considered, and its leading "%B" is the place the binary takes.
    if (!words || words->empty() || words->front() != "%B") return {};
    std::vector<std::string> command{binary};
    bool given = false;
    for (std::size_t i = 1; i < words->size(); ++i) {
        const std::string& word = (*words)[i];
        if (word == "%s" && !given) {
            command.push_back(FileUri(folder));
            given = true;
        } else if (word.find('%') == std::string::npos && !word.empty()) {
            command.push_back(word);
        } else {
            return {};  // a field exo-open fills in some other way
        }
    }
    // Without a "%s" the command would start the program but never name the folder.
    return given ? command : std::vector<std::string>{};
}

}  // namespace varnholm
