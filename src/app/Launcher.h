#pragma once
// The application core as the window sees it: one method per user command.
// Widgets turn events into these calls and draw what the core tells the view;
// everything the system does goes through the ports. The work is done by the
// core's parts around one shared session (the board, the messages, saving):
// cells, timed runs, the desktop, find as you type. What is left here is the
// start, the window's own commands and what spans the parts: a key press and
// a hand edit of the board.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Bindings.h"
#include "app/CellsCore.h"
#include "app/DesktopCore.h"
#include "app/FindCore.h"
#include "app/RunState.h"
#include "app/Session.h"
#include "app/TimedRunsCore.h"
#include "app/WindowBehaviour.h"
#include "board/Board.h"
#include "platform/Ports.h"
#include "timedruns/TimedRunEditor.h"

namespace varnholm {

// What a key press in the window leaves for the widgets to do.
enum class KeyOutcome {
    PassOn,        // the focused control takes the key
    Handled,
    FocusSearch,   // Tab: into the search box
    LeaveSearch,   // Enter in the search box
    TabOutOfSearch,  // Tab in the search box: leave it and let tab navigation move on
    DragCancelled, // Esc during a cell drag
};

inline constexpr const char* kWelcome =
    "欢迎使用 Ombrel：按字母键或 F1～F12 打开对应的单元格，按 Tab 键搜索，右键单击单元格填入程序、文件或网址。";

class Launcher : public TimedRunEditor, private SessionEvents {
public:
    // `dataFolder` holds shortcuts.xml, timeExecutes.xml and the icon cache.
    Launcher(LauncherPorts ports, std::string executablePath, std::string dataFolder);

    // Once, before ReadBoard: the window the core shows itself in, made after the core.
    void ShowIn(WindowPort& window, BoardView& view) { session_.ShowIn(window, view); }

    const Board& board() const { return session_.board(); }
    // What the window shows beside the board: the page, a drag under way.
    const RunState& run() const { return session_.run(); }
    const std::string& iconsDir() const { return session_.iconsDir(); }
    const TimedRunList& timeExecutes() const { return session_.timedRuns(); }

    // Start-up in three steps, so the window can be shown early and painted
    // as soon as possible:
    // ReadBoard, before the window is shown: defaults, the board file, the
    // call-up hotkey and caption (the call-up hotkey works from the moment the
    // window can be seen). Nothing is drawn; the cells' own hotkeys are noted.
    void ReadBoard();
    // DrawBoard, once the window's controls exist: the tabs, the check boxes
    // and the shown page's cells.
    void DrawBoard();
    // CompleteStart, once the window is painted: the cells' hotkeys in the
    // file's order, the start notice, the autostart question, the timed runs.
    // False when the program is to end at once.
    bool CompleteStart();
    // All three at once.
    bool Start() {
        ReadBoard();
        DrawBoard();
        return CompleteStart();
    }
    // Told once the board is read (where the files now live, say).
    void SetStartNotice(std::string text) { startNotice_ = std::move(text); }
    // Told once, where no program may grab keys and the desktop binds none for us.
    void SetBindByHandNotice(std::string text) { desktop_.SetBindByHandNotice(std::move(text)); }

    // --- cells and pages
    void OpenCell(ButtonRef button) { cells_.OpenCell(button); }
    // Shows a page (1..10): the tab, and the grid drawn again even when it is already shown.
    void ShowPage(int page) { cells_.ShowPage(page); }
    // A key pressed in the main window, with where the focus is and whether Shift is held.
    KeyOutcome Key(std::uint16_t virtualKeyCode, bool numericPad, KeyFocus focus, bool shift, bool autoRepeat);

    // --- moving a cell by dragging it onto another button
    void PressOn(std::optional<ButtonRef> underCursor) { cells_.PressOn(underCursor); }
    void DropOn(ButtonRef target) { cells_.DropOn(target); }
    void CancelDrag() { cells_.CancelDrag(); }

    // --- the cell command menu, on the cell of the button right-clicked last
    using CellMenu = CellsCore::Menu;
    CellMenu OpenCellMenu(ButtonRef button) { return cells_.OpenMenu(button); }
    void CutCell() { cells_.Cut(); }
    void CopyCellCommand() { cells_.Copy(); }
    void PasteCell() { cells_.Paste(); }
    void ClearCellCommand() { cells_.Clear(); }
    void OpenContainingFolder() { cells_.OpenContainingFolder(); }
    // The modify dialog's OK: an empty hotkey releases the cell's hotkey.
    using CellEdit = CellsCore::Edit;
    CellEdit CellForEditing() const { return cells_.ForEditing(); }
    void ModifyCell(const CellEdit& edit) { cells_.Modify(edit); }
    bool AcceptableTarget(const std::string& target) { return cells_.AcceptableTarget(target); }
    void LinkFile(const std::string& path) { cells_.LinkFile(path); }
    void LinkFolder(const std::string& path) { cells_.LinkFolder(path); }
    void LinkSite(const std::string& title, const std::string& address) { cells_.LinkSite(title, address); }
    // Files dropped from a file manager onto a button: the first one is linked.
    void DropFiles(ButtonRef button, const std::vector<std::string>& paths) { cells_.DropFiles(button, paths); }
    // Page 1..10 gets a title; the tab shows it at once.
    void SetPageTitle(int page, const std::string& title) { cells_.SetPageTitle(page, title); }

