#pragma once
// Opens targets the way a Linux desktop does: an executable is started
// directly, a .desktop file through its application, anything else through
// the user's default handler. The whole text is one argument; no shell.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Ports.h"

namespace varnholm {

enum class TargetKind { Nothing, Executable, DesktopEntry, DefaultHandler };

TargetKind ClassifyTarget(const std::string& target);

// The command line that opens a target of that kind.
std::vector<std::string> OpenCommand(TargetKind kind, const std::string& target);

// What opens a file or folder, judged as xdg-open (xdg-utils 1.1) judges it:
// from the variables it reads (`variable` gives one, empty when unset) and,
// with no desktop named, XFCE's marks on the root window (`xfceMarks`, asked
// only then).
//   Gio      where xdg-open would come to GIO's default handler (`gio open`:
//            GNOME, Cinnamon, MATE, XFCE without exo-open) or read the same
//            mimeapps.list files itself (a desktop it does not know: openbox,
//            i3, a bare X session);
//   Exo      XFCE with exo-open, which xdg-open runs after a first `exo-open
//            --help` to see that it works (a second program start spared):
//            a folder goes to exo-open, for XFCE's preferred file manager; a
//            file to `gio open`, as exo-open hands a file to GIO's default
//            handler (one program start fewer again), and to exo-open when
//            GIO knows no handler for it;
//   XdgOpen  where it hands the path to a desktop's own opener (KDE, LXDE,
//            Deepin, Enlightenment) or to the portal of a sandbox.
enum class PathOpener { XdgOpen, Gio, Exo };
PathOpener PathOpenerFor(const std::function<std::string(const char*)>& variable, bool exoOpenInstalled,
                         const std::function<bool()>& xfceMarks, bool sandboxed);

// An existing file or folder where paths open through GIO: `gio open`, and
// xdg-open as before (exo-open on XFCE) when GIO knows no handler for it. `gio open` is what
// xdg-open itself runs on GNOME; where xdg-open reads mimeapps.list itself,
// GIO chooses as the file managers do, and the shell script's round of
// helper programs (about 150 ms before the program starts) is spared. The
// path is the shell's first argument, never part of its script.
std::vector<std::string> OpenPathCommand(const std::string& absolutePath, PathOpener paths);
// A folder on XFCE: exo-open, as xdg-open would run it.
std::vector<std::string> ExoOpenCommand(const std::string& absolutePath);

// Starts a program detached from us: in a session of its own, never our
// child (so never our zombie), without the launcher's own session variables.
// Returns false when the program could not be started. `program`, when given, is the file run
// with these arguments (argv[0] as it was written); else argv[0] is looked up as execvp would.
bool SpawnDetached(const std::vector<std::string>& argv, const std::string& program = {});

// A relative target that names a file where the launcher runs becomes that
// file's full path: it is classified, and started, as that file, and a bare
// name never picks up another program of the same name on PATH.
std::string AbsoluteTarget(const std::string& target);

// "www.example.com" or "example.org/page" gets "https://" in front, a host with
// a port and no dot ("localhost:8080") "http://"; anything
// else (a scheme already, a name with spaces, a file) is left as it is.
std::string WithWebScheme(const std::string& target);

// A typed target whose first word names a program on the search path
// ("mousepad", "thunar ~/文档"): that program's path and the other words as
// its arguments (split at spaces, a leading "~" the home folder), run without
// a shell. Nothing for a path, an address or a name found on no folder of `searchPath`.
std::vector<std::string> ProgramCommand(const std::string& target, const std::string& searchPath, const std::string& home);
// The executable file `name` (a bare name) is in the first absolute folder of `searchPath`; empty when none.
std::string ProgramOnSearchPath(const std::string& name, const std::string& searchPath);
// A regular file we may execute.
bool IsProgramFile(const std::string& path);

// An application's entry that asks for no more than a program and its arguments (PlainLaunchOf):
// started as the desktop's own launcher starts it, without `gio launch` and the wrapper it runs in
// front of the program (two program starts, 5 to 10 ms before the program's own). The program is
// found by its path or, a bare name, on `searchPath`, as its TryExec program must be; its words
// are passed as written. Empty where GIO starts the entry: anything more, a program not found,
// or a search path with a relative folder in it (GIO would look there, in the home folder).
struct EntryCommand {
    std::string program;            // the file to run
    std::vector<std::string> argv;  // argv[0] as the entry writes it
};
EntryCommand PlainEntryCommand(const std::string& entryPath, const std::string& searchPath);

// Opens targets in order on a thread of its own: starting a program takes a
// few milliseconds, and a minute with a thousand timed runs must not hold the
// window for seconds. What is queued when it goes is still opened.
class DesktopOpener : public TargetOpener {
public:
    DesktopOpener() = default;
    ~DesktopOpener() override;
    // Returns at once; a relative target is read against the folder we run in now.
    void Open(const std::string& target) override;
    bool Understands(const std::string& target) const override;

    // Whether the root window carries XFCE's marks (_DT_SAVE_MODE "xfce4", an
    // XFCE_DESKTOP_WINDOW property), which xdg-open looks for when no desktop
    // is named; asked on the thread that calls Open. Unset, they count as there.
    std::function<bool()> xfceMarksOnRoot;

private:
    struct Job {
        std::string target;
        PathOpener paths;  // judged when asked for: the desktop is read where Open is called
    };
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread worker_;  // started by the first target
};


}  // namespace varnholm
