/*
 * Grabs global hotkeys on the X root window and turns the presses the server sends back into
 * hotkeyPressed signals. Register resolves a virtual key to keycodes and grabs them under the
 * possible lock states; nativeEventFilter looks arriving presses up in the same table of grabs. A
 * keymap change starts a short timer that leads to Regrab, which releases the grabs and registers
 * them anew, keeping refused ones for the next change. The constructor sends its queries without
 * waiting, so TakeAnswers has to run before the lock masks or the keyboard extension's event
 * number are used.
 */
#include "platform/linux/X11Hotkeys.h"

#include <xcb/xcb.h>

#include "platform/linux/X11Atoms.h"
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/linux/VirtualKeys.h"

namespace varnholm {
namespace {

constexpr std::uint32_t kNumLockKeysym = 0xFF7F;
constexpr std::uint32_t kScrollLockKeysym = 0xFF14;
constexpr std::uint16_t kMod4 = 0x40;
// Caps, Num and Scroll Lock are left out so that a press matches whatever their state. Mod4 is
// kept in although XModifiersFor never yields it: a press with Mod4 held then equals no grab.
constexpr std::uint16_t kRelevantModifiers = kXShift | kXControl | kXMod1 | kMod4;

}  // namespace

X11Hotkeys::X11Hotkeys(xcb_connection_t* connection, std::uint32_t root)
    : connection_(connection), root_(root), symbols_(xcb_key_symbols_alloc(connection)) {
    // Asked now, read when first needed: the server answers while the window is being made,
    // where waiting for each answer in turn held up the start by a round trip apiece.
    modifierAsk_ = xcb_get_modifier_mapping(connection_).sequence;
    // With the keyboard extension a new layout arrives as its own event, not a core one.
    xkbAsk_ = xcb_query_extension(connection_, 9, "XKEYBOARD").sequence;
    answersPending_ = true;
    xcb_flush(connection_);
    // Starting a running timer restarts it, so a burst of mapping events ends in a single Regrab
    // after the last one.
    regrabTimer_.setSingleShot(true);
    regrabTimer_.setInterval(20);  // let the new mapping settle before grabbing again
    connect(&regrabTimer_, &QTimer::timeout, this, [this] { Regrab(); });
}

X11Hotkeys::~X11Hotkeys() {
    // Also needed when nothing was registered: replies nobody fetched would stay queued on the
    // connection, which outlives this object.
    TakeAnswers();
    for (const auto& [id, grab] : grabs_) UngrabAll(grab.keycodes, grab.xModifiers);
    xcb_flush(connection_);
    xcb_key_symbols_free(symbols_);
}

void X11Hotkeys::TakeAnswers() {
    // The flag is cleared on the first call because a reply can be fetched only once; later calls
    // cost nothing, so any method may call this first.
    if (!std::exchange(answersPending_, false)) return;
    ReadLockMasks(modifierAsk_);
    if (xcb_query_extension_reply_t* xkb =
            xcb_query_extension_reply(connection_, xcb_query_extension_cookie_t{xkbAsk_}, nullptr)) {
        if (xkb->present) xkbFirstEvent_ = xkb->first_event;
        free(xkb);
    }
}

// The reply holds eight rows of perModifier keycodes, one row per modifier bit. With 4 per row, a
// Num Lock keycode found at index 17 is in row 4 and gives the mask 1 << 4 = 16. A mask stays 0
// when no modifier carries the key or the reply fails.
void X11Hotkeys::ReadLockMasks(unsigned int modifierMappingAsk) {
    numLockMask_ = scrollLockMask_ = 0;
    xcb_get_modifier_mapping_reply_t* map =
        xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping_cookie_t{modifierMappingAsk}, nullptr);
    if (!map) return;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map);
    const int perModifier = map->keycodes_per_modifier;
    auto isKeysym = [this](xcb_keycode_t code, std::uint32_t keysym) {
        for (int col = 0; col < 4; ++col)
            if (xcb_key_symbols_get_keysym(symbols_, code, col) == keysym) return true;
        return false;
    };
    for (int mod = 0; mod < 8; ++mod) {
        for (int k = 0; k < perModifier; ++k) {
            const xcb_keycode_t code = codes[mod * perModifier + k];
            if (code == 0) continue;
            if (isKeysym(code, kNumLockKeysym)) numLockMask_ |= static_cast<std::uint16_t>(1u << mod);
            if (isKeysym(code, kScrollLockKeysym)) scrollLockMask_ |= static_cast<std::uint16_t>(1u << mod);
        }
    }
    free(map);
}

