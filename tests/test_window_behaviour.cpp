// The main window's decisions: keys, auto-hide, pressing and releasing a dragged cell.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "app/WindowBehaviour.h"

using namespace varnholm;
using namespace varnholm::testing;

TEST(KeyRules, KeysOutsideTheSearchBox) {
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
    for (const Case& c : cases) EXPECT_EQ(DecideKey(c.key, c.pad, KeyFocus::Window, false, c.dragging), c.action) << c.key;
}

TEST(KeyRules, KeysInTheSearchBox) {
    EXPECT_EQ(DecideKey(0x0D, false, KeyFocus::SearchBox, false, false).kind, KeyAction::SearchEnter);
    EXPECT_EQ(DecideKey(0x09, false, KeyFocus::SearchBox, false, false).kind, KeyAction::SearchTab);
    EXPECT_EQ(DecideKey(0x1B, false, KeyFocus::SearchBox, false, false).kind, KeyAction::HideWindow);
    EXPECT_EQ(DecideKey(0x51, false, KeyFocus::SearchBox, false, false).kind, KeyAction::PassOn);
    EXPECT_EQ(DecideKey(0x31, false, KeyFocus::SearchBox, false, false).kind, KeyAction::PassOn);
}

TEST(AutoHide, SuppressedExactlyWhileDragModeOrADialog) {
    bool flag = false;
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
    s.SetDragMode(true);
    s.SetDragMode(false);
    EXPECT_FALSE(flag);

    EXPECT_EQ(OnDeactivate(true, true), DeactivateAction::Stay);
    EXPECT_EQ(OnDeactivate(false, true), DeactivateAction::Minimise);
    EXPECT_EQ(OnDeactivate(false, false), DeactivateAction::Hide);
}

TEST(CellDrag, PressOnAnOccupiedCellThenReleaseDecides) {
    Board board = DefaultBoard();
    board.GridCell(2, 0) = {"/a", "FILE", "a", {65, 2}, 2100};
    board.GridCell(2, 1) = {"/b", "FILE", "b", {0, 0}, 0};
    RunState run;
    run.currentPage = 2;

    OnDragPress(board, run, ButtonRef{kGridGroup, 5});  // empty cell: no drag
    EXPECT_FALSE(run.dragging);
    EXPECT_FALSE(run.dragSource);

    OnDragPress(board, run, ButtonRef{kGridGroup, 0});
    EXPECT_TRUE(run.dragging);
    EXPECT_EQ(run.dragSourcePage, 2);
    EXPECT_EQ(OnDragRelease(board, run, {kGridGroup, 0}).kind, DropDecision::Nothing);  // back on itself
    EXPECT_FALSE(run.dragging);

    OnDragPress(board, run, ButtonRef{kGridGroup, 0});
    EXPECT_EQ(OnDragRelease(board, run, {kGridGroup, 1}).kind, DropDecision::AskOverwrite);
    OnDragPress(board, run, ButtonRef{kGridGroup, 0});
    EXPECT_EQ(OnDragRelease(board, run, {kFunctionRowGroup, 0}).kind, DropDecision::Move);

    // the page changed with a digit key in between: a drop on the source button still moves nothing
    OnDragPress(board, run, ButtonRef{kGridGroup, 0});
    run.currentPage = 3;
    EXPECT_EQ(OnDragRelease(board, run, {kGridGroup, 0}).kind, DropDecision::Nothing);
    EXPECT_FALSE(run.dragging);
}


TEST(WindowPlace, AWindowComingBackStaysWhereItWasWhileItIsOnAScreen) {
    const Rect left{0, 0, 1280, 800}, right{1280, 0, 3200, 1080};
    struct Case { Rect window; std::vector<Rect> screens; Rect placed; };
    const Case cases[] = {
        {{100, 200, 900, 700}, {left, right}, {100, 200, 900, 700}},          // where it was
        {{1500, 100, 2300, 600}, {left, right}, {1500, 100, 2300, 600}},      // on the second screen
        {{900, 100, 1700, 600}, {left, right}, {900, 100, 1700, 600}},        // across the two
        {{-30, -10, 770, 490}, {left}, {0, 0, 800, 500}},                     // its title bar pulled in
        {{1500, 100, 2300, 600}, {left}, {240, 150, 1040, 650}},              // its monitor unplugged
        {{1100, 700, 1900, 1200}, {left, right}, {1100, 700, 1900, 1200}},    // mostly on the larger screen
        {{100, 200, 900, 700}, {}, {100, 200, 900, 700}},                     // no screen known
    };
    for (const Case& c : cases) {
        const Rect placed = PlaceOnScreens(c.window, c.screens);
        EXPECT_EQ(placed, c.placed) << c.window.left << "," << c.window.top;
    }
}

