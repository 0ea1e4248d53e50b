#include "ui/window/WindowPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWindow>
#include <utility>
#include <vector>

#include "app/WindowBehaviour.h"
#include "platform/linux/WindowActivation.h"
#include "platform/linux/X11Window.h"

namespace varnholm {

bool WindowPlacement::CanKeepCentred() { return !NativeWaylandWindow(); }

WindowPlacement::WindowPlacement(QMainWindow& window, const ControlRow& boxes, std::function<void()> deactivated)
    : QObject(&window), window_(window), boxes_(boxes), deactivated_(std::move(deactivated)) {
    iconifyCheck_.setSingleShot(true);
    iconifyCheck_.setInterval(400);
    connect(&iconifyCheck_, &QTimer::timeout, this, [this] { CheckIconified(); });
    leftForNone_.setSingleShot(true);
    leftForNone_.setInterval(150);
    connect(&leftForNone_, &QTimer::timeout, this, [this] {
        if (!lastActiveWasOurs_ || QApplication::activeWindow()) return;
        lastActiveWasOurs_ = false;
        deactivated_();
    });
}

bool WindowPlacement::IsMinimised() const {
    return window_.isMinimized() || (hiddenForMinimise_ && !window_.isVisible());
}

bool WindowPlacement::HasKeyboard() const { return QApplication::activeWindow() != nullptr; }

void WindowPlacement::Quit() {
    // The event loop ends whatever the close rule says.
    quitting_ = true;
    QApplication::quit();
}

void WindowPlacement::PlaceForShow(const QPoint& awayAt) {
    std::vector<Rect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->availableGeometry();
        screens.push_back({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    }
    const QRect client(awayAt, window_.geometry().size());
    const Rect away{client.left(), client.top(), client.right() + 1, client.bottom() + 1};
    const Rect placed = PlaceOnScreens(away, screens);
    const bool centred = boxes_.centredBox && boxes_.centredBox->isChecked();
    if (placed == away && !centred) {
        // Through the native window even when Qt thinks it is there already: only
        // a position set on it before mapping is sent to the window manager as the user's own.
        if (QWindow* native = window_.windowHandle()) native->setPosition(placed.left, placed.top);
        else window_.move(placed.left, placed.top);
        // Some window managers (i3) take that position for their frame's: checked once mapped.
        arriveAt_ = QPoint(placed.left, placed.top);
        QTimer::singleShot(150, this, [this] { CorrectArrival(); });
        return;
    }
    // Elsewhere than it went away: a window manager maps it where it was,
    // so it is moved once mapped. Kept centred, it goes to the screen the
    // user is looking at, the one with the pointer.
    const QRect outer = window_.frameGeometry(), inner = window_.geometry();
    const Rect framed{placed.left - (inner.left() - outer.left()), placed.top - (inner.top() - outer.top()),
                      placed.right + (outer.right() - inner.right()), placed.bottom + (outer.bottom() - inner.bottom())};
    const QPoint pointer = QCursor::pos();
    const Rect target = centred ? CentreOnScreenAt(framed, pointer.x(), pointer.y(), screens) : framed;
    if (centred) callUpScreen_ = QGuiApplication::screenAt(pointer);
    showAt_ = QPoint(target.left, target.top);
}

void WindowPlacement::ShowNormal() {
    // Up, not minimised and with the keyboard already: nothing to ask of the window manager
    // (a burst of requests from later starts must not cost a round trip each).
    const bool alreadyUp = window_.isVisible() && !window_.isMinimized() && !hiddenForMinimise_ &&
                           window_.isActiveWindow() && QApplication::activeWindow() == &window_;
    // The window comes back where it went away: a window manager places a
    // window mapped again as a new one unless it is told the position first.
    if (!window_.isVisible() && awayAt_) PlaceForShow(*awayAt_);
    // A window called up from another program must get the keyboard, not
    // only be raised: the desktop is asked with the leave it gave the caller.
    const Activation activation = std::exchange(activation_, {});
    const ActivationToken token(activation);
    iconifyCheck_.stop();
    leftForNone_.stop();  // a None reported when it went away must not put it away again now
    hiddenForMinimise_ = false;
    window_.showNormal();
    if (showAt_) window_.move(*std::exchange(showAt_, std::nullopt));
    window_.raise();
    if (alreadyUp && activation.startupId.empty()) return;
    if (!ActivateCalledUp(window_.windowHandle(), activation)) window_.activateWindow();
}

void WindowPlacement::CorrectArrival() {
    const std::optional<QPoint> wanted = std::exchange(arriveAt_, std::nullopt);
    if (!wanted || !window_.isVisible()) return;
    const std::optional<QPoint> actual = ClientPositionOnScreen(window_.windowHandle());
    if (actual && *actual != *wanted) window_.move(window_.pos() + (*wanted - *actual));
}

void WindowPlacement::HandActivation(Activation activation) {
    // Handed and not used (the window was put away, a cell opened): the launch is over all the same.
    if (!activation_.startupId.empty()) EndStartup(window_.windowHandle(), activation_.startupId);
    activation_ = std::move(activation);
}

void WindowPlacement::Minimise() {
    // Put away, it is active no more: the None that follows tells of this, not of a new loss.
    lastActiveWasOurs_ = false;
    leftForNone_.stop();
    // i3 has no iconic state and ignores the request: the window is hidden at once.
    if (WindowManagerNeverIconifies()) {
        HideForMinimise();
        return;
    }
    window_.showMinimized();
    // Other window managers may refuse it too; a window put away never stays on screen.
    iconifyCheck_.start();
}

void WindowPlacement::HideForMinimise() {
    Hide();
    hiddenForMinimise_ = true;  // still "minimised" to the core, so the next call-up brings it back
}

void WindowPlacement::CheckIconified() {
    QWindow* native = window_.windowHandle();
    if (!window_.isVisible() || !native || !(native->windowStates() & Qt::WindowMinimized)) return;
    if (IsIconic(native) == false) HideForMinimise();
}

void WindowPlacement::Hide() {
    // A window put away is active no more. The window manager's word that
    // the keyboard went elsewhere may come only after the window is called
    // up again; it then tells of the hide, not of a new loss, and must not put it away.
    lastActiveWasOurs_ = false;
    hiddenForMinimise_ = false;
    iconifyCheck_.stop();
    if (window_.isVisible()) {
        // Qt may not have heard yet of a move by the title bar: the server knows.
        awayAt_ = ClientPositionOnScreen(window_.windowHandle()).value_or(window_.geometry().topLeft());
    }
    window_.hide();
}

void WindowPlacement::ActiveWindowChanged(quint32 window) {
    // Only a change from our window to another program's counts; windows of
    // our own (a question, a dialog) are not another program.
    // None after ours: through XWayland a native Wayland program (or the
    // desktop itself) has the keyboard. Our own windows pass through None
    // while they map, so it counts only if none of ours is active a moment later.
    if (window == 0) {
        if (lastActiveWasOurs_) leftForNone_.start();
        return;
    }
    leftForNone_.stop();
    const bool ours = QWidget::find(window) != nullptr;
    const bool wasOurs = lastActiveWasOurs_;
    lastActiveWasOurs_ = ours;
    if (wasOurs && !ours) deactivated_();
}

void WindowPlacement::KeepCentred() {
    // The screen the window is on by its own centre, where its native window
    // was last placed: the widget may still report where it was before a call-up.
    QWindow* native = window_.windowHandle();
    const QPoint at = native ? native->position() : window_.geometry().topLeft();
    const QScreen* screen = QGuiApplication::screenAt(QRect(at, window_.size()).center());
    // Called up onto another screen: the moves the window manager reports
    // before the window has arrived there do not take it back.
    if (callUpScreen_) {
        if (screen == callUpScreen_) callUpScreen_.clear();
        else screen = callUpScreen_;
    }
    if (!screen) screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window_.frameGeometry();
    frame.moveCenter(screen->geometry().center());
    if (frame.topLeft() != window_.frameGeometry().topLeft()) window_.move(frame.topLeft());
}

}  // namespace varnholm
