/*
 * Checks the in-memory board and the small functions that name its parts, without a widget or a
 * board file. Pages count from 1 in cell access and hotkey ids but from 0 in page titles and tab
 * labels, so the cases sit on the first and last page, where a mix-up shows. The last test alone
 * touches the disk, where the entries of a temporary directory decide the kind of a path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "BoardTestSupport.h"
#include "board/Board.h"
#include "board/TargetKind.h"

using namespace varnholm;

// The default values themselves are pinned by the empty board's file (WriteBoard tests).
TEST(Board, ResetBringsBackAFirstStartsBoardWhateverWasChanged) {
    Board board;
    board.grid[5] = {"x", CellKind::File, "x", {'X', 6}, 1005};
    board.functionRow[0].title = "f1";
    board.options.topmost = false;
    board.options.autoSave = 0;
    board.pageTitles[2] = "工具";
    board.callUpHotkey = {0x41, 0x03};
    ResetToDefaults(board);
    EXPECT_EQ(board.callUpHotkey, kDefaultCallUpHotkey);
    EXPECT_EQ(board.options, Options{});
    EXPECT_EQ(board.grid[5], Cell{});
    EXPECT_EQ(board.functionRow[0], Cell{});
    EXPECT_EQ(board.pageTitles[2], "");
}

TEST(Board, CellOfAButtonFollowsThePageForTheGridOnly) {
    Board board;
    board.GridCell(10, 33).path = "page10";
    board.GridCell(3, 0).path = "page3";
    board.functionRow[4].path = "f5";
    EXPECT_EQ(board.CellOf({kGridGroup, 33}, 10).path, "page10");
    EXPECT_EQ(board.CellOf({kFunctionRowGroup, 4}, 10).path, "f5");
    EXPECT_EQ(board.CellOf({kGridGroup, 0}, 3).path, "page3");
    EXPECT_EQ(board.CellOf({kFunctionRowGroup, 4}, 3).path, "f5");
    // A flat index is (page - 1) * 34 + slot: page 10 starts at 9 * 34 = 306, and its last slot,
    // 33, is 339.
    EXPECT_EQ(Board::FlatIndex(10, 0), 306);
    EXPECT_EQ(Board::FlatIndex(10, 33), 339);
}

TEST(Board, InUseLooksAtThePathAlone) {
    Cell cell;
    cell.title = "t";
    cell.hotkey.modifiers = 2;
    cell.hotkey.virtualKeyCode = 65;
    cell.hotkeyId = 2000;
    EXPECT_FALSE(cell.InUse());
    // The path is not trimmed, so a single blank already puts the cell in use.
    cell.path = " ";
    EXPECT_TRUE(cell.InUse());
}

TEST(Board, HotkeyIds) {
    // An id is 1000 for the function row or 2000 for the grid, plus 100 for each page after the
    // first, plus the index: 1000 + 2 * 100 + 4 = 1204. With 34 slots a page, ids of neighbouring
    // pages cannot meet.
    EXPECT_EQ(CellHotkeyId(kFunctionRowGroup, 3, 4), 1204);
    EXPECT_EQ(CellHotkeyId(kFunctionRowGroup, 1, 4), 1004);
    EXPECT_EQ(CellHotkeyId(kFunctionRowGroup, 10, 11), 1911);
    EXPECT_EQ(CellHotkeyId(kGridGroup, 10, 33), 2933);
    EXPECT_EQ(CellHotkeyId(kGridGroup, 1, 0), 2000);
}

TEST(Board, SlotLabelsFollowTheKeyboardRows) {
    const std::string all = "QWERTYUIOP[]ASDFGHJKL;'\\ZXCVBNM,./";
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kSlotsPerPage));
    for (int slot = 0; slot < kSlotsPerPage; ++slot) {
        EXPECT_EQ(SlotLabel(slot), all.substr(slot, 1));
        EXPECT_EQ(SlotForCharacter(static_cast<unsigned char>(all[slot])), slot);
    }
    // Only the capital letter finds its slot, and 0 must not match a string's terminator.
    EXPECT_EQ(SlotForCharacter('q'), std::nullopt);
    EXPECT_EQ(SlotForCharacter(0), std::nullopt);
    EXPECT_EQ(FunctionKeyLabel(0), "F1");
    EXPECT_EQ(FunctionKeyLabel(11), "F12");
}

TEST(Board, TabLabels) {
    EXPECT_EQ(TabLabel(0, ""), "1");
    EXPECT_EQ(TabLabel(2, "Games"), "3-Games");
    // The tenth page takes the digit 0, as the key after 9 does.
    EXPECT_EQ(TabLabel(9, ""), "0");
    EXPECT_EQ(TabLabel(9, "Misc"), "0-Misc");
}

TEST(TargetKind, FollowsWhatTheDiskHoldsAtThePath) {
    varnholm::testing::TempDir dir;
    varnholm::testing::WriteText(dir / "file.txt", "x");
    std::filesystem::create_directory(dir.path() / "folder");
    std::filesystem::create_symlink(dir.path() / "folder", dir.path() / "link-to-folder");
    std::filesystem::create_symlink(dir.path() / "gone", dir.path() / "dangling");
    // Where the disk holds something, whenMissing differs from the expected kind, so a pass shows
    // that the disk decided and not the fallback.
    struct Case { std::string target; CellKind::Value whenMissing; CellKind::Value kind; };
    const Case cases[] = {
        {dir / "file.txt", CellKind::Site, CellKind::File},
        {dir / "folder", CellKind::Site, CellKind::Folder},
        {dir / "link-to-folder", CellKind::File, CellKind::Folder},  // a link counts as what it points to
        {dir / "dangling", CellKind::Site, CellKind::Site},
        {dir / "missing.txt", CellKind::File, CellKind::File},
        {"https://example.org/", CellKind::Site, CellKind::Site},
        {"", CellKind::File, CellKind::File},
        {"C:\\Tools\\a.exe", CellKind::File, CellKind::File},  // a path from another machine names nothing here
    };
    for (const Case& c : cases) EXPECT_EQ(TargetKindOnDisk(c.target, c.whenMissing), c.kind) << c.target;
}
