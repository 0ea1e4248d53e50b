#include "common/Text.h"

#include <algorithm>
#include <limits>

#include "common/Utf8.h"

namespace varnholm {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t SkipBlanksAndSign(std::string_view text, bool* negative) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (negative) *negative = text[i] == '-';
        ++i;
    }
    return i;
}

}  // namespace

std::int32_t ParseDecimal(std::string_view text) {
    bool negative = false;
    std::size_t i = SkipBlanksAndSign(text, &negative);
    std::int64_t value = 0;
    // One past the largest 32-bit value, so that the magnitude of the smallest fits too:
    // "-2147483648" comes out exact, while the same digits without the sign give 2147483647.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) value = limit;  // keep reading digits, stay saturated
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(value == limit ? limit - 1 : value);
}

bool HasLeadingNumber(std::string_view text) {
    std::size_t i = SkipBlanksAndSign(text, nullptr);
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

bool IsWindowsPath(std::string_view path) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (path.size() >= 3 && letter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) return true;
    return path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
}

std::size_t LastSeparator(std::string_view path) {
    return IsWindowsPath(path) ? path.find_last_of("\\/") : path.rfind('/');
}

std::string FolderOf(std::string_view path) {
    const std::size_t cut = LastSeparator(path);
    if (cut == std::string_view::npos) return {};
    if (cut == 0) return "/";
    // "C:\a.txt" is in "C:\", not in the drive's current folder "C:".
    if (cut == 2 && IsWindowsPath(path) && path[1] == ':') return std::string(path.substr(0, 3));
    return std::string(path.substr(0, cut));
}

std::string TitleFromPath(std::string_view path) {
    const std::size_t cut = LastSeparator(path);
    std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".profile" gives an empty title.
    std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

std::size_t Utf8Offset(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count; ++n) {
        // Running out before `count` characters gives npos; a count equal to the number of
        // characters gives text.size().
        if (i >= text.size()) return std::string_view::npos;
        i += DecodeUtf8(text, i).length;
    }
    return i <= text.size() ? i : std::string_view::npos;
}

std::vector<std::string> SplitNonEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(separator, at), text.size());
        if (end > at) pieces.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return pieces;
}

std::string ShellWord(const std::string& text) {
    const bool plain = !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                              "0123456789/._-+") == std::string::npos;
    if (plain) return text;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens them: it's becomes 'it'\''s'. Empty text becomes ''.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace varnholm
