#pragma once
// Every port of the core, as the tests record them.
#include "BoardTestSupport.h"
#include "Fakes.h"
#include "app/Launcher.h"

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

}  // namespace varnholm::testing
