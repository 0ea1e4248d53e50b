#pragma once
// What runs beside the window, made by the start sequence: the minute ticks
// of the timed runs, the tray icon, the update check, the installed
// applications and the watch on their folders, and the second look at a
// settings file an editor was still writing. The window only shows.
#include <QFileSystemWatcher>
#include <QIcon>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/Ports.h"
#include "platform/linux/DrawnIcons.h"
#include "ui/window/BackgroundTask.h"

namespace varnholm {

class Launcher;
class TrayIcon;

class BackgroundServices : public QObject {
    Q_OBJECT
public:
    BackgroundServices(Launcher& core, ApplicationsPort& applications, QObject* parent = nullptr);
    ~BackgroundServices() override;

    // Timed runs are checked at the start of every minute from now on.
    void StartMinuteTicks();
    // The tray icon (where the desktop has a tray) and, three minutes on, the Sunday update check.
    void StartTray(const QIcon& icon);
    // Find as you type: the installed applications are read in the background, and again when their folders change.
    void StartApplicationIndex();
    // A download in a worker thread; the answer comes back to this thread. One at a time.
    void StartUpdateCheck(bool background);
    // An editor that pauses mid-write has a second from its last change to
    // finish before the file counts as broken: each sighting starts it again.
    void RecheckFilesSoon();
    // Before the core goes: a check still downloading is told to stop and waited for, as is the index.
    void Wait();
    // After the files were read again: what shows them (an open timed-run list) shows them anew.
    std::function<void()> filesRead;
    // Draws the applications' icons at a size in pixels, after each reading, on the reading
    // thread (unset: the find list draws them itself); what it drew goes to `iconsDrawn`.
    // It gives up when `stop` is set (the program is ending).
    std::function<std::shared_ptr<const DrawnIcons>(const IconDrawingRequest&, const std::atomic<bool>& stop)> drawIcons;
    std::function<void(std::shared_ptr<const DrawnIcons>)> iconsDrawn;

private:
    void ReadApplications();

    Launcher& core_;
    ApplicationsPort& applications_;
    QTimer minuteTimer_;
    QTimer recheckFiles_;
    std::unique_ptr<TrayIcon> tray_;
    BackgroundTask updateCheck_{this};
    bool answerUser_ = false;  // the user asked for the check under way: it answers whatever it finds
    DownloadPort* downloads_ = nullptr;  // told to stop a check still running when the program quits
    BackgroundTask appIndex_{this};
    bool readAgain_ = false;  // the folders changed while a reading was under way
    std::atomic<bool> stopDrawing_{false};
    QFileSystemWatcher* appWatcher_ = nullptr;
    QTimer appSettle_;
};

}  // namespace varnholm
