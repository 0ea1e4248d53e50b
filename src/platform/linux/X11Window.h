#pragma once
// Our own top-level window as the X server and the window manager see it.
// Each call does nothing (and answers "no") where the program does not run on X11.
#include <QPoint>
#include <QWindow>
#include <cstdint>
#include <optional>

#include "platform/linux/WindowActivation.h"

namespace varnholm {

// Gives the keyboard to the window on X11 with the time of the global
// hotkey's press being handled, else of the launch that asked for it, and
// ends that launch's busy feedback. False when neither time is known, or not
// on X11: the caller activates the window the usual way.
bool ActivateCalledUp(QWindow* window, const Activation& activation);

// Ends the busy feedback of the launch that `startupId` names.
void EndStartup(QWindow* window, const std::string& startupId);

// Where the window's client area is on the screen now, in Qt's coordinates,
// asked of the server: Qt's own idea lags behind a move by the title bar.
std::optional<QPoint> ClientPositionOnScreen(QWindow* window);

// Whether the window manager has iconified the window (its WM_STATE is
// Iconic); nothing where the program does not run on X11.
std::optional<bool> IsIconic(QWindow* window);

// A window manager known to have no iconic state at all (i3, the X11 window
// manager of wlroots compositors): a request to minimise is never honoured there.
bool WindowManagerNeverIconifies();

// Whether the root window carries what xdg-open takes for an XFCE session when
// no desktop is named: _DT_SAVE_MODE "xfce4", or an XFCE_DESKTOP_WINDOW
// property (xfdesktop's). False where the program does not run on X11.
bool XfceMarksOnRoot();

}  // namespace varnholm
