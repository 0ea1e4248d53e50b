#pragma once
// What the main window does with keys, with losing activation and with a
// cell dragged onto another button; decisions only, no widgets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "app/RunState.h"
#include "cells/ButtonGeometry.h"

namespace varnholm {

// Windows virtual-key codes of the keys the window reacts to.
enum VirtualKey : std::uint16_t {
    kVkTab = 0x09,
    kVkReturn = 0x0D,
    kVkAlt = 0x12,
    kVkEscape = 0x1B,
    kVkSpace = 0x20,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkApps = 0x5D,  // the menu key
    kVkF1 = 0x70,
    kVkF10 = 0x79,
    kVkF12 = 0x7B,
};

// The grid slot a key selects (Q is slot 0 ... / is slot 33), if any.
std::optional<int> SlotForKey(std::uint16_t virtualKeyCode);

struct KeyAction {
    enum Kind {
        PassOn,          // to the focused control
        Consume,         // swallowed, nothing happens
        ShowPage,        // value: page 1..10
        LaunchFunction,  // value: row index
        LaunchGrid,      // value: slot of the current page
        CancelDrag,
        HideWindow,
        FocusSearch,
        SearchEnter,     // leave the search box and search
        SearchTab,       // leave the search box
    } kind;
    int value = 0;
    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// A key press anywhere in the main window. Keys typed into the search box go
// to it; everywhere else every key is consumed. The numeric pad does nothing.
// Where the keyboard focus is when a key is pressed in the main window: the
// window itself, the search box, one of its other controls (a cell, a tab, a
// check box, a button), or the menu bar (after Alt).
enum class KeyFocus { Window, SearchBox, Control, MenuBar };

KeyAction DecideKey(std::uint16_t virtualKeyCode, bool numericPad, KeyFocus focus, bool shift, bool dragging);

// The cell an arrow key moves the focus to, in the keyboard's own layout: the
// function row above the three letter rows, the bottom row one key to the
// right. Left and Right stay in the row; Up and Down go to the key of the row
// above or below that sits in the same column, or the nearest one. Nothing
// past the edge of the board.
std::optional<ButtonRef> NeighbourCell(ButtonRef from, std::uint16_t arrowKey);

// Losing activation: minimise (taskbar box checked) or hide, unless suppressed.
enum class DeactivateAction { Stay, Minimise, Hide };
DeactivateAction OnDeactivate(bool suppressAutoHide, bool minimiseInTaskbarChecked);

// suppressAutoHide holds exactly while drag mode is on or a dialog or
// question of the program is open; nested dialogs are counted.
class AutoHideSuppression {
public:
    explicit AutoHideSuppression(bool& flag) : flag_(flag) {}
    void SetDragMode(bool on) { dragMode_ = on; Update(); }
    void DialogOpened() { ++dialogs_; Update(); }
    void DialogClosed() { if (dialogs_ > 0) --dialogs_; Update(); }
    // An update check under way: no box yet, but its answer must find the window where it was.
    void SetChecking(bool on) { checking_ = on; Update(); }
    bool dragMode() const { return dragMode_; }
    bool dialogOpen() const { return dialogs_ > 0; }

private:
    void Update() { flag_ = dragMode_ || dialogs_ > 0 || checking_; }
    bool checking_ = false;
    bool& flag_;
    bool dragMode_ = false;
    int dialogs_ = 0;
};

// Where a window that comes back goes: where it was when it lies mostly on
// a screen, else centred on the screen it overlaps most (the first screen
// when it overlaps none: a monitor unplugged while it was away).
Rect PlaceOnScreens(const Rect& window, const std::vector<Rect>& screens);

// A window kept in the screen's centre, called up: centred on the screen that
// holds the pointer (the first screen when none does).
Rect CentreOnScreenAt(const Rect& window, int pointerX, int pointerY, const std::vector<Rect>& screens);

// Moving a cell by dragging it onto another button.
struct DropDecision {
    enum Kind { Nothing, Move, AskOverwrite } kind = Nothing;
};
// A press on a button starts a drag when its cell is in use.
void OnDragPress(const Board& board, RunState& run, std::optional<ButtonRef> underCursor);
// The release over a button: what to do with the source cell. The drag ends.
DropDecision OnDragRelease(const Board& board, RunState& run, ButtonRef target);

}  // namespace varnholm
