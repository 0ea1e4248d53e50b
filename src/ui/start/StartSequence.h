#pragma once
// The start after the data folder is ours, in the order that puts the window
// on screen soonest. ShowWindow reads the board (its call-up hotkey held, the
// caption set) and shows the window as soon as its size is known: the window
// manager frames it while the controls are made and the page's cells drawn,
// and it is painted with them. Complete does what the first paint does not
// need: the cells' hotkeys, the autostart question, the timed runs, Qt's
// translations, the icons and tray, the watchers and, a moment later in the
// background, the installed applications.
#include <QTranslator>
#include <functional>
#include <string>
#include <vector>

#include "platform/linux/SingleInstance.h"
#include "ui/start/SettingsWatcher.h"

namespace varnholm {

class ApplicationsPort;
class CQueltDlg;
class Launcher;

class StartSequence {
public:
    StartSequence(Launcher& core, CQueltDlg& window, ApplicationsPort& applications, const std::string& dataFolder);

    void ShowWindow();
    // Once, after the first paint or a second after ShowWindow, whichever is
    // first: a window that is never painted (hidden at once, or mapped where
    // nobody looks) must not hold back the hotkeys and timed runs.
    // False when the user chose to end the program during it.
    bool Complete();
    bool completed() const { return completed_; }

    // A request of another start or of the desktop portal ("show", "hide",
    // "toggle", "open F5", with the leave to take the keyboard it was given):
    // "" when done, else why not. One that comes while a box of the start is
    // open (an unreadable board, a hotkey taken), before the window's controls
    // exist, waits until they do (and what it ran into is told in a box).
    std::string Request(const SingleInstance::Request& request);

private:
    std::string CarryOut(const SingleInstance::Request& request);

    Launcher& core_;
    CQueltDlg& window_;
    ApplicationsPort& applications_;
    SettingsWatcher watcher_;
    QTranslator qtTexts_;
    bool windowReady_ = false;
    bool completed_ = false;
    std::vector<SingleInstance::Request> waitingRequests_;
};

}  // namespace varnholm
