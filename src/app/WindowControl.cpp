#include "app/WindowControl.h"


#include "common/Text.h"

namespace varnholm {

void ToggleMainWindow(WindowPort& window) {
    if (window.MinimiseInTaskbarChecked()) {
        if (window.IsMinimised()) window.ShowNormal();
        else window.Minimise();
    } else {
        if (window.IsVisible()) window.Hide();
        else window.ShowNormal();
    }
}

void HideForLaunch(WindowPort& window) {
    if (window.MinimiseInTaskbarChecked()) {
        if (!window.IsMinimised()) window.Minimise();
    } else {
        if (window.IsVisible()) window.Hide();
    }
}

void LaunchTarget(std::string_view target, WindowPort& window, TargetOpener& opener) {
    if (target.empty()) return;
    // The opener starts the program on its own thread: handed over first, it
    // starts while the window is put aside (a minimise costs the toolkit a few
    // round trips to the X server, milliseconds the program would wait for).
    opener.Open(std::string(target));
    HideForLaunch(window);
}

bool NamesMissingFile(const std::string& target, FileSystemPort& disk) {
    if (IsWindowsPath(target)) return true;  // a board carried over from Windows: no such file here
    if (target.empty() || target[0] != '/') return false;
    return disk.KindAt(target) == PathKind::Missing;  // one we may not look into is for the opener to judge
}

}  // namespace varnholm
