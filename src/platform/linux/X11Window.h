#pragma once
// Our own top-level window as the X server and the window manager see it.
// Each call does nothing (and answers "no") where the program does not run on X11.
#include <QPoint>
#include <QWindow>
#include <cstdint>
#include <optional>

namespace varnholm {

// Gives the keyboard to a window called up by a global hotkey, with the time
// of the key press being handled now (see X11Hotkeys); false when no such
// press is being handled, so the caller activates the window the usual way.
bool ActivateForHotkey(QWindow* window);

// Where the window's client area is on the screen now, in Qt's coordinates,
// asked of the server: Qt's own idea lags behind a move by the title bar.
std::optional<QPoint> ClientPositionOnScreen(QWindow* window);

}  // namespace varnholm
