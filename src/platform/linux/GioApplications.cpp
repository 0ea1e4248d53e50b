/*
 * Reads the desktop's installed applications and everyday items through GIO, and carries the
 * application list from one process to another as text. In the child, GIO's entries become records
 * and then escaped, tab-separated lines; the launcher reads those lines from a pipe and parses
 * them back, so writer and parser must change together. GIO is called through the table OpenGio
 * gives, after its `ready` has been checked, and strings are copied out before the objects owning
 * them are released.
 */
#include "platform/linux/GioApplications.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/FileIo.h"
#include "platform/linux/DesktopPorts.h"
#include "platform/linux/LateGio.h"
#include "platform/linux/SpawnAttributes.h"

extern char** environ;

namespace varnholm {
namespace {

// The Chinese name first, whatever the session's language: GIO keeps only
// the session's translations, so the file is asked again for its zh_CN one.
void NameOf(const Gio& g, GAppInfo* info, const char* file, InstalledApp& app) {
    app.name = g.displayName(info);
    GKeyFile* keys = g.keyFileNew();
    if (g.keyFileLoad(keys, file, G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)) {
        // With no zh_CN name in the file this gives the untranslated one: in a German session,
        // Name=Files with Name[de]=Dateien ends as name Files and otherName Dateien.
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
    // Takes over the caller's reference to `info` and drops it at the end whether a cell was added
    // or not; null is fine, so a lookup's result can be passed straight in.
    if (!info) return false;
    const GType desktopType = g.desktopType();
    bool added = false;
    if (g.isA(reinterpret_cast<GTypeInstance*>(info), desktopType))
        if (const char* file = g.filename(reinterpret_cast<GDesktopAppInfo*>(info))) {
            // One application may be the default for several types and a favourite too; the first
            // cell with its file stays, so the order of the calls decides its place.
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
        // The semicolon put in front lets the first category match as a whole entry:
        // TerminalEmulator; is found, X-TerminalEmulator; is not. The extra reference outlives the
        // list freed below and passes to the caller.
        if (categories && std::string(";") .append(categories).find(";TerminalEmulator;") != std::string::npos)
            found = static_cast<GAppInfo*>(g.ref(info));
    }
    g.listFreeFull(all, g.unref);
    return found;
}

// Escaping the backslash too keeps the text reversible: a field holding a backslash and an n is
// written as two backslashes and an n, which Fields does not take for a line break.
void AppendField(std::string& out, const std::string& field) {
    for (char c : field) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
}

// One line's fields, the escapes undone.
std::vector<std::string> Fields(std::string_view line) {
    // Starts with one field, so four tabs make five fields and an empty line makes one empty
    // field.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            // Stepping over the escaped character keeps the second backslash of a pair from
            // starting another escape; a backslash that ends the line is kept as it is.
            const char next = line[++i];
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace

std::string ApplicationLines(const std::vector<InstalledApp>& apps) {
    std::string out;
    for (const InstalledApp& app : apps) {
        for (const std::string* field : {&app.name, &app.otherName, &app.desktopFile, &app.executable}) {
            AppendField(out, *field);
            out += '\t';
        }
        AppendField(out, app.icon);
        out += '\n';
    }
    return out;
}

std::vector<InstalledApp> ParseApplicationLines(std::string_view text) {
    std::vector<InstalledApp> apps;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::vector<std::string> f = Fields(text.substr(at, end - at));
        at = end + 1;
        if (f.size() != 5) continue;
        apps.push_back({std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4])});
    }
    return apps;
}

std::vector<InstalledApp> ListedApplications::InstalledApplications() {
    int out[2];
    // Both ends close on exec; the copy dup2 makes on standard output does not have that flag, so
    // it is the one end the program keeps.
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    // The reading thread's signal mask and our handlers are not the program's.
    posix_spawnattr_t attr;
    InitCleanSignals(attr);
    char* argv[] = {program_.data(), const_cast<char*>("--list-applications"), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program_.c_str(), &files, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    // Our write end has to go before the reading: while it is open, read never reports the end of
    // the text.
    close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[65536];
        for (;;) {
            // Read to the end before waiting: a program with more output than the pipe holds would
            // block in its write while we waited for it to end.
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) break;
        }
    }
    close(out[0]);
    if (spawned != 0) return {};
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program that failed or was killed may have written part of the list, so its text is
    // dropped whole.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return ParseApplicationLines(text);
}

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
        // The icon belongs to `info` and is not released here; the string made from it is ours to
        // free.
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
            // Only its presence matters: settingsNew ends the program when the schema is not
            // installed, so it is looked up first.
            g.schemaUnref(schema);
            GSettings* shell = g.settingsNew("org.gnome.shell");
            gchar** favourites = g.getStrv(shell, "favorite-apps");
            // A favourite may name an application that is no longer installed; desktopNew then
            // gives null, which AddApplication skips.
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
    // /a:/b gives /a, then from start 3 gives /b and stops. After a closing colon, start equals
    // the size and the last part is empty; empty and relative parts are left out.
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
