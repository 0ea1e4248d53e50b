// The hotkey port's contract, held against the X11 adapter on a real display
// and against the fake the other tests use, so the fake cannot forgive what
// the adapter refuses.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QCoreApplication>
#include <functional>

#include "Fakes.h"
#include "board/HotkeyCode.h"
#include "platform/linux/X11Hotkeys.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

constexpr std::uint16_t kCtrlAlt = kModCtrl | kModAlt;

// `takeElsewhere` makes another program hold Ctrl+Alt+K first.
void HoldsTheContract(HotkeyPort& port, const std::function<void()>& takeElsewhere) {
    takeElsewhere();
    struct Step { std::int32_t id; std::uint16_t modifiers; std::uint16_t key; HotkeyResult expected; const char* why; };
    const Step steps[] = {
        {1, kCtrlAlt, 'A', HotkeyResult::Registered, "a free combination"},
        {1, kCtrlAlt, 'A', HotkeyResult::Registered, "the same id and combination again changes nothing"},
        {1, kCtrlAlt, 'B', HotkeyResult::IdHoldsOther, "an id holds one combination"},
        {2, kCtrlAlt, 'A', HotkeyResult::HeldByOtherId, "a combination has one id"},
        {3, kCtrlAlt, 0, HotkeyResult::NoSuchKey, "key 0 is no key"},
        {4, kCtrlAlt, 'K', HotkeyResult::TakenElsewhere, "another program holds it"},
    };
    for (const Step& s : steps) EXPECT_EQ(port.Register(s.id, {s.key, s.modifiers}), s.expected) << s.why;
    port.Unregister(1);
    EXPECT_EQ(port.Register(2, {'A', kCtrlAlt}), HotkeyResult::Registered) << "released by its id";
    EXPECT_EQ(port.Register(1, {'B', kCtrlAlt}), HotkeyResult::Registered) << "the freed id takes another";
    port.Unregister(1);
    port.Unregister(2);
}

class X11Contract : public ::testing::Test {
protected:
    void SetUp() override {
        ours = xcb_connect(nullptr, nullptr);
        other = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(ours) || xcb_connection_has_error(other)) GTEST_SKIP() << "no X display";
        root = xcb_setup_roots_iterator(xcb_get_setup(ours)).data->root;
    }
    void TearDown() override {
        if (ours) xcb_disconnect(ours);
        if (other) xcb_disconnect(other);
    }
    // Grabs Ctrl+Alt+<key> from the other connection, as another program would.
    void GrabElsewhere(std::uint32_t keysym) {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        ASSERT_TRUE(codes && codes[0]);
        xcb_grab_key(other, 0, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, codes[0], XCB_GRAB_MODE_ASYNC,
                     XCB_GRAB_MODE_ASYNC);
        free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));  // the grab is in place
        free(codes);
        xcb_key_symbols_free(symbols);
    }
    xcb_connection_t* ours = nullptr;
    xcb_connection_t* other = nullptr;
    xcb_window_t root = 0;
};

}  // namespace

TEST(HotkeyPortContract, TheFake) {
    FakeHotkeys fake;
    HoldsTheContract(fake, [&] { fake.takenElsewhere.insert({kCtrlAlt, 'K'}); });
}

TEST_F(X11Contract, TheX11Adapter) {
    X11Hotkeys adapter(ours, root);
    HoldsTheContract(adapter, [&] { GrabElsewhere('k'); });
}

TEST_F(X11Contract, CombinationsTheServerKeepsAreRefused) {
    X11Hotkeys adapter(ours, root);
    // Ctrl+Alt+F3 switches consoles where the keymap says so (it does on Xvfb and Xorg alike).
    EXPECT_EQ(adapter.Register(1, {0x72, kCtrlAlt}), HotkeyResult::TakenElsewhere);
    EXPECT_EQ(adapter.Register(1, {0x72, kModCtrl | kModShift}), HotkeyResult::Registered);
}

TEST_F(X11Contract, AGrabTakenRightAwayHoldsWithTheLockKeysOn) {
    // Registered the moment the adapter exists: what the server says about the lock keys must
    // already count, or a press with Num Lock on would reach the focused program instead.
    X11Hotkeys adapter(ours, root);
    ASSERT_EQ(adapter.Register(1, {'A', kCtrlAlt}), HotkeyResult::Registered);
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, 'a');
    ASSERT_TRUE(codes && codes[0]);
    constexpr std::uint16_t kCtrlAltX = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    // Num Lock is Mod2 in the server's own map, Caps Lock is Lock.
    for (const std::uint16_t lock : {std::uint16_t{0}, std::uint16_t{XCB_MOD_MASK_2}, std::uint16_t{XCB_MOD_MASK_LOCK},
                                     std::uint16_t{XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK}}) {
        xcb_generic_error_t* error = xcb_request_check(
            other, xcb_grab_key_checked(other, 0, root, kCtrlAltX | lock, codes[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        EXPECT_NE(error, nullptr) << "another program took Ctrl+Alt+A with lock mask " << lock;
        free(error);
    }
    free(codes);
    xcb_key_symbols_free(symbols);
    adapter.Unregister(1);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
