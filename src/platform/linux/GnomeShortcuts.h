#pragma once
// GNOME's custom keyboard shortcuts (the media-keys "custom-keybindings"
// settings), for a GNOME Wayland session, where no program may grab keys:
// ours live under paths named "varnholm-N", so the user's own stay untouched.
#include <string>
#include <vector>

#include "platform/Ports.h"

namespace varnholm {

class GnomeShortcuts : public DesktopBindingsPort {
public:
    // `program` is what the shortcuts run, with the binding's arguments.
    explicit GnomeShortcuts(std::string program) : program_(std::move(program)) {}
    bool Available() override;
    std::string Bind(const std::vector<DesktopBinding>& bindings) override;

    // GNOME's way of writing a combination: "<Control><Shift>n"; "" for a key without a name.
    static std::string Accelerator(HotkeyCode combination);
    static constexpr const char* kPathPrefix = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/varnholm-";

private:
    std::string program_;
};

}  // namespace varnholm
