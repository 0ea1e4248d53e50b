/*
 * Carries out what the user does with cells and pages on the board that Session holds. Each edit
 * runs as a callback inside ChangeBoard and returns true when the board is to be saved, false when
 * nothing happened. OpenMenu records the button, and the menu commands that follow act on that
 * button and on the page shown at that moment. Within an edit the cell changes first, then its
 * cached icon is dealt with, then Draw hands the result to the view, which is why hotkey ids
 * needed later are read before the cell is overwritten.
 */
#include "app/CellsCore.h"

#include "board/CellName.h"
#include "board/TargetKind.h"
#include "cells/CellCommands.h"
#include "common/FileIo.h"
#include "common/Text.h"
#include "desktop/DesktopEntry.h"
#include "hotkeys/GlobalHotkeys.h"

namespace varnholm {

CellsCore::CellsCore(Session& session, HotkeyPort& hotkeys, FileSystemPort& disk)
    : session_(session), board_(session.board()), run_(session.run()), hotkeys_(hotkeys), disk_(disk) {}

void CellsCore::ShowPage(int page) {
    if (!IsValidPage(page)) return;
    // Set before anything is drawn, because Draw takes its page from here and not from a
    // parameter.
    run_.currentPage = page;
    session_.view().SelectTab(page);
    for (int slot = 0; slot < kSlotsPerPage; ++slot) {
        const ButtonRef button{kGridGroup, slot};
        Cell& cell = board_.CellOf(button, page);
        // Showing a page also tidies it: a grid cell not in use is reset in memory and its cached
        // icon deleted before it is drawn. No ChangeBoard surrounds this, so the tidying by itself
        // asks for no save.
        if (!cell.InUse()) {
            EmptyCell(cell);
            DeleteIconCacheFile(session_.iconsDir(), button, page);
        }
        Draw(button);
    }
}

void CellsCore::RefreshIcons() {
    for (int row = 0; row < kFunctionKeyCount; ++row)
        if (board_.functionRow[row].InUse()) Draw({kFunctionRowGroup, row});
    for (int slot = 0; slot < kSlotsPerPage; ++slot)
        if (board_.GridCell(run_.currentPage, slot).InUse()) Draw({kGridGroup, slot});
}

void CellsCore::RedrawAll() {
    for (int row = 0; row < kFunctionKeyCount; ++row) Draw({kFunctionRowGroup, row});
    ShowPage(run_.currentPage);
}

void CellsCore::OpenCell(ButtonRef button) {
    session_.SyncWithDisk();
    // The path is looked up only after the sync, so a board edited by hand on disk opens its new
    // target. Reading it earlier would launch the old one.
    session_.LaunchCell(board_.CellOf(button, run_.currentPage).path);
}

void CellsCore::OpenFunctionCell(int index) {
    session_.SyncWithDisk();
    session_.LaunchCell(board_.functionRow[index].path);
}

void CellsCore::OpenGridCell(int slot) {
    session_.SyncWithDisk();
    session_.LaunchCell(board_.GridCell(run_.currentPage, slot).path);
}

void CellsCore::PressOn(std::optional<ButtonRef> underCursor) { OnDragPress(board_, run_, underCursor); }

// Every release ends the drag and saves, moved or not.
void CellsCore::DropOn(ButtonRef target) {
    session_.ChangeBoard([&] {
        const DropDecision decision = OnDragRelease(board_, run_, target);
        bool move = decision.kind == DropDecision::Move;
        if (decision.kind == DropDecision::AskOverwrite) move = session_.messages().Ask("是否覆盖？", "注意！");
        // A yes to the question is not enough: the source is tested here, after the answer, and
        // without one nothing moves.
        if (move && run_.dragSource) {
            const ButtonRef source = *run_.dragSource;
            // Read before MoveCell overwrites the target; afterwards the board no longer tells
            // which combination the replaced cell had.
            const std::int32_t replacedId = board_.CellOf(target, run_.currentPage).hotkeyId;
            if (MoveCell(board_, session_.iconsDir(), source, target, run_.dragSourcePage, run_.currentPage)) {
                // The source is redrawn only where it can be seen. The function row shows on every
                // page, but a grid cell dragged from page 2 and dropped on page 5 is off screen,
                // and Draw would show page 5's cell of that slot.
                if (source.cellGroup == kFunctionRowGroup || run_.dragSourcePage == run_.currentPage) Draw(source);
                Draw(target);
                RehomeMovedHotkey(board_, target, run_.currentPage, replacedId, hotkeys_, session_.messages());
            }
        }
        run_.dragSource.reset();
        return true;
    });
}

// Ends the drag without a save, unlike DropOn, which saves on every release.
void CellsCore::CancelDrag() {
    run_.dragging = false;
    run_.dragSource.reset();
}

Cell* CellsCore::MenuCell() {
    if (!run_.currentButton) return nullptr;
    // The button comes from OpenMenu but the page is the one shown now. The pointer leads into the
    // board itself, so writing through it edits the board.
    return &board_.CellOf(*run_.currentButton, run_.currentPage);
}

CellsCore::Menu CellsCore::OpenMenu(ButtonRef button) {
    session_.SyncWithDisk();
    run_.currentButton = button;
    return {board_.CellOf(button, run_.currentPage).InUse(), run_.clipboardSource.has_value()};
}

// The clipboard holds a position; the last of cut and copy decides what a
// paste does, and the cell as it was then tells whether the position still
// holds what the user took.
void CellsCore::TakeToClipboard(bool cut) {
    if (!MenuCell() || !MenuCell()->InUse()) return;
    run_.cutPending = cut;
    run_.copyPending = !cut;
    run_.clipboardSource = run_.currentButton;
    run_.clipboardPage = run_.currentPage;
    run_.clipboardCell = *MenuCell();
}

void CellsCore::Paste() {
    session_.ChangeBoard([&] { return PasteNow(); });
}

bool CellsCore::PasteNow() {
    if (!run_.clipboardSource || !run_.currentButton) return false;
    const ButtonRef target = *run_.currentButton;
    const ButtonRef source = *run_.clipboardSource;
    MessagePort& messages = session_.messages();
    // Moved, cleared or edited since (also while the question below was open):
    // what the user took is gone, and the target keeps its cell.
    const auto sourceGone = [&] {
        // With neither cut nor copy pending there is nothing to compare, so this reports false.
        // Otherwise the whole cell must equal the one taken: a changed title alone is enough to
        // refuse the paste.
        if (!(run_.cutPending || run_.copyPending) || board_.CellOf(source, run_.clipboardPage) == run_.clipboardCell)
            return false;
        run_.cutPending = run_.copyPending = false;
        messages.Tell("剪切或复制的单元格已被移动、修改或清除，无法粘贴。");
        return true;
    };
    if (sourceGone()) return false;
    // An empty target is filled without a question. For one in use, no ends the paste at once, and
    // only after a yes is the source compared a second time.
    if (board_.CellOf(target, run_.currentPage).InUse() && (!messages.Ask("是否覆盖？", "注意！") || sourceGone())) return false;
    const std::int32_t replacedId = board_.CellOf(target, run_.currentPage).hotkeyId;
    if (run_.cutPending) {
        // Cleared before the work, so one cut or copy serves one paste. A second paste finds
        // neither flag set, changes no cell and still returns true.
        run_.cutPending = false;
        MoveCell(board_, session_.iconsDir(), source, target, run_.clipboardPage, run_.currentPage);
        if (source.cellGroup == kFunctionRowGroup || run_.clipboardPage == run_.currentPage) Draw(source);
        Draw(target);
        const Cell& moved = board_.CellOf(target, run_.currentPage);
        RegisterCellHotkey(moved.hotkey, moved.hotkeyId, hotkeys_, messages);
        // If the pasted cell carries the same id as the cell it replaced, say 1000 on both, the
        // combination registered just above must stay. A different id is let go, provided no other
        // cell holds it.
        if (replacedId != moved.hotkeyId) ReleaseIfUnused(replacedId);
    } else if (run_.copyPending) {
        run_.copyPending = false;
        // The copy lands on its own position, so its icon is made afresh for it.
        CopyCell(board_, session_.iconsDir(), source, target, run_.clipboardPage, run_.currentPage);
        Draw(target);
        if (replacedId != board_.CellOf(target, run_.currentPage).hotkeyId) ReleaseIfUnused(replacedId);
    }
    return true;
}

void CellsCore::Clear() {
    session_.ChangeBoard([&] {
        Cell* cell = MenuCell();
        if (!cell || !cell->InUse()) return false;
        // The id is read before the cell is emptied, and released after, when this cell no longer
        // counts among the holders of the combination.
        const std::int32_t id = cell->hotkeyId;
        EmptyCell(*cell);
        DeleteIconCacheFile(session_.iconsDir(), *run_.currentButton, run_.currentPage);
        Draw(*run_.currentButton);
        ReleaseIfUnused(id);
        return true;
    });
}

void CellsCore::OpenContainingFolder() {
    const Cell* cell = MenuCell();
    // A menu without a button is treated like an empty path, so both end in the same message when
    // no folder comes out.
    const std::string folder = FolderOf(cell ? cell->path : std::string());
    if (folder.empty()) {
        session_.messages().Tell("目录读取失败。。。");
        return;
    }
    session_.Launch(folder);
}

CellsCore::Edit CellsCore::ForEditing() const {
    if (!run_.currentButton) return {};
    const Cell& cell = board_.CellOf(*run_.currentButton, run_.currentPage);
    return {cell.title, cell.path, cell.hotkey};
}

void CellsCore::Modify(const Edit& edit) {
    session_.ChangeBoard([&] {
        if (!run_.currentButton) return false;
        const ButtonRef button = *run_.currentButton;
        Cell& cell = board_.CellOf(button, run_.currentPage);
        // Taken before the fields below are overwritten, since it must tell whether the cell was
        // empty before this edit. Clearing the title of a cell already in use therefore leaves it
        // blank, while a new cell with only an address gets the address as its title.
        const bool filling = !cell.InUse();
        // The icon shown must be the new target's: the position's cached icon is
        // made again whatever changed.
        DeleteIconCacheFile(session_.iconsDir(), button, run_.currentPage);
        cell.path = edit.target;
        cell.title = edit.title;
        cell.kind = TargetKindOf(edit.target, disk_.KindAt(edit.target), CellKind::Site);
        // An empty cell filled with a target alone is titled as a linked file or folder would be.
        if (filling && cell.title.empty() && !cell.path.empty())
            cell.title = cell.kind == CellKind::Folder ? TitleFromPath(cell.path)
                         : cell.kind == CellKind::File ? TitleForFile(cell.path)
                                                  : cell.path;
        Draw(button);

        // Asked again after the edit: if the new target leaves the cell out of use, its
        // combination is dropped and the one from the dialog is not assigned.
        if (cell.InUse()) AssignCellHotkey(board_, button, run_.currentPage, edit.hotkey, hotkeys_, session_.messages());
        else DropHotkeyOfEmptyCell(board_, cell, hotkeys_);
        return true;
    });
}

// The common last step of linking and dropping. It overwrites the cell without asking, so a caller
// that wants a question puts it first, as DropFiles does. It must run inside ChangeBoard, and its
// constant true is what makes the callers' conditions ask for a save.
bool CellsCore::Link(ButtonRef button, const std::string& path, const CellKind& kind, const std::string& title) {
    Cell& cell = board_.CellOf(button, run_.currentPage);
    cell.path = path;
    cell.kind = kind;
    cell.title = title;
    DropHotkeyOfEmptyCell(board_, cell, hotkeys_);
    DeleteIconCacheFile(session_.iconsDir(), button, run_.currentPage);  // the icon of the new target
    Draw(button);
    return true;
}

// A desktop entry is titled as menus show it, not by its file name.
std::string CellsCore::TitleForFile(const std::string& path) {
    if (IsDesktopEntryPath(path)) {
        const ReadResult entry = ReadWholeFile(path);
        // An entry that cannot be read, or has no name in it, falls through to the title made from
        // its path.
        if (entry.status == ReadStatus::Ok)
            if (std::string name = DesktopEntryName(entry.content); !name.empty()) return name;
    }
    return TitleFromPath(path);
}

void CellsCore::LinkFile(const std::string& path) {
    session_.ChangeBoard([&] {
        // The conditions are tested from left to right, so without a button or a path the file is
        // not read for a title, the cell stays as it was and nothing is saved.
        return run_.currentButton && !path.empty() && Link(*run_.currentButton, path, CellKind::File, TitleForFile(path));
    });
}

void CellsCore::LinkFolder(const std::string& path) {
    session_.ChangeBoard([&] {
        return run_.currentButton && !path.empty() && Link(*run_.currentButton, path, CellKind::Folder, TitleFromPath(path));
    });
}

void CellsCore::LinkApplication(const std::string& desktopFile, const std::string& name) {
    session_.ChangeBoard([&] {
        return run_.currentButton && !desktopFile.empty() &&
               Link(*run_.currentButton, desktopFile, CellKind::File, name.empty() ? TitleForFile(desktopFile) : name);
    });
}

void CellsCore::LinkSite(const std::string& title, const std::string& address) {
    // An empty address is not turned away here, unlike an empty path in LinkFile. It reaches Link,
    // which also lets go of the hotkey of a cell left empty.
    session_.ChangeBoard([&] { return run_.currentButton && Link(*run_.currentButton, address, CellKind::Site, title); });
}

void CellsCore::DropFiles(ButtonRef button, const std::vector<std::string>& paths) {
    session_.ChangeBoard([&] {
        if (paths.empty()) return false;
        if (board_.CellOf(button, run_.currentPage).InUse() && !session_.messages().AskPlain("是否覆盖？", "提示")) return false;
        // Only the first of several dropped files is linked; the rest are ignored.
        const std::string& path = paths.front();
        const CellKind kind = TargetKindOf(path, disk_.KindAt(path), CellKind::File);
        return Link(button, path, kind, kind == CellKind::Folder ? TitleFromPath(path) : TitleForFile(path));
    });
}

void CellsCore::SetPageTitle(int page, const std::string& title) {
    session_.ChangeBoard([&] {
        if (!IsValidPage(page)) return false;
        // Pages count from 1 but titles and tabs from 0, so page 3 is stored at index 2.
        board_.pageTitles[page - 1] = title;
        session_.view().SetTabText(page - 1, EditedTabLabel(page - 1, title));
        return true;
    });
}

// The namespace must be spelled out: inside the class the plain name finds this one-argument
// member and hides the free function.
void CellsCore::ReleaseIfUnused(std::int32_t id) { varnholm::ReleaseIfUnused(board_, id, hotkeys_); }

void CellsCore::RegisterHotkeys(const std::vector<CellHotkeyRecord>& inFileOrder) {
    // A hand edit registers the whole board again: only a refusal that is new is told, and
    // many refusals (a board with one combination on many cells) are told in one box.
    std::set<std::pair<std::int32_t, std::uint16_t>> refused;
    std::vector<HotkeyCode> news;
    for (const CellHotkeyRecord& h : inFileOrder) {
        if (TryRegisterCellHotkey(h.code, h.id, hotkeys_)) continue;
        // The id is paired with its combination, so a cell that keeps its id but gets another
        // refused combination counts as a new refusal.
        const std::pair<std::int32_t, std::uint16_t> key{h.id, ToControlValue(h.code)};
        // The insert drops repeats within this run, the lookup in refused_ those left from the
        // last one.
        if (refused.insert(key).second && !refused_.count(key)) news.push_back(h.code);
    }
    // Replaced as a whole, not added to: a combination that registers this time is forgotten, and
    // is told again if it is refused later.
    refused_ = std::move(refused);
    // Up to three new refusals get a box each; one combination refused on five cells with
    // different ids makes five, told in one box.
    if (news.size() <= 3)
        for (const HotkeyCode& code : news) session_.messages().Tell(HotkeysRefusedText({code}));
    else
        session_.messages().Tell(HotkeysRefusedText(news));
}

// Must be called when board_ already holds the new board, since the old paths are compared with
// it, and before RegisterHotkeys, or it would release ids just registered.
void CellsCore::LetGoOf(const Board& before) {
    // Every combination of the old board is released before the new one takes them.
    before.ForEachCell([&](const Cell& cell, ButtonRef button, int page) {
        if (cell.hotkeyId != 0) hotkeys_.Unregister(cell.hotkeyId);
        if (cell.path != board_.CellOf(button, page).path) DeleteIconCacheFile(session_.iconsDir(), button, page);
    });
}

void CellsCore::OpenByHotkey(std::int32_t id) {
    if (const Cell* cell = FindHotkeyCell(board_, id)) session_.LaunchCell(cell->path);
}

// Pass `refusal` in empty: the result depends on it, and old text would turn a good cell into
// null. A name is read as a hotkey id first, then as a function key, then as a grid cell on the
// page it names, whatever page is shown. A cell that is found but empty is refused too, unlike in
// OpenByHotkey.
const Cell* CellsCore::Named(std::string_view name, std::string& refusal) const {
    const std::optional<CellName> cell = ParseCellName(name);
    if (!cell) {
        refusal = "没有这个单元格：" + std::string(name);
        return nullptr;
    }
    const Cell* entry = nullptr;
    if (cell->hotkeyId != 0) entry = FindHotkeyCell(const_cast<Board&>(board_), cell->hotkeyId);
    else if (cell->button.cellGroup == kFunctionRowGroup) entry = &board_.functionRow[cell->button.cellIndex];
    else entry = &board_.GridCell(cell->page, cell->button.cellIndex);
    if (!entry) refusal = "没有单元格使用热键编号 " + std::string(name);
    else if (!entry->InUse()) refusal = "单元格 " + std::string(name) + " 是空的";
    return refusal.empty() ? entry : nullptr;
}

bool CellsCore::AcceptableTarget(const std::string& target) {
    if (session_.opener().Understands(target)) return true;
    session_.messages().Tell("无法识别目标“" + target +
                             "”：它不是本机上的文件或文件夹，也不是网址或搜索路径（PATH）上的程序。\n请改正后再确定。");
    return false;
}

std::string CellsCore::RefusalToOpen(std::string_view name) const {
    std::string refusal;
    Named(name, refusal);
    return refusal;
}

std::string CellsCore::OpenNamed(std::string_view name) {
    // A name that cannot be parsed is refused before the disk is touched. Otherwise the cell is
    // looked up after the sync, and an empty string returned means it was handed on for launching.
    if (!ParseCellName(name)) return RefusalToOpen(name);
    session_.SyncWithDisk();  // a name that parses is looked up on the board as the disk holds it now
    std::string refusal;
    if (const Cell* entry = Named(name, refusal)) session_.LaunchCell(entry->path);
    return refusal;
}

std::optional<HotkeyCode> CellsCore::CombinationOf(std::int32_t id) const {
    // The call-up belongs to the board and not to a cell, so its id is answered before the cells
    // are searched.
    if (id == kCallUpHotkeyId) return board_.callUpHotkey;
    if (const Cell* cell = FindHotkeyCell(board_, id)) return cell->hotkey;
    return std::nullopt;
}

void CellsCore::Draw(ButtonRef button) {
    // Takes the shown page for whatever button is passed, so callers must leave out grid cells of
    // other pages.
    const Cell& cell = board_.CellOf(button, run_.currentPage);
    session_.view().ShowCell({button, run_.currentPage, cell.InUse(), cell.title, cell.path, cell.kind, session_.iconsDir()});
}

}  // namespace varnholm
