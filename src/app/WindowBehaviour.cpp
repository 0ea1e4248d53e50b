#include "app/WindowBehaviour.h"

#include <algorithm>

#include "board/BoardKeys.h"


namespace varnholm {
std::optional<int> SlotForKey(std::uint16_t vk) { return BoardKeySlot(&BoardKey::virtualKeyCode, vk); }


namespace {

// What a focused control does with a key itself: move the focus back
// (Shift+Tab) or among the cells (the arrows), press or toggle it (Enter,
// Space), open its menu (the menu key, Shift+F10). Tab alone is the window's:
// it goes to the search box from anywhere, so typed words never reach a cell.
bool ControlKey(std::uint16_t vk, bool shift) {
    return (vk == kVkTab && shift) || (vk >= kVkLeft && vk <= kVkDown) || vk == kVkReturn || vk == kVkSpace || vk == kVkApps ||
           (vk == kVkF10 && shift);
}

}  // namespace

KeyAction DecideKey(std::uint16_t vk, bool numericPad, KeyFocus focus, bool shift, bool dragging) {
    // Alt alone takes the keyboard to the menu bar, whose keys are its own until it lets go.
    if (focus == KeyFocus::MenuBar || vk == kVkAlt) return {KeyAction::PassOn};
    if (focus == KeyFocus::Control && !dragging && ControlKey(vk, shift)) return {KeyAction::PassOn};
    if (focus == KeyFocus::SearchBox) {
        if (vk == kVkReturn) return {KeyAction::SearchEnter};
        if (vk == kVkTab) return {KeyAction::SearchTab};
        // A resident launcher is never ended by a stray Esc: the window goes away as everywhere else.
        if (vk == kVkEscape) return {KeyAction::HideWindow};
        return {KeyAction::PassOn};
    }
    if (numericPad) return {KeyAction::Consume};
    if (vk >= 0x31 && vk <= 0x39) return {KeyAction::ShowPage, vk - 0x30};
    if (vk == 0x30) return {KeyAction::ShowPage, 10};
    if (vk >= kVkF1 && vk <= kVkF12) return {KeyAction::LaunchFunction, vk - kVkF1};
    if (const std::optional<int> slot = SlotForKey(vk)) return {KeyAction::LaunchGrid, *slot};
    if (vk == kVkEscape) return {dragging ? KeyAction::CancelDrag : KeyAction::HideWindow};
    if (vk == kVkTab) return {KeyAction::FocusSearch};
    return {KeyAction::Consume};
}

namespace {

struct KeyPlace {
    int row;     // 0 the function row, 1 to 3 the letter rows
    int column;  // as on the keyboard: Z sits under S
};

KeyPlace PlaceOf(ButtonRef cell) {
    if (cell.cellGroup == kFunctionRowGroup) return {0, cell.cellIndex};
    if (cell.cellIndex < 12) return {1, cell.cellIndex};
    if (cell.cellIndex < 24) return {2, cell.cellIndex - 12};
    return {3, cell.cellIndex - 24 + 1};
}

// The columns a row holds, first and last.
std::pair<int, int> ColumnsOf(int row) { return row == 3 ? std::pair{1, 10} : std::pair{0, 11}; }

ButtonRef CellAt(int row, int column) {
    if (row == 0) return {kFunctionRowGroup, column};
    if (row == 1) return {kGridGroup, column};
    if (row == 2) return {kGridGroup, 12 + column};
    return {kGridGroup, 24 + column - 1};
}

}  // namespace

std::optional<ButtonRef> NeighbourCell(ButtonRef from, std::uint16_t arrowKey) {
    KeyPlace at = PlaceOf(from);
    switch (arrowKey) {
        case kVkLeft: --at.column; break;
        case kVkRight: ++at.column; break;
        case kVkUp: --at.row; break;
        case kVkDown: ++at.row; break;
        default: return std::nullopt;
    }
    if (at.row < 0 || at.row > 3) return std::nullopt;
    const auto [first, last] = ColumnsOf(at.row);
    if (arrowKey == kVkLeft || arrowKey == kVkRight) {
        if (at.column < first || at.column > last) return std::nullopt;
    } else {
        at.column = std::clamp(at.column, first, last);
    }
    return CellAt(at.row, at.column);
}

DeactivateAction OnDeactivate(bool suppressAutoHide, bool minimiseInTaskbarChecked) {
    if (suppressAutoHide) return DeactivateAction::Stay;
    return minimiseInTaskbarChecked ? DeactivateAction::Minimise : DeactivateAction::Hide;
}

void OnDragPress(const Board& board, RunState& run, std::optional<ButtonRef> underCursor) {
    run.dragSource = underCursor;
    run.dragSourcePage = run.currentPage;
    if (!underCursor) return;
    if (!board.CellOf(*underCursor, run.currentPage).InUse()) {
        run.dragSource.reset();
        return;
    }
    run.dragging = true;
}

DropDecision OnDragRelease(const Board& board, RunState& run, ButtonRef target) {
    run.dragging = false;
    DropDecision decision;
    if (run.dragSource) {
        // A drop on the source button moves nothing, even when another page is shown by now:
        // the press and the release are on the same button, which people take as no drag at all.
        if (!(*run.dragSource == target)) decision.kind = board.CellOf(target, run.currentPage).InUse() ? DropDecision::AskOverwrite : DropDecision::Move;
    }
    return decision;
}

Rect CentreOnScreenAt(const Rect& window, int pointerX, int pointerY, const std::vector<Rect>& screens) {
    if (screens.empty()) return window;
    const Rect* target = &screens.front();
    for (const Rect& s : screens)
        if (pointerX >= s.left && pointerX < s.right && pointerY >= s.top && pointerY < s.bottom) target = &s;
    const int left = target->left + (target->Width() - window.Width()) / 2;
    const int top = target->top + (target->Height() - window.Height()) / 2;
    return window.Offset(left - window.left, top - window.top);
}

Rect PlaceOnScreens(const Rect& window, const std::vector<Rect>& screens) {
    if (screens.empty()) return window;
    const auto overlap = [&](const Rect& s) -> long long {
        const int w = std::min(window.right, s.right) - std::max(window.left, s.left);
        const int h = std::min(window.bottom, s.bottom) - std::max(window.top, s.top);
        return w > 0 && h > 0 ? static_cast<long long>(w) * h : 0;
    };
    const Rect* best = &screens.front();
    for (const Rect& s : screens)
        if (overlap(s) > overlap(*best)) best = &s;
    long long onScreens = 0;
    bool cornerShown = false;
    for (const Rect& s : screens) {
        onScreens += overlap(s);
        cornerShown = cornerShown || (window.left >= s.left && window.left < s.right && window.top >= s.top &&
                                      window.top < s.bottom);
    }
    const long long area = static_cast<long long>(window.Width()) * window.Height();
    if (area > 0 && onScreens * 2 >= area) {
        if (cornerShown) return window;
        // Mostly shown, but its title bar is off every screen: pulled in to where it can be grabbed.
        return window.Offset(std::max(0, best->left - window.left), std::max(0, best->top - window.top));
    }
    const int left = best->left + (best->Width() - window.Width()) / 2;
    const int top = best->top + (best->Height() - window.Height()) / 2;
    return window.Offset(left - window.left, top - window.top);
}

}  // namespace varnholm
