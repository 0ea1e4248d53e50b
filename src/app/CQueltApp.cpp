#include "app/CQueltApp.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdlib>
#include <iostream>

#include "app/CQueltDlg.h"
#include "app/StartupRules.h"
#include "platform/DesktopOpener.h"

namespace varnholm {
namespace {

std::string ExecutablePath() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

int CQueltApp::InitInstance(int argc, char** argv) {
    if (Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty() && Env("QT_QPA_PLATFORM").empty()) {
        std::cerr << "varnholm: no display to show the launcher on (DISPLAY is not set).\n";
        return 1;
    }
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // A bare window manager names no icon theme; the file icons come from Adwaita then.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("Adwaita");

    executablePath = ExecutablePath();
    const std::string exeDir = FolderOf(executablePath);
    board.run.moduleDir = ChooseDataFolder(executablePath, access(exeDir.c_str(), W_OK) == 0,
                                           Env("XDG_CONFIG_HOME"), Env("HOME"));
    QDir().mkpath(QString::fromStdString(board.run.moduleDir));

    DesktopOpener opener;
    CQueltDlg dialog(*this, opener);
    if (!dialog.OnInitDialog()) return 0;
    dialog.show();
    qapp.exec();
    return 0;
}

}  // namespace varnholm
