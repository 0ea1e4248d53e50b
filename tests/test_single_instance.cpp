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
#include <chrono>
#include <cstring>
#include <optional>
#include <filesystem>
#include <thread>
#include <vector>

#include "BoardTestSupport.h"
#include "platform/linux/SingleInstance.h"
#include "platform/linux/WindowActivation.h"
#include "common/Sha256.h"
#include "requests/Request.h"
#include <QCryptographicHash>

using namespace varnholm;
using namespace varnholm::testing;

TEST(SingleInstance, ALockFileThatCannotBeOpenedRefusesTheStart) {
    TempDir dir;
    std::filesystem::create_directory(dir / ".varnholm.lock");  // not a file anyone can lock
    SingleInstance instance(dir.path().string());
    EXPECT_EQ(instance.Acquire({}), SingleInstance::Outcome::Refused);
    EXPECT_NE(instance.error().find(".varnholm.lock"), std::string::npos);

    TempDir linked;
    std::filesystem::create_symlink(dir / "elsewhere", linked / ".varnholm.lock");  // planted by someone
    SingleInstance other(linked.path().string());
    EXPECT_EQ(other.Acquire({}), SingleInstance::Outcome::Refused);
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
    const std::string name = InstanceSocketName(dir.path().string());  // our user's channel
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
    EXPECT_EQ(second.Acquire({Request::Kind::Hide, {}, {}, {}}), SingleInstance::Outcome::NoAnswer);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(lock);
}

