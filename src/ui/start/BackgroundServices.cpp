#include "ui/start/BackgroundServices.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "app/Launcher.h"
#include "platform/linux/GioApplications.h"
#include "ui/StartupTrace.h"
#include "ui/dialogs/DesktopDialogs.h"
#include "ui/window/FindPopup.h"

namespace varnholm {
namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

std::vector<std::string> Strings(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& item : list) out.push_back(item.toStdString());
    return out;
}

// The find list's icons as this toolkit would draw them: its theme and its search paths, the list's size.
IconDrawingRequest FindIconRequest() {
    IconDrawingRequest request;
    request.size = qRound(FindPopup::kIconSide * qApp->devicePixelRatio());
    request.theme = QIcon::themeName().toStdString();
    request.fallbackTheme = QIcon::fallbackThemeName().toStdString();
    request.searchPaths = Strings(QIcon::themeSearchPaths());
    request.fallbackPaths = Strings(QIcon::fallbackSearchPaths());
    return request;
}

struct ReadApplicationsResult {
    std::vector<Findable> entries;
    std::shared_ptr<const DrawnIcons> icons;
};
}  // namespace

BackgroundServices::BackgroundServices(Launcher& core, ApplicationsPort& applications, QObject* parent)
    : QObject(parent), core_(core), applications_(applications) {
    minuteTimer_.setSingleShot(true);
    // Each tick lands just after the start of a minute, so every minute gets
    // exactly one, whatever the clock or a suspend did in between.
    connect(&minuteTimer_, &QTimer::timeout, this, [this] {
        core_.MinuteTick();
        StartMinuteTicks();
    });
    recheckFiles_.setSingleShot(true);
    recheckFiles_.setInterval(1000);
    connect(&recheckFiles_, &QTimer::timeout, this, [this] {
        core_.RecheckFiles();
        if (filesRead) filesRead();
    });
    // The icon leaves the tray before the event loop ends, whatever ends it.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        if (tray_) tray_->RemoveFromTray();
    });
}

BackgroundServices::~BackgroundServices() { Wait(); }

void BackgroundServices::StartMinuteTicks() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    minuteTimer_.start(static_cast<int>(60000 - now % 60000 + 200));
}

void BackgroundServices::StartTray(const QIcon& icon) {
    tray_ = std::make_unique<TrayIcon>(icon,
                                       TrayIcon::Commands{[this] { core_.ToggleWindow(); },
                                                          [this] { StartUpdateCheck(false); },
                                                          [this] { core_.ExitCommand(); }},
                                       this);
    // No tray on this desktop: the call-up hotkey still brings the window, and the user is told so once.
    if (!tray_->AddToTray()) core_.TellNoTray();
    // Three minutes after start, once: the weekly check, on Sundays.
    QTimer::singleShot(180000, this, [this] {
        if (core_.BackgroundUpdateDue()) StartUpdateCheck(true);
    });
}

void BackgroundServices::StartApplicationIndex() {
    // New or removed applications are read again, once a burst of changes has settled.
    appWatcher_ = new QFileSystemWatcher(this);
    for (const std::string& folder : ApplicationFolders())
        if (QFileInfo::exists(Q(folder))) appWatcher_->addPath(Q(folder));
    appSettle_.setSingleShot(true);
    appSettle_.setInterval(1000);
    connect(appWatcher_, &QFileSystemWatcher::directoryChanged, &appSettle_, qOverload<>(&QTimer::start));
    connect(&appSettle_, &QTimer::timeout, this, &BackgroundServices::ReadApplications);
    ReadApplications();
}

void BackgroundServices::ReadApplications() {
    IconDrawingRequest icons = drawIcons ? FindIconRequest() : IconDrawingRequest();
    const bool started = appIndex_.Start(
        [applications = &applications_, draw = drawIcons, icons = std::move(icons), stop = &stopDrawing_]() mutable {
            const std::vector<InstalledApp> apps = applications->InstalledApplications();
            ReadApplicationsResult result{FindCore::ApplicationEntries(apps), nullptr};
            if (draw) {
                std::set<std::string> names;
                for (const InstalledApp& app : apps)
                    if (!app.icon.empty()) names.insert(app.icon);
                icons.names.assign(names.begin(), names.end());
                result.icons = draw(icons, *stop);
            }
            return result;
        },
        [this](ReadApplicationsResult result) {
            const std::string read = "installed applications indexed: " + std::to_string(result.entries.size()) +
                                     (result.icons ? ", icons drawn: " + std::to_string(result.icons->size()) : "");
            core_.SetApplicationEntries(std::move(result.entries));
            if (iconsDrawn && result.icons) iconsDrawn(std::move(result.icons));
            malloc_trim(0);  // the reading thread's garbage goes back to the system
            TracePhase(read.c_str());
            // A change that came while this reading was under way is read now (once the task is free).
            if (std::exchange(readAgain_, false)) QTimer::singleShot(0, this, &BackgroundServices::ReadApplications);
        });
    if (!started) readAgain_ = true;
}

void BackgroundServices::StartUpdateCheck(bool background) {
    // One check at a time (both would write version.ini); a user asking while
    // the background check runs gets that check's answer, as if he had started it.
    // (Still busy while the answer's box is open: a request then is answered by that box.)
    if (updateCheck_.busy()) {
        if (!background) answerUser_ = true;
        return;
    }
    answerUser_ = !background;
    UpdateCheckRequest request = core_.BeginUpdateCheck();
    downloads_ = &request.download;
    updateCheck_.Start([request = std::move(request)] { return request.FetchLatestVersion(); },
                       [this](int latest) { core_.ReportUpdate(latest, !answerUser_); });
}

void BackgroundServices::RecheckFilesSoon() { recheckFiles_.start(); }

void BackgroundServices::Wait() {
    // Quitting does not wait for a slow server: the download is told to stop.
    if (updateCheck_.busy() && downloads_) downloads_->Cancel();
    updateCheck_.Wait();
    stopDrawing_ = true;  // a drawing process that hangs is ended rather than waited for
    appIndex_.Wait();
}

}  // namespace varnholm
