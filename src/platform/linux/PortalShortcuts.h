#pragma once
// The desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts,
// offered by Plasma, GNOME from 48, Hyprland): on a Wayland session the
// desktop binds the call-up and the hotkey cells for us and tells us when one
// is pressed. A session binds once, so every change of the board's hotkeys
// binds again in a new session.
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Ports.h"

namespace varnholm {

class PortalShortcuts : public QObject, public DesktopBindingsPort {
    Q_OBJECT
public:
    // `toldFile` remembers what the user was last told of the desktop's answer.
    explicit PortalShortcuts(std::string toldFile);
    // The portal on the session bus offers global shortcuts (asked once).
    bool Available() override;
    bool NeedsConsent() override { return false; }
    // Starts binding in a new session; the desktop's answer comes later, to `tell`.
    std::string Bind(const std::vector<DesktopBinding>& bindings) override;

    // What the user is told of the desktop's answer, when it differs from the last time;
    // where the portal can open the desktop's settings for our shortcuts, asked instead
    // whether to open them now.
    std::function<void(const std::string&)> tell;
    std::function<bool(const std::string&)> ask;

    // The "shortcuts" specification's way of writing a combination: "CTRL+SHIFT+n".
    static std::string Trigger(HotkeyCode combination);
    // The id a binding has in the session: "toggle", "open-1000".
    static QString IdOf(const DesktopBinding& binding);

signals:
    // A shortcut of ours was pressed: its id, and the activation token the desktop gave.
    void activated(const QString& id, const QString& token);

private slots:
    void OnResponse(uint response, const QVariantMap& results);
    void OnActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp, const QVariantMap& options);
    void OnCallReturned(const QDBusMessage&) {}
    void OnCallFailed(const QDBusError& error);
    void OnConfigureFailed(const QDBusError& error);

private:
    QString RequestPath(const QString& token) const;
    void ExpectResponse(const QString& token);
    void CreateSession();
    void BindInSession();
    // True when it was a question and the user said yes.
    bool Report(const std::string& text, bool question = false);
    void ConfigureShortcuts();

    std::string toldFile_;
    std::optional<bool> available_;
    unsigned version_ = 0;  // of the portal's interface
    std::vector<DesktopBinding> wanted_;
    QString session_;
    QString awaited_;  // the request whose Response comes next
    enum class Step { Idle, CreatingSession, Binding } step_ = Step::Idle;
    bool again_ = false;  // the hotkeys changed while a binding was under way
    int tokens_ = 0;
};

}  // namespace varnholm
