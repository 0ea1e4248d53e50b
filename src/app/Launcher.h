#pragma once
// The application core: owns the board and the timed runs and carries out
// every user command. Widgets turn events into these calls and draw what the
// core tells the view; everything the system does goes through the ports.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/RunState.h"
#include "app/WindowBehaviour.h"
#include "common/FileIo.h"
#include "find/FindAsYouType.h"
#include "board/Board.h"
#include "platform/Ports.h"
#include "settings/CXML.h"
#include "timedruns/Scheduler.h"
#include "timedruns/TimeExecute.h"
#include "timedruns/TimedRunEditor.h"

namespace varnholm {

// What an update check downloads, copied for a worker thread.
struct UpdateCheckRequest {
    std::string address;
    std::string destination;  // version.ini in the data folder
    DownloadPort& download;
    // Downloads the version file and reads its number; 0 when that failed.
    int FetchLatestVersion() const;
};

struct LauncherPorts {
    WindowPort& window;
    BoardView& view;
    MessagePort& messages;
    TargetOpener& opener;
    HotkeyPort& hotkeys;
    AutostartPort& autostart;
    OldEntriesPort& oldEntries;
    ClockPort& clock;
    DownloadPort& download;
    FileSystemPort& disk;
    DesktopBindingsPort* desktopBindings = nullptr;  // where the desktop keeps our shortcuts itself
};

// One line of the find-as-you-type list.
struct FoundItem {
    bool isCell;
    std::string title;
    std::string place;   // "3·A", "F5", or "应用" for an application
    std::string target;  // a cell's path, an application's .desktop file
    std::string icon;    // an application's theme icon
    ButtonRef button;    // a cell's button
    int page = 0;
};

// A found item as a screen reader says it: "计算器 — 第 3 页 Q", "终端 — 应用".
std::string SpokenName(const FoundItem& item);

// What a key press in the window leaves for the widgets to do.
enum class KeyOutcome {
    PassOn,        // the focused control takes the key
    Handled,
    FocusSearch,   // Tab: into the search box
    LeaveSearch,   // Enter in the search box
    TabOutOfSearch,  // Tab in the search box: leave it and let tab navigation move on
    DragCancelled, // Esc during a cell drag
};

class Launcher : public TimedRunEditor {
public:
    // `dataFolder` holds shortcuts.xml, timeExecutes.xml and the icon cache.
    Launcher(LauncherPorts ports, std::string executablePath, std::string dataFolder);

    const Board& board() const { return board_; }
    // What the window shows beside the board: the page, a drag under way.
    const RunState& run() const { return run_; }
    const std::string& iconsDir() const { return iconsDir_; }
    const TimeExecuteList& timeExecutes() const { return timeExecutes_; }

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

    // --- cells and pages
    void OpenCell(ButtonRef button);
    // Shows a page (1..10): the tab, and the grid drawn again even when it is already shown.
    void ShowPage(int page);
    // A key pressed in the main window, with where the focus is and whether Shift is held.
    KeyOutcome Key(std::uint16_t virtualKeyCode, bool numericPad, KeyFocus focus, bool shift, bool autoRepeat);

    // --- moving a cell by dragging it onto another button
    void PressOn(std::optional<ButtonRef> underCursor);
    void DropOn(ButtonRef target);
    void CancelDrag();

    // --- the cell command menu, on the cell of the button right-clicked last
    struct CellMenu {
        bool cellInUse;  // modify, cut, copy, clear
        bool canPaste;
    };
    CellMenu OpenCellMenu(ButtonRef button);
    void CutCell();
    void CopyCellCommand();
    void PasteCell();
    void ClearCellCommand();
    void OpenContainingFolder();
    // The modify dialog's OK: an empty hotkey releases the cell's hotkey.
    struct CellEdit {
        std::string title;
        std::string target;
        HotkeyCode hotkey;
    };
    CellEdit CellForEditing() const;
    void ModifyCell(const CellEdit& edit);
    void LinkFile(const std::string& path);
    void LinkFolder(const std::string& path);
    void LinkSite(const std::string& title, const std::string& address);
    // Files dropped from a file manager onto a button: the first one is linked.
    void DropFiles(ButtonRef button, const std::vector<std::string>& paths);
    // Page 1..10 gets a title; the tab shows it at once.
    void SetPageTitle(int page, const std::string& title);

