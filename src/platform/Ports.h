#pragma once
// Everything the launcher's logic asks of the system goes through these
// interfaces. The Linux adapters live beside this file; NullPorts.h holds the
// do-nothing and recording versions that tests and the command-line tools use.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/TargetKind.h"
#include "common/FileIo.h"
#include "requests/Request.h"

namespace varnholm {

// The main window as the logic sees it.
class WindowPort {
public:
    virtual ~WindowPort() = default;
    virtual bool IsMinimised() const = 0;
    virtual bool IsVisible() const = 0;
    // The window (or a dialog of ours) has the keyboard: the user is working in it.
    virtual bool HasKeyboard() const = 0;
    virtual void ShowNormal() = 0;
    virtual void Minimise() = 0;
    virtual void Hide() = 0;
    // The check mark of "最小时显示在任务栏中"; the box decides, not the option.
    virtual bool MinimiseInTaskbarChecked() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void KeepCentred() = 0;
    // Ends the program's event loop; the window must not refuse it.
    virtual void Quit() = 0;
};

// What the window shows of the board.
// What a button shows of its cell, handed over whole: the view reads nothing back.
struct CellPicture {
    ButtonRef button;
    int page = 1;              // the page shown (a grid button's cell is of it)
    bool inUse = false;        // false: the button is blanked
    std::string title;
    std::string path;
    CellKind kind;
    std::string iconsDir;      // the icon cache's folder
};

class BoardView {
public:
    virtual ~BoardView() = default;
    virtual void SetTabText(int tabIndex, const std::string& text) = 0;
    // Draws a button again (icon, title, tip), or blanks it when its cell is empty.
    virtual void ShowCell(const CellPicture& cell) = 0;
    virtual void SelectTab(int page) = 0;
    // The four check boxes: drag mode, topmost (never shown), keep centred, taskbar entry.
    virtual void SetCheckMarks(bool dragDrop, bool topmost, bool centred, bool taskbar) = 0;
    virtual bool CentredChecked() const = 0;
    virtual void SetCentredBox(bool checked, bool enabled) = 0;
    // Draws attention to a cell's button, so people learn where it lives.
    virtual void FlashCell(ButtonRef button) = 0;
};

// Work the core asks to be done a moment from now, by the program's own timers.
class LaterPort {
public:
    virtual ~LaterPort() = default;
    // A settings file was found half-written: the core's RecheckFiles is to be
    // called once the file has had a moment to be finished.
    virtual void RecheckFilesSoon() = 0;
};

// Message boxes. Every box of the program goes through here.
class MessagePort {
public:
    virtual ~MessagePort() = default;
    // OK only, the application's name as caption.
    virtual void Tell(const std::string& text) = 0;
    // OK only, no icon, a caption of its own.
    virtual void Notify(const std::string& text, const std::string& caption) = 0;
    // OK only, caption "错误".
    virtual void Fail(const std::string& text) = 0;
    // Yes / No; true for Yes.
    virtual bool Ask(const std::string& text, const std::string& caption) = 0;
    // The same question without the question icon (the drop's 是否覆盖？).
    virtual bool AskPlain(const std::string& text, const std::string& caption) { return Ask(text, caption); }
    // A question whose default (Enter) is No: an offer that changes what the user has.
    virtual bool AskDefaultNo(const std::string& text, const std::string& caption) { return Ask(text, caption); }
};

// Opens a target text with the desktop: never through a shell, never waited for.
class TargetOpener {
public:
    virtual ~TargetOpener() = default;
    virtual void Open(const std::string& target) = 0;
    // Whether opening the text would do something: a file or folder here, an
    // address, a program on the search path. (Fakes open anything.)
    virtual bool Understands(const std::string& /*target*/) const { return true; }
};

// Why a hotkey registration failed.
enum class HotkeyResult {
    Registered,
    NoSuchKey,       // the key has no key on this keyboard (or is 0)
    TakenElsewhere,  // another program or the display server holds the combination
    HeldByOtherId,   // we hold the combination under another id
    IdHoldsOther,    // this id already holds another combination
};

// Global hotkeys of the main window. Registering an id again with the
// combination it already holds succeeds and changes nothing.
class HotkeyPort {
public:
    virtual ~HotkeyPort() = default;
    virtual HotkeyResult Register(std::int32_t id, HotkeyCode code) = 0;
    virtual void Unregister(std::int32_t id) = 0;
};

// Local time, for the minute scheduler and the weekly update check.
class ClockPort {
public:
    virtual ~ClockPort() = default;
    virtual std::tm Now() const = 0;
    // Seconds since the epoch, for names that must differ from one moment to the next.
    virtual std::time_t Timestamp() const {
        std::tm now = Now();
        return std::mktime(&now);
    }
};

// The entry that starts the launcher with the desktop session.
class AutostartPort {
public:
    virtual ~AutostartPort() = default;
    virtual bool Exists() const = 0;
    virtual IoResult Create(const std::string& executablePath) = 0;
    virtual IoResult Remove() = 0;
};

// What the disk holds at a path, for the core's rules about targets.
class FileSystemPort {
public:
    virtual ~FileSystemPort() = default;
    virtual PathKind KindAt(const std::string& path) = 0;
};

// A download to a file that replaces the file only when complete.
class DownloadPort {
public:
    virtual ~DownloadPort() = default;
    virtual IoResult Download(const std::string& url, const std::string& destination) = 0;
    // From another thread: a download under way ends at once, failed, and
    // its destination is left alone. Called when the program quits.
    virtual void Cancel() {}
};

// An application the desktop's menus offer (a .desktop file it shows).
struct InstalledApp {
    std::string name;         // the Chinese name where the file has one
    std::string otherName;    // the session's own name for it, when that differs
    std::string desktopFile;  // opened as a .desktop file is
    std::string executable;
    std::string icon;         // a theme icon name, or a path
};

// What a new board may start with: the desktop's everyday programs (its
// default web browser, file manager, terminal and text editor, the user's
// GNOME favourites) and the user's home, documents and downloads folders.
struct StarterItem {
    std::string title;
    std::string target;  // a .desktop file or a folder
    friend bool operator==(const StarterItem&, const StarterItem&) = default;
};

class StarterPort {
public:
    virtual ~StarterPort() = default;
    virtual std::vector<StarterItem> EverydayItems() = 0;
};

// The installed applications; may be called from a worker thread.
class ApplicationsPort {
public:
    virtual ~ApplicationsPort() = default;
    virtual std::vector<InstalledApp> InstalledApplications() = 0;
};

// Leftovers of older versions in the desktop's file-manager menus.
class OldEntriesPort {
public:
    virtual ~OldEntriesPort() = default;
    virtual void RemoveOldContextMenuEntries() = 0;
};

// A key binding the desktop itself keeps, for a desktop where no program may
// grab keys: the combination, what the launcher is asked when it is pressed
// (toggle, open cell 1000) and what it does, as the desktop's settings list it.
struct DesktopBinding {
    HotkeyCode combination;
    Request request;
    std::string description;
    friend bool operator==(const DesktopBinding&, const DesktopBinding&) = default;
};

// A combination of ours the desktop already uses for something of its own:
// the desktop's press goes there, never to us.
struct BindingClash {
    DesktopBinding binding;
    std::string heldBy;  // what the desktop calls it ("panel-run-dialog", the user's shortcut's name)
    friend bool operator==(const BindingClash&, const BindingClash&) = default;
};

// The desktop's own keyboard shortcuts (GNOME's custom shortcuts).
class DesktopBindingsPort {
public:
    virtual ~DesktopBindingsPort() = default;
    // A desktop whose shortcuts we can keep, and on which no global hotkey of ours works.
    virtual bool Available() = 0;
    // The user is asked once before the desktop's settings are written.
    virtual bool NeedsConsent() { return true; }
    // The desktop's shortcuts of ours become exactly these; the user's own stay
    // as they are. "" when done, else why not.
    virtual std::string Bind(const std::vector<DesktopBinding>& bindings) = 0;
    // Those of `bindings` the desktop keeps for itself; a desktop that says
    // so itself (the portal) answers nothing here.
    virtual std::vector<BindingClash> Clashes(const std::vector<DesktopBinding>&) { return {}; }
    // The desktop's name in what the user is told.
    virtual std::string Name() const { return "桌面"; }
};

}  // namespace varnholm
