#include "platform/linux/DesktopOpener.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/FileIo.h"
#include "desktop/DesktopEntry.h"
#include "platform/linux/SpawnAttributes.h"
#include "platform/linux/XfceHelpers.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

extern char** environ;

namespace varnholm {
namespace {

bool EndsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Variables that describe the launcher's own session and would confuse the child.
bool Inherited(const char* entry) {
    static const char* const kDropped[] = {"DESKTOP_AUTOSTART_ID=", "QT_QPA_PLATFORM=", "QT_SCALE_FACTOR=",
                                           "QT_AUTO_SCREEN_SCALE_FACTOR=", "QT_PLUGIN_PATH=",
                                           "QT_QPA_PLATFORM_PLUGIN_PATH=", "XDG_ACTIVATION_TOKEN=",
                                           "DESKTOP_STARTUP_ID="};
    for (const char* prefix : kDropped)
        if (std::strncmp(entry, prefix, std::strlen(prefix)) == 0) return false;
    return true;
}

// A program or a script, not a document that merely carries the execute bit
// (as every file on a FAT or SMB volume does).
bool LooksRunnable(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char head[4] = {};
    const ssize_t n = read(fd, head, sizeof head);
    close(fd);
    return (n >= 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0) || (n >= 2 && head[0] == '#' && head[1] == '!');
}

}  // namespace

TargetKind ClassifyTarget(const std::string& target) {
    if (target.empty()) return TargetKind::Nothing;
    struct stat st {};
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (EndsWith(target, ".desktop")) return TargetKind::DesktopEntry;
        if (access(target.c_str(), X_OK) == 0 && LooksRunnable(target)) return TargetKind::Executable;
    }
    return TargetKind::DefaultHandler;
}

std::vector<std::string> OpenCommand(TargetKind kind, const std::string& target) {
    // A text that starts with "-" would be read as an option of the helper: "./" makes it a path.
    const std::string safe = !target.empty() && target[0] == '-' ? "./" + target : target;
    switch (kind) {
        case TargetKind::Nothing: return {};
        case TargetKind::Executable: return {safe};
        case TargetKind::DesktopEntry: return {"gio", "launch", safe};
        case TargetKind::DefaultHandler: return {"xdg-open", safe};
    }
    return {};
}

PathOpener PathOpenerFor(const std::function<std::string(const char*)>& variable, bool exoOpenInstalled,
                         const std::function<bool()>& xfceMarks, bool sandboxed) {
    using enum PathOpener;
    if (sandboxed) return XdgOpen;  // xdg-open asks the portal
    // The desktop as xdg-open's detectDE finds it, first from XDG_CURRENT_DESKTOP by its exact names.
    const std::string current = variable("XDG_CURRENT_DESKTOP");
    if (current == "Cinnamon" || current == "X-Cinnamon" || current.rfind("GNOME", 0) == 0 || current == "MATE" ||
        current == "LXQt" || current == "X-Generic")
        return Gio;
    if (current == "XFCE") return exoOpenInstalled ? Exo : Gio;
    if (current == "ENLIGHTENMENT" || current == "KDE" || current == "LXDE" || current == "DEEPIN" ||
        current == "Deepin" || current == "deepin")
        return XdgOpen;
    // Then the older signs, in its order.
    if (!variable("KDE_FULL_SESSION").empty()) return XdgOpen;
    if (!variable("GNOME_DESKTOP_SESSION_ID").empty() || !variable("MATE_DESKTOP_SESSION_ID").empty()) return Gio;
    // It asks the session bus for GNOME (gio then), then looks for XFCE's marks on the root
    // window (exo-open then, where installed).
    if (exoOpenInstalled && xfceMarks()) return Exo;
    if (variable("DESKTOP").rfind("Enlightenment", 0) == 0) return XdgOpen;
    if (!variable("LXQT_SESSION_CONFIG").empty()) return Gio;
    const std::string session = variable("DESKTOP_SESSION");
    return session != "LXDE" && session != "Lubuntu" ? Gio : XdgOpen;
}

std::vector<std::string> ExoOpenCommand(const std::string& absolutePath) { return {"exo-open", absolutePath}; }

std::vector<std::string> OpenPathCommand(const std::string& absolutePath, PathOpener paths) {
    const char* script = paths == PathOpener::Exo ? "gio open \"$1\" 2>/dev/null || exec exo-open \"$1\""
                                                  : "gio open \"$1\" 2>/dev/null || exec xdg-open \"$1\"";
    return {"/bin/sh", "-c", script, "sh", absolutePath};
}

