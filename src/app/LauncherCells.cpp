// The cell commands of the core: the cell menu, the modify dialog's OK,
// linking a file, folder or address, dropped files and page titles.
#include <filesystem>

#include "app/Launcher.h"
#include "app/WindowControl.h"
#include "cells/CellCommands.h"
#include "common/FileIo.h"
#include "common/Text.h"
#include "desktop/DesktopEntry.h"
#include "hotkeys/GlobalHotkeys.h"
#include "board/TargetKind.h"

namespace varnholm {
ShortcutEntry* Launcher::MenuCell() {
    if (!run_.currentButton) return nullptr;
    return &board_.CellOf(*run_.currentButton, run_.currentPage);
}

Launcher::CellMenu Launcher::OpenCellMenu(ButtonRef button) {
    SyncWithDisk();
    run_.currentButton = button;
    return {board_.CellOf(button, run_.currentPage).InUse(), run_.clipboardSource.has_value()};
}

// The clipboard holds a position; the last of cut and copy decides what a
// paste does, and the cell as it was then tells whether the position still
// holds what the user took.
void Launcher::TakeToClipboard(bool cut) {
    RunState& run = run_;
    if (!MenuCell() || !MenuCell()->InUse()) return;
    run.cutPending = cut;
    run.copyPending = !cut;
    run.clipboardSource = run.currentButton;
    run.clipboardPage = run.currentPage;
    run.clipboardCell = *MenuCell();
}

void Launcher::CutCell() { TakeToClipboard(true); }
void Launcher::CopyCellCommand() { TakeToClipboard(false); }

void Launcher::PasteCell() {
    ChangeBoard([&] { return Paste(); });
}

// False when nothing at all happened; a paste with nothing pending still saves.
bool Launcher::Paste() {
    RunState& run = run_;
    if (!run.clipboardSource || !run.currentButton) return false;
    const ButtonRef target = *run.currentButton;
    const ButtonRef source = *run.clipboardSource;
    // Moved, cleared or edited since (also while the question below was open):
    // what the user took is gone, and the target keeps its cell.
    const auto sourceGone = [&] {
        if (!(run.cutPending || run.copyPending) || board_.CellOf(source, run.clipboardPage) == run.clipboardCell)
            return false;
        run.cutPending = run.copyPending = false;
        messages_.Tell("剪切或复制的单元格已被移动、修改或清除，无法粘贴。");
        return true;
    };
    if (sourceGone()) return false;
    if (board_.CellOf(target, run_.currentPage).InUse() && (!messages_.Ask("是否覆盖？", "注意！") || sourceGone())) return false;
    const std::int32_t replacedId = board_.CellOf(target, run_.currentPage).hotkeyId;
    if (run.cutPending) {
        run.cutPending = false;
        MoveCell(board_, iconsDir_, source, target, run.clipboardPage, run.currentPage);
        if (source.cellGroup == kFunctionRowGroup || run.clipboardPage == run.currentPage) view_.ShowCell(source);
        view_.ShowCell(target);
        const ShortcutEntry& moved = board_.CellOf(target, run_.currentPage);
        varnholm::RegisterCellHotkey(moved.hotkey(), moved.hotkeyId, hotkeys_, messages_);
        if (replacedId != moved.hotkeyId) ReleaseIfUnused(replacedId);
    } else if (run.copyPending) {
        run.copyPending = false;
        // The copy lands on its own position, so its icon is made afresh for it.
        CopyCell(board_, iconsDir_, source, target, run.clipboardPage, run.currentPage);
        view_.ShowCell(target);
        if (replacedId != board_.CellOf(target, run_.currentPage).hotkeyId) ReleaseIfUnused(replacedId);
    }
    return true;
}

void Launcher::ClearCellCommand() {
    ChangeBoard([&] {
        ShortcutEntry* cell = MenuCell();
        if (!cell || !cell->InUse()) return false;
        const std::int32_t id = cell->hotkeyId;
        EmptyCell(*cell);
        DeleteIconCacheFile(iconsDir_, *run_.currentButton, run_.currentPage);
        view_.ShowCell(*run_.currentButton);
        ReleaseIfUnused(id);
        return true;
    });
}

void Launcher::OpenContainingFolder() {
    const ShortcutEntry* cell = MenuCell();
    const std::string path = cell ? cell->path : std::string();
    const std::string folder = FolderOf(path);
    if (folder.empty()) {
        messages_.Tell("目录读取失败。。。");
        return;
    }
    LaunchTarget(folder, window_, opener_);
}

Launcher::CellEdit Launcher::CellForEditing() const {
    if (!run_.currentButton) return {};
    const ShortcutEntry& cell = board_.CellOf(*run_.currentButton, run_.currentPage);
    return {cell.title, cell.path, {cell.virtualKeyCode, cell.modifiers}};
}

void Launcher::ModifyCell(const CellEdit& edit) {
    ChangeBoard([&] {
        if (!run_.currentButton) return false;
        const ButtonRef button = *run_.currentButton;
        ShortcutEntry& cell = board_.CellOf(button, run_.currentPage);
        // The icon shown must be the new target's: the position's cached icon is
        // made again whatever changed.
        DeleteIconCacheFile(iconsDir_, button, run_.currentPage);
        cell.path = edit.target;
        cell.title = edit.title;
        cell.kind = TargetKindOf(edit.target, disk_.KindAt(edit.target), kKindSite);
        view_.ShowCell(button);

        if (cell.InUse()) AssignCellHotkey(board_, button, run_.currentPage, edit.hotkey, hotkeys_, messages_);
        else DropHotkeyOfEmptyCell(board_, cell, hotkeys_);
        return true;
    });
}

bool Launcher::Link(ButtonRef button, const std::string& path, const std::string& kind, const std::string& title) {
    ShortcutEntry& cell = board_.CellOf(button, run_.currentPage);
    cell.path = path;
    cell.kind = kind;
    cell.title = title;
    DropHotkeyOfEmptyCell(board_, cell, hotkeys_);
    DeleteIconCacheFile(iconsDir_, button, run_.currentPage);  // the icon of the new target
    view_.ShowCell(button);
    return true;
}

// A desktop entry is titled as menus show it, not by its file name.
std::string Launcher::TitleForFile(const std::string& path) {
    if (IsDesktopEntryPath(path)) {
        const ReadResult entry = ReadWholeFile(path);
        if (entry.status == ReadStatus::Ok)
            if (std::string name = DesktopEntryName(entry.content); !name.empty()) return name;
    }
    return TitleFromPath(path);
}

void Launcher::LinkFile(const std::string& path) {
    ChangeBoard([&] {
        return run_.currentButton && !path.empty() &&
               Link(*run_.currentButton, path, kKindFile, TitleForFile(path));
    });
}

void Launcher::LinkFolder(const std::string& path) {
    ChangeBoard([&] {
        return run_.currentButton && !path.empty() &&
               Link(*run_.currentButton, path, kKindFolder, TitleFromPath(path));
    });
}

void Launcher::LinkSite(const std::string& title, const std::string& address) {
    ChangeBoard([&] { return run_.currentButton && Link(*run_.currentButton, address, kKindSite, title); });
}

void Launcher::DropFiles(ButtonRef button, const std::vector<std::string>& paths) {
    ChangeBoard([&] {
        if (paths.empty()) return false;
        if (board_.CellOf(button, run_.currentPage).InUse() && !messages_.Ask("是否覆盖？", "提示")) return false;
        const std::string& path = paths.front();
        const std::string kind = TargetKindOf(path, disk_.KindAt(path), kKindFile);
        return Link(button, path, kind, kind == kKindFolder ? TitleFromPath(path) : TitleForFile(path));
    });
}

void Launcher::SetPageTitle(int page, const std::string& title) {
    ChangeBoard([&] {
        if (!IsValidPage(page)) return false;
        board_.pageTitles[page - 1] = title;
        view_.SetTabText(page - 1, EditedTabLabel(page - 1, title));
        return true;
    });
}

void Launcher::ReleaseIfUnused(std::int32_t id) { varnholm::ReleaseIfUnused(board_, id, hotkeys_); }

}  // namespace varnholm
