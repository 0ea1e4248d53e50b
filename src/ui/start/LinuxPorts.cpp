/*
 * Connects the platform adapters to the running Qt session. On X11 it creates the hotkey and
 * active-window readers and installs them as event filters; elsewhere both stay null, and the
 * other methods test for that. Connect then links their signals to the main window.
 */
#include "ui/start/LinuxPorts.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "common/FileIo.h"
#include "platform/linux/DesktopPorts.h"
#include "platform/linux/Environment.h"
#include "platform/linux/X11ActiveWindow.h"
#include "platform/linux/WindowActivation.h"
#include "platform/linux/X11Hotkeys.h"
#include "platform/linux/X11Window.h"
#include "ui/window/MainWindow.h"

namespace varnholm {

LinuxPorts::LinuxPorts(QApplication& app, const std::string& program, const std::string& dataFolder)
    : portalShortcuts(JoinPath(dataFolder, ".portal-shortcuts-told")), gnomeShortcuts(program, dataFolder), app_(app) {
    // Asked on the window's thread, where the launches are asked for.
    opener.xfceMarksOnRoot = [] { return XfceMarksOnRoot(); };
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    // Without an X11 connection there is nothing to read events from.
    if (!x11) return;
    xcb_connection_t* c = x11->connection();
    const std::uint32_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    x11Hotkeys_ = std::make_unique<X11Hotkeys>(c, root);
    app.installNativeEventFilter(x11Hotkeys_.get());
    activeWindow_ = std::make_unique<X11ActiveWindow>(c, root);
    app.installNativeEventFilter(activeWindow_.get());
}

// Takes the filters off before their objects are destroyed, so the application must outlive this
// object.
LinuxPorts::~LinuxPorts() {
    if (x11Hotkeys_) app_.removeNativeEventFilter(x11Hotkeys_.get());
    if (activeWindow_) app_.removeNativeEventFilter(activeWindow_.get());
}

DesktopBindingsPort& LinuxPorts::ChosenBindings::Chosen() {
    // Decided when first needed, after the window is painted: asking the bus costs a round trip.
    if (!chosen_) {
        // The portal is asked only on a Wayland session; otherwise the choice falls to GNOME at
        // once. The answer is kept for later calls.
        const bool wayland = WaylandSession();
        chosen_ = wayland && portal_.Available() ? static_cast<DesktopBindingsPort*>(&portal_) : &gnome_;
    }
    return *chosen_;
}

// The fallbacks hold no key themselves: natively on Wayland each registration reports success,
// elsewhere it reports the key as taken.
HotkeyPort& LinuxPorts::hotkeys() {
    if (x11Hotkeys_) return *x11Hotkeys_;
    return NativeWaylandWindow() ? desktopKeepsHotkeys_ : noHotkeys_;
}

void LinuxPorts::Connect(MainWindow& window) {
    if (x11Hotkeys_) QObject::connect(x11Hotkeys_.get(), &X11Hotkeys::hotkeyPressed, &window, &MainWindow::OnHotkey);
    if (activeWindow_ && activeWindow_->available()) {
        WindowPlacement& placement = window.placement();
        placement.FollowActiveWindow();
        QObject::connect(activeWindow_.get(), &X11ActiveWindow::activeWindowChanged, &placement,
                         &WindowPlacement::ActiveWindowChanged);
    }
}

}  // namespace varnholm
