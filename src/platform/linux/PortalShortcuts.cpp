/*
 * Talks to the desktop portal over the session bus in two asynchronous steps: it creates a
 * session, then binds the wanted shortcuts in it. Bind starts the chain, each call's real result
 * arrives as a Response signal, and OnResponse uses `step_` to tell which call was answered.
 * Changes that come in meanwhile are kept in `wanted_` and `again_` and start another round
 * afterwards. Presses come back through OnActivated, and Report tells the user how the binding
 * went.
 */
#include "platform/linux/PortalShortcuts.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>

#include "common/FileIo.h"
#include "board/HotkeyCode.h"

namespace {

// One entry of a(sa{sv}): a shortcut's id and its properties.
struct PortalShortcut {
    QString id;
    // Sent with "description" and perhaps "preferred_trigger"; the answer is read for
    // "description" and "trigger_description".
    QVariantMap properties;
};

}  // namespace

// Has to stand at global scope, outside both namespaces, and before QVariant::fromValue is used
// with the type.
Q_DECLARE_METATYPE(PortalShortcut)

namespace {

// Writes the fields in the order of the D-Bus signature (sa{sv}); the reading operator below must
// keep the same order.
QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcut& shortcut) {
    out.beginStructure();
    out << shortcut.id << shortcut.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcut& shortcut) {
    in.beginStructure();
    in >> shortcut.id >> shortcut.properties;
    in.endStructure();
    return in;
}

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kAppId = "io.varnholm.Ombrel";

// Only builds the message; the caller adds the arguments and sends it.
QDBusMessage Call(const QString& path, const char* interface, const char* method) {
    return QDBusMessage::createMethodCall(kService, path, interface, method);
}

}  // namespace

