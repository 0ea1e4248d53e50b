// GNOME's custom shortcuts kept in step with the board, on GSettings' memory
// backend: ours added after the user's own, changed, removed; theirs untouched.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/linux/GnomeShortcuts.h"

using namespace varnholm;

namespace {
// Bind is expected to write this request as the "--toggle" argument; the three fields after the
// kind stay empty because a toggle names no cell.
const Request kToggle{Request::Kind::Toggle, {}, {}, {}};
// The id is text, such as "1000" for a cell's hotkey id, and is moved into the request's second
// field.
Request OpenCell(std::string id) { return {Request::Kind::Open, std::move(id), {}, {}}; }
}  // namespace

namespace {

constexpr const char* kMediaKeys = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* kCustom = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
// A settings path has to begin and end with a slash. This one lies outside the prefixes the tests
// expect for our own entries, so it stands for a shortcut the user made.
const std::string kMine = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/";

// g_settings_new aborts the whole process when a schema is missing, so each test that touches
// settings asks here first and skips. The default source can itself be null, and TRUE makes the
// lookup search the parent sources too.
bool SchemaInstalled() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, kCustom, TRUE) : nullptr;
    if (schema) g_settings_schema_unref(schema);
    // The reference is already given back here; the pointer is only compared with null and never
    // followed.
    return schema != nullptr;
}

// Reads through a new GSettings object on every call, so the result is what the backend holds now.
// The order is kept, which lets the tests check that the user's entry stays ahead of ours. The
// string array belongs to the caller, hence g_strfreev.
std::vector<std::string> List() {
    GSettings* s = g_settings_new(kMediaKeys);
    gchar** values = g_settings_get_strv(s, "custom-keybindings");
    std::vector<std::string> list;
    for (gchar** v = values; v && *v; ++v) list.emplace_back(*v);
    g_strfreev(values);
    g_object_unref(s);
    return list;
}

// The custom-keybinding schema has no fixed path, so the entry's path must be given. A key that
// was never set or was reset reads as the schema's default, so an entry can be read even when the
// list no longer names it.
std::string Entry(const std::string& path, const char* key) {
    GSettings* s = g_settings_new_with_path(kCustom, path.c_str());
    gchar* value = g_settings_get_string(s, key);
    std::string text = value;
    g_free(value);
    g_object_unref(s);
    return text;
}

}  // namespace