std::vector<std::uint8_t> X11Hotkeys::KeycodesFor(std::uint16_t vk) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    std::vector<std::uint8_t> codes;
    // The position wins only if the server's keycode range includes it and the keymap puts a
    // symbol there; otherwise the search goes on by keysym.
    if (const auto positional = PositionalKeycode(vk);
        positional && *positional >= setup->min_keycode && *positional <= setup->max_keycode &&
        xcb_key_symbols_get_keysym(symbols_, *positional, 0) != XCB_NO_SYMBOL) {
        codes.push_back(*positional);
        return codes;
    }
    const auto keysym = KeysymForVirtualKey(vk);
    if (!keysym) return codes;
    // Several keycodes may carry the keysym, and all of them are returned. Only column 0, the
    // unshifted symbol, is compared.
    for (int code = setup->min_keycode; code <= setup->max_keycode; ++code)
        if (xcb_key_symbols_get_keysym(symbols_, static_cast<xcb_keycode_t>(code), 0) == *keysym)
            codes.push_back(static_cast<std::uint8_t>(code));
    return codes;
}

// A grab matches the modifier state exactly, so each lock state needs a grab of its own. With Num
// Lock at 16 and Scroll Lock at 0 the loops yield 0, 0, 16, 16, 2, 2, 18, 18, which sorting and
// removing repeats cuts to 0, 2, 16, 18.
std::vector<std::uint16_t> X11Hotkeys::LockCombinations() const {
    std::vector<std::uint16_t> masks;
    for (std::uint16_t caps : {std::uint16_t{0}, std::uint16_t{kXLock}})
        for (std::uint16_t num : {std::uint16_t{0}, numLockMask_})
            for (std::uint16_t scroll : {std::uint16_t{0}, scrollLockMask_}) masks.push_back(caps | num | scroll);
    std::sort(masks.begin(), masks.end());
    masks.erase(std::unique(masks.begin(), masks.end()), masks.end());
    return masks;
}

bool X11Hotkeys::GrabAll(const std::vector<std::uint8_t>& keycodes, std::uint16_t xModifiers) {
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint8_t code : keycodes)
        for (std::uint16_t lock : LockCombinations())
            cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, xModifiers | lock, code,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool ok = true;
    // All grabs are queued before the first check, which saves a round trip per grab. The loop
    // runs on after a failure so that the remaining errors are collected too.
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            ok = false;  // BadAccess: another client holds it
            free(error);
        }
    }
    // Ungrabbing releases only our own grabs, so a partial grab is rolled back whole.
    if (!ok) UngrabAll(keycodes, xModifiers);
    return ok;
}

// Uses the lock masks as they stand now, so these must still be the ones the grab was made with.
// The requests are only queued here.
void X11Hotkeys::UngrabAll(const std::vector<std::uint8_t>& keycodes, std::uint16_t xModifiers) {
    for (std::uint8_t code : keycodes)
        for (std::uint16_t lock : LockCombinations()) xcb_ungrab_key(connection_, code, root_, xModifiers | lock);
}

HotkeyResult X11Hotkeys::Register(std::int32_t id, HotkeyCode code) {
    TakeAnswers();
    // Repeating a registration is harmless, but an id must be unregistered before it can take
    // another code.
    if (const auto own = grabs_.find(id); own != grabs_.end())
        return own->second.code == code ? HotkeyResult::Registered : HotkeyResult::IdHoldsOther;
    pending_.erase(id);
    if (code.virtualKeyCode == 0) return HotkeyResult::NoSuchKey;  // keycode 0 would mean every key
    const std::uint16_t xModifiers = XModifiersFor(code.modifiers);
    const std::vector<std::uint8_t> keycodes = KeycodesFor(code.virtualKeyCode);
    if (keycodes.empty()) return HotkeyResult::NoSuchKey;
    // The server would let the same client grab the combination again without an error, so a clash
    // between two ids has to be found here. Keycodes are compared, as different virtual keys can
    // resolve to the same one.
    for (const auto& [other, grab] : grabs_) {
        if (grab.xModifiers != xModifiers) continue;
        for (std::uint8_t code : keycodes)
            if (std::find(grab.keycodes.begin(), grab.keycodes.end(), code) != grab.keycodes.end())
                return HotkeyResult::HeldByOtherId;
    }
    if (KeptByServer(keycodes, xModifiers) || !GrabAll(keycodes, xModifiers)) return HotkeyResult::TakenElsewhere;
    grabs_[id] = Grab{code, xModifiers, keycodes};
    return HotkeyResult::Registered;
}

bool X11Hotkeys::KeptByServer(const std::vector<std::uint8_t>& keycodes, std::uint16_t xModifiers) const {
    // Ctrl+Alt+Fn switches consoles: the server acts on it and never sends the
    // press, although it grants the grab. The keymap says so by its keysyms.
    constexpr std::uint32_t kFirstSwitchVt = 0x1008FE01, kLastSwitchVt = 0x1008FE0C;
    // Shift makes no difference: Ctrl+Shift+Alt is 13, and 13 & 12 is still 12.
    if ((xModifiers & (kXControl | kXMod1)) != (kXControl | kXMod1)) return false;
    for (std::uint8_t code : keycodes)
        for (int column = 0; column < 8; ++column) {
            const xcb_keysym_t sym = xcb_key_symbols_get_keysym(symbols_, code, column);
            if (sym >= kFirstSwitchVt && sym <= kLastSwitchVt) return true;
        }
    return false;
}