namespace varnholm {

// Qt can marshal the struct and its list only once both are registered, so this comes before any
// call that carries them.
PortalShortcuts::PortalShortcuts(std::string toldFile) : toldFile_(std::move(toldFile)) {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

bool PortalShortcuts::Available() {
    if (available_) return *available_;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Set before the checks, so that an early return is remembered as a no as well.
    available_ = false;
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kService).value()) return false;
    QDBusMessage get = Call(kPath, "org.freedesktop.DBus.Properties", "Get");
    get << QString(kInterface) << QString("version");
    // Blocks the caller for up to three seconds, and the registration below may do so again. An
    // error reply means the portal has no such interface.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 3000);
    available_ = reply.type() == QDBusMessage::ReplyMessage;
    if (*available_) {
        // Properties.Get wraps its value in a variant, hence the two steps to reach the number.
        version_ = reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();
        // Newer portals want a program outside a sandbox to say who it is first; older ones have no registry.
        QDBusMessage registry = Call(kPath, "org.freedesktop.host.portal.Registry", "Register");
        registry << QString(kAppId) << QVariantMap();
        bus.call(registry, QDBus::Block, 3000);
        bus.connect(kService, kPath, kInterface, "Activated", this,
                    SLOT(OnActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    }
    return *available_;
}

std::string PortalShortcuts::Trigger(HotkeyCode combination) {
    return BindingText(combination, {"CTRL", "ALT", "SHIFT", "+", "+"});
}

QString PortalShortcuts::IdOf(const DesktopBinding& binding) {
    return QString::fromStdString(PortalId(binding.request));
}

// An empty result means the binding was started or queued, not that the desktop accepted it. An
// empty first list equals the initial `wanted_`, but with no session yet it still goes ahead.
std::string PortalShortcuts::Bind(const std::vector<DesktopBinding>& bindings) {
    if (!Available()) return "桌面门户不提供全局快捷键";
    // Saves that leave the hotkeys as they were (a title, an option) bind nothing again.
    if (bindings == wanted_ && (step_ != Step::Idle || !session_.isEmpty())) return {};
    wanted_ = bindings;
    if (step_ != Step::Idle) {
        // Several changes during one round collapse into a single further round, which reads the
        // latest `wanted_`.
        again_ = true;  // bound again once the desktop has answered the binding under way
        return {};
    }
    CreateSession();
    return {};
}

// Works out the request's object path before the portal creates it: sender ":1.42" and token
// "varnholm3" give ".../request/1_42/varnholm3". The token must be the one sent as "handle_token".
QString PortalShortcuts::RequestPath(const QString& token) const {
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace('.', '_');
    return QString("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

void PortalShortcuts::ExpectResponse(const QString& token) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Dropping the earlier request keeps a late answer to it from being taken for the new one.
    if (!awaited_.isEmpty())
        bus.disconnect(kService, awaited_, "org.freedesktop.portal.Request", "Response", this,
                       SLOT(OnResponse(uint, QVariantMap)));
    // Listening before the call: the answer may come before the call returns.
    awaited_ = RequestPath(token);
    bus.connect(kService, awaited_, "org.freedesktop.portal.Request", "Response", this, SLOT(OnResponse(uint, QVariantMap)));
}

void PortalShortcuts::CreateSession() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!session_.isEmpty()) {  // a session binds once: the old one goes, with its shortcuts
        bus.call(Call(session_, "org.freedesktop.portal.Session", "Close"), QDBus::NoBlock);
        // With this empty, OnActivated ignores presses that still arrive from the closed session.
        session_.clear();
    }
    // Both kinds of request share the counter, so no path repeats: a first round uses varnholm1
    // for the session and varnholm2 for the binding.
    const QString token = QString("varnholm%1").arg(++tokens_);
    ExpectResponse(token);
    QDBusMessage create = Call(kPath, kInterface, "CreateSession");
    create << QVariantMap{{"handle_token", token}, {"session_handle_token", token}};
    step_ = Step::CreatingSession;
    // A successful return says nothing about the outcome, so OnCallReturned is empty; the Response
    // signal carries the result.
    bus.callWithCallback(create, this, SLOT(OnCallReturned(QDBusMessage)), SLOT(OnCallFailed(QDBusError)));
}

void PortalShortcuts::BindInSession() {
    QList<PortalShortcut> shortcuts;
    for (const DesktopBinding& binding : wanted_) {
        QVariantMap properties{{"description", QString::fromStdString(binding.description)}};
        // A combination without a trigger text is still offered, just without a preferred key.
        if (const std::string trigger = Trigger(binding.combination); !trigger.empty())
            properties["preferred_trigger"] = QString::fromStdString(trigger);
        shortcuts.push_back({IdOf(binding), properties});
    }
    const QString token = QString("varnholm%1").arg(++tokens_);
    ExpectResponse(token);
    QDBusMessage bind = Call(kPath, kInterface, "BindShortcuts");
    bind << QVariant::fromValue(QDBusObjectPath(session_)) << QVariant::fromValue(shortcuts) << QString()
         << QVariantMap{{"handle_token", token}};
    step_ = Step::Binding;
    QDBusConnection::sessionBus().callWithCallback(bind, this, SLOT(OnCallReturned(QDBusMessage)),
                                                   SLOT(OnCallFailed(QDBusError)));
}

// A response of 0 means success. After a session is created this goes straight on to bind and
// returns, leaving `again_` for the binding's own answer.
void PortalShortcuts::OnResponse(uint response, const QVariantMap& results) {
    const Step step = std::exchange(step_, Step::Idle);
    if (step == Step::CreatingSession) {
        session_ = results.value("session_handle").toString();
        if (response != 0 || session_.isEmpty()) {
            Report("桌面没有为本程序建立全局快捷键会话，热键在这个桌面上不起作用。");
        } else {
            BindInSession();
            return;
        }
    } else if (step == Step::Binding) {
        if (response != 0) {
            Report("桌面拒绝了本程序的全局快捷键：呼出热键和单元格的热键在这个桌面上不起作用。");
        } else {
            QList<PortalShortcut> accepted;
            results.value("shortcuts").value<QDBusArgument>() >> accepted;
            std::string text = "桌面接受了这些全局快捷键：\n";
            for (const PortalShortcut& shortcut : accepted)
                text += shortcut.properties.value("description").toString().toStdString() + "：" +
                        shortcut.properties.value("trigger_description").toString().toStdString() + "\n";
            for (const DesktopBinding& binding : wanted_) {
                // Compared by id, so the same IdOf must serve for sending and checking: with
                // "toggle" and "open-1000" wanted and only "toggle" returned, the second is listed
                // as not accepted.
                const bool bound = std::any_of(accepted.begin(), accepted.end(),
                                               [&](const PortalShortcut& s) { return s.id == IdOf(binding); });
                if (!bound) text += "未被接受：" + binding.description + "\n";
            }
            // A portal of version 2 opens the desktop's own page for our shortcuts.
            if (version_ >= 2) {
                // True only for a text not told last time and a yes from the user, so an unchanged
                // answer does not bring the question back at each start.
                if (Report(text + "可在桌面的系统设置（键盘快捷键）中更改。\n\n是否现在打开桌面的快捷键设置？", true))
                    ConfigureShortcuts();
            } else {
                Report(text + "可在桌面的系统设置（键盘快捷键）中更改。");
            }
        }
    }
    if (std::exchange(again_, false)) CreateSession();
}

void PortalShortcuts::OnCallFailed(const QDBusError& error) {
    // The call itself was refused: no Response will come.
    step_ = Step::Idle;
    Report("桌面门户拒绝了全局快捷键的请求：" + error.message().toStdString());
    // The flag is cleared before the new attempt, so a portal that keeps refusing is not called in
    // an endless loop.
    if (std::exchange(again_, false)) CreateSession();
}

// Only the last text is remembered: A, then B, then A again is told three times, while A twice
// running is told once.
bool PortalShortcuts::Report(const std::string& text, bool question) {
    // Once per answer: the same answer at the next start is not told again.
    if (ReadWholeFile(toldFile_).content == text) return false;
    WriteFileAtomically(toldFile_, text);
    if (question) return ask && ask(text);
    if (tell) tell(text);
    return false;
}

void PortalShortcuts::ConfigureShortcuts() {
    QDBusMessage configure = Call(kPath, kInterface, "ConfigureShortcuts");
    configure << QVariant::fromValue(QDBusObjectPath(session_)) << QString() << QVariantMap();
    // Has its own failure slot because OnCallFailed would reset `step_` and could start another
    // binding.
    QDBusConnection::sessionBus().callWithCallback(configure, this, SLOT(OnCallReturned(QDBusMessage)),
                                                   SLOT(OnConfigureFailed(QDBusError)));
}

void PortalShortcuts::OnConfigureFailed(const QDBusError& error) {
    // Goes around Report, so this failure is told every time the user asks for the page.
    if (tell) tell("桌面没有打开快捷键设置：" + error.message().toStdString());
}

void PortalShortcuts::OnActivated(const QDBusObjectPath& session, const QString& id, qulonglong,
                                  const QVariantMap& options) {
    if (session.path() != session_) return;  // a press heard by a session we closed
    emit activated(id, options.value("activation_token").toString());
}

}  // namespace varnholm
