// The core's side of the desktop: the search box, the tray, the options and
// the update check.
#include <cstdlib>

#include "app/Launcher.h"
#include "app/WindowControl.h"
#include "common/FileIo.h"
#include "common/BuildSettings.h"
#include "desktop/UpdateCheck.h"
#include "desktop/WebSearch.h"

namespace varnholm {

void Launcher::Search(const std::string& text) {
    if (text.empty()) return;
    LaunchTarget(SearchAddress(SearchServices()[searchService_], text), window_, opener_);
}

void Launcher::ChooseSearchService(int index) {
    // An index outside the table is ignored and the earlier choice stays, because Search uses
    // searchService_ as a subscript without checking it.
    if (index >= 0 && index < kSearchServiceCount) searchService_ = index;
}

void Launcher::ToggleWindow() { ToggleMainWindow(window_); }

void Launcher::HideWindow() { HideForLaunch(window_); }

void Launcher::OpenHomePage() { LaunchTarget(VARNHOLM_HOME_PAGE, window_, opener_); }

void Launcher::LaunchUnasked(const std::string& target) {
    // The window is put aside for the user's own launches; while one of our
    // dialogs or boxes is open it stays, so nothing the user is doing vanishes.
    if (suppression_.dialogOpen()) {
        // The opener is called directly so that the window is left alone; an empty target is
        // dropped here first.
        if (!target.empty()) opener_.Open(target);
        return;
    }
    LaunchTarget(target, window_, opener_);
}

void Launcher::ApplyOptions(const Options& chosen) {
    ChangeBoard([&] {
        // The settings are copied one by one, so anything else held in board_.options keeps its
        // value.
        Options& o = board_.options;
        o.autoSave = chosen.autoSave;
        o.autoStart = chosen.autoStart;
        o.closeMinimizing = chosen.closeMinimizing;
        o.addToContextMenu = chosen.addToContextMenu;
        // After every OK: the entry follows the option.
        if (o.autoStart != 0) return CreateAutostart();
        // A removal that fails is reported, but the change still counts as made.
        if (const IoResult removed = autostart_.Remove(); !removed.ok)
            messages_.Fail("无法删除开机启动项。\n" + removed.error);
        return true;
    });
}

std::string Launcher::VersionFileAddress() {
    const char* override = std::getenv("VARNHOLM_VERSION_URL");
    // A variable that is unset or set to an empty string falls back to the built-in address.
    return override && *override ? override : VARNHOLM_VERSION_URL;
}

// Works from the request's own fields alone. A failed download, an unreadable file and a missing
// Version entry all give 0, so the caller cannot tell them apart.
int UpdateCheckRequest::FetchLatestVersion() const {
    if (!download.Download(address, destination).ok) return 0;
    const ReadResult file = ReadWholeFile(destination);
    if (file.status != ReadStatus::Ok) return 0;
    return ReadIniInt(file.content, "Version", "Version", 0);
}

UpdateCheckRequest Launcher::BeginUpdateCheck() {
    // Stays set until ReportUpdate clears it, so each request begun here must end in that call,
    // with 0 when fetching failed.
    suppression_.SetChecking(true);
    return {VersionFileAddress(), JoinPath(dataFolder_, "version.ini"), download_};
}

// A background check speaks up only for a newer version; the other outcomes pass silently.
void Launcher::ReportUpdate(int latest, bool background) {
    switch (JudgeVersion(latest)) {
        case UpdateOutcome::Newer:
            if (messages_.Ask("有新版本，要去下载吗？ 下载后请关闭老程序，进行覆盖。", "更新——Ombrel")) {
                // The answer may come while another dialog is open, and LaunchUnasked then keeps
                // the window in place.
                if (background) LaunchUnasked(VARNHOLM_HOME_PAGE);
                else OpenHomePage();
            }
            break;
        case UpdateOutcome::Current:
            if (!background) messages_.Notify("已是最新版本，无需更新", "更新——Ombrel");
            break;
        case UpdateOutcome::Failed:
            if (!background && messages_.Ask("更新检查失败，要去官网瞅瞅吗？", "更新——Ombrel")) OpenHomePage();
            break;
        case UpdateOutcome::Older: break;
    }
    // Each case breaks to here, after its box has closed, so the checking state also covers the
    // time the question is open.
    suppression_.SetChecking(false);
}

// Looks at the current day only; a check already made that day is not remembered here.
bool Launcher::BackgroundUpdateDue() const { return IsSunday(clock_.Now()); }

}  // namespace varnholm
