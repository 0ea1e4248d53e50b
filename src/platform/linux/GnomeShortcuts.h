#pragma once
// GNOME's custom keyboard shortcuts (the media-keys "custom-keybindings"
// settings), for a GNOME Wayland session, where no program may grab keys:
// ours live under paths named "varnholm-FOLDER-N", so the user's own stay
// untouched, and a copy of the launcher on other files keeps its own.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ports.h"

namespace varnholm {

class GnomeShortcuts : public DesktopBindingsPort {
public:
    // `program` is what the shortcuts run, with the binding's arguments; the
    // entries belong to the launcher of `dataFolder`.
    GnomeShortcuts(std::string program, const std::string& dataFolder);
    bool Available() override;
    std::string Bind(const std::vector<DesktopBinding>& bindings) override;
    // Read from GNOME's own bindings (the window manager's, the shell's,
    // mutter's, the media keys') and the user's own custom shortcuts.
    std::vector<BindingClash> Clashes(const std::vector<DesktopBinding>& bindings) override;
    std::string Name() const override { return "GNOME"; }

    // GNOME's way of writing a combination: "<Control><Shift>n"; "" for a key without a name.
    static std::string Accelerator(HotkeyCode combination);
    // One spelling for the combinations GNOME writes in many ways
    // ("<Primary><Alt>Left", "<Ctrl><Mod1>left"): "" for none ("", "disabled").
    static std::string Canonical(std::string_view accelerator);
    static constexpr const char* kPathPrefix = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/varnholm-";
    // Where the entries of the launcher of a data folder live: kPathPrefix, a tag of the folder, "-".
    static std::string PathPrefixFor(const std::string& dataFolder);

private:
    std::string program_;
    std::string prefix_;
};

}  // namespace varnholm
