#pragma once
// The core's side of the desktop: the search box, the home page, the options
// and the autostart entry, the update check, and the shortcuts a desktop
// keeps for us where it will not let a program grab keys.
#include <string>
#include <vector>

#include "app/Session.h"

namespace varnholm {

// What an update check downloads, copied for a worker thread.
struct UpdateCheckRequest {
    std::string address;
    std::string destination;  // version.ini in the data folder
    DownloadPort& download;
    // Downloads the version file and reads its number; 0 when that failed.
    int FetchLatestVersion() const;
};

class DesktopCore {
public:
    DesktopCore(Session& session, const LauncherPorts& ports, std::string executablePath);

    // Opens the chosen service's result page for the text; an empty text opens nothing.
    void Search(const std::string& text);
    void ChooseSearchService(int index);
    int searchService() const { return searchService_; }
    void OpenHomePage();

    // The options dialog's OK: the four options, the autostart entry made or removed, saved.
    void ApplyOptions(const Options& chosen);
    // At start, when the board wants it and there is no entry yet.
    void AskAutostart();

    // Around a check: auto-hide stays off from Begin to Report, which runs on
    // the interface's thread. Begin hands out what the download needs, so the
    // worker thread reads nothing of the core.
    UpdateCheckRequest BeginUpdateCheck();
    void ReportUpdate(int latest, bool background);
    // The background check runs when the clock says Sunday.
    bool BackgroundUpdateDue() const;
    // The version file's address: the build's unless the start names another (a test server).
    void SetVersionFileAddress(std::string address) { versionAddress_ = std::move(address); }

    // On a desktop that keeps shortcuts itself: asked once whether it should
    // keep ours, then told what it holds; from then on its shortcuts follow the
    // board's hotkeys, and a combination the desktop keeps for itself is told
    // once. Where nothing can bind them, the notice of how to bind them by hand, once.
    void OfferBindings();
    void SyncBindings();
    // The desktop carries the board's combinations: no grab of ours is needed or told.
    bool DesktopHoldsBindings();
    // How to bind the hotkeys by hand, for a session where no program may grab keys.
    void SetBindByHandNotice(std::string text) { byHandNotice_ = std::move(text); }

    // A first start: page 1 may be filled with the desktop's everyday programs
    // and the user's folders; asked once, No by default, page 1 left as it is then.
    // True when cells were filled (the caller draws them).
    bool OfferStarterPage();

    // The desktop has no tray: said once per data folder how a window put
    // away comes back, since there is no icon to click.
    void TellNoTray();

private:
    // Makes the autostart entry; false when the program file is gone (the program then ends).
    bool CreateAutostart();
    std::string BindingsChoicePath() const;
    // Tells what is new among the desktop's clashes with our combinations; `bound` lists what was bound first.
    void TellBindings(const std::vector<DesktopBinding>& bindings, bool bound);

    Session& session_;
    AutostartPort& autostart_;
    ClockPort& clock_;
    DownloadPort& download_;
    DesktopBindingsPort* bindings_;
    StarterPort* starter_;
    FileSystemPort& disk_;
    std::string executablePath_;
    std::string byHandNotice_;
    std::string versionAddress_;
    std::vector<BindingClash> toldClashes_;
    int searchService_ = 0;  // Baidu at every start
};

}  // namespace varnholm
