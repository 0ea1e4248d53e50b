/*
 * Reads the installed applications through GIO, which is loaded at run time into a table of
 * function pointers that is filled once and then shared. InstalledApplications checks that table's
 * ready flag before it calls anything, walks GIO's list, and turns each visible desktop entry into
 * a plain record, reopening its file for the Chinese name. ApplicationFolders needs no GIO: it
 * derives the folders from the XDG variables alone.
 */
#include "platform/linux/GioApplications.h"

#include <dlfcn.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "common/FileIo.h"
#include "platform/linux/DesktopPorts.h"
#include "platform/linux/LateSymbols.h"

namespace varnholm {
namespace {

// GIO (with GObject and the libraries behind them) is opened the first time
// the applications are read, seconds after start-up, not when the launcher starts.
struct Gio {
    // decltype only borrows the signature from GIO's headers: calls are type-checked, yet nothing
    // here has to be linked against the library.
    decltype(&g_app_info_get_all) getAll = nullptr;
    decltype(&g_app_info_get_display_name) displayName = nullptr;
    decltype(&g_app_info_get_executable) executable = nullptr;
    decltype(&g_app_info_get_icon) icon = nullptr;
    decltype(&g_app_info_should_show) shouldShow = nullptr;
    decltype(&g_desktop_app_info_get_type) desktopType = nullptr;
    decltype(&g_desktop_app_info_get_filename) filename = nullptr;
    decltype(&g_type_check_instance_is_a) isA = nullptr;
    decltype(&g_icon_to_string) iconToString = nullptr;
    decltype(&g_key_file_new) keyFileNew = nullptr;
    decltype(&g_key_file_load_from_file) keyFileLoad = nullptr;
    decltype(&g_key_file_get_locale_string) localeString = nullptr;
    decltype(&g_key_file_free) keyFileFree = nullptr;
    decltype(&g_free) free = nullptr;
    decltype(&g_list_free_full) listFreeFull = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    // Stays false when the library does not open; the pointers above are then null and must not be
    // called.
    bool ready = false;
};

// The static is initialised once, even when threads race to the first call. A failed load is
// remembered as well: it is not tried again until the launcher restarts.
const Gio& OpenGio() {
    static const Gio gio = [] {
        Gio g;
        // Never closed: GObject's types cannot be unloaded.
        void* lib = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return g;
        bool ok = true;
        LateSymbol(lib, g.getAll, "g_app_info_get_all", ok);
        LateSymbol(lib, g.displayName, "g_app_info_get_display_name", ok);
        LateSymbol(lib, g.executable, "g_app_info_get_executable", ok);
        LateSymbol(lib, g.icon, "g_app_info_get_icon", ok);
        LateSymbol(lib, g.shouldShow, "g_app_info_should_show", ok);
        LateSymbol(lib, g.desktopType, "g_desktop_app_info_get_type", ok);
        LateSymbol(lib, g.filename, "g_desktop_app_info_get_filename", ok);
        LateSymbol(lib, g.isA, "g_type_check_instance_is_a", ok);
        LateSymbol(lib, g.iconToString, "g_icon_to_string", ok);
        LateSymbol(lib, g.keyFileNew, "g_key_file_new", ok);
        LateSymbol(lib, g.keyFileLoad, "g_key_file_load_from_file", ok);
        LateSymbol(lib, g.localeString, "g_key_file_get_locale_string", ok);
        LateSymbol(lib, g.keyFileFree, "g_key_file_free", ok);
        LateSymbol(lib, g.free, "g_free", ok);
        LateSymbol(lib, g.listFreeFull, "g_list_free_full", ok);
        LateSymbol(lib, g.unref, "g_object_unref", ok);
        g.ready = ok;
        return g;
    }();
    return gio;
}

}  // namespace

std::vector<InstalledApp> GioApplications::InstalledApplications() {
    std::vector<InstalledApp> apps;
    const Gio& g = OpenGio();
    if (!g.ready) return apps;  // no GIO on this system: find as you type covers the cells alone
    GList* all = g.getAll();
    const GType desktopType = g.desktopType();
    for (GList* item = all; item; item = item->next) {
        auto* info = static_cast<GAppInfo*>(item->data);
        // The type test has to come before the cast below: GAppInfo is an interface, and only a
        // GDesktopAppInfo may be asked for its filename.
        if (!g.isA(reinterpret_cast<GTypeInstance*>(info), desktopType) || !g.shouldShow(info)) continue;
        auto* desktop = reinterpret_cast<GDesktopAppInfo*>(info);
        const char* file = g.filename(desktop);
        if (!file) continue;
        InstalledApp app;
        // The Chinese name first, whatever the session's language: GIO keeps only
        // the session's translations, so the file is asked again for its zh_CN one.
        app.name = g.displayName(info);
        GKeyFile* keys = g.keyFileNew();
        // Without KEEP_TRANSLATIONS the loader would drop the languages the session does not use,
        // zh_CN among them. When the file cannot be loaded, the display name set above stays.
        if (g.keyFileLoad(keys, file, G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)) {
            // A file with no zh_CN name yields its untranslated one. With Name=Files and
            // Name[zh_CN]=文件, an English session gets the name 文件 and the other name Files; with
            // Name[de]=Dateien instead, a German session gets Files and Dateien.
            char* chinese = g.localeString(keys, G_KEY_FILE_DESKTOP_GROUP, "Name", "zh_CN", nullptr);
            if (chinese && *chinese && app.name != chinese) {
                app.otherName = app.name;  // found by either name
                app.name = chinese;
            }
            g.free(chinese);
        }
        g.keyFileFree(keys);
        app.desktopFile = file;
        if (const char* exe = g.executable(info)) app.executable = exe;
        if (GIcon* icon = g.icon(info)) {
            // The text is null for an icon that cannot be written as a string; g_free accepts
            // null, so the free needs no test.
            char* name = g.iconToString(icon);
            if (name) app.icon = name;
            g.free(name);
        }
        apps.push_back(std::move(app));
    }
    // Drops the reference to each info along with the list, so this must follow the last use of
    // the pointers taken from them, such as file and icon.
    g.listFreeFull(all, g.unref);
    return apps;
}

std::vector<std::string> ApplicationFolders() {
    std::vector<std::string> folders{
        JoinPath(XdgBaseFolder(EnvironmentValue("XDG_DATA_HOME"), EnvironmentValue("HOME"), ".local/share"),
                 "applications")};
    std::string dirs = EnvironmentValue("XDG_DATA_DIRS");
    // The defaults the XDG base directory specification gives for an unset or empty variable.
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    // Splits at colons and skips empty and relative parts: "/a::b:/c" adds the folders under /a
    // and /c only. After a trailing colon, start equals the size, which substr still accepts and
    // answers with an empty part.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && dir[0] == '/') folders.push_back(JoinPath(dir, "applications"));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return folders;
}

}  // namespace varnholm
