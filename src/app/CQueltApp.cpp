/*
 * Starts the launcher and runs it until the event loop ends. InitInstance settles the data folder
 * first, then lets a second start on that folder end early, then picks a hotkey port and hands it
 * to the dialog with the opener. The dialog keeps using these objects, so they are locals declared
 * ahead of it and outlive it.
 */
#include "app/CQueltApp.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/CQueltDlg.h"
#include "app/StartupRules.h"
#include "platform/DesktopOpener.h"
#include "platform/SingleInstance.h"
#include "platform/X11Hotkeys.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace varnholm {
namespace {

// readlink writes no terminating zero, so the string is built from the returned length; a failure
// gives an empty path.
std::string ExecutablePath() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Where there is no X server (Qt's offscreen platform), no hotkey can be held.
class NoHotkeys : public HotkeyPort {
public:
    bool Register(std::int32_t, std::uint32_t, std::uint16_t) override { return false; }
    void Unregister(std::int32_t) override {}
};

}  // namespace

int CQueltApp::InitInstance(int argc, char** argv) {
    // Checked before QApplication is built, because Qt aborts the process when it can't reach a
    // display.
    if (Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty() && Env("QT_QPA_PLATFORM").empty()) {
        std::cerr << "varnholm: no display to show the launcher on (DISPLAY is not set).\n";
        return 1;
    }
    QApplication qapp(argc, argv);
    // The window is often hidden while the program keeps running, so leaving needs an explicit
    // quit().
    QApplication::setQuitOnLastWindowClosed(false);
    // A bare window manager names no icon theme; the file icons come from Adwaita then.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("Adwaita");

    executablePath = ExecutablePath();
    const std::string exeDir = FolderOf(executablePath);
    board.run.moduleDir = ChooseDataFolder(executablePath, access(exeDir.c_str(), W_OK) == 0,
                                           Env("XDG_CONFIG_HOME"), Env("HOME"));
    QDir().mkpath(QString::fromStdString(board.run.moduleDir));

    SingleInstance instance(board.run.moduleDir);
    if (!instance.Acquire()) {
        std::cerr << "varnholm: already running on " << board.run.moduleDir << "; its window was called up.\n";
        return 0;
    }

    std::unique_ptr<X11Hotkeys> x11Hotkeys;
    NoHotkeys noHotkeys;
    // The fallback port refuses each registration; it is replaced below only when Qt runs on X11.
    HotkeyPort* hotkeys = &noHotkeys;
    if (auto* x11 = qapp.nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* c = x11->connection();
        x11Hotkeys = std::make_unique<X11Hotkeys>(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root);
        qapp.installNativeEventFilter(x11Hotkeys.get());
        hotkeys = x11Hotkeys.get();
    }

    DesktopOpener opener;
    CQueltDlg dialog(*this, opener, *hotkeys);
    if (x11Hotkeys)
        QObject::connect(x11Hotkeys.get(), &X11Hotkeys::hotkeyPressed, &dialog, &CQueltDlg::OnHotkey);
    instance.onBringUp = [&dialog] { dialog.BringUp(); };
    if (!dialog.OnInitDialog()) return 0;
    dialog.show();
    qapp.exec();
    // Taken out while the filter object still exists, as it is destroyed on return.
    if (x11Hotkeys) qapp.removeNativeEventFilter(x11Hotkeys.get());
    return 0;
}

}  // namespace varnholm
