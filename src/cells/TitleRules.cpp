#include "cells/TitleRules.h"

#include <vector>

#include "common/Utf8.h"

namespace varnholm {
namespace {

// One decoded character: its bytes in the title, its code point, its UTF-16 length.
struct Unit {
    std::string_view bytes;
    char32_t code;
    int utf16;
};

std::vector<Unit> Decode(std::string_view text) {
    std::vector<Unit> units;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = DecodeUtf8(text, i);
        // A bad byte is kept as it stands and counts as one wide character.
        units.push_back({text.substr(i, c.length), c.code, c.code > 0xFFFF ? 2 : 1});
        i += c.length;
    }
    return units;
}

}  // namespace

std::string ShortenTitle(std::string_view title) {
    constexpr int kLimit = 10;
    const std::vector<Unit> units = Decode(title);
    int length = 0;
    for (const Unit& u : units) length += u.utf16;
    if (length <= kLimit) return std::string(title);

    // Counted in UTF-16 units, as the width rule was made for them; a
    // character outside the BMP is never split.
    std::string out;
    int limit = kLimit;
    int position = 0;
    for (const Unit& u : units) {
        if (position >= limit) break;
        if (u.utf16 == 2 && position + 2 >= limit) break;  // its second half would not fit
        out += u.bytes;
        position += u.utf16;
        if (u.code > 0x7F) limit -= u.utf16;
    }
    return out + "..";
}

std::string CellTooltip(std::string_view title, std::string_view path) {
    return std::string(title) + "\n" + std::string(path);
}

}  // namespace varnholm
