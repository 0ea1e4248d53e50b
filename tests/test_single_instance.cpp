// One launcher per data folder: the lock file and the channel between starts.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "BoardTestSupport.h"
#include "platform/linux/SingleInstance.h"

using namespace varnholm;
using namespace varnholm::testing;

TEST(SingleInstance, ALockFileThatCannotBeOpenedRefusesTheStart) {
    TempDir dir;
    std::filesystem::create_directory(dir / ".varnholm.lock");  // not a file anyone can lock
    SingleInstance instance(dir.path().string());
    EXPECT_EQ(instance.Acquire(), SingleInstance::Outcome::Refused);
    EXPECT_NE(instance.error().find(".varnholm.lock"), std::string::npos);

    TempDir linked;
    std::filesystem::create_symlink(dir / "elsewhere", linked / ".varnholm.lock");  // planted by someone
    SingleInstance other(linked.path().string());
    EXPECT_EQ(other.Acquire(), SingleInstance::Outcome::Refused);
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

TEST(SingleInstance, ASecondStartTalksOnlyToALauncherOfItsOwnUser) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
    TempDir dir;
    chmod(dir.path().c_str(), 0777);
    // The running launcher's lock is held ...
    const int lock = open((dir / ".varnholm.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    // ... but another user listens on the channel's name and would answer "ok".
    const std::string name = SingleInstance::SocketName(dir.path().string());  // our user's channel
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0) _exit(3);
        (void)!write(ready[1], "r", 1);
        for (;;) {
            const int peer = accept(fd, nullptr, nullptr);
            if (peer < 0) _exit(4);
            char buffer[16];
            (void)!read(peer, buffer, sizeof buffer);
            (void)!write(peer, "ok\n", 3);
            close(peer);
        }
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    SingleInstance second(dir.path().string());
    EXPECT_EQ(second.Acquire("hide"), SingleInstance::Outcome::NoAnswer);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(lock);
}

// A later start asks the running one to open a cell; the answer (done, or why
// not) reaches it, and a request that is no request gets none.
TEST(SingleInstance, AnOpenRequestIsAnsweredWithWhatHappened) {
    TempDir dir;
    SingleInstance running(dir.path().string());
    ASSERT_EQ(running.Acquire(), SingleInstance::Outcome::First);
    std::vector<std::string> asked;
    running.onRequest = [&asked](const std::string& request) -> std::string {
        asked.push_back(request);
        return request == "open 3:Q" ? "单元格 3:Q 是空的" : "";
    };
    struct Try { std::string request; SingleInstance::Outcome outcome; std::string error; };
    std::vector<Try> tries = {{"open F5", {}, {}}, {"open 3:Q", {}, {}}, {"open a b", {}, {}},
                              {"open " + std::string(40, 'x'), {}, {}}, {"toggle", {}, {}}};
    std::atomic<bool> done = false;
    std::thread later([&] {
        for (Try& t : tries) {
            SingleInstance second(dir.path().string());
            t.outcome = second.Acquire(t.request);
            t.error = second.error();
        }
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    later.join();
    EXPECT_EQ(tries[0].outcome, SingleInstance::Outcome::CalledUp);
    EXPECT_EQ(tries[1].outcome, SingleInstance::Outcome::Declined);
    EXPECT_EQ(tries[1].error, "单元格 3:Q 是空的");
    EXPECT_EQ(tries[2].outcome, SingleInstance::Outcome::NoAnswer);
    EXPECT_EQ(tries[3].outcome, SingleInstance::Outcome::NoAnswer);
    EXPECT_EQ(tries[4].outcome, SingleInstance::Outcome::CalledUp);
    EXPECT_EQ(asked, (std::vector<std::string>{"open F5", "open 3:Q", "toggle"}));
}
