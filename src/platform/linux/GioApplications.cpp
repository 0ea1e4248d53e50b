#include "platform/linux/GioApplications.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "common/FileIo.h"
#include "platform/linux/DesktopPorts.h"

namespace varnholm {

std::vector<InstalledApp> GioApplications::InstalledApplications() {
    std::vector<InstalledApp> apps;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        GAppInfo* info = G_APP_INFO(item->data);
        if (!G_IS_DESKTOP_APP_INFO(info) || !g_app_info_should_show(info)) continue;
        GDesktopAppInfo* desktop = G_DESKTOP_APP_INFO(info);
        const char* file = g_desktop_app_info_get_filename(desktop);
        if (!file) continue;
        InstalledApp app;
        // The Chinese name first, whatever the session's language: GIO keeps only
        // the session's translations, so the file is asked again for its zh_CN one.
        app.name = g_app_info_get_display_name(info);
        GKeyFile* keys = g_key_file_new();
        if (g_key_file_load_from_file(keys, file, G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)) {
            char* chinese = g_key_file_get_locale_string(keys, G_KEY_FILE_DESKTOP_GROUP, "Name", "zh_CN", nullptr);
            if (chinese && *chinese && app.name != chinese) {
                app.otherName = app.name;  // found by either name
                app.name = chinese;
            }
            g_free(chinese);
        }
        g_key_file_free(keys);
        app.desktopFile = file;
        if (const char* exe = g_app_info_get_executable(info)) app.executable = exe;
        if (GIcon* icon = g_app_info_get_icon(info)) {
            char* name = g_icon_to_string(icon);
            if (name) app.icon = name;
            g_free(name);
        }
        apps.push_back(std::move(app));
    }
    g_list_free_full(all, g_object_unref);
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
