/*
 * Reads the time out of an X11 startup id, and keeps a Wayland activation token in the environment
 * for the lifetime of an ActivationToken.
 */
#include "platform/linux/WindowActivation.h"

#include <QGuiApplication>

#include <charconv>
#include <cstdlib>

namespace varnholm {

bool NativeWaylandWindow() { return QGuiApplication::platformName().startsWith("wayland"); }
namespace {

constexpr char kTokenVariable[] = "XDG_ACTIVATION_TOKEN";

}  // namespace

std::uint32_t StartupTime(const std::string& startupId) {
    const std::size_t at = startupId.rfind("_TIME");
    if (at == std::string::npos) return 0;
    const char* first = startupId.data() + at + 5;
    const char* last = startupId.data() + startupId.size();
    std::uint32_t time = 0;
    const auto [end, error] = std::from_chars(first, last, time);
    // Digits must fill the whole tail: "app_TIME1234" gives 1234, while "app_TIME", "app_TIME12x"
    // and a number too large for 32 bits give 0.
    return error == std::errc() && end == last && first != last ? time : 0;
}

ActivationToken::ActivationToken(const Activation& activation) {
    if (activation.token.empty() || !NativeWaylandWindow()) return;
    set_ = setenv(kTokenVariable, activation.token.c_str(), 1) == 0;
}

ActivationToken::~ActivationToken() {
    if (set_) unsetenv(kTokenVariable);
}

}  // namespace varnholm
