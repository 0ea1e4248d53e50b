/*
 * Registers the board's key combinations as GNOME custom shortcuts through GSettings, and finds
 * those that GNOME or the user already holds. A shortcut is a settings path with a name, a command
 * and a binding, and it counts once that path stands in the media-keys list `custom-keybindings`.
 * A tag made from the data folder marks the paths this copy owns, which lets Bind rewrite or clear
 * its own entries and keep the rest. Clashes leaves those paths out and compares combinations in
 * one canonical spelling, so it can run before or after Bind.
 */
#include "platform/linux/GnomeShortcuts.h"

#include <dlfcn.h>
#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/Text.h"
#include "platform/linux/DesktopPorts.h"
#include "platform/linux/Environment.h"
#include "platform/linux/LateGio.h"
#include "board/HotkeyCode.h"

namespace varnholm {
namespace {

constexpr const char* kMediaKeys = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* kCustom = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";

// Asked before settingsNew and settingsWithPath, which end the program when a schema is not
// installed.
bool HasSchema(const Gio& gio, const char* id) {
    GSettingsSchemaSource* source = gio.sourceDefault();
    if (!source) return false;
    GSettingsSchema* schema = gio.lookup(source, id, TRUE);
    if (!schema) return false;
    gio.schemaUnref(schema);
    return true;
}

std::vector<std::string> GetList(const Gio& gio, GSettings* settings, const char* key) {
    std::vector<std::string> list;
    gchar** values = gio.getStrv(settings, key);
    for (gchar** v = values; v && *v; ++v) list.emplace_back(*v);
    gio.strfreev(values);
    return list;
}

// Sets a string key only when it differs: a run that changes nothing writes nothing.
void SetString(const Gio& gio, GSettings* settings, const char* key, const std::string& value) {
    gchar* now = gio.getString(settings, key);
    const bool same = now && value == now;
    gio.free(now);
    if (!same) gio.setString(settings, key, value.c_str());
}

// Where GNOME keeps the combinations it takes before any custom shortcut.
constexpr const char* kOwnBindings[] = {
    "org.gnome.desktop.wm.keybindings", "org.gnome.shell.keybindings", "org.gnome.mutter.keybindings",
    "org.gnome.mutter.wayland.keybindings", kMediaKeys,
};

// Every combination a schema's keys hold, with the key's name.
void ReadOwnBindings(const Gio& gio, const char* id, std::vector<std::pair<std::string, std::string>>& held) {
    GSettingsSchemaSource* source = gio.sourceDefault();
    GSettingsSchema* schema = source ? gio.lookup(source, id, TRUE) : nullptr;
    if (!schema) return;
    GSettings* settings = gio.settingsNew(id);
    gchar** keys = gio.listKeys(schema);
    for (gchar** key = keys; key && *key; ++key) {
        if (std::strcmp(*key, "custom-keybindings") == 0) continue;  // paths, not combinations
        GVariant* value = gio.getValue(settings, *key);
        if (!value) continue;
        if (gio.isOfType(value, G_VARIANT_TYPE_STRING_ARRAY)) {
            // Only the array is ours: its strings belong to `value`, so they are used before the
            // array is freed and `value` is released.
            const gchar** values = gio.variantStrv(value, nullptr);
            for (const gchar** v = values; v && *v; ++v) held.emplace_back(GnomeShortcuts::Canonical(*v), *key);
            gio.free(values);
        } else if (gio.isOfType(value, G_VARIANT_TYPE_STRING)) {
            held.emplace_back(GnomeShortcuts::Canonical(gio.variantString(value, nullptr)), *key);
        }
        gio.variantUnref(value);
    }
    gio.strfreev(keys);
    gio.unref(settings);
    gio.schemaUnref(schema);
}

}  // namespace

GnomeShortcuts::GnomeShortcuts(std::string program, const std::string& dataFolder)
    : program_(std::move(program)), prefix_(PathPrefixFor(dataFolder)) {}

std::string GnomeShortcuts::PathPrefixFor(const std::string& dataFolder) {
    std::uint32_t hash = 2166136261u;  // FNV-1a: the same tag for the same folder in every build
    // The product wraps at 32 bits, which is part of the hash; the folder "a" gives e40c292c. With
    // another hash, entries already written would look like another copy's.
    for (unsigned char c : dataFolder) hash = (hash ^ c) * 16777619u;
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", hash);
    return std::string(kPathPrefix) + tag + "-";
}

bool GnomeShortcuts::Available() {
    const std::string desktop = EnvironmentValue("XDG_CURRENT_DESKTOP");
    const bool wayland = WaylandSession();
    // The desktop variable may be a list such as ubuntu:GNOME, hence the search within it; GIO is
    // opened only after these cheap checks pass.
    if (!wayland || desktop.find("GNOME") == std::string::npos) return false;
    const Gio& gio = OpenGio();
    return gio.ready && HasSchema(gio, kMediaKeys) && HasSchema(gio, kCustom);
}

std::string GnomeShortcuts::Accelerator(HotkeyCode combination) {
    return BindingText(combination, {"<Control>", "<Alt>", "<Shift>", "", ""});
}

// Gives two spellings of one combination the same text: Primary, Alt and T collect CA, are sorted
// to AC and become AC+t, as do Alt, Ctrl and t. Empty means no combination: no key, "disabled", or
// an angle bracket left open.
std::string GnomeShortcuts::Canonical(std::string_view accelerator) {
    std::string modifiers;
    while (!accelerator.empty() && accelerator.front() == '<') {
        const std::size_t end = accelerator.find('>');
        if (end == std::string_view::npos) return {};
        std::string name(accelerator.substr(1, end - 1));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        accelerator.remove_prefix(end + 1);
        const char* flag = name == "control" || name == "ctrl" || name == "primary" ? "C"
                           : name == "alt" || name == "mod1"                         ? "A"
                           : name == "shift"                                        ? "S"
                           : name == "super" || name == "mod4"                       ? "W"
                           : name == "meta"                                          ? "M"
                           : name == "hyper"                                         ? "H"
                                                                                     : nullptr;
        // An unknown modifier stays in the text, so its combination does not equal one without it.
        // Flags are capitals and names are lower case by now, so S is not found inside such a
        // name.
        const std::string part = flag ? flag : "<" + name + ">";
        if (modifiers.find(part) == std::string::npos) modifiers += part;
    }
    std::string key(accelerator);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key.empty() || key == "disabled") return {};
    std::sort(modifiers.begin(), modifiers.end());
    return modifiers + "+" + key;
}

