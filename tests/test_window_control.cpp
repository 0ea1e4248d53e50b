/*
 * Checks how the main window is toggled, put aside and brought back, and how launching a target
 * combines that with opening it. The window is a recording one: a test sets its state and its
 * taskbar box, makes one call and reads the state back. With the box checked the window is put
 * aside by minimising, otherwise by hiding. Openers only record what they are given, so no program
 * runs.
 */
#include <gtest/gtest.h>

#include "Fakes.h"

#include "app/WindowControl.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

using State = RecordingWindow::State;
using FakeWindow = RecordingWindow;

}  // namespace

TEST(WindowControl, ToggleAndHideFollowTheTaskbarBox) {
    struct Case { bool taskbar; State before; State toggled; State launched; };
    const Case cases[] = {
        {false, State::Visible, State::Hidden, State::Hidden},
        {false, State::Hidden, State::Visible, State::Hidden},
        {false, State::Minimised, State::Hidden, State::Hidden},
        {true, State::Visible, State::Minimised, State::Minimised},
        {true, State::Minimised, State::Visible, State::Minimised},
        {true, State::Hidden, State::Minimised, State::Minimised},  // a hidden window comes back minimised
    };
    for (const Case& c : cases) {
        FakeWindow window;
        window.taskbarChecked = c.taskbar;
        window.state = c.before;
        ToggleMainWindow(window);
        EXPECT_EQ(window.state, c.toggled) << c.taskbar << int(c.before);
        // The toggle has changed the state, so it is set back and both calls start from the same
        // one.
        window.state = c.before;
        HideForLaunch(window);
        EXPECT_EQ(window.state, c.launched) << c.taskbar << int(c.before);
    }
}

TEST(WindowControl, LaunchPutsTheWindowAsideAndOpensTheWholeText) {
    FakeWindow window;
    window.taskbarChecked = false;
    RecordingOpener opener;
    // An empty target opens nothing and must leave the window up as well.
    LaunchTarget("", window, opener);
    EXPECT_EQ(window.state, State::Visible);
    EXPECT_TRUE(opener.opened.empty());

    LaunchTarget("/usr/bin/prog --flag 'a b'", window, opener);
    EXPECT_EQ(window.state, State::Hidden);
    // The command line arrives in one piece with its quotes; splitting it is not done here.
    EXPECT_EQ(opener.opened, std::vector<std::string>{"/usr/bin/prog --flag 'a b'"});
}

TEST(WindowControl, TheProgramIsHandedOverBeforeTheWindowGoesAside) {
    // Opened while the window is still up: the program does not wait for the minimise.
    struct StateAtOpen : TargetOpener {
        // Has to be set before the launch, since Open reads the window's state through it.
        const RecordingWindow* window = nullptr;
        std::vector<State> seen;
        void Open(const std::string&) override { seen.push_back(window->state); }
    };
    for (const bool taskbar : {false, true}) {
        FakeWindow window;
        window.taskbarChecked = taskbar;
        StateAtOpen opener;
        opener.window = &window;
        LaunchTarget("/usr/bin/prog", window, opener);
        // Exactly one entry, so this also proves that the target is opened only once.
        EXPECT_EQ(opener.seen, std::vector<State>{State::Visible}) << taskbar;
        EXPECT_EQ(window.state, taskbar ? State::Minimised : State::Hidden);
    }
}
