#include "platform/linux/GioApplications.h"

#include <dlfcn.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "common/FileIo.h"
#include "platform/linux/DesktopPorts.h"
#include "platform/linux/LateGio.h"

namespace varnholm {
namespace {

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
        // The Chinese name first, whatever the session's language: GIO keeps only
        // the session's translations, so the file is asked again for its zh_CN one.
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
