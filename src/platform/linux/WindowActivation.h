#pragma once
// Taking the keyboard when the window is called up from elsewhere: by a
// global hotkey, by a later start (`--toggle`, `--show`, `--open`) or by the
// desktop portal. Desktops that guard against windows stealing the keyboard
// let one take it with the leave they gave the caller: the time of the key
// press on X11 (a startup id ends in "_TIME<time>"), a token on Wayland.
#include <cstdint>
#include <string>

namespace varnholm {

struct Activation {
    std::string token;      // XDG_ACTIVATION_TOKEN, for a window shown natively on Wayland
    std::string startupId;  // DESKTOP_STARTUP_ID, for a window on X11
    bool operator==(const Activation&) const = default;
};

// The window is shown natively on Wayland, not through XWayland: the compositor places it and
// no program grabs a key of its own there.
bool NativeWaylandWindow();

// The X server time a startup id carries, 0 when it carries none.
std::uint32_t StartupTime(const std::string& startupId);

// Holds the token where the toolkit looks for it while the window is shown
// and activated, and takes it away again: programs we start must not get it.
class ActivationToken {
public:
    explicit ActivationToken(const Activation& activation);
    ~ActivationToken();
    ActivationToken(const ActivationToken&) = delete;
    ActivationToken& operator=(const ActivationToken&) = delete;

private:
    bool set_ = false;
};

}  // namespace varnholm
