#include "app/WindowControl.h"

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
    HideForLaunch(window);
    opener.Open(std::string(target));
}

}  // namespace varnholm
