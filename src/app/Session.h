#pragma once
// What every part of the core shares: the board and the timed runs as the
// data folder holds them, the run-time state, the message boxes, and the one
// rule for a command that changes a file: hand edits read first, then the
// change, then the save, which keeps an edit that landed meanwhile and tells
// the user of a failure.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/RunState.h"
#include "app/WindowBehaviour.h"
#include "board/Board.h"
#include "common/FileIo.h"
#include "platform/Ports.h"
#include "settings/SettingsFiles.h"
#include "timedruns/TimedRun.h"

namespace varnholm {

// The core's ports but the window's: the core exists before the widgets that
// show it, and is handed them once they do (Launcher::ShowIn).
struct LauncherPorts {
    MessagePort& messages;
    TargetOpener& opener;
    HotkeyPort& hotkeys;
    AutostartPort& autostart;
    OldEntriesPort& oldEntries;
    ClockPort& clock;
    DownloadPort& download;
    FileSystemPort& disk;
    DesktopBindingsPort* desktopBindings = nullptr;  // where the desktop keeps our shortcuts itself
    StarterPort* starter = nullptr;                  // what a first start may offer for page 1
    LaterPort* later = nullptr;                      // the program's timers, for work a moment from now
};

// What the session tells the parts that draw the board and hold its keys.
class SessionEvents {
public:
    virtual ~SessionEvents() = default;
    // A hand edit of shortcuts.xml was read and is now the board; `before` is
    // the board it replaced. The new cells' hotkeys come in the file's order.
    virtual void BoardReplaced(const Board& before, const std::vector<CellHotkeyRecord>& hotkeysInFileOrder) = 0;
    // shortcuts.xml was written.
    virtual void BoardSaved() = 0;
};

class Session {
public:
    // `dataFolder` holds shortcuts.xml, timeExecutes.xml and the icon cache.
    Session(const LauncherPorts& ports, std::string dataFolder, SessionEvents& events);

    // The window the session shows itself in: handed over once, before the board is read.
    void ShowIn(WindowPort& window, BoardView& view) {
        window_ = &window;
        view_ = &view;
    }
    WindowPort& window() { return *window_; }
    BoardView& view() { return *view_; }

    ClockPort& clock() { return clock_; }
    // No shortcuts.xml was there when the start read the board: a first start.
    bool firstStart() const { return firstStart_; }
    Board& board() { return board_; }
    const Board& board() const { return board_; }
    RunState& run() { return run_; }
    const RunState& run() const { return run_; }
    TimedRunList& timedRuns() { return timeExecutes_; }
    const TimedRunList& timedRuns() const { return timeExecutes_; }
    const std::string& dataFolder() const { return dataFolder_; }
    const std::string& iconsDir() const { return iconsDir_; }
    AutoHideSuppression& suppression() { return suppression_; }
    // Message boxes, with auto-hide suppressed while each is open.
    MessagePort& messages() { return messages_; }
    const TargetOpener& opener() const { return opener_; }

    // Reads shortcuts.xml over the defaults (the defaults alone when there is
    // none); an unreadable file is set aside and the user told. Returns the
    // cells' hotkeys in the file's order, for the caller to register.
    std::vector<CellHotkeyRecord> ReadBoardFile();
    void ReadTimedRunsFile();

    // Reads what someone else changed in either file since we last read or wrote it.
    void SyncWithDisk();
    // A moment after a file was found unreadable: one still unreadable and
    // unchanged is not being written any more, and the user decides.
    void RecheckFiles();

    // Saves shortcuts.xml and tells the user when that failed; the board keeps its state either way.
    // A file changed on disk since we last read or wrote it is read instead of overwritten.
    bool Save();
    // The same rule for timeExecutes.xml. `userChange`: the user is told when
    // a hand edit kept the change from being written.
    bool SaveTimedRuns(bool userChange = true);

    // Every command that changes a file goes through one of these. `change`
    // returns false when there is nothing to write.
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

    // The window goes aside and the target opens; nothing for an empty target.
    void Launch(std::string_view target);
    // A cell's target, or a box when it names a file that is not there (the
    // window then stays, so the user can mend or clear the cell at once).
    void LaunchCell(const std::string& target);
    // A launch the user did not ask for at that moment (a timed run, the
    // background update's answer): the window stays while a dialog of ours is open.
    void LaunchUnasked(const std::string& target);
    void EndProgram();

private:
    // Every box goes through here, so none can be shown with auto-hide on.
    class SuppressingMessages : public MessagePort {
    public:
        SuppressingMessages(MessagePort& inner, Session& session) : inner_(inner), session_(session) {}
        void Tell(const std::string& text) override { session_.Modal([&] { inner_.Tell(text); }); }
        void Notify(const std::string& text, const std::string& caption) override {
            session_.Modal([&] { inner_.Notify(text, caption); });
        }
        void Fail(const std::string& text) override { session_.Modal([&] { inner_.Fail(text); }); }
        bool Ask(const std::string& text, const std::string& caption) override {
            return session_.Modal([&] { return inner_.Ask(text, caption); });
        }
        bool AskPlain(const std::string& text, const std::string& caption) override {
            return session_.Modal([&] { return inner_.AskPlain(text, caption); });
        }
        bool AskDefaultNo(const std::string& text, const std::string& caption) override {
            return session_.Modal([&] { return inner_.AskDefaultNo(text, caption); });
        }

    private:
        MessagePort& inner_;
        Session& session_;
    };

    // A file that a hand edit made unreadable while we run: an editor may be
    // half-way through its save, so it is neither set aside nor overwritten at once.
    struct UnreadableEdit {
        FileStamp stamp;       // the file as it was last found unreadable
        bool decided = false;  // the user chose to keep it: wait for it to become readable
    };

    std::string BoardPath() const;
    std::string TimedRunsPath() const;
    void ReloadBoard();
    void ReloadTimedRuns();
    // Sets the file aside and says so; true when it was kept aside (and may be written over).
    bool TellUnreadable(const std::string& path, const std::string& reason, bool running = false);
    // Returns true when the memory's version is to be written over the file (set aside first).
    bool UnreadableWhileRunning(const std::string& path, const std::string& reason,
                                std::optional<UnreadableEdit>& edit);

    Board board_;
    RunState run_;
    TimedRunList timeExecutes_;
    std::string dataFolder_;
    std::string iconsDir_;  // the data folder's "icons/"
    WindowPort* window_ = nullptr;
    BoardView* view_ = nullptr;
    LaterPort* later_;
    TargetOpener& opener_;
    FileSystemPort& disk_;
    ClockPort& clock_;
    SessionEvents& events_;
    AutoHideSuppression suppression_;
    SuppressingMessages messages_;
    FileStamp boardStamp_;  // shortcuts.xml as we last read or wrote it
    FileStamp timedStamp_;
    std::optional<UnreadableEdit> boardEdit_, timedEdit_;
    bool settleTimePassed_ = false;
    bool firstStart_ = false;  // no board file when the start read it
};

}  // namespace varnholm