std::vector<BindingClash> GnomeShortcuts::Clashes(const std::vector<DesktopBinding>& bindings) {
    const Gio& gio = OpenGio();
    if (!gio.ready || !HasSchema(gio, kMediaKeys) || !HasSchema(gio, kCustom)) return {};
    std::vector<std::pair<std::string, std::string>> held;  // canonical combination, what holds it
    for (const char* id : kOwnBindings) ReadOwnBindings(gio, id, held);
    // The user's own custom shortcuts, by the names they gave them.
    GSettings* mediaKeys = gio.settingsNew(kMediaKeys);
    for (const std::string& path : GetList(gio, mediaKeys, "custom-keybindings")) {
        if (path.rfind(prefix_, 0) == 0) continue;  // ours; another copy's on the same keys is a clash too
        GSettings* entry = gio.settingsWithPath(kCustom, path.c_str());
        gchar* binding = gio.getString(entry, "binding");
        gchar* name = gio.getString(entry, "name");
        held.emplace_back(Canonical(binding ? binding : ""), name && *name ? name : path);
        gio.free(binding);
        gio.free(name);
        gio.unref(entry);
    }
    gio.unref(mediaKeys);
    std::vector<BindingClash> clashes;
    for (const DesktopBinding& binding : bindings) {
        const std::string ours = Canonical(Accelerator(binding.combination));
        // Disabled keys stand in `held` as empty text, so an empty combination of ours would match
        // the first of them.
        if (ours.empty()) continue;
        // The first holder is the one reported: GNOME's own schemas come before the user's custom
        // shortcuts, in the order they were read.
        const auto it = std::find_if(held.begin(), held.end(), [&](const auto& h) { return h.first == ours; });
        if (it != held.end()) clashes.push_back({binding, it->second});
    }
    return clashes;
}

