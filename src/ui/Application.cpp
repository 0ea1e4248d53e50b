#include "ui/Application.h"

#include <unistd.h>

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QIcon>
#include <QTimer>
#include <QMessageBox>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "ui/window/MainWindow.h"
#include "ui/FontconfigFamily.h"
#include "app/CommandLine.h"
#include "platform/linux/Environment.h"
#include "ui/window/DeferredIconStyle.h"
#include "ui/IconDrawing.h"
#include "app/Launcher.h"
#include "ui/StartupTrace.h"
#include "ui/QtMessageBoxes.h"
#include "app/StartupRules.h"
#include "common/FileIo.h"
#include "settings/SettingsFiles.h"
#include "platform/linux/SingleInstance.h"
#include "platform/linux/ProgramFolders.h"
#include "requests/Request.h"
#include "app/Bindings.h"
#include "ui/start/LinuxPorts.h"
#include "ui/start/StartSequence.h"

namespace varnholm {
namespace {

// Plain stdio: iostreams would set up their locales at every start for a few lines of text.
void Say(FILE* stream, const std::string& text) { std::fputs(text.c_str(), stream); }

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

// On a Wayland session the launcher is an X11 program through XWayland: only
// there can it grab keys and place its window as it must. False when there is no display at all.
bool ChooseDisplay(bool wayland) {
    if (wayland && EnvironmentValue("QT_QPA_PLATFORM").empty()) setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (EnvironmentValue("DISPLAY").empty() && EnvironmentValue("WAYLAND_DISPLAY").empty() &&
        EnvironmentValue("QT_QPA_PLATFORM").empty()) {
        Say(stderr, "varnholm: no display to show the launcher on (DISPLAY is not set).\n");
        return false;
    }
    return true;
}

ProgramFolders ChooseFolders() {
    ProgramFolders folders = ChooseProgramFolders();
    QDir().mkpath(QString::fromStdString(folders.data));  // Qt says why, where the plain attempt could not
    return folders;
}

// The data folder becomes ours, or the launcher that holds it is asked to do
// what this start was for: then the exit code.
std::optional<int> TakeDataFolder(SingleInstance& instance, const CommandLine& line, const Activation& handed,
                                  const std::string& dataFolder) {
    Request request = line.request;
    request.activationToken = handed.token;
    request.startupId = handed.startupId;
    const InstanceAnswer answer{instance.Acquire(request), instance.error()};
    if (answer.outcome == InstanceOutcome::Refused) {
        const std::string text =
            "无法取得数据文件夹的锁文件，程序不会启动（否则两个启动器可能互相覆盖设置）。\n" + answer.error;
        Say(stderr, "varnholm: " + text + "\n");
        // Qt's translations are not loaded yet: the box's button is named here, in Chinese.
        QMessageBox box(QMessageBox::Critical, "varnholm", QString::fromStdString(text), QMessageBox::NoButton);
        box.addButton("确定", QMessageBox::AcceptRole);
        box.exec();
        return 1;
    }
    return FinishAnswered(answer, request, line.action == CommandLine::Action::Run, dataFolder);
}

// Where the settings files now live, told once the window is up.
std::string AdoptedNotice(const ProgramFolders& folders) {
    return "程序所在的文件夹 " + folders.programFolder + " 不可写入，其中的设置文件已复制到 " + folders.data +
           "，此后的更改都保存在那里。";
}

// For a Wayland session whose desktop binds nothing for us (sway, i3, Hyprland without the portal).
std::string BindByHandNotice() {
    return std::string(EnvironmentValue("QT_QPA_PLATFORM").rfind("wayland", 0) == 0
                           ? "当前是 Wayland 会话，本程序的窗口是 Wayland 窗口：它自己不截取任何热键。\n"
                           : "当前是 Wayland 会话：全局热键只在 X11 程序的窗口有焦点时才有效。\n") +
           "请在桌面或混成器的快捷键配置中把呼出热键绑定到命令 “varnholm --toggle”，"
           "把单元格的热键绑定到 “varnholm --open 单元格”（例如 --open F5、--open 3:Q）。\n"
           "sway、i3、Hyprland 的配置行可用 “varnholm --print-bindings sway”（或 i3、hyprland）生成。";
}

// The board's hotkeys as a compositor's config lines, from the files the launcher would use.
int PrintBindings(const std::string& format) {
    const ProgramFolders folders = ChooseFolders();
    Board board;
    ResetToDefaults(board);
    const std::string path = JoinPath(folders.data, kBoardFileName);
    if (access(path.c_str(), F_OK) == 0) {
        const BoardRead read = BoardFile::Read(path, board);
        if (!read.result.ok) {
            Say(stderr, "varnholm: " + read.result.error + "\n");
            return 1;
        }
    }
    Say(stdout, BindingLines(board, format, folders.executablePath));
    return 0;
}

// The desktop portal's shortcuts: a press calls the window up or opens a cell,
// and what the desktop made of our shortcuts is told in a box.
void ConnectPortal(PortalShortcuts& portal, Launcher& core, StartSequence& start) {
    // The captions every box of ours carries: the program's name for a notice, 询问——Ombrel for a question.
    portal.tell = [&core](const std::string& text) { core.messages().Tell(text); };
    portal.ask = [&core](const std::string& text) { return core.messages().Ask(text, "询问——Ombrel"); };
    QObject::connect(&portal, &PortalShortcuts::activated, &portal,
                     [&core, &start](const QString& id, const QString& token) {
                         std::optional<Request> request = RequestOfPortalId(id.toStdString());
                         if (!request) return;
                         request->activationToken = token.toStdString();
                         if (const std::string refusal = start.Receive(*request); !refusal.empty())
                             core.messages().Tell(refusal);
                     });
}

void SetUpApplication() {
    QApplication::setQuitOnLastWindowClosed(false);
    // The style the user chose (QT_STYLE_OVERRIDE) or the default one, as Qt picked it.
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
    // A bare window manager names no icon theme; the file icons come from Adwaita then.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("Adwaita");
}

// The application's font by the family fontconfig gives for its generic name: Qt takes such
// a name through engines of its own and a sorted list of every font, once per script, first.
// A desktop's own family is left as it is, and Qt still follows the desktop's changes of it.
void TakeInstalledFamily(const GenericFamilies& families) {
    QFont font = QApplication::font();
    const std::string family = InstalledFamilyInPlaceOf(font.family().toStdString(), families);
    if (family.empty()) return;
    font.setFamilies({QString::fromStdString(family)});
    // Unhinted as the window's own font: a text field lays out its empty text once in the
    // application's font before it takes its own, and a hinted one is a font engine more.
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
}

}  // namespace

int RunApplication(int argc, char** argv) {
    // Help, the version and a mistake were answered before the window part was loaded.
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.action == CommandLine::Action::PrintBindings) return PrintBindings(line.argument);
    if (line.action == CommandLine::Action::DrawIcons) return DrawRequestedIcons(argc, argv);
    const bool wayland = WaylandSession();
    if (!ChooseDisplay(wayland)) return 1;
    // The desktop's leave to take the keyboard, passed on to a launcher already
    // running; read before Qt, which takes the startup id for its own first window.
    const Activation handed{Passable(EnvironmentValue("XDG_ACTIVATION_TOKEN")),
                            Passable(EnvironmentValue("DESKTOP_STARTUP_ID"))};
    TracePhase("main");
    // Fontconfig reads its configuration and caches while Qt connects to the
    // display: the first font the window asks for then finds it ready, and so
    // do the families that stand in for the cells' Arial and a desktop's generic font.
    std::string cellFamily;
    GenericFamilies generic;
    std::thread fonts([&cellFamily, &generic] {
        FcInit();
        cellFamily = FontconfigFamilyFor(kCellFontFamily);
        generic = FontconfigGenericFamilies();
    });
    gPreviousHandler = qInstallMessageHandler(PlainDisplayFailure);
    QApplication qapp(argc, argv);
    fonts.join();
    qInstallMessageHandler(gPreviousHandler);
    // The screen reader's bridge connects to the session bus when the window's first
    // control is made; the connection is opened here meanwhile, off the way to the first paint.
    const std::jthread bus([] { QDBusConnection::sessionBus(); });
    SetUpApplication();
    TakeInstalledFamily(generic);
    TracePhase("QApplication");