    // --- timed runs
    // Once a minute (or more often): opens every run due in the minutes not checked yet.
    void MinuteTick();
    // The list dialog's actions; each reads a hand edit first and is written
    // to timeExecutes.xml at once.
    TimeExecuteList CurrentTimedRuns() override;
    bool AddTimedRun(const TimeExecute& run) override;
    bool ReplaceTimedRun(const TimeExecute& shown, const TimeExecute& edited) override;
    bool PauseTimedRun(const TimeExecute& shown) override;
    bool DeleteTimedRun(const TimeExecute& shown) override;
    // 执行: written, and the user told how many runs the timer now has.
    void ConfirmTimedRuns();

    // --- the search box, the tray, options, the update check
    // Opens the chosen service's result page for the text; an empty text opens nothing.
    void Search(const std::string& text);
    void ChooseSearchService(int index);
    int searchService() const { return searchService_; }
    // The tray's double click and its first item.
    void ToggleWindow();
    // `varnholm --hide` from another start.
    void HideWindow();
    void OpenHomePage();
    // A launch the user did not ask for at that moment (a timed run, the
    // background update's answer): the window stays while a dialog of ours is open.
    void LaunchUnasked(const std::string& target);
    // The options dialog's OK: the four options, the autostart entry made or removed, saved.
    void ApplyOptions(const Options& chosen);
    // Around a check: auto-hide stays off from Begin to Report, which runs on
    // the interface's thread. Begin hands out what the download needs, so the
    // worker thread reads nothing of the core.
    UpdateCheckRequest BeginUpdateCheck();
    void ReportUpdate(int latest, bool background);
    // The background check runs when the clock says Sunday.
    bool BackgroundUpdateDue() const;
    // The version file's address: the build's, or VARNHOLM_VERSION_URL for a test server.
    static std::string VersionFileAddress();

    // --- find as you type
    // The installed applications, read on a worker thread; they join the search from now on.
    void SetApplications(const std::vector<InstalledApp>& apps);
    std::vector<FoundItem> Find(const std::string& query);
    // Enter on a found line: a cell opens as its key would open it, an application as its .desktop file.
    void OpenFound(const FoundItem& item);
    // Shift+Enter on a found cell: its page is shown and its button flashes.
    void ShowFound(const FoundItem& item);

    // --- the window
    void HotkeyPressed(std::int32_t id);
    // `varnholm --open CELL` from another start: the cell opens as its hotkey
    // would. Empty when it did; else why not, for the other start to say.
    std::string OpenNamedCell(std::string_view name);
    // The combination registered under an id: the call-up hotkey's or a cell's.
    std::optional<HotkeyCode> CombinationOf(std::int32_t id) const;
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
    void FilesChanged();
    // A moment after a file was found unreadable: one still unreadable and
    // unchanged is not being written any more, and the user decides.
    void RecheckFiles();

    // Saves shortcuts.xml and tells the user when that failed; the board keeps its state either way.
    // A file changed on disk since we last read or wrote it is read instead of overwritten.
    bool Save();

    // Runs a dialog of the program with auto-hide suppressed.
    template <typename F>
    auto Modal(F run) {
        suppression_.DialogOpened();
        struct Closer {
            AutoHideSuppression& s;
            ~Closer() { s.DialogClosed(); }
        } closer{suppression_};
        return run();
    }
    // Message boxes, with auto-hide suppressed while each is open.
    MessagePort& messages() { return messages_; }

private:
    // Every box goes through here, so none can be shown with auto-hide on.
    class SuppressingMessages : public MessagePort {
    public:
        SuppressingMessages(MessagePort& inner, Launcher& core) : inner_(inner), core_(core) {}
        void Tell(const std::string& text) override { core_.Modal([&] { inner_.Tell(text); }); }
        void Notify(const std::string& text, const std::string& caption) override {
            core_.Modal([&] { inner_.Notify(text, caption); });
        }
        void Fail(const std::string& text) override { core_.Modal([&] { inner_.Fail(text); }); }
        bool Ask(const std::string& text, const std::string& caption) override {
            return core_.Modal([&] { return inner_.Ask(text, caption); });
        }

