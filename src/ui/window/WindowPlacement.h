#pragma once
// Where the main window goes and whether it has the keyboard: put away
// (minimised where the window manager does it, else hidden) and called up
// where it went away, on the screen it belongs to, with the desktop's leave
// to take the keyboard; and which window the window manager says is active.
// The core's window port. The one widget-side user of the X11 window adapter.
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <optional>

#include "platform/Ports.h"
#include "platform/linux/WindowActivation.h"
#include "ui/window/ControlRow.h"

namespace varnholm {

class WindowPlacement : public QObject, public WindowPort {
public:
    // `boxes`: the window's check boxes, read when asked (保持在屏幕中央, the
    // taskbar entry); `deactivated`: the keyboard went to another program.
    WindowPlacement(QMainWindow& window, const ControlRow& boxes, std::function<void()> deactivated);
    // False for a window shown natively on Wayland: the compositor places it, so it cannot be kept centred.
    static bool CanKeepCentred();

    bool IsMinimised() const override;
    bool IsVisible() const override { return window_.isVisible(); }
    bool HasKeyboard() const override;
    void ShowNormal() override;
    void Minimise() override;
    void Hide() override;
    bool MinimiseInTaskbarChecked() const override { return boxes_.taskbarBox && boxes_.taskbarBox->isChecked(); }
    void SetCaption(const std::string& caption) override { window_.setWindowTitle(QString::fromStdString(caption)); }
    void KeepCentred() override;
    void Quit() override;
    // Quit was asked: the window's close is not to be refused.
    bool quitting() const { return quitting_; }

    // The desktop's leave to take the keyboard, for the next call-up; given
    // back empty after it (unused by a hide, it must not linger).
    void HandActivation(Activation activation);
    // The window manager made another window the active one.
    void ActiveWindowChanged(quint32 window);
    // Deactivation is then told by the window manager, not by losing the keyboard.
    void FollowActiveWindow() { followActiveWindow_ = true; }
    bool followsActiveWindow() const { return followActiveWindow_; }

private:
    void CorrectArrival();
    // A minimise the window manager did not carry out is a hide; the core still sees a minimised window.
    void HideForMinimise();
    void CheckIconified();
    // Where the window will be mapped again, before it is: the window manager takes it as the user's.
    void PlaceForShow(const QPoint& awayAt);

    QMainWindow& window_;
    const ControlRow& boxes_;
    std::function<void()> deactivated_;
    std::optional<QPoint> awayAt_;  // where the window's client area was when it was last put away
    Activation activation_;
    QPointer<QScreen> callUpScreen_;  // kept centred, called up here: until the window has arrived
    std::optional<QPoint> showAt_;     // where the frame goes once the window is mapped again
    std::optional<QPoint> arriveAt_;   // where the client area was asked to come back
    bool lastActiveWasOurs_ = false;
    // None became the active window after ours: checked again a moment later,
    // as our own dialogs pass through None while they map.
    QTimer leftForNone_;
    QTimer iconifyCheck_;
    bool hiddenForMinimise_ = false;
    bool followActiveWindow_ = false;
    bool quitting_ = false;
};

}  // namespace varnholm
