#include "common/Text.h"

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

std::string TitleFromPath(std::string_view path) {
    std::size_t cut = path.rfind('\\');
    if (cut == std::string_view::npos) cut = path.rfind('/');
    std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
    std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

std::size_t Utf8Offset(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count; ++n) {
        if (i >= text.size()) return std::string_view::npos;
        i += DecodeUtf8(text, i).length;
    }
    return i <= text.size() ? i : std::string_view::npos;
}

}  // namespace varnholm
