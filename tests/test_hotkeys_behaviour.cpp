/*
 * Drives the functions that register, assign, move and fire hotkeys, together with the key,
 * auto-hide, drag and keycode rules, without a real window or display. State lives in a Board, and
 * fakes stand behind the ports: a test fills cells, calls a function, then reads the board, the
 * texts told and the combinations held. Within a test the steps build on one another, so their
 * order matters; between tests nothing carries over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Fakes.h"

#include <map>
#include <set>

#include "BoardTestSupport.h"
#include "app/WindowBehaviour.h"
#include "hotkeys/GlobalHotkeys.h"
#include "hotkeys/VirtualKeys.h"

using namespace varnholm;
using namespace varnholm::testing;
using ::testing::ElementsAre;

namespace {

// Keeps told texts in order, so a test can check the wording as well as silence. A question gets
// the fixed `answer` and leaves no record.
class FakeMessages : public MessagePort {
public:
    std::vector<std::string> told;
    bool answer = true;
    void Tell(const std::string& text) override { told.push_back(text); }
    bool Ask(const std::string&, const std::string&) override { return answer; }
};

// Models the window as two independent flags. Minimise leaves `visible` true, and ShowNormal has
// to undo both hiding and minimising, so code that asks whether the window is up must look at
// both.
class FakeWindow : public MainWindowPort {
public:
    bool visible = true, minimised = false, taskbar = false;
    bool IsMinimised() const override { return minimised; }
    bool IsVisible() const override { return visible; }
    void ShowNormal() override { visible = true; minimised = false; }
    void Minimise() override { minimised = true; }
    void Hide() override { visible = false; }
    bool MinimiseInTaskbarChecked() const override { return taskbar; }
};

// GoogleTest builds a new fixture object for each test, so the board and the fakes start fresh
// every time.
struct HotkeyFixture : ::testing::Test {
    Board board = DefaultBoard();
    FakeHotkeys hotkeys;
    FakeMessages messages;
};

}  // namespace

TEST_F(HotkeyFixture, CallUpAtStartupRegistersAlwaysAndNamesTheHotkey) {
    EXPECT_EQ(RegisterCallUpHotkeyAtStartup(board, hotkeys, messages), "Ombrel Varnholm V1.6——界面呼出热键: CTRL+~");
    EXPECT_EQ(hotkeys.held.at(5000), (std::pair<std::uint32_t, std::uint16_t>{kRegControl, 0xC0}));
    EXPECT_TRUE(messages.told.empty());

    // `held` is emptied directly rather than through Unregister, so the call log goes on and its
    // last entry shows the new attempt. Key 0 is refused by the port, which is what brings up the
    // failure message.
    board.callUpHotkey = {0, 0};
    hotkeys.held.clear();
    EXPECT_EQ(RegisterCallUpHotkeyAtStartup(board, hotkeys, messages), "Ombrel Varnholm V1.6——未设置界面呼出热键");
    EXPECT_THAT(hotkeys.calls.back(), "register 5000");  // tried even with nothing set
    EXPECT_THAT(messages.told, ElementsAre("界面呼出热键注册失败！"));
}

TEST_F(HotkeyFixture, CallUpTakenByACellStillNamesItInTheCaption) {
    // The cell's id 2000 takes Ctrl+~ first. A combination has one id, so the call-up attempt
    // under 5000 is refused; the caption still names the hotkey because it follows the code set on
    // the board, not the outcome of registering.
    RegisterCellHotkey(kModCtrl, 0xC0, 2000, hotkeys, messages);
    EXPECT_EQ(RegisterCallUpHotkeyAtStartup(board, hotkeys, messages), "Ombrel Varnholm V1.6——界面呼出热键: CTRL+~");
    EXPECT_THAT(messages.told, ElementsAre("界面呼出热键注册失败！"));
}

TEST_F(HotkeyFixture, CellHotkeysNeedAllThreeAndSayWhichFailed) {
    // A zero id, zero modifiers or a zero key each end the call before the port is reached, and
    // without a message, so cells that have no hotkey stay silent.
    RegisterCellHotkey(0x06, 0x70, 0, hotkeys, messages);
    RegisterCellHotkey(0, 0x70, 1000, hotkeys, messages);
    RegisterCellHotkey(0x06, 0, 1000, hotkeys, messages);
    EXPECT_TRUE(hotkeys.calls.empty());

    RegisterCellHotkey(0x06, 0x70, 1000, hotkeys, messages);
    // Modifiers 0x06 are CTRL (2) plus ALT (4), held here in their registration form.
    EXPECT_EQ(hotkeys.held.at(1000), (std::pair<std::uint32_t, std::uint16_t>{kRegControl | kRegAlt, 0x70}));
    RegisterCellHotkey(0x06, 0x70, 2005, hotkeys, messages);  // same combination, second cell
    EXPECT_THAT(messages.told, ElementsAre("全局快捷键CTRL+ALT+F1注册失败！可能已被其他程序占用！"));
    EXPECT_FALSE(hotkeys.held.count(2005));
}

TEST_F(HotkeyFixture, AssigningACellHotkey) {
    // The new id comes from the group, the page shown and the button index. For the function row
    // on page 2 it is 1000 + (2 - 1) * 100 + 4 = 1104.
    board.run.currentPage = 2;
    const ButtonRef f5{kFunctionRowGroup, 4};
    AssignCellHotkey(board, f5, {0x41, 0}, hotkeys, messages);  // no modifier: nothing
    AssignCellHotkey(board, f5, {0, 0x02}, hotkeys, messages);  // no key: nothing
    EXPECT_TRUE(hotkeys.calls.empty());

    AssignCellHotkey(board, f5, {0x41, 0x02}, hotkeys, messages);
    EXPECT_EQ(board.functionRow[4].hotkeyId, 1104);
    EXPECT_THAT(messages.told, ElementsAre("全局快捷键注册成功！"));
    hotkeys.calls.clear();
    // Without the check for an unchanged hotkey, confirming the same value again would release and
    // re-register it and repeat the success message.
    AssignCellHotkey(board, f5, {0x41, 0x02}, hotkeys, messages);  // unchanged: no calls
    EXPECT_TRUE(hotkeys.calls.empty());

    // On page 1 the same button yields 1000 + 0 * 100 + 4 = 1004, although the function row is
    // shared by all pages. The old id has to be released by the number stored in the cell, 1104,
    // and not by the newly computed one.
    board.run.currentPage = 1;
    hotkeys.takenElsewhere.insert({kRegShift, 0x42});
    AssignCellHotkey(board, f5, {0x42, 0x01}, hotkeys, messages);
    EXPECT_THAT(hotkeys.calls, ElementsAre("unregister 1104", "register 1004"));
    EXPECT_EQ(messages.told.back(), "全局快捷键注册失败！可能已被其他程序占用！");
    EXPECT_EQ(board.functionRow[4].hotkeyId, 1104);  // the cell keeps its old hotkey, now unregistered
    EXPECT_EQ(board.functionRow[4].virtualKeyCode, 0x41);
    EXPECT_FALSE(hotkeys.held.count(1104));

    board.run.currentPage = 4;
    // Grid ids start at 2000: page 4, button 7 gives 2000 + 3 * 100 + 7 = 2307.
    AssignCellHotkey(board, {kGridGroup, 7}, {0x43, 0x04}, hotkeys, messages);
    EXPECT_EQ(board.GridCell(4, 7).hotkeyId, 2307);
}

TEST_F(HotkeyFixture, CallUpDialogChangesOnlyForANewUsableHotkey) {
    // An empty result means the caption stays as it is. The three codes stand for nothing entered,
    // a key without a modifier, and the hotkey the board already has.
    for (HotkeyCode unchanged : {HotkeyCode{0, 0}, HotkeyCode{0x41, 0}, kDefaultCallUpHotkey})
        EXPECT_EQ(ApplyCallUpHotkey(board, unchanged, hotkeys, messages), "");
    EXPECT_TRUE(hotkeys.calls.empty());

    EXPECT_EQ(ApplyCallUpHotkey(board, {0x20, 0x03}, hotkeys, messages), "Ombrel Varnholm V1.6——界面呼出热键: SHIFT+CTRL+");
    EXPECT_EQ(board.callUpHotkey, (HotkeyCode{0x20, 0x03}));

    // Id 5000 can hold one combination, so the previous one is released before ALT+F1 is tried.
    // After the refusal the id holds nothing, and the caption reports no call-up hotkey.
    hotkeys.takenElsewhere.insert({kRegAlt, 0x70});
    EXPECT_EQ(ApplyCallUpHotkey(board, {0x70, 0x04}, hotkeys, messages), "Ombrel Varnholm V1.6——未设置界面呼出热键");
    EXPECT_EQ(messages.told.back(), "全局快捷键注册失败！可能已被其他程序占用！");
    EXPECT_EQ(board.callUpHotkey, (HotkeyCode{0x20, 0x03}));  // kept for the file, inactive until restart
    EXPECT_FALSE(hotkeys.held.count(5000));
}

TEST(OnHotkey, TogglesOrOpensTheFirstCellWithTheIdInSearchOrder) {
    Board board = DefaultBoard();
    FakeWindow window;
    RecordingOpener opener;
    // The search runs through the function row first and then the grid pages in ascending order,
    // so of two cells with id 2205 the one on page 1 wins even while page 3 is shown.
    board.GridCell(3, 5) = {"/page3", "FILE", "", 2, 65, 2205};
    board.GridCell(1, 9) = {"/page1", "FILE", "", 2, 65, 2205};  // a copy: same id, earlier in the order
    board.functionRow[2] = {"", "FILE", "", 2, 66, 1002};         // emptied meanwhile
    board.GridCell(2, 0) = {"/later", "FILE", "", 2, 66, 1002};
    board.run.currentPage = 3;

    EXPECT_TRUE(OnHotkey(2205, board, window, opener));
    EXPECT_THAT(opener.opened, ElementsAre("/page1"));
    // Opening a cell also puts the window away, which is why the call-up id 5000 brings it back in
    // the next step.
    EXPECT_FALSE(window.visible);

    EXPECT_TRUE(OnHotkey(5000, board, window, opener));
    EXPECT_TRUE(window.visible);

    // The return value tells whether the id belongs to some cell, not whether something was
    // opened: an emptied cell still yields true, the unknown id 1999 yields false.
    EXPECT_TRUE(OnHotkey(1002, board, window, opener));  // found, empty: nothing, and no further search
    EXPECT_THAT(opener.opened, ElementsAre("/page1"));
    EXPECT_TRUE(window.visible);
    EXPECT_FALSE(OnHotkey(1999, board, window, opener));
}

TEST(KeyRules, KeysOutsideTheSearchBox) {
    // Digits choose pages, with 0 standing for page 10. F1 to F12 map to 0 to 11 by subtracting
    // 0x70, so 0x7B gives 11 and 0x7C falls outside. The letter rows fill the grid as 12 + 12 + 10
    // slots, starting at 0, 12 and 24. Esc depends on `dragging`: it cancels a drag before it may
    // hide the window.
    struct Case { std::uint16_t key; bool pad; bool dragging; KeyAction action; };
    const Case cases[] = {
        {0x31, false, false, {KeyAction::ShowPage, 1}}, {0x39, false, false, {KeyAction::ShowPage, 9}},
        {0x30, false, false, {KeyAction::ShowPage, 10}}, {0x65, true, false, {KeyAction::Consume}},
        {0x70, false, false, {KeyAction::LaunchFunction, 0}}, {0x79, false, false, {KeyAction::LaunchFunction, 9}},
        {0x7B, false, false, {KeyAction::LaunchFunction, 11}}, {0x7C, false, false, {KeyAction::Consume}},
        {0x51, false, false, {KeyAction::LaunchGrid, 0}}, {0xDD, false, false, {KeyAction::LaunchGrid, 11}},
        {0x41, false, false, {KeyAction::LaunchGrid, 12}}, {0xDC, false, false, {KeyAction::LaunchGrid, 23}},
        {0x5A, false, false, {KeyAction::LaunchGrid, 24}}, {0xBF, false, false, {KeyAction::LaunchGrid, 33}},
        {0x1B, false, false, {KeyAction::HideWindow}}, {0x1B, false, true, {KeyAction::CancelDrag}},
        {0x09, false, false, {KeyAction::FocusSearch}}, {0x0D, false, false, {KeyAction::Consume}},
        {0x20, false, false, {KeyAction::Consume}}, {0xC0, false, false, {KeyAction::Consume}},
    };
    // The third argument says whether the search box has the focus; it is false throughout this
    // table and true in the next test.
    for (const Case& c : cases) EXPECT_EQ(DecideKey(c.key, c.pad, false, c.dragging), c.action) << c.key;
}

TEST(KeyRules, KeysInTheSearchBox) {
    EXPECT_EQ(DecideKey(0x0D, false, true, false).kind, KeyAction::SearchEnter);
    EXPECT_EQ(DecideKey(0x09, false, true, false).kind, KeyAction::SearchTab);
    EXPECT_EQ(DecideKey(0x1B, false, true, false).kind, KeyAction::EndProgram);
    // Letters and digits are passed on so that they can be typed into the box instead of opening
    // cells or changing pages.
    EXPECT_EQ(DecideKey(0x51, false, true, false).kind, KeyAction::PassOn);
    EXPECT_EQ(DecideKey(0x31, false, true, false).kind, KeyAction::PassOn);
}

TEST(KeyRules, EverySlotHasItsKeyAndBack) {
    // Both directions must agree for every slot; a key listed twice or a wrong entry in either
    // mapping breaks the round trip.
    for (int slot = 0; slot < kSlotsPerPage; ++slot) EXPECT_EQ(SlotForKey(KeyForSlot(slot)), slot);
    // the letter keys sit where the slot labels say
    EXPECT_EQ(KeyForSlot(0), 'Q');
    EXPECT_EQ(KeyForSlot(12), 'A');
    // The bottom row starts at slot 24 with Z, and M is its seventh key: 24 + 6 = 30.
    EXPECT_EQ(KeyForSlot(30), 'M');
}

TEST(AutoHide, SuppressedExactlyWhileDragModeOrADialog) {
    bool flag = false;
    // The object writes through to the caller's flag, which is true while drag mode is on or at
    // least one dialog is open. Dialogs are counted, because one may open on top of another.
    AutoHideSuppression s(flag);
    s.SetDragMode(true);
    s.DialogOpened();
    s.DialogClosed();
    EXPECT_TRUE(flag) << "closing a dialog keeps drag mode's suppression";
    s.SetDragMode(false);
    EXPECT_FALSE(flag);
    s.DialogOpened();
    s.DialogOpened();
    s.DialogClosed();
    EXPECT_TRUE(flag) << "a question inside a dialog";
    s.DialogClosed();
    EXPECT_FALSE(flag);
    s.DialogClosed();  // unbalanced close stays at zero
    // Switching drag mode on and off makes the flag be worked out again, so a count that had
    // slipped below zero would show up here.
    s.SetDragMode(true);
    s.SetDragMode(false);
    EXPECT_FALSE(flag);

    // Suppression is looked at first and wins over the taskbar option; only without it does the
    // second argument choose between minimising and hiding.
    EXPECT_EQ(OnDeactivate(true, true), DeactivateAction::Stay);
    EXPECT_EQ(OnDeactivate(false, true), DeactivateAction::Minimise);
    EXPECT_EQ(OnDeactivate(false, false), DeactivateAction::Hide);
}

TEST(CellDrag, PressOnAnOccupiedCellThenReleaseDecides) {
    Board board = DefaultBoard();
    board.GridCell(2, 0) = {"/a", "FILE", "a", 2, 65, 2100};
    board.GridCell(2, 1) = {"/b", "FILE", "b", 0, 0, 0};
    board.run.currentPage = 2;

    OnDragPress(board, ButtonRef{kGridGroup, 5});  // empty cell: no drag
    EXPECT_FALSE(board.run.dragging);
    EXPECT_FALSE(board.run.dragSource);

    OnDragPress(board, ButtonRef{kGridGroup, 0});
    EXPECT_TRUE(board.run.dragging);
    EXPECT_EQ(board.run.dragSourcePage, 2);
    // A release ends the drag whatever it decides, so each of the following cases needs its own
    // press.
    EXPECT_EQ(OnDragRelease(board, {kGridGroup, 0}).kind, DropDecision::Nothing);  // back on itself
    EXPECT_FALSE(board.run.dragging);

    OnDragPress(board, ButtonRef{kGridGroup, 0});
    EXPECT_EQ(OnDragRelease(board, {kGridGroup, 1}).kind, DropDecision::AskOverwrite);
    OnDragPress(board, ButtonRef{kGridGroup, 0});
    EXPECT_EQ(OnDragRelease(board, {kFunctionRowGroup, 0}).kind, DropDecision::Move);

    // the page changed with a digit key in between: the same button is another cell
    OnDragPress(board, ButtonRef{kGridGroup, 0});
    // The press stored page 2 as the source page, so button 0 on page 3 counts as a different
    // cell. That cell is empty, hence a move without a question.
    board.run.currentPage = 3;
    EXPECT_EQ(OnDragRelease(board, {kGridGroup, 0}).kind, DropDecision::Move);
}

TEST(CellDrag, MovingACellAcrossPagesTakesItsHotkeyAndDropsIconCaches) {
    TempDir dir;
    const std::string icons = dir.path().string();
    Board board = DefaultBoard();
    board.GridCell(2, 0) = {"/a", "FILE", "a", 2, 65, 2100};
    board.GridCell(3, 4) = {"/old", "FILE", "old", 3, 66, 2204};
    WriteText(dir / "Icon_2_0.ico", "x");
    WriteText(dir / "Icon_3_4.ico", "x");
    // This file pairs the target's page 3 with the source's slot 0. It would disappear if the
    // cache name were built from a mix of the two cells.
    WriteText(dir / "Icon_3_0.ico", "kept");

    EXPECT_TRUE(MoveCell(board, icons, {kGridGroup, 0}, {kGridGroup, 4}, 2, 3));
    // The whole entry moves, its id 2100 included. MoveCell does not renumber it;
    // RehomeMovedHotkey does that as a separate step.
    EXPECT_EQ(board.GridCell(3, 4), (ShortcutEntry{"/a", "FILE", "a", 2, 65, 2100}));
    EXPECT_FALSE(board.GridCell(2, 0).InUse());
    EXPECT_EQ(board.GridCell(2, 0).hotkeyId, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "Icon_2_0.ico"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Icon_3_4.ico"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Icon_3_0.ico"));

    // onto itself: nothing changes
    EXPECT_FALSE(MoveCell(board, icons, {kGridGroup, 4}, {kGridGroup, 4}, 3, 3));
    EXPECT_TRUE(board.GridCell(3, 4).InUse());
    // The pages differ, 2 and 5, yet the function row is the same on every page, so this is still
    // one cell. Treating it as a move would clear the cell.
    EXPECT_FALSE(MoveCell(board, icons, {kFunctionRowGroup, 1}, {kFunctionRowGroup, 1}, 2, 5));

    // A copy leaves its source in place, so two cells then carry one id; this is why OnHotkey
    // needs a fixed search order.
    CopyCell(board, icons, {kGridGroup, 4}, {kFunctionRowGroup, 0}, 3, 1);
    EXPECT_EQ(board.functionRow[0], board.GridCell(3, 4));
}

TEST(VirtualKeys, LettersAndPunctuationByPlaceOtherKeysByKeysym) {
    // Letter and punctuation keys go by their physical place, as X keycodes, so the grid keeps its
    // shape under any keyboard layout. Keys without such a place, like F1, give nullopt and are
    // looked up by keysym.
    EXPECT_EQ(PositionalKeycode('Q'), 24);
    EXPECT_EQ(PositionalKeycode('A'), 38);
    EXPECT_EQ(PositionalKeycode(0xC0), 49);  // the key left of 1
    EXPECT_EQ(PositionalKeycode(0xBF), 61);
    EXPECT_EQ(PositionalKeycode(0x70), std::nullopt);
    for (int slot = 0; slot < kSlotsPerPage; ++slot) {
        const auto code = PositionalKeycode(KeyForSlot(slot));
        ASSERT_TRUE(code) << slot;
        EXPECT_EQ(VirtualKeyAtKeycode(*code), KeyForSlot(slot));
    }
    EXPECT_EQ(KeysymForVirtualKey(0x70), 0xFFBEu);  // F1
    // Function keysyms run on without a gap: F24 is 23 after F1, and 0xFFBE + 23 = 0xFFD5.
    EXPECT_EQ(KeysymForVirtualKey(0x87), 0xFFD5u);  // F24
    EXPECT_EQ(KeysymForVirtualKey(0x65), 0xFFB5u);  // KP_5
    // The unshifted, lowercase keysym is expected here, although virtual keys use the uppercase
    // letter code.
    EXPECT_EQ(KeysymForVirtualKey('N'), static_cast<std::uint32_t>('n'));
    EXPECT_EQ(KeysymForVirtualKey(0x07), std::nullopt);
    EXPECT_EQ(XModifiersFor(kRegControl | kRegAlt), kXControl | kXMod1);
    EXPECT_EQ(XModifiersFor(kRegShift), kXShift);
}

TEST_F(HotkeyFixture, ADraggedHotkeyTakesTheIdOfItsNewPlaceAndFreesTheReplacedOne) {
    TempDir dir;
    board.GridCell(1, 0) = {"/q", "FILE", "q", 6, 'A', 2000};
    board.GridCell(1, 1) = {"/w", "FILE", "w", 6, 'B', 2001};
    RegisterCellHotkey(6, 'A', 2000, hotkeys, messages);
    RegisterCellHotkey(6, 'B', 2001, hotkeys, messages);

    // The replaced id must be read before the move, because MoveCell overwrites the target entry
    // and 2001 would no longer be known for release.
    const std::int32_t replaced = board.GridCell(1, 1).hotkeyId;
    ASSERT_TRUE(MoveCell(board, dir.path().string(), {kGridGroup, 0}, {kGridGroup, 1}, 1, 1));
    RehomeMovedHotkey(board, {kGridGroup, 1}, replaced, hotkeys, messages);
    EXPECT_EQ(board.GridCell(1, 1).hotkeyId, 2001);
    // Three things happened: 2001 gave up B, 2000 gave up A, and A was registered again under
    // 2001. One leftover registration would make the size 2.
    EXPECT_EQ(hotkeys.held.size(), 1u);
    EXPECT_EQ(hotkeys.held.at(2001).second, 'A');

    // the freed combination and the freed place can be used again, each under its own id
    board.GridCell(1, 0) = {"/new", "FILE", "new", 0, 0, 0};
    AssignCellHotkey(board, {kGridGroup, 0}, {'B', 6}, hotkeys, messages);
    EXPECT_EQ(board.GridCell(1, 0).hotkeyId, 2000);
    EXPECT_EQ(hotkeys.held.at(2000).second, 'B');
    EXPECT_TRUE(messages.told.back() == kHotkeyRegistered);

    // onto the function-key row while page 3 is shown
    board.run.currentPage = 1;
    const std::int32_t none = board.functionRow[4].hotkeyId;
    ASSERT_TRUE(MoveCell(board, dir.path().string(), {kGridGroup, 1}, {kFunctionRowGroup, 4}, 1, 3));
    // The new id is worked out from the page shown, so the page must be set before rehoming: 1000
    // + 2 * 100 + 4 = 1204.
    board.run.currentPage = 3;
    RehomeMovedHotkey(board, {kFunctionRowGroup, 4}, none, hotkeys, messages);
    EXPECT_EQ(board.functionRow[4].hotkeyId, 1204);
    EXPECT_FALSE(hotkeys.held.count(2001));
    EXPECT_EQ(hotkeys.held.at(1204).second, 'A');
}