namespace {

struct SpawnRequest {
    const char* program;
    char* const* argv;
    char* const* envp;
    const posix_spawnattr_t* attr;
    const posix_spawn_file_actions_t* files;
    int error;
};

// Runs in a child that shares our memory while we wait (vfork semantics):
// it starts the program and ends at once, so the program is never our child.
int SpawnFromMiddle(void* arg) {
    auto* request = static_cast<SpawnRequest*>(arg);
    pid_t program = 0;
    request->error = posix_spawnp(&program, request->program, request->files, request->attr, request->argv,
                                  request->envp);
    _exit(0);
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& args, const std::string& program) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (Inherited(*e)) envp.push_back(*e);
    envp.push_back(nullptr);

    // The program gets a session of its own, default signal handling, no
    // blocked signals, no stdin of ours and the home folder to work in.
    posix_spawnattr_t attr;
    InitCleanSignals(attr, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const char* home = getenv("HOME");
    struct stat homeStat {};
    const bool homeUsable = home && *home && stat(home, &homeStat) == 0 && S_ISDIR(homeStat.st_mode);
    posix_spawn_file_actions_addchdir_np(&files, homeUsable ? home : "/");

    // Neither fork copies the launcher's memory: the middle process shares it
    // and the program is started with posix_spawn, so a launch costs about
    // what a plain spawn costs.
    SpawnRequest request{program.empty() ? argv[0] : program.c_str(), argv.data(), envp.data(), &attr, &files, -1};
    std::vector<char> stack(256 * 1024);
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);  // no handler of ours may run in the shared-memory child
    const pid_t middle = clone(SpawnFromMiddle, stack.data() + stack.size(), CLONE_VM | CLONE_VFORK | SIGCHLD, &request);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (middle > 0) {
        while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return middle > 0 && request.error == 0;
}

std::string AbsoluteTarget(const std::string& target) {
    if (target.empty() || target[0] == '/') return target;
    struct stat st {};
    if (stat(target.c_str(), &st) != 0) return target;  // an address, or a name only the handler knows
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return target;
    return JoinPath(cwd, target);
}

std::string ProgramOnSearchPath(const std::string& name, const std::string& searchPath) {
    if (name.empty() || name.find('/') != std::string::npos) return {};
    for (std::size_t at = 0; at <= searchPath.size();) {
        const std::size_t end = std::min(searchPath.find(':', at), searchPath.size());
        const std::string folder = searchPath.substr(at, end - at);
        at = end + 1;
        if (folder.empty() || folder[0] != '/') continue;  // the folder we happen to run in is no search path
        if (const std::string candidate = JoinPath(folder, name); IsProgramFile(candidate)) return candidate;
    }
    return {};
}

bool IsProgramFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> ProgramCommand(const std::string& target, const std::string& searchPath, const std::string& home) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < target.size();) {
        const std::size_t end = std::min(target.find(' ', at), target.size());
        if (end > at) words.push_back(target.substr(at, end - at));
        at = end + 1;
    }
    // A name, not a path or an address: "a/b", "x:y" and "-opt" are never looked up.
    if (words.empty() || words[0].find_first_of("/:") != std::string::npos || words[0][0] == '-' ||
        words[0][0] == '.')
        return {};
    const std::string program = ProgramOnSearchPath(words[0], searchPath);
    if (program.empty()) return {};
    words[0] = program;
    for (std::size_t i = 1; i < words.size(); ++i)
        if (!home.empty() && (words[i] == "~" || words[i].rfind("~/", 0) == 0)) words[i] = home + words[i].substr(1);
    return words;
}

EntryCommand PlainEntryCommand(const std::string& entryPath, const std::string& searchPath) {
    for (std::size_t at = 0; at <= searchPath.size();) {
        const std::size_t end = std::min(searchPath.find(':', at), searchPath.size());
        if (end == at || searchPath[at] != '/') return {};
        at = end + 1;
    }
    const ReadResult file = ReadWholeFile(entryPath);
    if (file.status != ReadStatus::Ok) return {};
    std::optional<PlainLaunch> launch = PlainLaunchOf(file.content, entryPath);
    if (!launch) return {};
    const auto found = [&searchPath](const std::string& program) {
        if (program.find('/') == std::string::npos) return ProgramOnSearchPath(program, searchPath);
        return program[0] == '/' && IsProgramFile(program) ? program : std::string();
    };
    if (!launch->tryExec.empty() && found(launch->tryExec).empty()) return {};
    std::string program = found(launch->argv[0]);
    if (program.empty()) return {};
    return {std::move(program), std::move(launch->argv)};
}

