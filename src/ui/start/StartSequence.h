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
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "requests/Request.h"
#include "ui/start/BackgroundServices.h"
#include "ui/start/MissingQtTexts.h"
#include "ui/start/SettingsWatcher.h"

namespace varnholm {

class ApplicationsPort;
class MainWindow;
class Launcher;

class StartSequence {
public:
    StartSequence(Launcher& core, MainWindow& window, ApplicationsPort& applications, const std::string& dataFolder);

    void ShowWindow();
    // Once, after the first paint or a second after ShowWindow, whichever is
    // first: a window that is never painted (hidden at once, or mapped where
    // nobody looks) must not hold back the hotkeys and timed runs.
    // False when the user chose to end the program during it.
    bool Complete();
    bool completed() const { return completed_; }
    BackgroundServices& services() { return services_; }

    // A request of another start or of the desktop portal (with the leave to
    // take the keyboard it was given):
    // "" when it will be done, else why not. It is carried out after this
    // returns, so the caller is answered before any box it leads to; requests
    // run one after another, never inside a box an earlier one opened, and a
    // request already waiting is not queued twice. One that comes before the
    // window's controls exist (a box of the start is open) waits until they do.
    std::string Receive(const Request& request);

private:
    std::string CarryOut(const Request& request);
    void RunQueued();

    Launcher& core_;
    MainWindow& window_;
    ApplicationsPort& applications_;
    BackgroundServices services_;
    SettingsWatcher watcher_;
    QTranslator qtTexts_;
    MissingQtTexts missingQtTexts_;
    bool windowReady_ = false;
    bool completed_ = false;
    std::deque<Request> queued_;
    bool running_ = false;
};

}  // namespace varnholm
