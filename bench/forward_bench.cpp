// A request handed to a running launcher, as a desktop shortcut does it on
// Wayland (`varnholm --toggle` at every call-up), against the wall time of
// programs that load no toolkit, measured round by round in the same run:
//   forward   `varnholm --hide` / `--show` against a launcher on a full board
//   floor     `varnholm-files --help` (links no Qt)
//   bare      /bin/true
// Twice: each run 50 ms after the one before, as presses of a key come (the
// aim), and back to back, where a request meets the launcher still drawing the last.
// Prints the medians and the ratio forward / floor (the aim: at most 2).
//
// usage: bench_forward LAUNCHER FILES_COMMAND [ROUNDS]   (on an X display)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/InstanceChannel.h"
#include "BenchCommon.h"

extern char** environ;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

// Wall time of one run, from spawn to its exit; -1 when it failed.
double Run(const std::vector<std::string>& args, int pauseMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&files);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

using varnholm::bench::Median;

bool Listening(const std::string& folder) {
    sockaddr_un address;
    const socklen_t length = varnholm::InstanceAddress(varnholm::InstanceSocketName(folder), address);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(fd);
    return ok;
}

void WriteFullBoard(const fs::path& file) {
    std::string xml = "<NewDataSet>";
    for (int page = 0; page <= 10; ++page)
        for (int index = 0; index < (page == 0 ? 12 : 34); ++index) {
            const std::string where = page == 0 ? "<type>1</type>" : "<type>2</type><activatedTabPageIndex>" +
                                                                          std::to_string(page - 1) + "</activatedTabPageIndex>";
            xml += "<shortcuts>" + where + "<index>" + std::to_string(index) + "</index><path>/bin/true</path>" +
                   "<path>FILE</path><text>cell " + std::to_string(page) + "-" + std::to_string(index) +
                   "</text><modifier>0</modifier><virtualKeyCode>0</virtualKeyCode><hotkeyId>0</hotkeyId></shortcuts>";
        }
    xml += "</NewDataSet>";
    FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(xml.c_str(), f);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LAUNCHER FILES_COMMAND [ROUNDS]\n", argv[0]);
        return 64;
    }
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 30;
    const fs::path folder = fs::temp_directory_path() / ("varnholm-forward-" + std::to_string(getpid()));
    fs::create_directories(folder / "config" / "autostart");
    fs::copy_file(argv[1], folder / "varnholm");
    WriteFullBoard(folder / "shortcuts.xml");
    std::FILE* entry = std::fopen((folder / "config/autostart/Varnholm.desktop").c_str(), "w");
    std::fputs("[Desktop Entry]\nType=Application\nExec=true\n", entry);
    std::fclose(entry);
    std::fclose(std::fopen((folder / ".no-tray-told").c_str(), "w"));
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);

    const std::string launcher = (folder / "varnholm").string();
    pid_t running;
    char* startArgs[] = {const_cast<char*>(launcher.c_str()), nullptr};
    if (posix_spawn(&running, startArgs[0], nullptr, nullptr, startArgs, environ) != 0) return 1;
    for (int i = 0; i < 100 && !Listening(folder.string()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the start's own work is done

    int failed = 0;
    for (const int pauseMs : {50, 0}) {
        std::vector<double> forward, floor, bare;
        for (int round = 0; round < rounds; ++round) {
            for (const char* what : {"--hide", "--show"}) {
                const double ms = Run({launcher, what}, pauseMs);
                if (ms < 0) ++failed;
                else forward.push_back(ms);
            }
            floor.push_back(Run({argv[2], "--help"}, pauseMs));
            bare.push_back(Run({"/bin/true"}, pauseMs));
        }
        const double f = Median(forward), p = Median(floor), b = Median(bare);
        std::printf("%s\n", pauseMs ? "runs 50 ms apart:" : "runs back to back:");
        std::printf("  forwarded request (varnholm --hide/--show to a running launcher): median %.2f ms over %zu runs\n",
                    f, forward.size());
        std::printf("  floor (varnholm-files --help, no Qt):                          median %.2f ms\n", p);
        std::printf("  bare process (/bin/true):                                      median %.2f ms\n", b);
        std::printf("  ratio forward / floor: %.2f%s\n", p > 0 ? f / p : 0.0, pauseMs ? " (aim: <= 2.00)" : "");
    }
    kill(running, SIGTERM);
    waitpid(running, nullptr, 0);
    fs::remove_all(folder);

    if (failed) std::printf("%d forwarded requests failed\n", failed);
    return failed ? 1 : 0;
}
