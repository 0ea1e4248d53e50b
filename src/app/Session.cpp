#include "app/Session.h"

#include <ctime>
#include <filesystem>
#include <utility>

#include "app/UnreadableFile.h"
#include "app/WindowControl.h"

namespace varnholm {

Session::Session(const LauncherPorts& ports, std::string dataFolder, SessionEvents& events)
    : dataFolder_(std::move(dataFolder)),
      iconsDir_(JoinPath(dataFolder_, "icons/")),
      later_(ports.later),
      opener_(ports.opener),
      disk_(ports.disk),
      clock_(ports.clock),
      events_(events),
      suppression_(run_.suppressAutoHide),
      messages_(ports.messages, *this) {
    ResetToDefaults(board_);
}

std::string Session::BoardPath() const { return JoinPath(dataFolder_, kBoardFileName); }
std::string Session::TimedRunsPath() const { return JoinPath(dataFolder_, kTimeExecutesFileName); }

std::vector<CellHotkeyRecord> Session::ReadBoardFile() {
    ResetToDefaults(board_);
    std::error_code ignored;
    std::filesystem::create_directories(iconsDir_, ignored);

    const std::string path = BoardPath();
    std::vector<CellHotkeyRecord> hotkeys;
    // Stamped before it is read: an edit that lands during the read differs from
    // the stamp and is read next time, never taken for what was read.
    boardStamp_ = StampOf(path);
    firstStart_ = !std::filesystem::exists(path, ignored);
    if (!firstStart_) {
        BoardRead read = BoardFile::Read(path, board_);
        if (!read.result.ok) {
            TellUnreadable(path, read.result.error);
            boardStamp_ = StampOf(path);  // set aside: none there now
        }
        hotkeys = std::move(read.hotkeys);
    }
    return hotkeys;
}

void Session::ReadTimedRunsFile() {
    timedStamp_ = StampOf(TimedRunsPath());  // before the read, as the board's
    const IoResult read = TimedRunsFile::Load(timeExecutes_, dataFolder_, kTimeExecutesFileName);
    if (!read.ok) {
        TellUnreadable(TimedRunsPath(), read.error);
        timedStamp_ = StampOf(TimedRunsPath());
    }
}

void Session::RecheckFiles() {
    settleTimePassed_ = true;
    SyncWithDisk();
    settleTimePassed_ = false;
}

bool Session::UnreadableWhileRunning(const std::string& path, const std::string& reason,
                                     std::optional<UnreadableEdit>& edit) {
    const FileStamp now = StampOf(path);
    if (!edit || edit->stamp != now) {
        // Seen for the first time, or still changing: the writer may not be done.
        edit = UnreadableEdit{now, false};
        if (later_) later_->RecheckFilesSoon();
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

void Session::SyncWithDisk() {
    // A file that went away is written again by the next save; memory holds all of it.
    const FileStamp board = StampOf(BoardPath());
    if (board.exists && board != boardStamp_) ReloadBoard();
    const FileStamp timed = StampOf(TimedRunsPath());
    if (timed.exists && timed != timedStamp_) ReloadTimedRuns();
}

void Session::ReloadBoard() {
    Board edited;
    ResetToDefaults(edited);
    const FileStamp readAt = StampOf(BoardPath());  // of the bytes about to be read, or older
    const BoardRead read = BoardFile::Read(BoardPath(), edited);
    if (!read.result.ok) {
        // Once the user chooses it: kept aside, and the board in memory written in its place.
        if (UnreadableWhileRunning(BoardPath(), read.result.error, boardEdit_)) {
            boardStamp_ = StampOf(BoardPath());
            Save();
        }
        return;
    }
    boardEdit_.reset();
    boardStamp_ = readAt;
    const Board before = std::exchange(board_, std::move(edited));
    events_.BoardReplaced(before, read.hotkeys);
}

void Session::ReloadTimedRuns() {
    TimedRunList edited;
    const FileStamp readAt = StampOf(TimedRunsPath());
    const IoResult read = TimedRunsFile::Read(TimedRunsPath(), edited);
    if (!read.ok) {
        if (UnreadableWhileRunning(TimedRunsPath(), read.error, timedEdit_)) {
            timedStamp_ = StampOf(TimedRunsPath());
            SaveTimedRuns();
        }
        return;
    }
    timedEdit_.reset();
    timeExecutes_ = std::move(edited);
    timedStamp_ = readAt;
}

bool Session::TellUnreadable(const std::string& path, const std::string& reason, bool running) {
    const std::string kept = SetAsideUnreadableFile(path, clock_.Timestamp());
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

bool Session::Save() {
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
    const IoResult saved = BoardFile::Write(board_, BoardPath(), Durability::Flushed, onDisk.exists ? &boardStamp_ : &onDisk);
    if (saved.changedOnDisk) return keepTheirs();
    if (saved.ok) {
        boardStamp_ = saved.written;
        events_.BoardSaved();
        return true;
    }
    boardStamp_ = StampOf(BoardPath());
    messages_.Fail("保存失败！\n" + saved.error);
    return false;
}

bool Session::SaveTimedRuns(bool userChange) {
    const FileStamp onDisk = StampOf(TimedRunsPath());
    const auto keepTheirs = [&] {
        ReloadTimedRuns();
        if (!userChange) return false;
        if (timedEdit_) messages_.Tell("timeExecutes.xml 现在无法读取（可能正被编辑），为免覆盖其中的内容，刚才的更改没有保存。");
        else messages_.Tell("timeExecutes.xml 刚被其他程序修改，已重新读取；刚才的更改没有保存，请再做一次。");
        return false;
    };
    if (onDisk.exists && onDisk != timedStamp_) return keepTheirs();
    const IoResult saved = TimedRunsFile::Write(timeExecutes_, TimedRunsPath(), Durability::Flushed,
                                                   onDisk.exists ? &timedStamp_ : &onDisk);
    if (saved.changedOnDisk) return keepTheirs();
    if (saved.ok) {
        timedStamp_ = saved.written;
        return true;
    }
    timedStamp_ = StampOf(TimedRunsPath());
    messages_.Fail("保存失败！\n" + saved.error);
    return false;
}

void Session::Launch(std::string_view target) { LaunchTarget(target, *window_, opener_); }

void Session::LaunchCell(const std::string& target) {
    if (NamesMissingFile(target, disk_)) {
        messages_.Tell("找不到“" + target + "”。\n该文件或目录可能已被移动、改名或删除。");
        return;
    }
    Launch(target);
}

void Session::LaunchUnasked(const std::string& target) {
    // The window is put aside for the user's own launches; while one of our
    // dialogs or boxes is open, or the user is typing in the window, it stays,
    // so nothing the user is doing vanishes and no typed key lands elsewhere.
    if (suppression_.dialogOpen() || window_->HasKeyboard()) {
        if (!target.empty()) opener_.Open(target);
        return;
    }
    Launch(target);
}

void Session::EndProgram() {
    run_.exiting = true;
    window_->Quit();
}

}  // namespace varnholm
