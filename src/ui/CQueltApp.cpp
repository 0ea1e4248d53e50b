#include "ui/CQueltApp.h"

#include <malloc.h>
#include <unistd.h>

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QTimer>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <thread>
#include <utility>

#include "ui/window/CQueltDlg.h"
#include "app/CommandLine.h"
#include "ui/window/DeferredIconStyle.h"
#include "app/Launcher.h"
#include "ui/StartupTrace.h"
#include "ui/QtMessageBoxes.h"
#include "app/StartupRules.h"
#include "common/FileIo.h"
#include "settings/CXML.h"
#include "platform/linux/CurlDownload.h"
#include "platform/linux/DesktopOpener.h"
#include "platform/linux/GioApplications.h"
#include "platform/linux/DesktopPorts.h"
#include "platform/linux/SingleInstance.h"
#include "platform/linux/X11ActiveWindow.h"
#include "platform/linux/X11Hotkeys.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace varnholm {
namespace {

// Plain stdio: iostreams would set up their locales at every start for a few lines of text.
void Say(FILE* stream, const std::string& text) { std::fputs(text.c_str(), stream); }

std::string ExecutablePath() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// Where there is no X server (Qt's offscreen platform), no hotkey can be held.
class NoHotkeys : public HotkeyPort {
public:
    HotkeyResult Register(std::int32_t, std::uint32_t, std::uint16_t) override { return HotkeyResult::TakenElsewhere; }
    void Unregister(std::int32_t) override {}
};

// Qt ends the process with abort() and advice to reinstall when the display
// cannot be reached (an autostart that runs too early, a stale DISPLAY in a
// terminal). Say what happened instead, and exit with an error.
QtMessageHandler gPreviousHandler = nullptr;
void PlainDisplayFailure(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && (message.contains("could not connect to display") ||
                               message.contains("no Qt platform plugin could be initialized"))) {
        Say(stderr, "varnholm: 无法连接到显示 " + EnvironmentValue("DISPLAY") +
                        "（could not reach the display: is the X server running, and is DISPLAY right?）\n");
        std::_Exit(1);
    }
    if (gPreviousHandler) gPreviousHandler(type, context, message);
}

}  // namespace

