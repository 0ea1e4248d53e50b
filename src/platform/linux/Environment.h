#pragma once
#include <cstdlib>
#include <string>

namespace varnholm {

// The value of an environment variable, "" when unset.
inline std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A Wayland session (the window may still be shown through XWayland).
inline bool WaylandSession() {
    return !EnvironmentValue("WAYLAND_DISPLAY").empty() || EnvironmentValue("XDG_SESSION_TYPE") == "wayland";
}

}  // namespace varnholm
