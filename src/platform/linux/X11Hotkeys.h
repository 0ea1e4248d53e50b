#pragma once
// Global hotkeys on X11: key grabs on the root window, delivered as a hotkey id.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Ports.h"

struct xcb_connection_t;
struct _XCBKeySymbols;

namespace varnholm {

class X11Hotkeys : public QObject, public QAbstractNativeEventFilter, public HotkeyPort {
    Q_OBJECT
public:
    X11Hotkeys(xcb_connection_t* connection, std::uint32_t root);
    ~X11Hotkeys() override;

    // A grab the server refuses or keeps for itself, a combination we hold
    // under another id, an id holding another combination, or a key with no
    // keycode fails, and says which.
    HotkeyResult Register(std::int32_t id, HotkeyCode code) override;
    void Unregister(std::int32_t id) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The server time of the hotkey press whose signal is being handled now
    // (0 outside one): what a window called up by it activates itself with.
    static std::uint32_t PressBeingHandled() { return pressBeingHandled_; }

signals:
    // The press of a registered combination, with the server time of the key event.
    void hotkeyPressed(int id, quint32 timestamp);

private:
    struct Grab {
        HotkeyCode code;
        std::uint16_t xModifiers;
        std::vector<std::uint8_t> keycodes;
    };
    std::vector<std::uint8_t> KeycodesFor(std::uint16_t virtualKeyCode) const;
    std::vector<std::uint16_t> LockCombinations() const;
    bool KeptByServer(const std::vector<std::uint8_t>& keycodes, std::uint16_t xModifiers) const;
    bool GrabAll(const std::vector<std::uint8_t>& keycodes, std::uint16_t xModifiers);
    void UngrabAll(const std::vector<std::uint8_t>& keycodes, std::uint16_t xModifiers);
    // The keyboard's lock modifiers and the keyboard extension's events, asked for at construction.
    void TakeAnswers();
    void ReadLockMasks(unsigned int modifierMappingAsk);
    void Regrab();

    xcb_connection_t* connection_;
    std::uint32_t root_;
    _XCBKeySymbols* symbols_;
    std::uint16_t numLockMask_ = 0;
    std::uint16_t scrollLockMask_ = 0;
    std::map<std::int32_t, Grab> grabs_;
    std::map<std::int32_t, Grab> pending_;  // lost in a keyboard change; tried again at the next one
    std::uint8_t xkbFirstEvent_ = 0;
    bool answersPending_ = false;
    unsigned int modifierAsk_ = 0;  // the requests' sequence numbers
    unsigned int xkbAsk_ = 0;
    std::map<std::uint8_t, std::uint32_t> lastRelease_;  // keycode -> time, to spot auto-repeat
    QTimer regrabTimer_;
    static inline std::uint32_t pressBeingHandled_ = 0;
};

// Gives the keyboard to a window that was called up by a key press elsewhere:
// stamps the window with the press's time and asks the window manager to
// activate it, as a pager would.
void ActivateWindow(xcb_connection_t* connection, std::uint32_t root, std::uint32_t window, std::uint32_t timestamp);

// Where a window is on the screen now, asked of the server: a toolkit's own
// idea lags behind a move the window manager made by the title bar.
bool WindowPositionOnRoot(xcb_connection_t* connection, std::uint32_t root, std::uint32_t window, int& x, int& y);

}  // namespace varnholm