std::string WithWebScheme(const std::string& target) {
    if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) return target;
    // name:port, as a local server is typed ("localhost:8080/app")
    if (const std::size_t colon = target.find(':'); colon != std::string::npos && colon > 0) {
        const std::size_t end = std::min(target.find_first_of("/?#", colon), target.size());
        const std::string host = target.substr(0, colon), port = target.substr(colon + 1, end - colon - 1);
        const bool hostOk = std::all_of(host.begin(), host.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
        });
        const bool portOk = !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        if (hostOk && portOk && target.find(' ') == std::string::npos) return "http://" + target;
    }
    // host.name[:port][/...] with no spaces: what people type into a browser's address bar
    const std::size_t end = target.find_first_of("/?#");
    const std::string host = target.substr(0, end);
    const std::size_t dot = host.rfind('.');
    if (host.empty() || dot == std::string::npos || dot == 0 || dot + 1 >= host.size()) return target;
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':')) return target;
    const std::string tld = host.substr(dot + 1, host.find(':', dot) == std::string::npos ? std::string::npos
                                                                                        : host.find(':', dot) - dot - 1);
    for (char c : tld)
        if (!std::isalpha(static_cast<unsigned char>(c))) return target;
    if (target.find(' ') != std::string::npos) return target;
    return "https://" + target;
}

namespace {

bool OnSearchPath(const char* program) {
    const char* path = getenv("PATH");
    const std::string folders = path ? path : "";
    for (std::size_t at = 0; at <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', at), folders.size());
        const std::string folder = folders.substr(at, end - at);
        at = end + 1;
        if (!folder.empty() && access(JoinPath(folder, program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

PathOpener PathOpenerHere(const std::function<bool()>& xfceMarks) {
    const auto variable = [](const char* name) {
        const char* value = getenv(name);
        return std::string(value ? value : "");
    };
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    const bool sandboxed = access("/.flatpak-info", F_OK) == 0 ||
                           (runtime && access(JoinPath(runtime, "flatpak-info").c_str(), F_OK) == 0);
    return PathOpenerFor(variable, OnSearchPath("exo-open"), xfceMarks ? xfceMarks : [] { return true; },
                               sandboxed);
}

// Opens one target now, on the calling thread.
void OpenNow(const std::string& absoluteTarget, PathOpener paths) {
    std::string resolved = absoluteTarget;
    const TargetKind kind = ClassifyTarget(resolved);
    struct stat st {};
    if (kind == TargetKind::DefaultHandler && stat(resolved.c_str(), &st) != 0) {
        // A program named as on the desktop people come from runs from the search path, with its arguments.
        const char* path = getenv("PATH");
        const char* home = getenv("HOME");
        if (std::vector<std::string> program = ProgramCommand(resolved, path ? path : "", home ? home : "");
            !program.empty()) {
            SpawnDetached(program);
            return;
        }
        // An address typed without a scheme opens in the browser.
        resolved = WithWebScheme(resolved);
    } else if (kind == TargetKind::DefaultHandler && resolved[0] == '/' && paths != PathOpener::XdgOpen) {
        // On XFCE a folder goes to the preferred file manager, which only exo-open knows; a
        // file goes where exo-open itself would hand it, to GIO's default handler.
        // That file manager is started directly where its helper file says how; exo-open finds it otherwise.
        if (paths == PathOpener::Exo && S_ISDIR(st.st_mode)) {
            const std::vector<std::string> preferred = PreferredFileManagerCommand(XfcePlacesHere(), resolved);
            SpawnDetached(preferred.empty() ? ExoOpenCommand(resolved) : preferred);
        } else {
            SpawnDetached(OpenPathCommand(resolved, paths));
        }
        return;
    }
    if (kind == TargetKind::DesktopEntry) {
        const char* path = getenv("PATH");
        if (const EntryCommand plain = PlainEntryCommand(resolved, path ? path : "");
            !plain.program.empty() && SpawnDetached(plain.argv, plain.program))
            return;
    }
    SpawnDetached(OpenCommand(kind, resolved));
}

}  // namespace

bool DesktopOpener::Understands(const std::string& target) const {
    const std::string resolved = AbsoluteTarget(target);
    struct stat st {};
    // A path is a path, there or not (a stick not plugged in yet); the launch says when it is missing.
    if (resolved.empty() || resolved[0] == '/' || stat(resolved.c_str(), &st) == 0) return true;
    if (resolved.find("://") != std::string::npos || resolved.rfind("mailto:", 0) == 0) return true;
    const char* path = getenv("PATH");
    const char* home = getenv("HOME");
    return !ProgramCommand(resolved, path ? path : "", home ? home : "").empty() || WithWebScheme(resolved) != resolved;
}

void DesktopOpener::Open(const std::string& target) {
    std::string resolved = AbsoluteTarget(target);
    const PathOpener paths = PathOpenerHere(xfceMarksOnRoot);
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({std::move(resolved), paths});
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    wake_.notify_one();
}

void DesktopOpener::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything asked for is open
        const Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        OpenNow(job.target, job.paths);
        lock.lock();
    }
}

DesktopOpener::~DesktopOpener() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

}  // namespace varnholm