// A launcher that is ending may still hold the lock for a moment, and its
// channel may still take connections it will never answer: a start then must
// not give up with "did not answer", it becomes the launcher once the lock is
// free. One that holds on is still no answer.
TEST(SingleInstance, AStartWhileTheLauncherEndsBecomesTheLauncher) {
    TempDir dir;
    const std::string folder = dir.path().string();
    // Holds the lock, and with `listening` the channel, unanswered, for `ms`.
    const auto endAfter = [&](int ms, bool listening) {
        const int lock = open(InstanceLockPath(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
        int channel = -1;
        if (listening) {
            channel = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address;
            const socklen_t length = InstanceAddress(InstanceSocketName(folder), address);
            EXPECT_EQ(bind(channel, reinterpret_cast<sockaddr*>(&address), length), 0);
            EXPECT_EQ(listen(channel, 4), 0);
        }
        return std::thread([lock, channel, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            close(lock);  // a process's descriptors close in order: the lock was taken first
            if (channel >= 0) close(channel);
        });
    };
    for (const bool listening : {false, true}) {
        SCOPED_TRACE(listening ? "its channel takes the call" : "its channel is closed");
        std::thread ending = endAfter(400, listening);
        EXPECT_EQ(AskIfRunning(folder, {}).outcome, InstanceOutcome::First);
        ending.join();

        ending = endAfter(400, listening);
        SingleInstance next(folder);
        EXPECT_EQ(next.Acquire({}), SingleInstance::Outcome::First);
        ending.join();
        InstanceAnswer taken;
        const int again = TakeInstanceLock(folder, taken);
        EXPECT_LT(again, 0) << "the start that became the launcher does not hold the lock";
        if (again >= 0) close(again);
    }

    TempDir stuck;
    {
        const int lock = open(InstanceLockPath(stuck.path().string()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
        SingleInstance blocked(stuck.path().string());
        EXPECT_EQ(blocked.Acquire({}), SingleInstance::Outcome::NoAnswer);
        close(lock);
    }
}

// A killed launcher lets go of its lock a moment before the kernel closes its
// channel: the start that takes the lock takes the channel's name as soon as it
// is free, and answers the starts after it. A name held on for good leaves the
// launcher running without a channel, and it says so.
TEST(SingleInstance, TheStartAfterAKilledLauncherTakesItsChannelOnceFree) {
    TempDir dir;
    const std::string folder = dir.path().string();
    const auto holdName = [&folder] {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address;
        const socklen_t length = InstanceAddress(InstanceSocketName(folder), address);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(listen(fd, 4), 0);
        return fd;
    };
    {
        const int old = holdName();
        std::thread closing([old] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            close(old);
        });
        SingleInstance next(folder);
        EXPECT_EQ(next.Acquire({}), SingleInstance::Outcome::First);
        closing.join();
        EXPECT_TRUE(next.listening());
        next.onRequest = [](const Request&) { return std::string(); };
        std::atomic<bool> done = false;
        SingleInstance::Outcome outcome{};
        std::thread later([&] {
            SingleInstance second(folder);
            outcome = second.Acquire({Request::Kind::Show, {}, {}, {}});
            done = true;
        });
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        later.join();
        EXPECT_EQ(outcome, SingleInstance::Outcome::CalledUp);
    }
    {
        const int squatter = holdName();
        SingleInstance alone(folder);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(alone.Acquire({}), SingleInstance::Outcome::First);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(alone.listening());
        EXPECT_NE(said.find("varnholm --toggle"), std::string::npos) << said;
        close(squatter);
    }

    // Another user's socket on the name is no launcher that is ending: the start does not wait for it.
    if (getuid() != 0) return;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string ours = InstanceSocketName(folder);  // our user's name, taken by the other one
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address;
        const socklen_t length = InstanceAddress(ours, address);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0) _exit(3);
        (void)!write(ready[1], "r", 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    QElapsedTimer took;
    took.start();
    SingleInstance beside(folder);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(beside.Acquire({}), SingleInstance::Outcome::First);
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(beside.listening());
    EXPECT_LT(took.elapsed(), 500);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// A later start asks the running one to open a cell; the answer (done, or why
// not) reaches it, and a request that is no request gets none.
TEST(SingleInstance, AnOpenRequestIsAnsweredWithWhatHappened) {
    TempDir dir;
    SingleInstance running(dir.path().string());
    ASSERT_EQ(running.Acquire({}), SingleInstance::Outcome::First);
    std::vector<Request> asked;
    running.onRequest = [&asked](const Request& request) -> std::string {
        asked.push_back(request);
        return request.cell == "3:Q" ? "单元格 3:Q 是空的" : "";
    };
    struct Try { Request request; SingleInstance::Outcome outcome; std::string error; };
    const Request withLeave{Request::Kind::Toggle, {}, "sway-token-1", "openbox-5-host-x-0_TIME4242"};
    const auto ask = [](std::string cell) { return Request{Request::Kind::Open, std::move(cell), {}, {}}; };
    std::vector<Try> tries = {{ask("F5"), {}, {}}, {ask("3:Q"), {}, {}}, {ask("a b"), {}, {}},
                              {ask(std::string(40, 'x')), {}, {}}, {withLeave, {}, {}}};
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
    EXPECT_EQ(asked, (std::vector<Request>{ask("F5"), ask("3:Q"), withLeave}));
}

// Callers that connect and say nothing, or send a line without end, must not
// hold up the launcher: the request of a real start behind them is answered
// at once, and they are dropped at their deadline.
TEST(SingleInstance, IdleAndOversizedCallersHoldUpNoRequest) {
    TempDir dir;
    SingleInstance running(dir.path().string());
    ASSERT_EQ(running.Acquire({}), SingleInstance::Outcome::First);
    int asked = 0;
    running.onRequest = [&asked](const Request&) -> std::string {
        ++asked;
        return {};
    };
    const std::string name = InstanceSocketName(dir.path().string());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    std::vector<int> idle;
    for (int i = 0; i < 8; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);  // taken from the queue, as a running launcher does
        if (i == 0) {
            const std::string endless(4096, 'x');  // no line end, longer than any request
            ASSERT_GT(send(fd, endless.data(), endless.size(), MSG_NOSIGNAL), 0);
        }
        idle.push_back(fd);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    std::atomic<bool> done = false;
    SingleInstance::Outcome outcome{};
    QElapsedTimer took;
    took.start();
    std::thread later([&] {
        SingleInstance second(dir.path().string());
        outcome = second.Acquire({});
        done = true;
    });
    while (!done && took.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 answeredAfter = took.elapsed();
    later.join();
    EXPECT_EQ(outcome, SingleInstance::Outcome::CalledUp);
    EXPECT_EQ(asked, 1);
    // Waiting on each silent caller in turn took 1.6 s and more.
    EXPECT_LT(answeredAfter, 800) << "the request waited behind the silent callers";

    // The silent callers are let go: each sees its connection closed.
    QElapsedTimer dropped;
    dropped.start();
    while (dropped.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (const int fd : idle) {
        char c;
        const ssize_t got = recv(fd, &c, 1, MSG_DONTWAIT);  // 0, or a reset where our bytes went unread
        EXPECT_TRUE(got == 0 || (got < 0 && errno == ECONNRESET)) << "a silent caller was kept past its deadline";
        close(fd);
    }
}

// The request's line: what is asked, then the desktop's leave to take the
// keyboard. Anything else, a part twice, or a value that could break the line is no request.
TEST(SingleInstance, ARequestLineCarriesTheLeaveToTakeTheKeyboardAndNothingElse) {
    using Kind = Request::Kind;
    struct Case { std::string line; std::optional<Request> request; };
    const Case cases[] = {
        {"show", Request{Kind::Show, "", "", ""}},
        {"open 3:Q token=abc startup=kwin-1_TIME77", Request{Kind::Open, "3:Q", "abc", "kwin-1_TIME77"}},
        {"toggle startup=x_TIME1 token=t", Request{Kind::Toggle, "", "t", "x_TIME1"}},
        {"hide token=" + std::string(255, 'k'), Request{Kind::Hide, "", std::string(255, 'k'), ""}},
        {"hide token=" + std::string(256, 'k'), std::nullopt},
        {"show token=a token=b", std::nullopt},
        {"show token=", std::nullopt},
        {"show colour=red", std::nullopt},
        {"show ", std::nullopt},
        {"show token=a\x01b", std::nullopt},
        {"open", std::nullopt},
        {"open token=abc", Request{Kind::Open, "token=abc", "", ""}},  // a cell name the core will not know
        {"quit", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRequestLine(c.line), c.request) << c.line;
        if (c.request) {
            EXPECT_EQ(ParseRequestLine(RequestLine(*c.request)), c.request) << c.line;
        }
    }
    // A value from the environment that could not travel is left behind, the request still goes.
    EXPECT_EQ(RequestLine({Kind::Show, {}, "two words", "id\nnext"}), "show");
    EXPECT_EQ(Passable("a b"), "");
    EXPECT_EQ(Passable("kwin-12_TIME5"), "kwin-12_TIME5");
}

// The portal knows a request by an id, a desktop's shortcut by the command's arguments.
TEST(SingleInstance, APortalIdAndTheArgumentsNameTheSameRequest) {
    using Kind = Request::Kind;
    for (const Request& request : {Request{Kind::Toggle, {}, {}, {}}, Request{Kind::Open, "1000", {}, {}},
                                   Request{Kind::Open, "3:Q", {}, {}}}) {
        EXPECT_EQ(RequestOfPortalId(PortalId(request)), request) << PortalId(request);
        const std::string arguments = RequestArguments(request);
        const std::size_t space = arguments.find(' ');
        EXPECT_EQ(RequestOfOption(arguments.substr(0, space), space == std::string::npos ? "" : arguments.substr(space + 1)),
                  request)
            << arguments;
    }
    EXPECT_EQ(PortalId({Kind::Open, "1000", {}, {}}), "open-1000");
    for (const char* unknown : {"open-", "open-F13", "quit", "open"}) EXPECT_EQ(RequestOfPortalId(unknown), std::nullopt) << unknown;
}

// The channel's name is the same in every build: a copy of another build finds a running launcher.
TEST(SingleInstance, TheChannelNameIsTheFoldersSha256) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    for (std::size_t n : {55u, 56u, 63u, 64u, 65u, 119u, 120u}) {
        const std::string text(n, 'q');
        EXPECT_EQ(Sha256Hex(text), QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256)
                                       .toHex()
                                       .toStdString())
            << n;
    }
    EXPECT_EQ(InstanceSocketName("/home/me/Varnholm"),
              "varnholm-" + std::to_string(getuid()) + "-" + Sha256Hex("/home/me/Varnholm").substr(0, 16));
}

TEST(StartupTime, TheTimeAtTheEndOfAStartupId) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"openbox-1234-host-varnholm-0_TIME98765", 98765}, {"a_TIME1_TIME2", 2}, {"plain-id", 0},
        {"x_TIME", 0},  {"x_TIME12a", 0}, {"x_TIME99999999999", 0}, {"x_TIME-5", 0}, {"", 0},
    };
    for (const auto& [id, time] : cases) EXPECT_EQ(StartupTime(id), time) << id;
}
