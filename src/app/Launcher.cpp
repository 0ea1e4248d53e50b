#include "app/Launcher.h"

#include <utility>

#include "app/WindowControl.h"
#include "common/FileIo.h"
#include "hotkeys/GlobalHotkeys.h"

namespace varnholm {

Launcher::Launcher(LauncherPorts ports, std::string executablePath, std::string dataFolder)
    : hotkeys_(ports.hotkeys),
      oldEntries_(ports.oldEntries),
      session_(ports, std::move(dataFolder), *this),
      cells_(session_, hotkeys_, ports.disk),
      timed_(session_, ports.clock),
      desktop_(session_, ports, std::move(executablePath)),
      find_(session_, cells_) {}

void Launcher::ReadBoard() {
    startHotkeys_ = session_.ReadBoardFile();  // registered once the window is painted
    // The call-up hotkey works from the moment the window can be seen.
    session_.window().SetCaption(RegisterCallUpHotkeyAtStartup(session_.board(), hotkeys_, session_.messages()));
}

void Launcher::ShowTabs() {
    const Board& board = session_.board();
    for (int i = 0; i < kPageCount; ++i) session_.view().SetTabText(i, TabLabel(i, board.pageTitles[i]));
}

void Launcher::DrawBoard() {
    ShowTabs();
    // The boxes show the options. Drag mode is a state, not a setting the
    // box changes (its clicks are never saved), so a board saved with it on
    // starts in it: auto-hide off and the centre box set aside.
    const Options& o = session_.board().options;
    session_.view().SetCheckMarks(o.dragDropMode, o.topmost, o.keepCentred, o.minimizeInTaskbar);
    if (o.dragDropMode) ApplyDragMode(true);
    cells_.RefreshIcons();
    WindowMoved();  // a window kept centred starts centred
}

bool Launcher::CompleteStart() {
    oldEntries_.RemoveOldContextMenuEntries();
    // A first start says in one line how the board works (帮助 → 使用说明 says more) and
    // offers a starter page; once per data folder, even when nothing is ever saved.
    if (const std::string marker = JoinPath(session_.dataFolder(), ".welcomed");
        session_.firstStart() && ReadWholeFile(marker).status != ReadStatus::Ok && WriteFileAtomically(marker, "").ok) {
        session_.messages().Tell(kWelcome);
        if (desktop_.OfferStarterPage()) cells_.RedrawAll();
    }
    if (!startNotice_.empty()) session_.messages().Tell(startNotice_);
    desktop_.AskAutostart();
    if (session_.run().exiting) return false;
    // Where the desktop carries the hotkeys, its answer is what the user hears, before any grab is tried.
    desktop_.OfferBindings();
    hotkeys_.SetHeldByDesktop(desktop_.DesktopHoldsBindings());
    cells_.RegisterHotkeys(std::exchange(startHotkeys_, {}));
    session_.ReadTimedRunsFile();
    return true;
}

// A hand edit of shortcuts.xml was read: its hotkeys, tabs and cells replace the old board's.
void Launcher::BoardReplaced(const Board& before, const std::vector<CellHotkeyRecord>& hotkeysInFileOrder) {
    // The desktop's shortcuts first: no box of ours holds them back.
    desktop_.SyncBindings();
    cells_.LetGoOf(before);
    startHotkeys_.clear();  // an edit before the start completed: the file's cells stand now
    cells_.RegisterHotkeys(hotkeysInFileOrder);
    const Board& board = session_.board();
    if (board.callUpHotkey != before.callUpHotkey) {
        hotkeys_.Unregister(kCallUpHotkeyId);
        session_.window().SetCaption(RegisterCallUpHotkeyAtStartup(board, hotkeys_, session_.messages()));
    }
    ShowTabs();
    // Drag mode is the window's state, not the file's: it stays as it is.
    const bool dragMode = session_.suppression().dragMode();
    const Options& o = board.options;
    session_.view().SetCheckMarks(dragMode, o.topmost, dragMode ? false : o.keepCentred, o.minimizeInTaskbar);
    cells_.RedrawAll();
}

KeyOutcome Launcher::Key(std::uint16_t virtualKeyCode, bool numericPad, KeyFocus focus, bool shift, bool autoRepeat) {
    const KeyAction action = DecideKey(virtualKeyCode, numericPad, focus, shift, session_.run().dragging);
    if (autoRepeat && action.kind != KeyAction::PassOn) return KeyOutcome::Handled;  // one launch per press
    switch (action.kind) {
        case KeyAction::PassOn: return KeyOutcome::PassOn;
        case KeyAction::Consume: return KeyOutcome::Handled;
        case KeyAction::ShowPage: cells_.ShowPage(action.value); return KeyOutcome::Handled;
        case KeyAction::LaunchFunction: cells_.OpenFunctionCell(action.value); return KeyOutcome::Handled;
        case KeyAction::LaunchGrid: cells_.OpenGridCell(action.value); return KeyOutcome::Handled;
        case KeyAction::CancelDrag: cells_.CancelDrag(); return KeyOutcome::DragCancelled;
        case KeyAction::HideWindow: HideForLaunch(session_.window()); return KeyOutcome::Handled;
        case KeyAction::FocusSearch: return KeyOutcome::FocusSearch;
        case KeyAction::SearchEnter: return KeyOutcome::LeaveSearch;
        case KeyAction::SearchTab: return KeyOutcome::TabOutOfSearch;
    }
    return KeyOutcome::Handled;
}

void Launcher::HotkeyPressed(std::int32_t id) {
    session_.SyncWithDisk();
    if (id == kCallUpHotkeyId) ToggleMainWindow(session_.window());
    else cells_.OpenByHotkey(id);
}

void Launcher::ToggleWindow() { ToggleMainWindow(session_.window()); }

void Launcher::HideWindow() { HideForLaunch(session_.window()); }

void Launcher::CallUp() { session_.window().ShowNormal(); }

void Launcher::Deactivated() {
    if (!session_.window().IsVisible() || session_.window().IsMinimised()) return;
    switch (OnDeactivate(session_.run().suppressAutoHide, session_.window().MinimiseInTaskbarChecked())) {
        case DeactivateAction::Stay: break;
        case DeactivateAction::Minimise: session_.window().Minimise(); break;
        case DeactivateAction::Hide: session_.window().Hide(); break;
    }
}

void Launcher::Minimised() {
    // Without a taskbar entry a minimised window could only come back by two
    // presses of the call-up hotkey; hidden, one brings it back.
    if (!session_.window().MinimiseInTaskbarChecked()) session_.window().Hide();
}

void Launcher::WindowMoved() {
    if (session_.view().CentredChecked()) session_.window().KeepCentred();
}

bool Launcher::CloseRequested() {
    if (session_.run().exiting || !session_.board().options.closeMinimizing) {
        session_.timedRuns().clear();
        return true;
    }
    ToggleMainWindow(session_.window());
    return false;
}

void Launcher::SaveCommand() {
    if (session_.ChangeBoard([] { return true; })) session_.messages().Tell("保存成功！");
}

void Launcher::ExitCommand() {
    session_.ChangeBoard([] { return true; });
    session_.EndProgram();
}

void Launcher::ApplyCallUpHotkey(HotkeyCode code) {
    session_.ChangeBoard([&] {
        const std::string caption = varnholm::ApplyCallUpHotkey(session_.board(), code, hotkeys_, session_.messages());
        if (!caption.empty()) session_.window().SetCaption(caption);
        return true;
    });
}

void Launcher::ApplyDragMode(bool on) {
    session_.suppression().SetDragMode(on);
    if (on) session_.view().SetCentredBox(false, false);
    else session_.view().SetCentredBox(session_.board().options.keepCentred, true);
}

// The drag-mode box only changes the window's state; it is never saved.
void Launcher::DragModeClicked(bool checked) { ApplyDragMode(checked); }

// A click on the centre box inverts the stored value, whatever the box shows.
// A setting changed here must not wait for another change to be kept.
void Launcher::CentredClicked(bool checked) {
    session_.ChangeBoard([&] {
        Options& o = session_.board().options;
        o.keepCentred = !o.keepCentred;
        if (checked) session_.window().KeepCentred();
        return true;
    });
}

void Launcher::TaskbarClicked(bool checked) {
    session_.ChangeBoard([&] {
        session_.board().options.minimizeInTaskbar = checked;
        return true;
    });
}

}  // namespace varnholm