TEST(GnomeShortcuts, OursFollowTheBoardAndTheUsersOwnStay) {
    // GLib picks its default backend once per process, so this has to come before the first
    // GSettings object. Otherwise the test would write into the real settings of whoever runs it.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    if (!SchemaInstalled()) GTEST_SKIP() << "GNOME's media-keys schema is not installed";
    // The variable is a colon-separated list; GNOME stands second here and must still be
    // recognised.
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    // The program path holds a space on purpose, so the stored command needs quotes. The second
    // argument is the data folder, the same text that PathPrefixFor gets below.
    GnomeShortcuts gnome("/opt/my tools/varnholm", "/home/u/.config/Varnholm");
    ASSERT_TRUE(gnome.Available());
    {  // the user's own shortcut
        GSettings* mine = g_settings_new_with_path(kCustom, kMine.c_str());
        g_settings_set_string(mine, "name", "terminal");
        g_settings_set_string(mine, "binding", "<Super>t");
        g_object_unref(mine);
        GSettings* media = g_settings_new(kMediaKeys);
        // g_settings_set_strv needs a null-terminated array. The pointers are borrowed from
        // strings that outlive the call.
        const gchar* list[] = {kMine.c_str(), nullptr};
        g_settings_set_strv(media, "custom-keybindings", list);
        g_object_unref(media);
    }
    // Our entries are numbered from 0 behind a prefix made from the data folder, so the expected
    // paths can be worked out without asking the object.
    const std::string ours0 = GnomeShortcuts::PathPrefixFor("/home/u/.config/Varnholm") + "0/";
    const std::string ours1 = GnomeShortcuts::PathPrefixFor("/home/u/.config/Varnholm") + "1/";
    const std::vector<DesktopBinding> board = {{{0xC0, kModCtrl}, kToggle, "呼出/隐藏 Ombrel"},
                                               {{'N', kModCtrl | kModShift}, OpenCell("1000"), "F1 工具"},
                                               {{0x07, kModCtrl}, OpenCell("1001"), "F2 no key name"}};
    // Three bindings go in but only two entries come out: key 0x07 has no key name, so it is left
    // out without failing the call. An empty string means success.
    EXPECT_EQ(gnome.Bind(board), "");
    EXPECT_EQ(List(), (std::vector<std::string>{kMine, ours0, ours1}));
    EXPECT_EQ(Entry(ours0, "binding"), "<Control>grave");
    EXPECT_EQ(Entry(ours0, "command"), "'/opt/my tools/varnholm' --toggle");
    // The key code 'N' is written as a lower-case n, with Shift spelled out as a modifier.
    EXPECT_EQ(Entry(ours1, "binding"), "<Control><Shift>n");
    EXPECT_EQ(Entry(ours1, "name"), "Ombrel: F1 工具");
    // Binding the same board again must reuse the entries, or the list would grow with each call.
    EXPECT_EQ(gnome.Bind(board), "");  // again: the same
    EXPECT_EQ(List(), (std::vector<std::string>{kMine, ours0, ours1}));

    // An entry of an older version (no folder in its path) that runs this program is ours and goes.
    const std::string old = std::string(GnomeShortcuts::kPathPrefix) + "7/";
    {
        GSettings* entry = g_settings_new_with_path(kCustom, old.c_str());
        g_settings_set_string(entry, "command", "'/opt/my tools/varnholm' --open 1005");
        g_object_unref(entry);
        GSettings* media = g_settings_new(kMediaKeys);
        // Setting the list replaces it whole, so our two current entries are named again beside
        // the old one.
        const gchar* list[] = {kMine.c_str(), ours0.c_str(), ours1.c_str(), old.c_str(), nullptr};
        g_settings_set_strv(media, "custom-keybindings", list);
        g_object_unref(media);
    }
    // The list goes from four paths to two: the single binding takes over entry 0, while entry 1
    // and the old entry 7 are dropped.
    EXPECT_EQ(gnome.Bind({{{'Q', kModAlt}, kToggle, "呼出/隐藏 Ombrel"}}), "");  // a hotkey changed, a cell gone
    EXPECT_EQ(List(), (std::vector<std::string>{kMine, ours0}));
    EXPECT_EQ(Entry(ours0, "binding"), "<Alt>q");
    EXPECT_EQ(Entry(ours1, "name"), "") << "a shortcut of ours the board no longer has leaves no settings behind";
    EXPECT_EQ(Entry(kMine, "name"), "terminal");
    EXPECT_EQ(Entry(kMine, "binding"), "<Super>t");

    // A second copy on other files keeps its own entries and leaves the first copy's alone.
    GnomeShortcuts other("/home/u/stick/varnholm", "/home/u/stick");
    const std::string others0 = GnomeShortcuts::PathPrefixFor("/home/u/stick") + "0/";
    // With equal prefixes the checks below would compare one entry with itself, so the test stops
    // here.
    ASSERT_NE(others0, ours0);
    EXPECT_EQ(other.Bind({{{'W', kModAlt}, kToggle, "呼出/隐藏 Ombrel"}}), "");
    EXPECT_EQ(List(), (std::vector<std::string>{kMine, ours0, others0}));
    // This path has no space, so the command carries no quotes.
    EXPECT_EQ(Entry(others0, "command"), "/home/u/stick/varnholm --toggle");
    // Binding again must neither remove the second copy's entry nor change the order of the list.
    EXPECT_EQ(gnome.Bind({{{'Q', kModAlt}, kToggle, "呼出/隐藏 Ombrel"}}), "");  // the first copy starts again
    EXPECT_EQ(List(), (std::vector<std::string>{kMine, ours0, others0}));
    EXPECT_EQ(Entry(ours0, "binding"), "<Alt>q");
    EXPECT_EQ(Entry(others0, "binding"), "<Alt>w");

    // WAYLAND_DISPLAY is still set, so the desktop's name alone has to turn Available off.
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    EXPECT_FALSE(gnome.Available());
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_CURRENT_DESKTOP");
}

