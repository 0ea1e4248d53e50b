// Registration of the call-up and cell hotkeys through the hotkey port.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "Fakes.h"
#include "cells/CellCommands.h"
#include "hotkeys/GlobalHotkeys.h"

using namespace varnholm;
using namespace varnholm::testing;
using ::testing::ElementsAre;

namespace {

struct HotkeyFixture : ::testing::Test {
    Board board = DefaultBoard();
    FakeHotkeys hotkeys;
    ScriptedMessages messages;
};

}  // namespace

TEST_F(HotkeyFixture, CallUpAtStartupRegistersAlwaysAndNamesTheHotkey) {
    EXPECT_EQ(RegisterCallUpHotkeyAtStartup(board, hotkeys, messages), Caption("界面呼出热键: CTRL+~"));
    EXPECT_EQ(hotkeys.held.at(5000), (FakeHotkeys::Combination{kModCtrl, 0xC0}));
    EXPECT_TRUE(messages.told.empty());

    board.callUpHotkey = {0, 0};
    hotkeys.held.clear();
    EXPECT_EQ(RegisterCallUpHotkeyAtStartup(board, hotkeys, messages), Caption("未设置界面呼出热键"));
    EXPECT_THAT(hotkeys.calls.back(), "register 5000");  // tried even with nothing set
    EXPECT_THAT(messages.told, ElementsAre("界面呼出热键注册失败！"));
}

TEST_F(HotkeyFixture, CallUpTakenByACellStillNamesItInTheCaption) {
    RegisterCellHotkey({0xC0, kModCtrl}, 2000, hotkeys, messages);
    EXPECT_EQ(RegisterCallUpHotkeyAtStartup(board, hotkeys, messages), Caption("界面呼出热键: CTRL+~"));
    EXPECT_THAT(messages.told, ElementsAre("界面呼出热键注册失败！"));
}

TEST_F(HotkeyFixture, CellHotkeysNeedAllThreeAndSayWhichFailed) {
    RegisterCellHotkey({0x70, 0x06}, 0, hotkeys, messages);
    RegisterCellHotkey({0x70, 0}, 1000, hotkeys, messages);
    RegisterCellHotkey({0, 0x06}, 1000, hotkeys, messages);
    EXPECT_TRUE(hotkeys.calls.empty());

    RegisterCellHotkey({0x70, 0x06}, 1000, hotkeys, messages);
    EXPECT_EQ(hotkeys.held.at(1000), (FakeHotkeys::Combination{kModCtrl | kModAlt, 0x70}));
    RegisterCellHotkey({0x70, 0x06}, 2005, hotkeys, messages);  // same combination, second cell
    EXPECT_THAT(messages.told, ElementsAre("全局快捷键CTRL+ALT+F1注册失败！可能已被其他程序占用！"));
    EXPECT_FALSE(hotkeys.held.count(2005));
}

TEST_F(HotkeyFixture, AssigningACellHotkey) {
    int page = 2;
    const ButtonRef f5{kFunctionRowGroup, 4};
    AssignCellHotkey(board, f5, page, {0x41, 0}, hotkeys, messages);  // no modifier: nothing, said
    AssignCellHotkey(board, f5, page, {0, 0x02}, hotkeys, messages);  // no key: nothing, said
    EXPECT_TRUE(hotkeys.calls.empty());
    EXPECT_THAT(messages.told, ElementsAre(kHotkeyNeedsModifier, kHotkeyNeedsKey));
    messages.told.clear();

    AssignCellHotkey(board, f5, page, {0x41, 0x02}, hotkeys, messages);
    EXPECT_EQ(board.functionRow[4].hotkeyId, 1104);
    EXPECT_THAT(messages.told, ElementsAre("全局快捷键注册成功！"));
    hotkeys.calls.clear();
    AssignCellHotkey(board, f5, page, {0x41, 0x02}, hotkeys, messages);  // unchanged: no calls
    EXPECT_TRUE(hotkeys.calls.empty());

    page = 1;
    hotkeys.takenElsewhere.insert({kModShift, 0x42});
    AssignCellHotkey(board, f5, page, {0x42, 0x01}, hotkeys, messages);
    EXPECT_THAT(hotkeys.calls, ElementsAre("unregister 1104", "register 1004", "register 1104"));
    EXPECT_EQ(messages.told.back(), "全局快捷键注册失败！可能已被其他程序占用！");
    EXPECT_EQ(board.functionRow[4].hotkeyId, 1104);  // the cell keeps its old hotkey, still working
    EXPECT_EQ(board.functionRow[4].hotkey.virtualKeyCode, 0x41);
    EXPECT_TRUE(hotkeys.held.count(1104));

    page = 4;
    AssignCellHotkey(board, {kGridGroup, 7}, page, {0x43, 0x04}, hotkeys, messages);
    EXPECT_EQ(board.GridCell(4, 7).hotkeyId, 2307);
}

