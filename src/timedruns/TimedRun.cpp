#include "timedruns/TimedRun.h"

#include "common/Text.h"

namespace varnholm {

std::string MaskToText(std::span<const std::uint8_t> mask) {
    std::string text;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (!mask[i]) continue;
        if (!text.empty()) text += '_';
        text += std::to_string(i);
    }
    return text;
}

void MaskFromText(std::string_view text, std::span<std::uint8_t> mask) {
    while (!text.empty()) {
        const std::size_t cut = text.find('_');
        const std::string_view piece = text.substr(0, cut);
        if (HasLeadingNumber(piece)) {
            const std::int32_t index = ParseDecimal(piece);
            if (index >= 0 && static_cast<std::size_t>(index) < mask.size()) mask[index] = 1;
        }
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
}

}  // namespace varnholm
