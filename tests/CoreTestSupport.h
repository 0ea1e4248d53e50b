#pragma once
// Every port of the core, as the tests record them.
#include "BoardTestSupport.h"
#include "Fakes.h"
#include "app/Launcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace varnholm::testing {

struct RecordingPorts {
    RecordingWindow window;
    RecordingView view;
    ScriptedMessages messages;
    RecordingOpener opener;
    FakeHotkeys hotkeys;
    ports::RecordingAutostart autostart;
    ports::NoOldEntries oldEntries;
    ports::FixedClock clock;
    ports::ScriptedDownload downloads;  // fails every download until given a body
    ports::FakeDisk disk;
    ports::RecordingLater later;

    LauncherPorts Ports() {
        return {messages, opener, hotkeys, autostart, oldEntries, clock, downloads, disk, nullptr, nullptr, &later};
    }
    // A core shown in the recording window and view, as the start hands the real ones over.
    std::unique_ptr<Launcher> Core(const LauncherPorts& ports, const std::string& executable, const std::string& dataFolder) {
        auto core = std::make_unique<Launcher>(ports, executable, dataFolder);
        core->ShowIn(window, view);
        return core;
    }
};

// A core over a data folder of its own, every port recorded.
class CoreFixture : public ::testing::Test, protected RecordingPorts {
protected:
    TempDir dir;
    std::unique_ptr<Launcher> core;

    // Starts the core on what the folder holds, as the program does; false when it is to end at once.
    bool StartCore(const std::string& executable = "/bin/true", const std::string& dataFolder = {}) {
        core = Core(Ports(), executable, dataFolder.empty() ? dir.path().string() : dataFolder);
        return core->Start();
    }
    void WriteBoard(const Board& board) { ASSERT_TRUE(BoardFile::Write(board, dir / "shortcuts.xml").ok); }
    // shortcuts.xml as it was last written, read over the defaults.
    Board Saved() const {
        Board saved = DefaultBoard();
        EXPECT_TRUE(BoardFile::Read(dir / "shortcuts.xml", saved).result.ok);
        return saved;
    }
    TimedRunList SavedTimedRuns() const {
        TimedRunList list;
        EXPECT_TRUE(TimedRunsFile::Read(dir / "timeExecutes.xml", list).ok);
        return list;
    }
    const Board& board() const { return core->board(); }
};

}  // namespace varnholm::testing