// A copy keeps the original's id and combination: the original, changed, takes
// a free id, and the copy's key goes on working.
TEST_F(HotkeyFixture, AfterACopyTheOriginalCanChangeItsHotkey) {
    const ButtonRef q{kGridGroup, 0};
    AssignCellHotkey(board, q, 1, {0x41, 0x06}, hotkeys, messages);
    board.GridCell(1, 0).path = "/a";
    ASSERT_EQ(board.GridCell(1, 0).hotkeyId, 2000);
    board.GridCell(1, 5) = board.GridCell(1, 0);  // the copy, after the original in the board's order
    messages.told.clear();
    AssignCellHotkey(board, q, 1, {0x42, 0x06}, hotkeys, messages);
    EXPECT_THAT(messages.told, ElementsAre("全局快捷键注册成功！"));
    EXPECT_NE(board.GridCell(1, 0).hotkeyId, 2000);
    EXPECT_EQ(hotkeys.IdFor(kModAlt | kModCtrl, 0x42), board.GridCell(1, 0).hotkeyId);
    EXPECT_EQ(hotkeys.IdFor(kModAlt | kModCtrl, 0x41), 2000);  // the copy's
}

TEST_F(HotkeyFixture, CallUpDialogChangesOnlyForANewUsableHotkey) {
    for (HotkeyCode unchanged : {HotkeyCode{0, 0}, HotkeyCode{0x41, 0}, HotkeyCode{0, 0x06}, kDefaultCallUpHotkey})
        EXPECT_EQ(ApplyCallUpHotkey(board, unchanged, hotkeys, messages), "");
    EXPECT_TRUE(hotkeys.calls.empty());
    // a key without a modifier, or modifiers without a key, is said; an emptied field and no change are not
    EXPECT_THAT(messages.told, ElementsAre(kHotkeyNeedsModifier, kHotkeyNeedsKey));

    EXPECT_EQ(ApplyCallUpHotkey(board, {0x20, 0x03}, hotkeys, messages), Caption("界面呼出热键: SHIFT+CTRL+SPACE"));
    EXPECT_EQ(board.callUpHotkey, (HotkeyCode{0x20, 0x03}));

    hotkeys.takenElsewhere.insert({kModAlt, 0x70});
    // A refused change keeps the old combination working, not only in the file.
    EXPECT_EQ(ApplyCallUpHotkey(board, {0x70, 0x04}, hotkeys, messages), Caption("界面呼出热键: SHIFT+CTRL+SPACE"));
    EXPECT_EQ(messages.told.back(), "全局快捷键注册失败！可能已被其他程序占用！");
    EXPECT_EQ(board.callUpHotkey, (HotkeyCode{0x20, 0x03}));
    EXPECT_EQ(hotkeys.IdFor(kModShift | kModCtrl, 0x20), 5000);
    // Neither the new nor the old one to be had: no call-up hotkey, as the caption says.
    hotkeys.takenElsewhere.insert({kModShift | kModCtrl, 0x20});
    hotkeys.Unregister(5000);
    EXPECT_EQ(ApplyCallUpHotkey(board, {0x70, 0x04}, hotkeys, messages), Caption("未设置界面呼出热键"));
    EXPECT_FALSE(hotkeys.held.count(5000));
}


