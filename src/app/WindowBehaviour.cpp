#include "app/WindowBehaviour.h"

#include <array>

#include "cells/CellCommands.h"

namespace varnholm {
namespace {

constexpr std::array<std::uint16_t, kSlotsPerPage> kSlotKeys = {
    0x51, 0x57, 0x45, 0x52, 0x54, 0x59, 0x55, 0x49, 0x4F, 0x50, 0xDB, 0xDD,
    0x41, 0x53, 0x44, 0x46, 0x47, 0x48, 0x4A, 0x4B, 0x4C, 0xBA, 0xDE, 0xDC,
    0x5A, 0x58, 0x43, 0x56, 0x42, 0x4E, 0x4D, 0xBC, 0xBE, 0xBF,
};

}  // namespace

std::optional<int> SlotForKey(std::uint16_t vk) {
    for (int slot = 0; slot < kSlotsPerPage; ++slot)
        if (kSlotKeys[slot] == vk) return slot;
    return std::nullopt;
}

std::uint16_t KeyForSlot(int slot) { return IsValidSlot(slot) ? kSlotKeys[slot] : 0; }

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
        const bool sameCell = *run.dragSource == target &&
                              (target.cellGroup == kFunctionRowGroup || run.dragSourcePage == run.currentPage);
        if (!sameCell) decision.kind = board.CellOf(target).InUse() ? DropDecision::AskOverwrite : DropDecision::Move;
    }
    return decision;
}

ShortcutEntry& CellAt(Board& board, ButtonRef button, int page) {
    if (button.cellGroup == kFunctionRowGroup) return board.functionRow.at(button.cellIndex);
    return board.GridCell(page, button.cellIndex);
}

void CopyCell(Board& board, const std::string& iconsDir, ButtonRef source, ButtonRef destination, int sourcePage,
              int destinationPage) {
    const ShortcutEntry copy = CellAt(board, source, sourcePage);
    ShortcutEntry& target = CellAt(board, destination, destinationPage);
    EmptyCell(target);
    DeleteIconCacheFile(iconsDir, destination, destinationPage);
    target = copy;
}

bool MoveCell(Board& board, const std::string& iconsDir, ButtonRef source, ButtonRef destination, int sourcePage,
              int destinationPage) {
    if (&CellAt(board, source, sourcePage) == &CellAt(board, destination, destinationPage)) return false;
    CopyCell(board, iconsDir, source, destination, sourcePage, destinationPage);
    EmptyCell(CellAt(board, source, sourcePage));
    DeleteIconCacheFile(iconsDir, source, sourcePage);
    return true;
}

}  // namespace varnholm
