/*
 * Opens a target by classifying it, turning the class into an argument list and starting that as a
 * detached process with a filtered environment. No shell is involved, so spaces or quotes in a
 * target need no escaping. The caller waits only for a short-lived middle process, never for the
 * opened program.
 */
#include "platform/DesktopOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace varnholm {
namespace {

// The size test must come first, or the subtraction would wrap for a short string.
bool EndsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Variables that describe the launcher's own session and would confuse the child.
bool Inherited(const char* entry) {
    // The closing "=" makes each prefix match one whole name: "QT_QPA_PLATFORM=" does not cover
    // QT_QPA_PLATFORM_PLUGIN_PATH, which needs its own entry.
    static const char* const kDropped[] = {"DESKTOP_AUTOSTART_ID=", "QT_QPA_PLATFORM=", "QT_SCALE_FACTOR=",
                                           "QT_AUTO_SCREEN_SCALE_FACTOR=", "QT_PLUGIN_PATH=",
                                           "QT_QPA_PLATFORM_PLUGIN_PATH=", "XDG_ACTIVATION_TOKEN=",
                                           "DESKTOP_STARTUP_ID="};
    for (const char* prefix : kDropped)
        if (std::strncmp(entry, prefix, std::strlen(prefix)) == 0) return false;
    return true;
}

}  // namespace

TargetKind ClassifyTarget(const std::string& target) {
    if (target.empty()) return TargetKind::Nothing;
    struct stat st {};
    // Folders usually carry the execute bit too; the regular-file test sends them to the default
    // handler.
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Tested before the execute bit, because a .desktop file may have it set and still has to
        // go through gio.
        if (EndsWith(target, ".desktop")) return TargetKind::DesktopEntry;
        if (access(target.c_str(), X_OK) == 0) return TargetKind::Executable;
    }
    return TargetKind::DefaultHandler;
}

std::vector<std::string> OpenCommand(TargetKind kind, const std::string& target) {
    switch (kind) {
        case TargetKind::Nothing: return {};
        case TargetKind::Executable: return {target};
        case TargetKind::DesktopEntry: return {"gio", "launch", target};
        case TargetKind::DefaultHandler: return {"xdg-open", target};
    }
    return {};
}

// True means the second fork succeeded, not that the program started: the grandchild's 127 is
// never seen here.
bool SpawnDetached(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    // The pointers borrow from args, which must stay unchanged until the exec.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (Inherited(*e)) envp.push_back(*e);
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // The middle process starts a new session and exits at once; the
        // grandchild is adopted by init, so nothing of ours stays a zombie.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Ignored signals would stay ignored across exec. SIGKILL and SIGSTOP refuse the change,
        // which does no harm.
        for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            close(devnull);
        }
        if (chdir(getenv("HOME") ? getenv("HOME") : "/") != 0) { /* stay where we are */ }
        // Only a name without a slash, such as "xdg-open", is searched for on PATH.
        if (args[0].find('/') != std::string::npos) execve(argv[0], argv.data(), envp.data());
        else execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void DesktopOpener::Open(const std::string& target) {
    SpawnDetached(OpenCommand(ClassifyTarget(target), target));
}

}  // namespace varnholm
