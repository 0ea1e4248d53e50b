#pragma once
// The Linux adapters the core runs on, made in one place. On X11 the hotkeys
// and the active-window watch read the server's events. A window shown
// natively on Wayland grabs no key: the desktop's own bindings (the portal's,
// GNOME's, the compositor's config) carry the board's combinations, and the
// board keeps them as it would on X11. Elsewhere (Qt's offscreen platform)
// no hotkey can be held.
#include <functional>
#include <QApplication>
#include <memory>

#include "platform/Ports.h"
#include "platform/linux/CurlDownload.h"
#include "platform/linux/DesktopOpener.h"
#include "platform/linux/DesktopPorts.h"
#include "platform/linux/GioApplications.h"
#include "platform/linux/GnomeShortcuts.h"
#include "platform/linux/PortalShortcuts.h"

namespace varnholm {

class MainWindow;
class X11Hotkeys;
class X11ActiveWindow;

// The core's work for a moment from now, handed on to the background services once they are made.
class LaterRelay : public LaterPort {
public:
    std::function<void()> recheck;
    void RecheckFilesSoon() override {
        if (recheck) recheck();
    }
};

class LinuxPorts {
public:
    // `program` is what the desktop's own shortcuts run; `dataFolder` keeps what the user was told of them.
    LinuxPorts(QApplication& app, const std::string& program, const std::string& dataFolder);
    ~LinuxPorts();
    LinuxPorts(const LinuxPorts&) = delete;
    LinuxPorts& operator=(const LinuxPorts&) = delete;

    HotkeyPort& hotkeys();
    // Hotkey presses and the window manager's active window reach the window from here on.
    void Connect(MainWindow& window);

    DesktopOpener opener;
    XdgAutostart autostart;
    FileManagerOldEntries oldEntries;
    SystemClock clock;
    LocalDisk disk;
    CurlDownload downloads;
    // Read by this very program in a process of its own, so GIO stays out of the launcher.
    ListedApplications applications{"/proc/self/exe"};
    GioStarter starter;
    LaterRelay later;
    PortalShortcuts portalShortcuts;
    GnomeShortcuts gnomeShortcuts;
    // On a Wayland session, the portal's global shortcuts where it offers them, else GNOME's own settings.
    DesktopBindingsPort& desktopBindings() { return chosenBindings_; }

private:
    class NoHotkeys : public HotkeyPort {
    public:
        explicit NoHotkeys(HotkeyResult answer) : answer_(answer) {}
        HotkeyResult Register(std::int32_t, HotkeyCode) override { return answer_; }
        void Unregister(std::int32_t) override {}

    private:
        HotkeyResult answer_;
    };

    class ChosenBindings : public DesktopBindingsPort {
    public:
        ChosenBindings(PortalShortcuts& portal, GnomeShortcuts& gnome) : portal_(portal), gnome_(gnome) {}
        bool Available() override { return Chosen().Available(); }
        bool NeedsConsent() override { return Chosen().NeedsConsent(); }
        std::string Bind(const std::vector<DesktopBinding>& bindings) override { return Chosen().Bind(bindings); }
        std::vector<BindingClash> Clashes(const std::vector<DesktopBinding>& bindings) override {
            return Chosen().Clashes(bindings);
        }
        std::string Name() const override { return chosen_ ? chosen_->Name() : DesktopBindingsPort::Name(); }

    private:
        DesktopBindingsPort& Chosen();
        PortalShortcuts& portal_;
        GnomeShortcuts& gnome_;
        DesktopBindingsPort* chosen_ = nullptr;
    };

    QApplication& app_;
    NoHotkeys noHotkeys_{HotkeyResult::TakenElsewhere};
    NoHotkeys desktopKeepsHotkeys_{HotkeyResult::Registered};
    ChosenBindings chosenBindings_{portalShortcuts, gnomeShortcuts};
    std::unique_ptr<X11Hotkeys> x11Hotkeys_;
    std::unique_ptr<X11ActiveWindow> activeWindow_;
};

}  // namespace varnholm
