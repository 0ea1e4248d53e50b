#include "app/WindowBehaviour.h"

#include <algorithm>

#include "board/BoardKeys.h"


namespace varnholm {
std::optional<int> SlotForKey(std::uint16_t vk) { return BoardKeySlot(&BoardKey::virtualKeyCode, vk); }


KeyAction DecideKey(std::uint16_t vk, bool numericPad, bool focusInSearchBox, bool dragging) {
    if (focusInSearchBox) {
        if (vk == kVkReturn) return {KeyAction::SearchEnter};
        if (vk == kVkTab) return {KeyAction::SearchTab};
        if (vk == kVkEscape) return {KeyAction::EndProgram};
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

DeactivateAction OnDeactivate(bool suppressAutoHide, bool minimiseInTaskbarChecked) {
    if (suppressAutoHide) return DeactivateAction::Stay;
    return minimiseInTaskbarChecked ? DeactivateAction::Minimise : DeactivateAction::Hide;
}

void OnDragPress(Board& board, std::optional<ButtonRef> underCursor) {
    RunState& run = board.run;
    run.dragSource = underCursor;
    run.dragSourcePage = run.currentPage;
    if (!underCursor) return;
    if (!board.CellOf(*underCursor).InUse()) {
        run.dragSource.reset();
        return;
    }
    run.dragging = true;
}

DropDecision OnDragRelease(Board& board, ButtonRef target) {
    RunState& run = board.run;
    run.dragging = false;
    DropDecision decision;
    if (run.dragSource) {
        // A drop on the source button moves nothing, even when another page is shown by now:
        // the press and the release are on the same button, which people take as no drag at all.
        if (!(*run.dragSource == target)) decision.kind = board.CellOf(target).InUse() ? DropDecision::AskOverwrite : DropDecision::Move;
    }
    return decision;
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
