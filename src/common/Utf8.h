#pragma once
// The one UTF-8 decoder. A byte that does not start a well-formed sequence
// (stray continuation bytes, overlong forms, surrogates, values past
// U+10FFFF, a sequence cut short) is one character of its own: U+FFFD,
// one byte long, marked invalid. Decoding never stops and never skips text.
#include <cstddef>
#include <string_view>

namespace varnholm {

struct Utf8Char {
    char32_t code;
    std::size_t length;  // bytes taken from the text, 1 to 4
    bool valid;
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

inline Utf8Char DecodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(at);
    if (c < 0x80) return {c, 1, true};
    std::size_t length;
    char32_t code, minimum;
    if ((c & 0xE0) == 0xC0) { length = 2; minimum = 0x80; code = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { length = 3; minimum = 0x800; code = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { length = 4; minimum = 0x10000; code = c & 0x07; }
    else return {kReplacementCharacter, 1, false};
    if (at + length > text.size()) return {kReplacementCharacter, 1, false};
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return {kReplacementCharacter, 1, false};
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {kReplacementCharacter, 1, false};
    return {code, length, true};
}

}  // namespace varnholm
