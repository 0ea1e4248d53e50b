#pragma once
// The cells and pages of the core: the page shown, opening a cell, moving one
// by dragging, the cell menu's commands, the modify dialog's OK, linking a
// file, folder or address, files dropped on a button, the page titles, and
// the cells' own hotkeys.
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "app/Session.h"
#include "board/HotkeyCode.h"

namespace varnholm {

class CellsCore {
public:
    CellsCore(Session& session, HotkeyPort& hotkeys, FileSystemPort& disk);

    // Shows a page (1..10): the tab, and the grid drawn again even when it is already shown.
    void ShowPage(int page);
    // Draws the cells in use of the function row and the shown page.
    void RefreshIcons();
    // Draws the function row and the shown page again, every cell.
    void RedrawAll();
    void OpenCell(ButtonRef button);
    // Opens the cell of the function row or of the shown page at `index`.
    void OpenFunctionCell(int index);
    void OpenGridCell(int slot);

    void PressOn(std::optional<ButtonRef> underCursor);
    void DropOn(ButtonRef target);
    void CancelDrag();

    struct Menu {
        bool cellInUse;  // modify, cut, copy, clear
        bool canPaste;
    };
    Menu OpenMenu(ButtonRef button);
    void Cut() { TakeToClipboard(true); }
    void Copy() { TakeToClipboard(false); }
    void Paste();
    void Clear();
    void OpenContainingFolder();
    struct Edit {
        std::string title;
        std::string target;
        HotkeyCode hotkey;
    };
    Edit ForEditing() const;
    void Modify(const Edit& edit);
    void LinkFile(const std::string& path);
    void LinkFolder(const std::string& path);
    void LinkSite(const std::string& title, const std::string& address);
    // An installed application onto the menu's cell, titled by the name menus show.
    void LinkApplication(const std::string& desktopFile, const std::string& name);
    void DropFiles(ButtonRef button, const std::vector<std::string>& paths);
    void SetPageTitle(int page, const std::string& title);

    // The cells' hotkeys, registered in the file's order: of two records with
    // one id the first wins, as when read.
    void RegisterHotkeys(const std::vector<CellHotkeyRecord>& inFileOrder);
    // A board read from a hand edit replaced `before`: its combinations are
    // released, and a cached icon goes with the target it was made for.
    void LetGoOf(const Board& before);
    // The first cell with the id opens, even when its path has since been emptied.
    void OpenByHotkey(std::int32_t id);
    std::string OpenNamed(std::string_view name);
    // A target typed into the modify dialog: true when opening it would do something; else why not is told.
    bool AcceptableTarget(const std::string& target);
    // Why OpenNamed would refuse the cell on the board held now ("" when it would open it); shows nothing.
    std::string RefusalToOpen(std::string_view name) const;
    std::optional<HotkeyCode> CombinationOf(std::int32_t id) const;

private:
    // Hands the view what the button shows now.
    void Draw(ButtonRef button);
    // The cell a command-line name names, or null with the reason in `refusal`.
    const Cell* Named(std::string_view name, std::string& refusal) const;
    // The cell of the button the menu was opened on, or null.
    Cell* MenuCell();
    void TakeToClipboard(bool cut);
    // False when nothing at all happened; a paste with nothing pending still saves.
    bool PasteNow();
    // Stores a linked target in the cell; the hotkey stays as it is (an emptied cell's goes).
    bool Link(ButtonRef button, const std::string& path, const CellKind& kind, const std::string& title);
    std::string TitleForFile(const std::string& path);
    // Releases a combination no cell holds any more (copies share theirs).
    void ReleaseIfUnused(std::int32_t id);

    Session& session_;
    Board& board_;
    RunState& run_;
    HotkeyPort& hotkeys_;
    FileSystemPort& disk_;
    // The cells' combinations (id, control value) refused when the board's hotkeys were last registered.
    std::set<std::pair<std::int32_t, std::uint16_t>> refused_;
};

}  // namespace varnholm
