/*
 * Picks a display title out of the text of a .desktop file and tells such files by their ending.
 * DesktopEntryName cuts the content line by line through string views, tracks which group it is
 * in, and stores a value only once its key matches; Trim and Unescape clean the pieces on the way.
 */
#include "desktop/DesktopEntry.h"

#include <array>

namespace varnholm {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The escapes a desktop entry's string values may hold.
std::string Unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash in last place has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            // An unknown escape loses its backslash, which also turns a doubled backslash into
            // one.
            default: out += value[i]; break;
        }
    }
    return out;
}

}  // namespace

bool IsDesktopEntryPath(std::string_view path) {
    constexpr std::string_view kEnding = ".desktop";
    // The strict size test refuses a bare ".desktop" with no name before it.
    return path.size() > kEnding.size() && path.substr(path.size() - kEnding.size()) == kEnding;
}

std::string DesktopEntryName(std::string_view content) {
    constexpr std::array<std::string_view, 3> kKeys = {"Name[zh_CN]", "Name[zh]", "Name"};
    std::array<std::string, 3> found;
    bool inEntry = false;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        const std::string_view line = Trim(content.substr(0, end));
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Other groups may carry a Name of their own, so any other header switches collecting
            // off.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, eq));
        // The first non-empty value of a key wins; later duplicates are ignored.
        for (std::size_t i = 0; i < kKeys.size(); ++i)
            if (key == kKeys[i] && found[i].empty()) found[i] = Unescape(Trim(line.substr(eq + 1)));
    }
    // found follows the order of kKeys, so preference doesn't depend on the order in the file.
    for (const std::string& name : found)
        if (!name.empty()) return name;
    return {};
}

}  // namespace varnholm
