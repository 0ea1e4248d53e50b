#include "app/WindowBehaviour.h"

#include "hotkeys/BoardKeys.h"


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

}  // namespace varnholm
