#pragma once
// Every port of the core, as the tests record them.
#include "BoardTestSupport.h"
#include "Fakes.h"
#include "app/Launcher.h"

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
        return {window, view, messages, opener, hotkeys, autostart, oldEntries, clock, downloads, disk, nullptr, nullptr, &later};
    }
};

}  // namespace varnholm::testing
