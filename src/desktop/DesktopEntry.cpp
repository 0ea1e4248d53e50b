#include "desktop/DesktopEntry.h"

#include "common/Utf8.h"

#include <array>
#include <map>
#include <utility>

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

// The words of an Exec value (its string escapes undone), or nothing where they need more than plain reading.
std::optional<std::vector<std::string>> ExecWords(std::string_view exec, std::string_view entryPath) {
    constexpr std::string_view kShellReads = "'\\><~|&;$*?#()`";
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else if (c == '"') {
            inWord = true;
            for (++i;; ++i) {
                if (i == exec.size() || exec[i] == '%') return std::nullopt;
                if (exec[i] == '"') break;
                if (exec[i] == '\\') {
                    if (i + 1 == exec.size() || std::string_view("\"`$\\").find(exec[i + 1]) == std::string_view::npos)
                        return std::nullopt;
                    ++i;
                }
                word += exec[i];
            }
        } else if (c == '%') {
            const char code = i + 1 < exec.size() ? exec[i + 1] : '\0';
            ++i;
            if (code == '%') {
                word += '%';
                inWord = true;
                continue;
            }
            // Any other code stands as a word of its own, and never in the program's place.
            if (inWord || words.empty() || (i + 1 < exec.size() && exec[i + 1] != ' ')) return std::nullopt;
            if (code == 'k') words.emplace_back(entryPath);
            else if (std::string_view("fFuUdDnNvm").find(code) == std::string_view::npos || code == '\0')
                return std::nullopt;
        } else if (kShellReads.find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20) {
            return std::nullopt;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    if (words.empty() || words[0].empty()) return std::nullopt;
    return words;
}

// Hands `take` each key and raw value of the [Desktop Entry] group in order, until it returns false.
struct EntryShape {
    int groups = 0;           // [Desktop Entry] groups: one, as the format has it
    bool firstGroup = false;  // the file's first group is [Desktop Entry]
    bool wellFormed = true;   // every other line is a group, a comment or a key
};
template <typename Take>
EntryShape EntryKeys(std::string_view content, Take&& take) {
    EntryShape shape;
    bool inEntry = false, anyGroup = false;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        const std::string_view line = Trim(content.substr(0, end));
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            if (!std::exchange(anyGroup, true)) shape.firstGroup = inEntry;
            shape.groups += inEntry;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || !anyGroup) shape.wellFormed = false;
        if (!inEntry || eq == std::string_view::npos) continue;
        if (!take(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)))) break;
    }
    return shape;
}

bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = DecodeUtf8(text, i);
        if (!c.valid) return false;
        i += c.length;
    }
    return true;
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
    EntryKeys(content, [&](std::string_view key, std::string_view value) {
        for (std::size_t i = 0; i < kKeys.size(); ++i)
            if (key == kKeys[i] && found[i].empty()) found[i] = Unescape(value);
        return true;
    });
    for (const std::string& name : found)
        if (!name.empty()) return name;
    return {};
}

std::optional<PlainLaunch> PlainLaunchOf(std::string_view content, std::string_view entryPath) {
    std::map<std::string, std::string, std::less<>> keys;
    bool once = true;
    // Only a file GLib's reader would load at all: GIO refuses the others, and so does this.
    const EntryShape shape = EntryKeys(content, [&](std::string_view key, std::string_view value) {
        return once = keys.emplace(std::string(key), std::string(value)).second;
    });
    if (!once || shape.groups != 1 || !shape.firstGroup || !shape.wellFormed) return std::nullopt;
    const auto value = [&keys](std::string_view key) -> std::optional<std::string> {
        const auto it = keys.find(key);
        return it == keys.end() ? std::nullopt : std::optional<std::string>(Unescape(it->second));
    };
    // Only the escapes of the format's strings: any other is for its own reader to judge.
    if (const auto raw = keys.find("Exec"); raw != keys.end())
        for (std::size_t at = raw->second.find('\\'); at != std::string::npos; at = raw->second.find('\\', at + 2))
            if (at + 1 == raw->second.size() ||
                std::string_view("sntr\\").find(raw->second[at + 1]) == std::string_view::npos)
                return std::nullopt;
    // Unset, or said false as the format spells it.
    const auto off = [&value](std::string_view key) {
        const std::optional<std::string> v = value(key);
        return !v || *v == "false" || *v == "0";
    };
    const std::optional<std::string> exec = value("Exec");
    if (value("Type") != "Application" || !exec || !ValidUtf8(*exec) || !off("Hidden") || !off("Terminal") ||
        !off("DBusActivatable") || value("Path"))
        return std::nullopt;
    std::optional<std::vector<std::string>> words = ExecWords(*exec, entryPath);
    if (!words) return std::nullopt;
    return PlainLaunch{std::move(*words), value("TryExec").value_or("")};
}

}  // namespace varnholm