    private:
        MessagePort& inner_;
        Launcher& core_;
    };

    // Draws the cells in use of the function row and the shown page.
    void RefreshIcons();

    void LoadBoard(const std::string& path);
    // On a desktop that keeps shortcuts itself: asked once whether it should
    // keep ours; from then on its shortcuts follow the board's hotkeys.
    void OfferDesktopBindings();
    void SyncDesktopBindings();
    std::string DesktopBindingsChoicePath() const;
    void LoadTimedRuns();
    // Cell hotkeys read at start, registered once the window is painted.
    std::vector<CellHotkeyRecord> startHotkeys_;
    void RegisterCellHotkeys(const std::vector<CellHotkeyRecord>& inFileOrder);
    // Reads what someone else changed before a command changes the board.
    void SyncWithDisk();
    void ReloadBoard();
    void ReloadTimedRuns();
    std::string BoardPath() const;
    std::string TimedRunsPath() const;
    void AskAutostart();
    void ApplyDragMode(bool on);
    // Sets the file aside and says so; true when it was kept aside (and may be written over).
    bool TellUnreadable(const std::string& path, const std::string& reason, bool running = false);
    void EndProgram();
    // Makes the autostart entry; false when the program file is gone (the program then ends).
    bool CreateAutostart();
    // `userChange`: the user is told when a hand edit kept the change from being written.
    bool SaveTimedRuns(bool userChange = true);
    // Every command that changes a file goes through one of these: hand edits
    // read first, then the change, then the save (which keeps an edit that
    // landed meanwhile and tells of a failure). `change` returns false when
    // there is nothing to write.
    template <typename Change>
    bool ChangeBoard(Change change) {
        SyncWithDisk();
        return change() && Save();
    }
    template <typename Change>
    bool ChangeTimedRuns(Change change) {
        SyncWithDisk();
        return change() && SaveTimedRuns();
    }
    // The record the list showed, as it is now (hand edits read), or null after telling the user it is gone.
    TimeExecute* ShownTimedRun(const TimeExecute& shown);
    // The cell of the button the menu was opened on, or null.
    ShortcutEntry* MenuCell();
    // Stores a linked target in the cell; the hotkey stays as it is (an emptied cell's goes).
    bool Link(ButtonRef button, const std::string& path, const std::string& kind, const std::string& title);
    bool Paste();
    // Releases a combination no cell holds any more (copies share theirs).
    void ReleaseIfUnused(std::int32_t id);
    void TakeToClipboard(bool cut);
    std::string TitleForFile(const std::string& path);
    // Opens a cell's target, or tells the user when it names a file that is not there.
    void LaunchCell(const std::string& target);

    Board board_;
    RunState run_;
    std::string dataFolder_;
    std::string iconsDir_;  // the data folder's "icons/"
    TimeExecuteList timeExecutes_;
    WindowPort& window_;
    BoardView& view_;
    TargetOpener& opener_;
    HotkeyPort& hotkeys_;
    AutostartPort& autostart_;
    OldEntriesPort& oldEntries_;
    ClockPort& clock_;
    DownloadPort& download_;
    FileSystemPort& disk_;
    DesktopBindingsPort* desktopBindings_;
    int searchService_ = 0;  // Baidu at every start
    std::vector<Findable> applications_;
    std::unordered_map<std::string, std::string> initials_;  // title -> pinyin initials
    MinuteCursor minutes_;
    std::string executablePath_;
    AutoHideSuppression suppression_;
    SuppressingMessages messages_;
    std::string startNotice_;
    FileStamp boardStamp_;  // shortcuts.xml as we last read or wrote it
    FileStamp timedStamp_;
    // A file that a hand edit made unreadable while we run: an editor may be
    // half-way through its save, so it is neither set aside nor overwritten at once.
    struct UnreadableEdit {
        FileStamp stamp;       // the file as it was last found unreadable
        bool decided = false;  // the user chose to keep it: wait for it to become readable
    };
    std::optional<UnreadableEdit> boardEdit_, timedEdit_;
    bool settleTimePassed_ = false;
    // Returns true when the memory's version is to be written over the file (set aside first).
    bool UnreadableWhileRunning(const std::string& path, const std::string& reason,
                                std::optional<UnreadableEdit>& edit);
};

}  // namespace varnholm