// Makes GNOME's list match `bindings`: splits the listed paths into foreign ones and ours, writes
// an entry per usable combination, resets our leftovers and last writes the list if its paths
// changed. The result is empty on success, else a message. An empty `bindings` removes our
// entries.
std::string GnomeShortcuts::Bind(const std::vector<DesktopBinding>& bindings) {
    const Gio& gio = OpenGio();
    if (!gio.ready || !HasSchema(gio, kMediaKeys) || !HasSchema(gio, kCustom)) return "GNOME 的快捷键设置不可用";
    GSettings* mediaKeys = gio.settingsNew(kMediaKeys);
    const std::vector<std::string> before = GetList(gio, mediaKeys, "custom-keybindings");
    // The space closes the program's word, so a longer path that starts the same is not taken for
    // ours below.
    const std::string command = ShellWord(program_) + " ";
    const auto ours = [&](const std::string& path) {
        if (path.rfind(prefix_, 0) == 0) return true;
        // Written before entries carried their folder ("varnholm-N"): ours when they run this program.
        const std::string rest = path.rfind(kPathPrefix, 0) == 0 ? path.substr(std::strlen(kPathPrefix)) : "";
        // With 3/ left the entry is an old one and its command decides; e40c292c-0/ holds other
        // characters and is another copy's. The dash after the tag keeps even a tag of digits
        // alone from passing.
        if (rest.empty() || rest.find_first_not_of("0123456789/") != std::string::npos) return false;
        GSettings* entry = gio.settingsWithPath(kCustom, path.c_str());
        gchar* runs = gio.getString(entry, "command");
        const bool mine = runs && std::string(runs).rfind(command, 0) == 0;
        gio.free(runs);
        gio.unref(entry);
        return mine;
    };

    std::vector<std::string> after;
    for (const std::string& path : before)
        if (!ours(path)) after.push_back(path);  // the user's own, in their order
    std::vector<std::string> kept;
    for (const DesktopBinding& binding : bindings) {
        const std::string accelerator = Accelerator(binding.combination);
        if (accelerator.empty()) continue;
        // Numbered by entries kept, not by position: when the second of three bindings has no
        // accelerator, the paths end in 0/ and 1/. A rerun with the same bindings meets the same
        // paths, so SetString finds equal values.
        const std::string path = prefix_ + std::to_string(kept.size()) + "/";
        GSettings* entry = gio.settingsWithPath(kCustom, path.c_str());
        SetString(gio, entry, "name", "Ombrel: " + binding.description);
        SetString(gio, entry, "command", command + RequestArguments(binding.request));
        SetString(gio, entry, "binding", accelerator);
        gio.unref(entry);
        kept.push_back(path);
        after.push_back(path);
    }
    // Shortcuts of ours that the board no longer has go, with their settings.
    for (const std::string& path : before) {
        // With five entries before and three bindings now, 0/ to 2/ were just rewritten and 3/ and
        // 4/ are cleared. `ours` may read the command, so it has to run before the reset.
        if (!ours(path) || std::find(kept.begin(), kept.end(), path) != kept.end()) continue;
        GSettings* entry = gio.settingsWithPath(kCustom, path.c_str());
        for (const char* key : {"name", "command", "binding"}) gio.reset(entry, key);
        gio.unref(entry);
    }
    // The same entries in another order are no change: two copies starting in turn must not reorder the list.
    std::vector<std::string> sortedAfter = after, sortedBefore = before;
    // Only the copies are sorted; what gets written is `after`, foreign paths first in their
    // order, then ours.
    std::sort(sortedAfter.begin(), sortedAfter.end());
    std::sort(sortedBefore.begin(), sortedBefore.end());
    if (sortedAfter != sortedBefore) {
        std::vector<const gchar*> values;
        // The pointers borrow from `after`, which must not change until setStrv has run; the null
        // ends the array.
        for (const std::string& path : after) values.push_back(path.c_str());
        values.push_back(nullptr);
        gio.setStrv(mediaKeys, "custom-keybindings", values.data());
    }
    gio.unref(mediaKeys);
    gio.sync();  // written before the program goes on (or ends)
    return {};
}

}  // namespace varnholm
