/*
 * Turns the text of a cell name into a button, page or hotkey id, trying function key, page with
 * colon and bare id in that order, and writes a button and page back as text.
 */
#include "board/CellName.h"

#include <cctype>

namespace varnholm {
namespace {

std::optional<int> Number(std::string_view digits) {
    // Nine digits keep the value at 999999999 or less, so the int can't overflow.
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<CellName> ParseCellName(std::string_view text) {
    // A leading F settles the matter: "F5" becomes index 4, while "F0" fails here and isn't tried
    // as another form.
    if (text.size() >= 2 && (text[0] == 'F' || text[0] == 'f')) {
        const std::optional<int> row = Number(text.substr(1));
        if (!row || *row < 1 || *row > kFunctionKeyCount) return std::nullopt;
        return CellName{{kFunctionRowGroup, *row - 1}, 0, 0};
    }
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        std::optional<int> page = Number(text.substr(0, colon));
        // Undoes the page % 10 of CellNameText, so its text for page 10 reads back.
        if (page && *page == 0) page = 10;
        if (!page || *page < 1 || *page > kPageCount) return std::nullopt;
        std::string key(text.substr(colon + 1));
        // Lets "3:q" find Q; the cast is needed because toupper is undefined for negative char
        // values.
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (int slot = 0; slot < kSlotsPerPage; ++slot)
            if (SlotLabel(slot) == key) return CellName{{kGridGroup, slot}, *page, 0};
        return std::nullopt;
    }
    if (const std::optional<int> id = Number(text); id && *id > 0) return CellName{{}, 0, *id};
    return std::nullopt;
}

std::string CellNameText(ButtonRef button, int page) {
    if (button.cellGroup == kFunctionRowGroup) return FunctionKeyLabel(button.cellIndex);
    return std::to_string(page % 10) + ":" + std::string(SlotLabel(button.cellIndex));
}

}  // namespace varnholm