void X11Hotkeys::Unregister(std::int32_t id) {
    TakeAnswers();
    // A hotkey waiting for another try is forgotten as well, or the next Regrab would bring it
    // back.
    pending_.erase(id);
    const auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    UngrabAll(it->second.keycodes, it->second.xModifiers);
    xcb_flush(connection_);
    grabs_.erase(it);
}

void X11Hotkeys::Regrab() {
    // Release with the lock masks the grabs were made with, then read the new ones.
    TakeAnswers();
    for (const auto& [id, grab] : grabs_) UngrabAll(grab.keycodes, grab.xModifiers);
    ReadLockMasks(xcb_get_modifier_mapping(connection_).sequence);
    // Emptying grabs_ matters: Register would otherwise find the id and report success without
    // grabbing. Waiting hotkeys join in, and going by ascending id, the lower one wins if two now
    // fall on the same key.
    std::map<std::int32_t, Grab> wanted;
    wanted.swap(grabs_);
    wanted.merge(pending_);
    pending_.clear();
    for (const auto& [id, grab] : wanted)
        if (Register(id, grab.code) != HotkeyResult::Registered) pending_[id] = grab;
    xcb_flush(connection_);
}

bool X11Hotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    TakeAnswers();  // which event number the keyboard extension has
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7F;
    if (xkbFirstEvent_ != 0 && type == xkbFirstEvent_) {
        const std::uint8_t xkbType = reinterpret_cast<const std::uint8_t*>(event)[1];
        if (xkbType == 0 /* new keyboard */ || xkbType == 1 /* map */) {
            // The table caches the old keymap, so it is replaced before the timer leads Regrab to
            // read it.
            xcb_key_symbols_free(symbols_);
            symbols_ = xcb_key_symbols_alloc(connection_);
            regrabTimer_.start();
        }
        return false;
    }
    switch (type) {
        case XCB_KEY_PRESS: {
            auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            if (press->event != root_) return false;
            // Auto-repeat sends a release and a press with the same time. After a release at 5000,
            // a press of that key at 5000 is swallowed, while one at 5120 counts as new.
            const auto released = lastRelease_.find(press->detail);
            if (released != lastRelease_.end() && released->second == press->time) return true;  // auto-repeat
            // Ctrl with Num Lock on, say 4 | 16 = 20, is reduced to 4 and so equals the grab's
            // modifiers.
            const std::uint16_t state = press->state & kRelevantModifiers;
            for (const auto& [id, grab] : grabs_) {
                if (grab.xModifiers != state) continue;
                if (std::find(grab.keycodes.begin(), grab.keycodes.end(), press->detail) == grab.keycodes.end())
                    continue;
                // Set only while the signal is emitted. A slot may register or unregister hotkeys
                // and so change grabs_, which is why the loop is left straight afterwards.
                pressBeingHandled_ = press->time;
                emit hotkeyPressed(id, press->time);
                pressBeingHandled_ = 0;
                return true;
            }
            return false;
        }
        case XCB_KEY_RELEASE: {
            auto* release = reinterpret_cast<xcb_key_release_event_t*>(event);
            if (release->event == root_) lastRelease_[release->detail] = release->time;
            return false;
        }
        case XCB_MAPPING_NOTIFY: {
            auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
            if (mapping->request == XCB_MAPPING_POINTER) return false;
            // Drops the outdated symbols first, so that Regrab looks keys up in the new mapping.
            xcb_refresh_keyboard_mapping(symbols_, mapping);
            regrabTimer_.start();
            return false;
        }
        default: return false;
    }
}

// The user time is set before the request, so the window manager can already see it when it weighs
// the activation. The message names the window but goes to the root, where the window manager
// listens.
void ActivateWindow(xcb_connection_t* c, std::uint32_t root, std::uint32_t window, std::uint32_t timestamp) {
    const xcb_atom_t userTime = InternAtom(c, "_NET_WM_USER_TIME");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, userTime, XCB_ATOM_CARDINAL, 32, 1, &timestamp);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = InternAtom(c, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;  // from a pager: the user asked for it
    message.data.data32[1] = timestamp;
    message.data.data32[2] = 0;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

// Translates the window's own origin (0, 0) into root coordinates, waiting for the server. On
// failure x and y keep their values.
bool WindowPositionOnRoot(xcb_connection_t* c, std::uint32_t root, std::uint32_t window, int& x, int& y) {
    xcb_translate_coordinates_reply_t* reply =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
    if (!reply) return false;
    x = reply->dst_x;
    y = reply->dst_y;
    free(reply);
    return true;
}

}  // namespace varnholm
