/*
 * Connects the board to the desktop around it through the session and the ports. An update check
 * takes three steps: BeginUpdateCheck hands out a request, FetchLatestVersion runs it on a worker
 * thread, and ReportUpdate takes the number back and lets auto-hide work again. The shortcuts are
 * derived from the board, handed over by Bind and then checked for clashes, with toldClashes_
 * carrying what the user has heard from one call to the next. Small files in the data folder
 * remember questions and notices across starts.
 */
#include "app/DesktopCore.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "app/Bindings.h"
#include "common/BuildSettings.h"
#include "board/TargetKind.h"
#include "common/FileIo.h"
#include "desktop/UpdateCheck.h"
#include "desktop/WebSearch.h"
#include "hotkeys/GlobalHotkeys.h"

namespace varnholm {

// The desktop bindings and the starter are pointers and may be null, so the methods test them
// before use. The other ports are held by reference and must outlive this object.
DesktopCore::DesktopCore(Session& session, const LauncherPorts& ports, std::string executablePath)
    : session_(session),
      autostart_(ports.autostart),
      clock_(ports.clock),
      download_(ports.download),
      bindings_(ports.desktopBindings),
      starter_(ports.starter),
      disk_(ports.disk),
      executablePath_(std::move(executablePath)),
      versionAddress_(VARNHOLM_VERSION_URL) {}

void DesktopCore::Search(const std::string& text) {
    if (text.empty()) return;
    session_.Launch(SearchAddress(SearchServices()[searchService_], text));
}

void DesktopCore::ChooseSearchService(int index) {
    // An index out of range leaves the earlier choice standing. Search indexes the services
    // without a check of its own and relies on this one.
    if (index >= 0 && index < kSearchServiceCount) searchService_ = index;
}

void DesktopCore::OpenHomePage() { session_.Launch(VARNHOLM_HOME_PAGE); }

void DesktopCore::ApplyOptions(const Options& chosen) {
    // Four fields are copied one by one. The others in Options, such as topmost or keepCentred,
    // belong to the window's check boxes, and whatever `chosen` holds for them is ignored.
    session_.ChangeBoard([&] {
        Options& o = session_.board().options;
        o.autoSave = chosen.autoSave;
        o.autoStart = chosen.autoStart;
        o.closeMinimizing = chosen.closeMinimizing;
        o.addToContextMenu = chosen.addToContextMenu;
        // After every OK: the entry follows the option.
        if (o.autoStart != 0) return CreateAutostart();
        // A failed removal is told, yet the change still counts as made, so the chosen options
        // stand even when the old entry is still there.
        if (const IoResult removed = autostart_.Remove(); !removed.ok)
            session_.messages().Fail("无法删除开机启动项。\n" + removed.error);
        return true;
    });
}

void DesktopCore::AskAutostart() {
    Options& o = session_.board().options;
    // The question comes up only with the option on and no entry present; an entry that exists is
    // left as it is.
    if (autostart_.Exists() || o.autoStart == 0) return;
    if (session_.messages().Ask("是否开机启动？之后亦可在设置中更改。", "询问——Ombrel")) CreateAutostart();
    else o.autoStart = 0;
}

// False means the program file is missing and the program is ending. A failure to write the entry
// is only told and still returns true, so ApplyOptions carries on with the other options.
bool DesktopCore::CreateAutostart() {
    // A program replaced or removed while it runs has no file to start at the next login.
    std::error_code ignored;
    if (executablePath_.empty() || !std::filesystem::is_regular_file(executablePath_, ignored)) {
        session_.messages().Tell("没找到执行程序，开机启动创建失败");
        session_.EndProgram();
        return false;
    }
    const IoResult created = autostart_.Create(executablePath_);
    if (!created.ok) session_.messages().Fail("无法创建开机启动项。\n" + created.error);
    return true;
}



// Runs on the worker thread and therefore uses nothing but the request's own members. A failed
// download and an unreadable file both come back as 0, so ReportUpdate needs no separate error.
int UpdateCheckRequest::FetchLatestVersion() const {
    if (!download.Download(address, destination).ok) return 0;
    const ReadResult file = ReadWholeFile(destination);
    if (file.status != ReadStatus::Ok) return 0;
    return ReadIniInt(file.content, "Version", "Version", 0);
}

UpdateCheckRequest DesktopCore::BeginUpdateCheck() {
    // ReportUpdate clears this again on its last line. It has to be called after a failed download
    // too, or auto-hide stays suppressed.
    session_.suppression().SetChecking(true);
    return {versionAddress_, JoinPath(session_.dataFolder(), "version.ini"), download_};
}

// A background check speaks up only for a newer version; a current version or a failure is told
// only when the user asked for the check.
void DesktopCore::ReportUpdate(int latest, bool background) {
    MessagePort& messages = session_.messages();
    switch (JudgeVersion(latest)) {
        case UpdateOutcome::Newer:
            if (messages.Ask("有新版本，要去下载吗？ 下载后请关闭老程序，进行覆盖。", "更新——Ombrel")) {
                if (background) session_.LaunchUnasked(VARNHOLM_HOME_PAGE);
                else OpenHomePage();
            }
            break;
        case UpdateOutcome::Current:
            if (!background) messages.Notify("已是最新版本，无需更新", "更新——Ombrel");
            break;
        case UpdateOutcome::Failed:
            if (!background && messages.Ask("更新检查失败，要去官网瞅瞅吗？", "更新——Ombrel")) OpenHomePage();
            break;
        case UpdateOutcome::Older: break;
    }
    session_.suppression().SetChecking(false);
}

bool DesktopCore::BackgroundUpdateDue() const { return IsSunday(clock_.Now()); }

std::string DesktopCore::BindingsChoicePath() const { return JoinPath(session_.dataFolder(), ".desktop-shortcuts"); }

void DesktopCore::OfferBindings() {
    if (!bindings_ || !bindings_->Available()) {
        // Said once per data folder: a marker remembers it was.
        const std::string marker = JoinPath(session_.dataFolder(), ".wayland-notice-shown");
        // The order of the tests matters: the marker is written before the notice shows, and the
        // notice shows only if that write succeeded. A folder that cannot be written therefore
        // gets no notice, rather than one at every start.
        if (!byHandNotice_.empty() && ReadWholeFile(marker).status != ReadStatus::Ok &&
            WriteFileAtomically(marker, "").ok)
            session_.messages().Tell(byHandNotice_);
        return;
    }
    const std::string choicePath = BindingsChoicePath();
    // A portal asks the user itself; GNOME's settings we write only when allowed.
    bool asked = false;
    if (bindings_->NeedsConsent() && ReadWholeFile(choicePath).status != ReadStatus::Ok) {
        const bool yes = session_.messages().Ask(
            "这个桌面不让程序自己注册全局热键。\n"
            "是否在" + bindings_->Name() + "的“键盘快捷键”设置中为呼出热键和各单元格的热键添加自定义快捷键？\n"
            "热键改变时它们随之更新；本程序只改动它自己添加的快捷键。",
            "询问——Ombrel");
        // A no is stored as well as a yes, since any readable file here keeps the question from
        // coming back at the next start.
        WriteFileAtomically(choicePath, yes ? "yes\n" : "no\n");
        asked = yes;
    }
    // The answer takes effect through the file just written, not through `yes`, so this start and
    // later ones decide by the same rule.
    if (!DesktopHoldsBindings()) return;
    const std::vector<DesktopBinding> bindings = BoardBindings(session_.board());
    if (const std::string error = bindings_->Bind(bindings); !error.empty())
        return session_.messages().Tell("无法更新桌面的键盘快捷键：" + error);
    TellBindings(bindings, asked);
}

bool DesktopCore::DesktopHoldsBindings() {
    if (!bindings_ || !bindings_->Available()) return false;
    // Where consent is needed, the file must hold exactly this text; a missing file or any other
    // content counts as no. Without that need, an available port is enough.
    return !bindings_->NeedsConsent() || ReadWholeFile(BindingsChoicePath()).content == "yes\n";
}

// Runs after the board is saved and after a hand edit is read in. It passes false for `bound`, so
// an unchanged set of clashes brings up no box.
void DesktopCore::SyncBindings() {
    if (!DesktopHoldsBindings()) return;
    const std::vector<DesktopBinding> bindings = BoardBindings(session_.board());
    if (const std::string error = bindings_->Bind(bindings); !error.empty())
        return session_.messages().Tell("无法更新桌面的键盘快捷键：" + error);
    TellBindings(bindings, false);
}

void DesktopCore::TellBindings(const std::vector<DesktopBinding>& bindings, bool bound) {
    const std::vector<BindingClash> clashes = bindings_->Clashes(bindings);
    const std::string desktop = bindings_->Name();
    std::string text;
    if (bound) {
        text = "已在" + desktop + "的键盘快捷键中添加：";
        for (const DesktopBinding& b : bindings)
            text.append("\n").append(HotkeyDisplayText(b.combination)).append("  ").append(b.description);
    }
    std::string taken;
    for (const BindingClash& clash : clashes) {
        // The same combination of the same cell held by the same action: a new title is no news.
        const auto same = [&](const BindingClash& told) {
            return told.binding.combination == clash.binding.combination &&
                   told.binding.request == clash.binding.request && told.heldBy == clash.heldBy;
        };
        // Right after the user's yes, every clash is listed, told before or not. Later, if two
        // clashes were told and a third appears, only the third is listed.
        if (!bound && std::any_of(toldClashes_.begin(), toldClashes_.end(), same)) continue;
        taken.append("\n").append(HotkeyDisplayText(clash.binding.combination)).append("  ");
        taken.append(clash.binding.description).append("（").append(desktop).append("：").append(clash.heldBy).append("）");
    }
    // A clash that went away may come back later: it is told again then.
    toldClashes_ = clashes;
    if (!taken.empty()) {
        if (!text.empty()) text.append("\n\n");
        text.append("以下热键已被").append(desktop).append("占用，按下时仍执行").append(desktop);
        text.append("自己的功能，请在本程序中换一个组合：").append(taken);
    }
    if (!text.empty()) session_.messages().Tell(text);
}

bool DesktopCore::OfferStarterPage() {
    if (!starter_) return false;
    std::vector<StarterItem> items = starter_->EverydayItems();
    // Trimmed before the names are gathered, so the question names no item beyond the page's
    // slots, and the index below stays within the page.
    if (items.size() > static_cast<std::size_t>(kSlotsPerPage)) items.resize(kSlotsPerPage);
    if (items.empty()) return false;
    std::string names;
    for (const StarterItem& item : items) names += (names.empty() ? "" : "、") + item.title;
    if (!session_.messages().AskDefaultNo("要把这个桌面的常用程序和文件夹放到第 1 页吗？\n" + names, "询问——Ombrel"))
        return false;
    bool changed = false;
    session_.ChangeBoard([&] {
        for (std::size_t slot = 0; slot < items.size(); ++slot) {
            Cell& cell = session_.board().GridCell(1, static_cast<int>(slot));
            // The item meant for a filled cell is dropped, not moved along: with slot 2 taken,
            // items[2] is left out and items[3] still goes to slot 3.
            if (cell.InUse()) continue;  // a cell the user filled meanwhile stays his
            cell.path = items[slot].target;
            cell.title = items[slot].title;
            cell.kind = TargetKindOf(cell.path, disk_.KindAt(cell.path), CellKind::Site);
            changed = true;
        }
        return changed;
    });
    // Tells whether cells were filled, which the caller needs for redrawing, and not what
    // ChangeBoard returned.
    return changed;
}

void DesktopCore::TellNoTray() {
    const std::string toldPath = JoinPath(session_.dataFolder(), ".no-tray-told");
    if (ReadWholeFile(toldPath).status == ReadStatus::Ok) return;
    // Remembered before the box shows: a launcher ended while it is open has told it all the same.
    WriteFileAtomically(toldPath, "told\n");
    const HotkeyCode callUp = session_.board().callUpHotkey;
    // A key code of 0 means no call-up hotkey is set; the sentence then names only the command.
    const std::string hotkey = callUp.virtualKeyCode != 0 ? "界面呼出热键 " + HotkeyDisplayText(callUp) + "，或" : "";
    session_.messages().Tell("这个桌面没有通知区域（托盘），窗口收起后没有图标可点。\n要把窗口叫回来，请按" + hotkey +
                             "运行命令 varnholm --show。");
}

}  // namespace varnholm
