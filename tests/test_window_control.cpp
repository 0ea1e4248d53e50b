#include <gtest/gtest.h>

#include "Fakes.h"

#include "app/WindowControl.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

enum class State { Visible, Minimised, Hidden };

class FakeWindow : public MainWindowPort {
public:
    State state = State::Visible;
    bool taskbar = false;
    bool IsMinimised() const override { return state == State::Minimised; }
    bool IsVisible() const override { return state != State::Hidden; }  // a minimised window is still visible
    void ShowNormal() override { state = State::Visible; }
    void Minimise() override { state = State::Minimised; }
    void Hide() override { state = State::Hidden; }
    bool MinimiseInTaskbarChecked() const override { return taskbar; }
};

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
        window.taskbar = c.taskbar;
        window.state = c.before;
        ToggleMainWindow(window);
        EXPECT_EQ(window.state, c.toggled) << c.taskbar << int(c.before);
        window.state = c.before;
        HideForLaunch(window);
        EXPECT_EQ(window.state, c.launched) << c.taskbar << int(c.before);
    }
}

TEST(WindowControl, LaunchPutsTheWindowAsideAndOpensTheWholeText) {
    FakeWindow window;
    RecordingOpener opener;
    LaunchTarget("", window, opener);
    EXPECT_EQ(window.state, State::Visible);
    EXPECT_TRUE(opener.opened.empty());

    LaunchTarget("/usr/bin/prog --flag 'a b'", window, opener);
    EXPECT_EQ(window.state, State::Hidden);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"/usr/bin/prog --flag 'a b'"});
}
