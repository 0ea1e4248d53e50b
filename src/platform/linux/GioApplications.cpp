#include "platform/linux/GioApplications.h"

#include <dlfcn.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/FileIo.h"
#include "platform/linux/DesktopPorts.h"
#include "platform/linux/LateGio.h"

namespace varnholm {
namespace {

// The Chinese name first, whatever the session's language: GIO keeps only
// the session's translations, so the file is asked again for its zh_CN one.
void NameOf(const Gio& g, GAppInfo* info, const char* file, InstalledApp& app) {
    app.name = g.displayName(info);
    GKeyFile* keys = g.keyFileNew();
    if (g.keyFileLoad(keys, file, G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)) {
        char* chinese = g.localeString(keys, G_KEY_FILE_DESKTOP_GROUP, "Name", "zh_CN", nullptr);
        if (chinese && *chinese && app.name != chinese) {
            app.otherName = app.name;  // found by either name
            app.name = chinese;
        }
        g.free(chinese);
    }
    g.keyFileFree(keys);
}

// An application as a starter cell: its .desktop file under its Chinese name; false for none.
bool AddApplication(const Gio& g, GAppInfo* info, std::vector<StarterItem>& items) {
    if (!info) return false;
    const GType desktopType = g.desktopType();
    bool added = false;
    if (g.isA(reinterpret_cast<GTypeInstance*>(info), desktopType))
        if (const char* file = g.filename(reinterpret_cast<GDesktopAppInfo*>(info))) {
            const bool known = std::any_of(items.begin(), items.end(), [&](const StarterItem& i) { return i.target == file; });
            if (!known) {
                InstalledApp app;
                NameOf(g, info, file, app);
                items.push_back({app.name, file});
                added = true;
            }
        }
    g.unref(info);
    return added;
}

// The first installed terminal (the desktop has no default for one).
GAppInfo* Terminal(const Gio& g) {
    GAppInfo* found = nullptr;
    GList* all = g.getAll();
    const GType desktopType = g.desktopType();
    for (GList* item = all; item && !found; item = item->next) {
        auto* info = static_cast<GAppInfo*>(item->data);
        if (!g.isA(reinterpret_cast<GTypeInstance*>(info), desktopType) || !g.shouldShow(info)) continue;
        const char* categories = g.categories(reinterpret_cast<GDesktopAppInfo*>(info));
        if (categories && std::string(";") .append(categories).find(";TerminalEmulator;") != std::string::npos)
            found = static_cast<GAppInfo*>(g.ref(info));
    }
    g.listFreeFull(all, g.unref);
    return found;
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
        if (!g.isA(reinterpret_cast<GTypeInstance*>(info), desktopType) || !g.shouldShow(info)) continue;
        auto* desktop = reinterpret_cast<GDesktopAppInfo*>(info);
        const char* file = g.filename(desktop);
        if (!file) continue;
        InstalledApp app;
        NameOf(g, info, file, app);
        app.desktopFile = file;
        if (const char* exe = g.executable(info)) app.executable = exe;
        if (GIcon* icon = g.icon(info)) {
            char* name = g.iconToString(icon);
            if (name) app.icon = name;
            g.free(name);
        }
        apps.push_back(std::move(app));
    }
    g.listFreeFull(all, g.unref);
    return apps;
}

std::vector<StarterItem> GioStarter::EverydayItems() {
    std::vector<StarterItem> items;
    const Gio& g = OpenGio();
    if (!g.ready) return items;
    AddApplication(g, g.defaultForScheme("https"), items);
    AddApplication(g, g.defaultForType("inode/directory", FALSE), items);
    AddApplication(g, Terminal(g), items);
    AddApplication(g, g.defaultForType("text/plain", FALSE), items);
    // The user's GNOME favourites (the dash), where GNOME keeps some.
    if (GSettingsSchemaSource* source = g.sourceDefault())
        if (GSettingsSchema* schema = g.lookup(source, "org.gnome.shell", TRUE)) {
            g.schemaUnref(schema);
            GSettings* shell = g.settingsNew("org.gnome.shell");
            gchar** favourites = g.getStrv(shell, "favorite-apps");
            for (gchar** id = favourites; id && *id; ++id)
                AddApplication(g, reinterpret_cast<GAppInfo*>(g.desktopNew(*id)), items);
            g.strfreev(favourites);
            g.unref(shell);
        }
    // The home, documents and downloads folders, by the names the user's folders have.
    const std::string home = g.homeDir() ? g.homeDir() : "";
    const auto folder = [&](const std::string& title, const std::string& path) {
        std::error_code ec;
        if (!path.empty() && std::filesystem::is_directory(path, ec)) items.push_back({title, path});
    };
    folder("主文件夹", home);
    for (const GUserDirectory which : {G_USER_DIRECTORY_DOCUMENTS, G_USER_DIRECTORY_DOWNLOAD}) {
        const char* path = g.specialDir(which);
        if (path && home != path) folder(std::filesystem::path(path).filename().string(), path);
    }
    return items;
}

std::vector<std::string> ApplicationFolders() {
    std::vector<std::string> folders{
        JoinPath(XdgBaseFolder(EnvironmentValue("XDG_DATA_HOME"), EnvironmentValue("HOME"), ".local/share"),
                 "applications")};
    std::string dirs = EnvironmentValue("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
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