    const ProgramFolders folders = ChooseFolders();
    TracePhase("data folder");
    SingleInstance instance(folders.data);
    if (const auto code = TakeDataFolder(instance, line, handed, folders.data)) return *code;
    // Saves killed part-way left their new files behind; the folder is ours alone now.
    RemoveStaleNewFiles(folders.data, {kBoardFileName, kTimeExecutesFileName});
    // A board prepared beside a copy in a read-only folder starts as the user's own.
    const bool adopted = !folders.programFolderWritable && AdoptSettingsFiles(folders.programFolder, folders.data);
    TracePhase("single instance, stale files");

    LinuxPorts ports(qapp, folders.executablePath, folders.data);
    TracePhase("X11 adapters");
    QtMessageBoxes messages;
    Launcher core({messages, ports.opener, ports.hotkeys(), ports.autostart, ports.oldEntries, ports.clock,
                   ports.downloads, ports.disk, &ports.desktopBindings(), &ports.starter, &ports.later},
                  folders.executablePath, folders.data);
    MainWindow dialog(core, MainWindow::Build::FrameFirst,
                      cellFamily.empty() ? QString(kCellFontFamily) : QString::fromStdString(cellFamily));
    messages.SetOwner(&dialog);
    core.ShowIn(dialog.placement(), dialog);
    TracePhase("window built");
    if (adopted) core.SetStartNotice(AdoptedNotice(folders));
    // A test server in place of the maker's, for the update check's display test.
    if (const std::string address = EnvironmentValue("VARNHOLM_VERSION_URL"); !address.empty())
        core.SetVersionFileAddress(address);
    if (wayland) core.SetBindByHandNotice(BindByHandNotice());
    ports.Connect(dialog);

    StartSequence start(core, dialog, ports.applications, folders.data);
    ports.later.recheck = [&start] { start.services().RecheckFilesSoon(); };
    // The find list's icons are drawn by this very program in a process of its own, into a file of the data folder.
    start.services().drawIcons = [data = folders.data](const IconDrawingRequest& request, const std::atomic<bool>& stop) {
        return DrawnIcons::Draw("/proc/self/exe", request, data, &stop);
    };
    ConnectPortal(ports.portalShortcuts, core, start);
    instance.onRequest = [&start](const Request& request) { return start.Receive(request); };
    // Started by --open with no launcher running: the cell opens once the window is up.
    if (line.request.kind == Request::Kind::Open) start.Receive(line.request);
    start.ShowWindow();
    const auto complete = [&start] {
        if (!start.completed() && !start.Complete()) QCoreApplication::exit(0);
    };
    dialog.onFirstPaint = complete;
    QTimer::singleShot(1000, &dialog, complete);
    qapp.exec();
    instance.onRequest = nullptr;  // it refers to what goes out of scope before the instance
    start.services().Wait();
    return 0;
}

}  // namespace varnholm