    // --- timed runs
    void MinuteTick() { timed_.MinuteTick(); }
    // The list dialog's actions; each reads a hand edit first and is written
    // to timeExecutes.xml at once.
    TimedRunList CurrentTimedRuns() override { return timed_.Current(); }
    bool AddTimedRun(const TimedRun& run) override { return timed_.Add(run); }
    bool ReplaceTimedRun(const TimedRun& shown, const TimedRun& edited) override {
        return timed_.Replace(shown, edited);
    }
    bool PauseTimedRun(const TimedRun& shown) override { return timed_.Pause(shown); }
    bool DeleteTimedRun(const TimedRun& shown) override { return timed_.Delete(shown); }
    void ConfirmTimedRuns() { timed_.Confirm(); }

    // --- the search box, the tray, options, the update check
    void Search(const std::string& text) { desktop_.Search(text); }
    void ChooseSearchService(int index) { desktop_.ChooseSearchService(index); }
    int searchService() const { return desktop_.searchService(); }
    // The tray's double click and its first item.
    void ToggleWindow();
    // `varnholm --hide` from another start.
    void HideWindow();
    void OpenHomePage() { desktop_.OpenHomePage(); }
    void LaunchUnasked(const std::string& target) { session_.LaunchUnasked(target); }
    void ApplyOptions(const Options& chosen) { desktop_.ApplyOptions(chosen); }
    UpdateCheckRequest BeginUpdateCheck() { return desktop_.BeginUpdateCheck(); }
    void ReportUpdate(int latest, bool background) { desktop_.ReportUpdate(latest, background); }
    bool BackgroundUpdateDue() const { return desktop_.BackgroundUpdateDue(); }
    void TellNoTray() { desktop_.TellNoTray(); }
    void SetVersionFileAddress(std::string address) { desktop_.SetVersionFileAddress(std::move(address)); }

    // --- find as you type
    void SetApplications(const std::vector<InstalledApp>& apps) { find_.SetApplications(apps); }
    // Made on a worker thread by FindCore::ApplicationEntries.
    void SetApplicationEntries(std::vector<Findable> entries) { find_.SetApplicationEntries(std::move(entries)); }
    std::vector<FoundItem> Find(const std::string& query) { return find_.Find(query); }
    void OpenFound(const FoundItem& item) { find_.Open(item); }
    void ShowFound(const FoundItem& item) { find_.Show(item); }
    // 添加应用程序: the installed applications to choose from, and the chosen one onto the menu's cell.
    std::vector<FoundItem> FindApplications(const std::string& query) const { return find_.FindApplications(query); }
    void LinkApplication(const FoundItem& app) { cells_.LinkApplication(app.target, app.title); }

    // --- the window
    void HotkeyPressed(std::int32_t id);
    // `varnholm --open CELL` from another start: the cell opens as its hotkey
    // would. Empty when it did; else why not, for the other start to say.
    std::string OpenNamedCell(std::string_view name) { return cells_.OpenNamed(name); }
    std::string RefusalToOpenCell(std::string_view name) const { return cells_.RefusalToOpen(name); }
    // The combination registered under an id: the call-up hotkey's or a cell's.
    std::optional<HotkeyCode> CombinationOf(std::int32_t id) const { return cells_.CombinationOf(id); }
    // Another start of the program on the same files asks for the window.
    void CallUp();
    // Another window became the active one.
    void Deactivated();
    // The window manager minimised the window (its title-bar button).
    void Minimised();
    void WindowMoved();
    // A close request from the window manager or the session; true when the program ends.
    bool CloseRequested();

    // --- menus and check boxes
    void SaveCommand();
    void ExitCommand();
    void ApplyCallUpHotkey(HotkeyCode code);
    void DragModeClicked(bool checked);
    void CentredClicked(bool checked);
    void TaskbarClicked(bool checked);

    // Something in the data folder changed: a hand edit of either file is read again.
    void FilesChanged() { session_.SyncWithDisk(); }
    // A moment after a file was found unreadable: one still unreadable and
    // unchanged is not being written any more, and the user decides.
    void RecheckFiles() { session_.RecheckFiles(); }

    // Saves shortcuts.xml and tells the user when that failed; the board keeps its state either way.
    // A file changed on disk since we last read or wrote it is read instead of overwritten.
    bool Save() { return session_.Save(); }

    // Runs a dialog of the program with auto-hide suppressed.
    template <typename F>
    auto Modal(F run) {
        return session_.Modal(std::move(run));
    }
    // Message boxes, with auto-hide suppressed while each is open.
    MessagePort& messages() { return session_.messages(); }

private:
    void BoardReplaced(const Board& before, const std::vector<CellHotkeyRecord>& hotkeysInFileOrder) override;
    void BoardSaved() override { desktop_.SyncBindings(); }
    // The tabs' titles as the board has them.
    void ShowTabs();
    void ApplyDragMode(bool on);

    DesktopHeldHotkeys hotkeys_;
    OldEntriesPort& oldEntries_;
    Session session_;
    CellsCore cells_;
    TimedRunsCore timed_;
    DesktopCore desktop_;
    FindCore find_;
    // Cell hotkeys read at start, registered once the window is painted.
    std::vector<CellHotkeyRecord> startHotkeys_;
    std::string startNotice_;
};

}  // namespace varnholm