int CQueltApp::InitInstance(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::Help: Say(stdout, HelpText()); return 0;
        case CommandLine::Action::Version: Say(stdout, VersionText()); return 0;
        case CommandLine::Action::Bad: Say(stderr, "varnholm: " + line.error + "\n" + HelpText()); return 64;
        default: break;
    }
    // On a Wayland session the launcher is an X11 program through XWayland: only
    // there can it grab keys and place its window as it must.
    const bool wayland = !EnvironmentValue("WAYLAND_DISPLAY").empty() || EnvironmentValue("XDG_SESSION_TYPE") == "wayland";
    if (wayland && EnvironmentValue("QT_QPA_PLATFORM").empty()) setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (EnvironmentValue("DISPLAY").empty() && EnvironmentValue("WAYLAND_DISPLAY").empty() && EnvironmentValue("QT_QPA_PLATFORM").empty()) {
        Say(stderr, "varnholm: no display to show the launcher on (DISPLAY is not set).\n");
        return 1;
    }
    TracePhase("main");
    // Fontconfig reads its configuration and caches while Qt connects to the
    // display: the first font the window asks for then finds it ready.
    std::thread fonts([] { FcInit(); });
    gPreviousHandler = qInstallMessageHandler(PlainDisplayFailure);
    QApplication qapp(argc, argv);
    fonts.join();
    qInstallMessageHandler(gPreviousHandler);
    QApplication::setQuitOnLastWindowClosed(false);
    // The style the user chose (QT_STYLE_OVERRIDE) or the default one, as Qt picked it.
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
    TracePhase("QApplication");
    // The interface is Chinese, so Qt's own texts (a text field's menu, standard buttons) are too;
    // loaded after the first paint, as nothing on the window needs them.
    QTranslator qtTexts;
    // A bare window manager names no icon theme; the file icons come from Adwaita then.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("Adwaita");

    const std::string executablePath = ExecutablePath();
    const std::string exeDir = FolderOf(executablePath);
    // A copy installed in a system folder keeps its files per user, even for root.
    const bool exeDirWritable = access(exeDir.c_str(), W_OK) == 0 && !IsSystemProgramFolder(exeDir);
    const std::string dataFolder = ChooseDataFolder(executablePath, exeDirWritable,
                                                    EnvironmentValue("XDG_CONFIG_HOME"), EnvironmentValue("HOME"));
    QDir().mkpath(QString::fromStdString(dataFolder));

    TracePhase("data folder");
    SingleInstance instance(dataFolder);
    switch (instance.Acquire(RequestFor(line.action))) {
        case SingleInstance::Outcome::First:
            if (line.action == CommandLine::Action::Hide) {
                Say(stderr, "varnholm: no launcher runs on " + dataFolder + "; nothing to hide.\n");
                return 0;
            }
            break;
        case SingleInstance::Outcome::CalledUp:
            if (line.action == CommandLine::Action::Run)
                Say(stderr, "varnholm: already running on " + dataFolder + "; its window was called up.\n");
            return 0;
        case SingleInstance::Outcome::Refused: {
            const std::string text = "无法取得数据文件夹的锁文件，程序不会启动（否则两个启动器可能互相覆盖设置）。\n" +
                                     instance.error();
            Say(stderr, "varnholm: " + text + "\n");
            QMessageBox::critical(nullptr, "varnholm", QString::fromStdString(text));
            return 1;
        }
        case SingleInstance::Outcome::NoAnswer:
            Say(stderr, "varnholm: another launcher holds " + dataFolder +
                            " but did not answer; its window was not called up.\n");
            return 1;
    }

    // Saves killed part-way left their new files behind; the folder is ours alone now.
    RemoveStaleNewFiles(dataFolder, {kBoardFileName, kTimeExecutesFileName});
    // A board prepared beside a copy in a read-only folder starts as the user's own.
    const bool adopted = !exeDirWritable && AdoptSettingsFiles(exeDir, dataFolder);

    TracePhase("single instance, stale files");
    std::unique_ptr<X11Hotkeys> x11Hotkeys;
    std::unique_ptr<X11ActiveWindow> activeWindow;
    NoHotkeys noHotkeys;
    HotkeyPort* hotkeys = &noHotkeys;
    if (auto* x11 = qapp.nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* c = x11->connection();
        x11Hotkeys = std::make_unique<X11Hotkeys>(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root);
        qapp.installNativeEventFilter(x11Hotkeys.get());
        hotkeys = x11Hotkeys.get();
        activeWindow = std::make_unique<X11ActiveWindow>(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root);
        if (activeWindow->available()) qapp.installNativeEventFilter(activeWindow.get());
    }

    TracePhase("X11 adapters");
    DesktopOpener opener;
    QtMessageBoxes messages;
    XdgAutostart autostart;
    FileManagerOldEntries oldEntries;
    CQueltDlg dialog(CQueltDlg::Build::FrameFirst);
    messages.SetOwner(&dialog);
    TracePhase("window built");
    SystemClock clock;
    CurlDownload downloads;
    Launcher core({dialog, dialog, messages, opener, *hotkeys, autostart, oldEntries, clock, downloads}, executablePath,
                  dataFolder);
    dialog.Connect(core);
    std::string notice;
    if (wayland) {
        // Said once per data folder: a marker remembers it was.
        const std::string marker = JoinPath(dataFolder, ".wayland-notice-shown");
        if (access(marker.c_str(), F_OK) != 0 && WriteFileAtomically(marker, "").ok)
            notice = "当前是 Wayland 会话：全局热键只在 X11 程序的窗口有焦点时才有效。\n"
                     "请在桌面的键盘快捷键设置中把一个按键绑定到命令 “varnholm --toggle”，用它呼出或隐藏本程序。";
    }
    if (adopted)
        notice += std::string(notice.empty() ? "" : "\n\n") +"程序所在的文件夹 " + exeDir + " 不可写入，其中的设置文件已复制到 " + dataFolder +
                            "，此后的更改都保存在那里。";
    if (!notice.empty()) core.SetStartNotice(notice);
    if (x11Hotkeys)
        QObject::connect(x11Hotkeys.get(), &X11Hotkeys::hotkeyPressed, &dialog, &CQueltDlg::OnHotkey);
    if (activeWindow && activeWindow->available()) {
        dialog.FollowActiveWindow();
        QObject::connect(activeWindow.get(), &X11ActiveWindow::activeWindowChanged, &dialog,
                         &CQueltDlg::OnActiveWindowChanged);
    }
    // Requests from other starts wait until the window's controls exist: one
    // may come while a box of the start (an unreadable board, a hotkey taken)
    // is open, before there is a window to show or hide.
    bool windowReady = false;
    std::vector<std::string> waitingRequests;
    const auto carryOut = [&core](const std::string& request) {
        if (request == "hide") core.HideWindow();
        else if (request == "toggle") core.ToggleWindow();
        else core.CallUp();
    };
    instance.onRequest = [&](const std::string& request) {
        if (windowReady) carryOut(request);
        else waitingRequests.push_back(request);
    };
    // The board is read (its call-up hotkey held, the caption set) and the window
    // shown as soon as its size is known: the window manager frames it while
    // the controls are made and the page's cells drawn, and it is painted with
    // them. What the first paint does not need (the cells' hotkeys, the
    // autostart question, the timed runs, Qt's translations, the window and
    // tray icons, the watchers, and a moment later, in the background, the
    // installed applications) comes after it.
    core.ReadBoard();
    TracePhase("board read, call-up hotkey");
    dialog.show();
    TracePhase("shown (map requested)");
    dialog.BuildContents();
    core.DrawBoard();
    windowReady = true;
    if (!waitingRequests.empty())
        QTimer::singleShot(0, &dialog, [&] {
            for (const std::string& request : std::exchange(waitingRequests, {})) carryOut(request);
        });
    TracePhase("page drawn");
    GioApplications applications;
    // Hand edits of the settings files while we run are read again. The
    // folder is watched, since every save replaces the files by a rename;
    // a burst of changes (an editor's save) is read once.
    // The files themselves are watched too, for editors that write in place;
    // a replaced file drops out of the watch and is added again.
    QFileSystemWatcher watcher;
    const auto watchFiles = [&] {
        for (const char* name : {kBoardFileName, kTimeExecutesFileName}) {
            const QString path = QString::fromStdString(JoinPath(dataFolder, name));
            if (QFileInfo::exists(path) && !watcher.files().contains(path)) watcher.addPath(path);
        }
    };
    QTimer settle;
    settle.setSingleShot(true);
    settle.setInterval(150);
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &settle, qOverload<>(&QTimer::start));
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &settle, qOverload<>(&QTimer::start));
    QObject::connect(&settle, &QTimer::timeout, [&] {
        dialog.FilesChanged();
        watchFiles();
    });
    bool completed = false;
    const auto completeStart = [&] {
        if (std::exchange(completed, true)) return;
        TracePhase("first paint");
        watcher.addPath(QString::fromStdString(dataFolder));
        watchFiles();
        // Before any box the rest of the start may show.
        if (qtTexts.load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(&qtTexts);
        if (!core.CompleteStart()) {
            QCoreApplication::exit(0);
            return;
        }
        dialog.StartMinuteTicks();
        dialog.StartDesktopServices();
        QTimer::singleShot(1500, &dialog, [&] { dialog.StartApplicationIndex(applications); });
        // What start-up freed goes back to the system rather than waiting in the heap.
        malloc_trim(0);
        TracePhase("start completed");
    };
    dialog.onFirstPaint = completeStart;
    // A window that is never painted (hidden at once, or mapped where nobody
    // looks) must not hold back the hotkeys and timed runs.
    QTimer::singleShot(1000, &dialog, completeStart);
    qapp.exec();
    instance.onRequest = nullptr;  // it refers to what goes out of scope before the instance
    dialog.WaitForUpdateCheck();
    if (x11Hotkeys) qapp.removeNativeEventFilter(x11Hotkeys.get());
    if (activeWindow) qapp.removeNativeEventFilter(activeWindow.get());
    return 0;
}

}  // namespace varnholm
