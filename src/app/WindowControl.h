#pragma once
// Putting the main window aside for a launch and calling it up again. Which
// of minimise or hide is used follows the "show in taskbar" check box.
#include <string>
#include <string_view>

namespace varnholm {

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    virtual bool IsMinimised() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void ShowNormal() = 0;
    virtual void Minimise() = 0;
    virtual void Hide() = 0;
    virtual bool MinimiseInTaskbarChecked() const = 0;
};

// Opens a target text with the desktop: never through a shell, never waited for.
class TargetOpener {
public:
    virtual ~TargetOpener() = default;
    virtual void Open(const std::string& target) = 0;
};

void ToggleMainWindow(MainWindowPort& window);
void HideForLaunch(MainWindowPort& window);
// Nothing for an empty text; otherwise the window goes aside and the text is opened.
void LaunchTarget(std::string_view target, MainWindowPort& window, TargetOpener& opener);

}  // namespace varnholm