TEST(WindowPlace, ACentredWindowCalledUpIsCentredOnTheScreenWithThePointer) {
    const Rect left{0, 0, 1280, 800}, right{1280, 0, 3200, 1080};
    const Rect window{100, 200, 900, 700};
    struct Case { int x, y; std::vector<Rect> screens; Rect placed; };
    const Case cases[] = {
        {2000, 500, {left, right}, {1840, 290, 2640, 790}},  // the pointer on the second screen
        {10, 10, {left, right}, {240, 150, 1040, 650}},      // on the first
        {1280, 0, {left, right}, {1840, 290, 2640, 790}},    // the second screen's first pixel
        {5000, 5000, {left, right}, {240, 150, 1040, 650}},  // on none: the first screen
        {10, 10, {}, window},
    };
    for (const Case& c : cases) EXPECT_EQ(CentreOnScreenAt(window, c.x, c.y, c.screens), c.placed) << c.x << "," << c.y;
}

TEST(KeyRules, AFocusedControlTakesItsOwnKeysAndTheBoardKeysStayTheBoards) {
    struct Case { std::uint16_t key; bool shift; bool dragging; KeyAction::Kind kind; };
    const Case cases[] = {
        // Tab goes to the search box from anywhere, so typed words never open cells; Shift+Tab walks back
        {0x09, false, false, KeyAction::FocusSearch},  {0x09, true, false, KeyAction::PassOn},
        {0x25, false, false, KeyAction::PassOn},  {0x28, false, false, KeyAction::PassOn},  // arrows
        {0x0D, false, false, KeyAction::PassOn},  {0x20, false, false, KeyAction::PassOn},  // Enter, Space
        {0x5D, false, false, KeyAction::PassOn},  {0x79, true, false, KeyAction::PassOn},   // menu key, Shift+F10
        {0x79, false, false, KeyAction::LaunchFunction},                                    // F10 alone: its cell
        {0x51, false, false, KeyAction::LaunchGrid}, {0x33, false, false, KeyAction::ShowPage},
        {0x1B, false, false, KeyAction::HideWindow}, {0x1B, false, true, KeyAction::CancelDrag},
        {0x0D, false, true, KeyAction::Consume},  // a drag holds the keys
        {0xC0, false, false, KeyAction::Consume},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideKey(c.key, false, KeyFocus::Control, c.shift, c.dragging).kind, c.kind) << c.key << " " << c.shift;
    // The menu bar keeps every key while it has the keyboard; Alt reaches it from anywhere.
    EXPECT_EQ(DecideKey(0x51, false, KeyFocus::MenuBar, false, false).kind, KeyAction::PassOn);
    EXPECT_EQ(DecideKey(0x12, false, KeyFocus::Window, false, false).kind, KeyAction::PassOn);
}

TEST(KeyRules, ArrowsMoveBetweenCellsAsTheKeysLieOnTheKeyboard) {
    const ButtonRef F1{kFunctionRowGroup, 0}, F12{kFunctionRowGroup, 11};
    const auto slot = [](int s) { return ButtonRef{kGridGroup, s}; };
    struct Case { ButtonRef from; std::uint16_t key; std::optional<ButtonRef> to; };
    const Case cases[] = {
        {slot(0), 0x27, slot(1)},    // Q → W
        {slot(1), 0x25, slot(0)},    // W → Q
        {slot(0), 0x25, std::nullopt},  // nothing left of Q
        {slot(11), 0x27, std::nullopt}, // nor right of ]
        {slot(0), 0x26, F1},         // Q ↑ F1
        {F1, 0x28, slot(0)},         // F1 ↓ Q
        {F12, 0x28, slot(11)},       // F12 ↓ ]
        {F1, 0x26, std::nullopt},
        {slot(13), 0x28, slot(24)},  // S ↓ Z: the bottom row starts one key to the right
        {slot(12), 0x28, slot(24)},  // A ↓ Z, the nearest
        {slot(23), 0x28, slot(33)},  // \ ↓ /
        {slot(24), 0x26, slot(13)},  // Z ↑ S
        {slot(24), 0x25, std::nullopt},
        {slot(33), 0x27, std::nullopt},
        {slot(33), 0x28, std::nullopt},
        {slot(4), 0x28, slot(16)},   // T ↓ G
        {slot(0), 0x0D, std::nullopt},  // not an arrow
    };
    for (const Case& c : cases) {
        const std::optional<ButtonRef> to = NeighbourCell(c.from, c.key);
        ASSERT_EQ(to.has_value(), c.to.has_value()) << c.from.cellGroup << ":" << c.from.cellIndex << " key " << c.key;
        if (to) {
            EXPECT_TRUE(*to == *c.to) << c.from.cellIndex << " → " << to->cellIndex << " key " << c.key;
        }
    }
}