TEST_F(HotkeyFixture, ADraggedCellKeepsItsOwnHotkeyAndFreesTheOneItReplaced) {
    TempDir dir;
    const std::uint16_t ctrlAlt = kModCtrl | kModAlt;
    // Ids need not match places (boards from elsewhere, hand edits): A at slot 0 carries 2001.
    board.GridCell(1, 0) = {"/a", "FILE", "a", {'A', 6}, 2001};
    board.GridCell(1, 5) = {"/b", "FILE", "b", {'B', 6}, 2005};
    board.GridCell(1, 7) = {"/c", "FILE", "c", {'C', 6}, 2007};
    for (int slot : {0, 5, 7}) {
        const Cell& cell = board.GridCell(1, slot);
        RegisterCellHotkey(cell.hotkey, cell.hotkeyId, hotkeys, messages);
    }
    const auto drag = [&](int from, int to) {
        const std::int32_t replaced = board.GridCell(1, to).hotkeyId;
        ASSERT_TRUE(MoveCell(board, dir.path().string(), {kGridGroup, from}, {kGridGroup, to}, 1, 1));
        RehomeMovedHotkey(board, {kGridGroup, to}, 1, replaced, hotkeys, messages);
    };
    const auto opened = [&](std::uint16_t key) -> std::string {
        const Cell* cell = FindHotkeyCell(board, hotkeys.IdFor(ctrlAlt, key));
        return cell ? cell->path : "(nothing)";
    };

    drag(5, 1);  // B onto the empty slot 1, whose place id 2001 A already carries
    EXPECT_EQ(opened('A'), "/a");
    EXPECT_EQ(opened('B'), "/b");

    drag(1, 7);  // B onto C: C's combination goes with C
    EXPECT_EQ(opened('B'), "/b");
    EXPECT_EQ(hotkeys.IdFor(ctrlAlt, 'C'), 0);
    EXPECT_EQ(opened('A'), "/a");
    EXPECT_TRUE(messages.told.empty());
}

TEST_F(HotkeyFixture, OfTwoRecordsWithOneIdTheFirstKeepsItsKeyAndTheSecondIsRefused) {
    RegisterCellHotkey({'A', 6}, 2001, hotkeys, messages);
    RegisterCellHotkey({'B', 6}, 2001, hotkeys, messages);
    EXPECT_THAT(messages.told, ElementsAre("全局快捷键CTRL+ALT+B注册失败！可能已被其他程序占用！"));
    EXPECT_EQ(hotkeys.IdFor(kModCtrl | kModAlt, 'A'), 2001);
    EXPECT_EQ(hotkeys.IdFor(kModCtrl | kModAlt, 'B'), 0);

    RegisterCellHotkey({'A', 6}, 2001, hotkeys, messages);  // a copy of the first cell: same key, same id
    EXPECT_EQ(messages.told.size(), 1u);
    EXPECT_EQ(hotkeys.IdFor(kModCtrl | kModAlt, 'A'), 2001);
}

TEST(CallUpCaption, NamesTheCallUpHotkey) {
    EXPECT_EQ(MainCaption(kProgramTitle, kDefaultCallUpHotkey), Caption("界面呼出热键: CTRL+~"));
    EXPECT_EQ(MainCaption("T", {0, 0}), "T——未设置界面呼出热键");
    EXPECT_EQ(MainCaption("T", {0x41, 0}), "T——界面呼出热键: A");
    EXPECT_EQ(MainCaption("T", {0, 0x02}), "T——界面呼出热键: CTRL");
    EXPECT_EQ(MainCaption("T", {0x20, 0x02}), "T——界面呼出热键: CTRL+SPACE");
}