// The common form is the modifier letters in alphabetical order, a plus sign and the key in lower
// case. "<Primary><Mod1>left" and "<Ctrl><Alt>LEFT" both become "AC+left", and a repeated Control
// counts once. Without modifiers the plus stays, as in "+print". Text with no key, an unclosed
// modifier or "disabled" gives an empty string.
TEST(GnomeShortcuts, OneSpellingForTheManyWaysGnomeWritesACombination) {
    const std::pair<const char*, const char*> cases[] = {
        {"<Control><Alt>Left", "AC+left"}, {"<Primary><Mod1>left", "AC+left"}, {"<Ctrl><Alt>LEFT", "AC+left"},
        {"<Alt>F2", "A+f2"},               {"<Super>t", "W+t"},                 {"<Shift><Super>Page_Down", "SW+page_down"},
        {"Print", "+print"},               {"", ""},                            {"disabled", ""},
        {"<Control>", ""},                 {"<Control", ""},                    {"<Control><Control>q", "C+q"},
    };
    for (const auto& [gnome, canonical] : cases) EXPECT_EQ(GnomeShortcuts::Canonical(gnome), canonical) << gnome;
    // What Accelerator writes must read back into the same form that GNOME's own spellings get, or
    // clashes would be missed: 0x71 with Alt ends as "A+f2".
    EXPECT_EQ(GnomeShortcuts::Canonical(GnomeShortcuts::Accelerator({0x71, kModAlt})), "A+f2");
    EXPECT_EQ(GnomeShortcuts::Canonical(GnomeShortcuts::Accelerator({0x25, kModCtrl | kModAlt})), "AC+left");
}

// GNOME's own bindings, and the user's custom shortcuts, hold combinations before ours.
TEST(GnomeShortcuts, TheCombinationsGnomeKeepsForItselfAreTheClashes) {
    setenv("GSETTINGS_BACKEND", "memory", 1);
    if (!SchemaInstalled()) GTEST_SKIP() << "GNOME's media-keys schema is not installed";
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    {  // the user's own terminal shortcut
        GSettings* mine = g_settings_new_with_path(kCustom, kMine.c_str());
        g_settings_set_string(mine, "name", "terminal");
        // Spelled with Primary, while our binding below uses kModCtrl; the two match only once
        // both are brought to one spelling.
        g_settings_set_string(mine, "binding", "<Primary><Alt>t");
        g_object_unref(mine);
        GSettings* media = g_settings_new(kMediaKeys);
        const gchar* list[] = {kMine.c_str(), nullptr};
        // Replacing the whole list also drops paths that an earlier test in the same process left
        // in the memory backend.
        g_settings_set_strv(media, "custom-keybindings", list);
        g_object_unref(media);
    }
    GnomeShortcuts gnome("/opt/varnholm", "/home/u/Varnholm");
    const std::vector<DesktopBinding> ours = {{{0xC0, kModCtrl}, kToggle, "call-up"},
                                              {{0x71, kModAlt}, OpenCell("1000"), "F1 run"},
                                              {{'T', kModCtrl | kModAlt}, OpenCell("1001"), "F2 term"},
                                              {{'N', kModCtrl | kModShift}, OpenCell("1002"), "F3 free"}};
    // Binding succeeds although two combinations are already held. It runs before Clashes so that
    // our own entries are in the list and must not be reported as holders.
    ASSERT_EQ(gnome.Bind(ours), "");
    const std::vector<BindingClash> clashes = gnome.Clashes(ours);
    ASSERT_EQ(clashes.size(), 2u);
    EXPECT_EQ(clashes[0].binding.description, "F1 run");
    EXPECT_EQ(clashes[0].heldBy, "panel-run-dialog");  // GNOME's default Alt+F2
    EXPECT_EQ(clashes[1].binding.description, "F2 term");
    // For a custom shortcut the holder is the entry's name; for GNOME's own action above it is the
    // settings key.
    EXPECT_EQ(clashes[1].heldBy, "terminal");
}
