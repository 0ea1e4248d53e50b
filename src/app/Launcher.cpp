#include "app/Launcher.h"

#include "app/Bindings.h"
#include "board/CellName.h"

#include <ctime>
#include <filesystem>
#include <utility>

#include "app/UnreadableFile.h"
#include "app/WindowControl.h"
#include "cells/CellCommands.h"
#include "common/FileIo.h"
#include "hotkeys/GlobalHotkeys.h"

namespace varnholm {

Launcher::Launcher(LauncherPorts ports, std::string executablePath, std::string dataFolder)
    : dataFolder_(std::move(dataFolder)),
      iconsDir_(JoinPath(dataFolder_, "icons/")),
      window_(ports.window),
      view_(ports.view),
      opener_(ports.opener),
      hotkeys_(ports.hotkeys),
      autostart_(ports.autostart),
      oldEntries_(ports.oldEntries),
      clock_(ports.clock),
      download_(ports.download),
      disk_(ports.disk),
      desktopBindings_(ports.desktopBindings),
      executablePath_(std::move(executablePath)),
      suppression_(run_.suppressAutoHide),
      messages_(ports.messages, *this) {
    ResetToDefaults(board_);
}

void Launcher::ReadBoard() {
    ResetToDefaults(board_);
    std::error_code ignored;
    std::filesystem::create_directories(iconsDir_, ignored);

    const std::string boardPath = BoardPath();
    if (std::filesystem::exists(boardPath, ignored)) LoadBoard(boardPath);
    boardStamp_ = StampOf(boardPath);

    // The call-up hotkey works from the moment the window can be seen.
    window_.SetCaption(RegisterCallUpHotkeyAtStartup(board_, hotkeys_, messages_));
}

void Launcher::DrawBoard() {
    for (int i = 0; i < kPageCount; ++i) view_.SetTabText(i, TabLabel(i, board_.pageTitles[i]));
    // The boxes show the options. Drag mode is a state, not a setting the
    // box changes (its clicks are never saved), so a board saved with it on
    // starts in it: auto-hide off and the centre box set aside.
    const Options& o = board_.options;
    view_.SetCheckMarks(o.dragDropMode, o.topmost, o.keepCentred, o.minimizeInTaskbar);
    if (o.dragDropMode) ApplyDragMode(true);
    RefreshIcons();
    WindowMoved();  // a window kept centred starts centred
}

bool Launcher::CompleteStart() {
    oldEntries_.RemoveOldContextMenuEntries();
    // In the file's order, so of two records with one id the first wins, as when read.
    RegisterCellHotkeys(std::exchange(startHotkeys_, {}));
    if (!startNotice_.empty()) messages_.Tell(startNotice_);
    AskAutostart();
    if (run_.exiting) return false;
    OfferDesktopBindings();
    LoadTimedRuns();
    return true;
}

std::string Launcher::DesktopBindingsChoicePath() const { return JoinPath(dataFolder_, ".desktop-shortcuts"); }

void Launcher::OfferDesktopBindings() {
    if (!desktopBindings_ || !desktopBindings_->Available()) return;
    const std::string choicePath = DesktopBindingsChoicePath();
    // A portal asks the user itself; GNOME's settings we write only when allowed.
    if (desktopBindings_->NeedsConsent() && ReadWholeFile(choicePath).status != ReadStatus::Ok) {
        const bool yes = messages_.Ask(
            "这个桌面不让程序自己注册全局热键。\n"
            "是否在桌面的“键盘快捷键”设置中为呼出热键和各单元格的热键添加自定义快捷键？\n"
            "热键改变时它们随之更新；本程序只改动它自己添加的快捷键。",
            "Ombrel");
        WriteFileAtomically(choicePath, yes ? "yes\n" : "no\n");
    }
    SyncDesktopBindings();
}

void Launcher::SyncDesktopBindings() {
    if (!desktopBindings_ || !desktopBindings_->Available()) return;
    if (desktopBindings_->NeedsConsent() && ReadWholeFile(DesktopBindingsChoicePath()).content != "yes\n") return;
    if (const std::string error = desktopBindings_->Bind(BoardBindings(board_)); !error.empty())
        messages_.Tell("无法更新桌面的键盘快捷键：" + error);
}

void Launcher::LoadBoard(const std::string& path) {
    BoardRead read = CXML::ReadBoard(path, board_);
    if (!read.result.ok) TellUnreadable(path, read.result.error);
    startHotkeys_ = std::move(read.hotkeys);  // registered once the window is painted
}

void Launcher::RegisterCellHotkeys(const std::vector<CellHotkeyRecord>& inFileOrder) {
    for (const CellHotkeyRecord& h : inFileOrder)
        varnholm::RegisterCellHotkey(h.code, h.id, hotkeys_, messages_);
}

void Launcher::LoadTimedRuns() {
    const IoResult read = CXML::LoadTimeExecutes(timeExecutes_, dataFolder_, kTimeExecutesFileName);
    if (!read.ok) TellUnreadable(TimedRunsPath(), read.error);
    timedStamp_ = StampOf(TimedRunsPath());
}

std::string Launcher::BoardPath() const { return JoinPath(dataFolder_, kBoardFileName); }
std::string Launcher::TimedRunsPath() const { return JoinPath(dataFolder_, kTimeExecutesFileName); }

void Launcher::FilesChanged() { SyncWithDisk(); }

void Launcher::RecheckFiles() {
    settleTimePassed_ = true;
    SyncWithDisk();
    settleTimePassed_ = false;
}

bool Launcher::UnreadableWhileRunning(const std::string& path, const std::string& reason,
                                      std::optional<UnreadableEdit>& edit) {
    const FileStamp now = StampOf(path);
    if (!edit || edit->stamp != now) {
        // Seen for the first time, or still changing: the writer may not be done.
        edit = UnreadableEdit{now, false};
        view_.RecheckFilesSoon();
        return false;
    }
    if (edit->decided || !settleTimePassed_) return false;
    edit->decided = true;
    settleTimePassed_ = false;  // the other file is not judged settled inside this question
    const std::string name = std::filesystem::path(path).filename().string();
    const bool overwrite = messages_.Ask(name + " 无法读取，它可能被编辑坏了。\n原因：" + reason +
                                             "\n\n是否用启动器中的设置覆盖它？原文件会另存一份。\n"
                                             "选“否”则保留该文件不动，修好后会自动重新读取；在此之前的更改不会保存。",
                                         "注意！");
    // Mended (or changed again) while the question was open: that file is read, not replaced.
    if (!overwrite || !edit || StampOf(path) != edit->stamp) return false;
    edit.reset();
    return TellUnreadable(path, reason, true);
}

void Launcher::SyncWithDisk() {
    // A file that went away is written again by the next save; memory holds all of it.
    const FileStamp board = StampOf(BoardPath());
    if (board.exists && board != boardStamp_) ReloadBoard();
    const FileStamp timed = StampOf(TimedRunsPath());
    if (timed.exists && timed != timedStamp_) ReloadTimedRuns();
}

void Launcher::ReloadBoard() {
    Board edited;
    ResetToDefaults(edited);
    // Hotkeys, tabs and cells are redone below, once the file is known good.
    const BoardRead read = CXML::ReadBoard(BoardPath(), edited);
    if (!read.result.ok) {
        // Once the user chooses it: kept aside, and the board in memory written in its place.
        if (UnreadableWhileRunning(BoardPath(), read.result.error, boardEdit_)) {
            boardStamp_ = StampOf(BoardPath());
            Save();
        }
        return;
    }
    boardEdit_.reset();
    boardStamp_ = StampOf(BoardPath());

    // Every combination of the old board is released before the new one takes
    // them, and a cached icon goes with the target it was made for.
    board_.ForEachCell([&](ShortcutEntry& cell, ButtonRef button, int page) {
        if (cell.hotkeyId != 0) hotkeys_.Unregister(cell.hotkeyId);
        if (cell.path != edited.CellOf(button, page).path) DeleteIconCacheFile(iconsDir_, button, page);
    });

    const HotkeyCode oldCallUp = board_.callUpHotkey;
    board_ = edited;
    startHotkeys_.clear();  // an edit before the start completed: the file's cells stand now
    RegisterCellHotkeys(read.hotkeys);
    if (board_.callUpHotkey != oldCallUp) {
        hotkeys_.Unregister(kCallUpHotkeyId);
        window_.SetCaption(RegisterCallUpHotkeyAtStartup(board_, hotkeys_, messages_));
    }

    SyncDesktopBindings();
    for (int i = 0; i < kPageCount; ++i) view_.SetTabText(i, TabLabel(i, board_.pageTitles[i]));
    // Drag mode is the window's state, not the file's: it stays as it is.
    const Options& o = board_.options;
    const bool dragMode = suppression_.dragMode();
    view_.SetCheckMarks(dragMode, o.topmost, dragMode ? false : o.keepCentred, o.minimizeInTaskbar);
    for (int row = 0; row < kFunctionKeyCount; ++row) view_.ShowCell({kFunctionRowGroup, row});
    ShowPage(run_.currentPage);
}

void Launcher::ReloadTimedRuns() {
    TimeExecuteList edited;
    const IoResult read = CXML::ReadTimeExecutes(TimedRunsPath(), edited);
    if (!read.ok) {
        if (UnreadableWhileRunning(TimedRunsPath(), read.error, timedEdit_)) {
            timedStamp_ = StampOf(TimedRunsPath());
            SaveTimedRuns();
        }
        return;
    }
    timedEdit_.reset();
    timeExecutes_ = std::move(edited);
    timedStamp_ = StampOf(TimedRunsPath());
}

bool Launcher::TellUnreadable(const std::string& path, const std::string& reason, bool running) {
    const std::string kept = SetAsideUnreadableFile(path, std::time(nullptr));
    const auto name = [](const std::string& p) { return std::filesystem::path(p).filename().string(); };
    std::string text = "无法读取 " + name(path) + "。\n";
    text += kept.empty() ? "该文件无法另存，请手动备份后再修改设置。\n" : "原文件已另存为 " + name(kept) + "。\n";
    if (!running) text += "本次使用默认设置。\n";
    else if (!kept.empty()) text += "已用启动器中的设置重新写入。\n";
    else text += "启动器不会覆盖它。\n";
    text += "\n原因：" + reason;
    messages_.Fail(text);
    return !kept.empty();
}

void Launcher::AskAutostart() {
    if (autostart_.Exists() || board_.options.autoStart == 0) return;
    if (messages_.Ask("是否开机启动？之后亦可在设置中更改。", "询问——Ombrel")) CreateAutostart();
    else board_.options.autoStart = 0;
}

bool Launcher::CreateAutostart() {
    // A program replaced or removed while it runs has no file to start at the next login.
    std::error_code ignored;
    if (executablePath_.empty() || !std::filesystem::is_regular_file(executablePath_, ignored)) {
        messages_.Tell("没找到执行程序，开机启动创建失败");
        EndProgram();
        return false;
    }
    const IoResult created = autostart_.Create(executablePath_);
    if (!created.ok) messages_.Fail("无法创建开机启动项。\n" + created.error);
    return true;
}

void Launcher::RefreshIcons() {
    for (int row = 0; row < kFunctionKeyCount; ++row)
        if (board_.functionRow[row].InUse()) view_.ShowCell({kFunctionRowGroup, row});
    for (int slot = 0; slot < kSlotsPerPage; ++slot)
        if (board_.GridCell(run_.currentPage, slot).InUse()) view_.ShowCell({kGridGroup, slot});
}

void Launcher::OpenCell(ButtonRef button) {
    SyncWithDisk();
    LaunchCell(board_.CellOf(button, run_.currentPage).path);
}

void Launcher::LaunchCell(const std::string& target) {
    if (NamesMissingFile(target, disk_)) {
        // The window stays up, so the user can mend or clear the cell at once.
        messages_.Tell("找不到“" + target + "”。\n该文件或目录可能已被移动、改名或删除。");
        return;
    }
    LaunchTarget(target, window_, opener_);
}

void Launcher::ShowPage(int page) {
    if (!IsValidPage(page)) return;
    run_.currentPage = page;
    view_.SelectTab(page);
    for (int slot = 0; slot < kSlotsPerPage; ++slot) {
        const ButtonRef button{kGridGroup, slot};
        ShortcutEntry& cell = board_.CellOf(button, run_.currentPage);
        if (!cell.InUse()) {
            EmptyCell(cell);
            DeleteIconCacheFile(iconsDir_, button, page);
        }
        view_.ShowCell(button);
    }
}

KeyOutcome Launcher::Key(std::uint16_t virtualKeyCode, bool numericPad, KeyFocus focus, bool shift, bool autoRepeat) {
    const KeyAction action = DecideKey(virtualKeyCode, numericPad, focus, shift, run_.dragging);
    if (autoRepeat && action.kind != KeyAction::PassOn) return KeyOutcome::Handled;  // one launch per press
    switch (action.kind) {
        case KeyAction::PassOn: return KeyOutcome::PassOn;
        case KeyAction::Consume: return KeyOutcome::Handled;
        case KeyAction::ShowPage: ShowPage(action.value); return KeyOutcome::Handled;
        case KeyAction::LaunchFunction:
            SyncWithDisk();
            LaunchCell(board_.functionRow[action.value].path);
            return KeyOutcome::Handled;
        case KeyAction::LaunchGrid:
            SyncWithDisk();
            LaunchCell(board_.GridCell(run_.currentPage, action.value).path);
            return KeyOutcome::Handled;
        case KeyAction::CancelDrag: CancelDrag(); return KeyOutcome::DragCancelled;
        case KeyAction::HideWindow: HideForLaunch(window_); return KeyOutcome::Handled;
        case KeyAction::FocusSearch: return KeyOutcome::FocusSearch;
        case KeyAction::SearchEnter: return KeyOutcome::LeaveSearch;
        case KeyAction::SearchTab: return KeyOutcome::TabOutOfSearch;
        case KeyAction::EndProgram:
            // Esc in the search box (with no find list open) ends the program; every change is already saved.
            EndProgram();
            return KeyOutcome::Handled;
    }
    return KeyOutcome::Handled;
}

void Launcher::PressOn(std::optional<ButtonRef> underCursor) { OnDragPress(board_, run_, underCursor); }

// Every release ends the drag and saves, moved or not.
void Launcher::DropOn(ButtonRef target) {
    ChangeBoard([&] {
        RunState& run = run_;
        const DropDecision decision = OnDragRelease(board_, run_, target);
        bool move = decision.kind == DropDecision::Move;
        if (decision.kind == DropDecision::AskOverwrite) move = messages_.Ask("是否覆盖？", "注意！");
        if (move && run.dragSource) {
            const ButtonRef source = *run.dragSource;
            const std::int32_t replacedId = board_.CellOf(target, run_.currentPage).hotkeyId;
            if (MoveCell(board_, iconsDir_, source, target, run.dragSourcePage, run.currentPage)) {
                if (source.cellGroup == kFunctionRowGroup || run.dragSourcePage == run.currentPage) view_.ShowCell(source);
                view_.ShowCell(target);
                RehomeMovedHotkey(board_, target, run_.currentPage, replacedId, hotkeys_, messages_);
            }
        }
        run.dragSource.reset();
        return true;
    });
}

void Launcher::CancelDrag() {
    run_.dragging = false;
    run_.dragSource.reset();
}

void Launcher::HotkeyPressed(std::int32_t id) {
    SyncWithDisk();
    if (id == kCallUpHotkeyId) {
        ToggleMainWindow(window_);
        return;
    }
    // The first cell with the id ends the search, even when its path has since been emptied.
    if (const ShortcutEntry* cell = FindHotkeyCell(board_, id)) LaunchCell(cell->path);
}

std::string Launcher::OpenNamedCell(std::string_view name) {
    const std::optional<CellName> cell = ParseCellName(name);
    if (!cell) return "没有这个单元格：" + std::string(name);
    SyncWithDisk();
    const ShortcutEntry* entry = nullptr;
    if (cell->hotkeyId != 0) entry = FindHotkeyCell(board_, cell->hotkeyId);
    else if (cell->button.cellGroup == kFunctionRowGroup) entry = &board_.functionRow[cell->button.cellIndex];
    else entry = &board_.GridCell(cell->page, cell->button.cellIndex);
    if (!entry) return "没有单元格使用热键编号 " + std::string(name);
    if (!entry->InUse()) return "单元格 " + std::string(name) + " 是空的";
    LaunchCell(entry->path);
    return {};
}

std::optional<HotkeyCode> Launcher::CombinationOf(std::int32_t id) const {
    if (id == kCallUpHotkeyId) return board_.callUpHotkey;
    Board& board = const_cast<Board&>(board_);  // the search changes nothing
    if (const ShortcutEntry* cell = FindHotkeyCell(board, id)) return HotkeyCode{cell->virtualKeyCode, cell->modifiers};
    return std::nullopt;
}

void Launcher::CallUp() { window_.ShowNormal(); }

void Launcher::Deactivated() {
    if (!window_.IsVisible() || window_.IsMinimised()) return;
    switch (OnDeactivate(run_.suppressAutoHide, window_.MinimiseInTaskbarChecked())) {
        case DeactivateAction::Stay: break;
        case DeactivateAction::Minimise: window_.Minimise(); break;
        case DeactivateAction::Hide: window_.Hide(); break;
    }
}

void Launcher::Minimised() {
    // Without a taskbar entry a minimised window could only come back by two
    // presses of the call-up hotkey; hidden, one brings it back.
    if (!window_.MinimiseInTaskbarChecked()) window_.Hide();
}

void Launcher::WindowMoved() {
    if (view_.CentredChecked()) window_.KeepCentred();
}

bool Launcher::CloseRequested() {
    if (run_.exiting || !board_.options.closeMinimizing) {
        timeExecutes_.clear();
        return true;
    }
    ToggleMainWindow(window_);
    return false;
}

void Launcher::EndProgram() {
    run_.exiting = true;
    window_.Quit();
}

void Launcher::SaveCommand() {
    if (ChangeBoard([] { return true; })) messages_.Tell("保存成功！");
}

void Launcher::ExitCommand() {
    ChangeBoard([] { return true; });
    EndProgram();
}

void Launcher::ApplyCallUpHotkey(HotkeyCode code) {
    ChangeBoard([&] {
        const std::string caption = varnholm::ApplyCallUpHotkey(board_, code, hotkeys_, messages_);
        if (!caption.empty()) window_.SetCaption(caption);
        return true;
    });
}

void Launcher::ApplyDragMode(bool on) {
    suppression_.SetDragMode(on);
    if (on) view_.SetCentredBox(false, false);
    else view_.SetCentredBox(board_.options.keepCentred, true);
}

// 1045 only changes the window's state; it is never saved.
void Launcher::DragModeClicked(bool checked) { ApplyDragMode(checked); }

// A click on 1047 inverts the stored value, whatever the box shows.
// A setting changed here must not wait for another change to be kept.
void Launcher::CentredClicked(bool checked) {
    ChangeBoard([&] {
        board_.options.keepCentred = !board_.options.keepCentred;
        if (checked) window_.KeepCentred();
        return true;
    });
}

void Launcher::TaskbarClicked(bool checked) {
    ChangeBoard([&] {
        board_.options.minimizeInTaskbar = checked;
        return true;
    });
}

bool Launcher::Save() {
    const FileStamp onDisk = StampOf(BoardPath());
    // Someone wrote the file since we last read it, or while we wrote ours: theirs is read, not overwritten.
    const auto keepTheirs = [&] {
        ReloadBoard();
        if (boardEdit_) messages_.Tell("shortcuts.xml 现在无法读取（可能正被编辑），为免覆盖其中的内容，刚才的更改没有保存。");
        else messages_.Tell("shortcuts.xml 刚被其他程序修改，已重新读取；刚才的更改没有保存，请再做一次。");
        return false;
    };
    if (onDisk.exists && onDisk != boardStamp_) return keepTheirs();
    // A file that went away is written again; one that is there must still be the one we read.
    const IoResult saved = CXML::WriteBoard(board_, BoardPath(), Durability::Flushed, onDisk.exists ? &boardStamp_ : &onDisk);
    if (saved.changedOnDisk) return keepTheirs();
    if (saved.ok) {
        boardStamp_ = saved.written;
        SyncDesktopBindings();
        return true;
    }
    boardStamp_ = StampOf(BoardPath());
    messages_.Fail("保存失败！\n" + saved.error);
    return false;
}

}  // namespace varnholm
