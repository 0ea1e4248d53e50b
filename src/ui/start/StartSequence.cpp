#include "ui/start/StartSequence.h"

#include <malloc.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "app/Launcher.h"
#include "ui/StartupTrace.h"
#include "ui/window/MainWindow.h"

namespace varnholm {

StartSequence::StartSequence(Launcher& core, MainWindow& window, ApplicationsPort& applications,
                             const std::string& dataFolder)
    : core_(core), window_(window), applications_(applications),
      services_(core, applications),
      watcher_(dataFolder, [&core, &window] {
          core.FilesChanged();
          window.RefreshTimedRunList();
      }) {
    services_.filesRead = [&window] { window.RefreshTimedRunList(); };
    services_.iconsDrawn = [&window](std::shared_ptr<const DrawnIcons> icons) { window.SetDrawnIcons(std::move(icons)); };
    QObject::connect(&window, &MainWindow::updateCheckAsked, &services_, [this] { services_.StartUpdateCheck(false); });
}

void StartSequence::ShowWindow() {
    core_.ReadBoard();
    TracePhase("board read, call-up hotkey");
    window_.show();
    TracePhase("shown (map requested)");
    window_.BuildContents();
    core_.DrawBoard();
    // A request of another start may put the window away at once: then it is not painted ahead.
    if (queued_.empty()) window_.PaintBeforeExpose();
    windowReady_ = true;
    if (!queued_.empty()) QTimer::singleShot(0, &window_, [this] { RunQueued(); });
    TracePhase("page drawn");
}

bool StartSequence::Complete() {
    if (std::exchange(completed_, true)) return true;
    TracePhase("first paint");
    watcher_.Start();
    // Before any box the rest of the start may show: the interface is Chinese,
    // so Qt's own texts (a text field's menu, standard buttons) are too.
    if (qtTexts_.load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts_);
    QApplication::installTranslator(&missingQtTexts_);
    if (!core_.CompleteStart()) return false;
    services_.StartMinuteTicks();
    window_.ShowProgramIcon();
    services_.StartTray(window_.windowIcon());
    QTimer::singleShot(1500, &services_, [this] { services_.StartApplicationIndex(); });
    // What start-up freed goes back to the system rather than waiting in the heap.
    malloc_trim(0);
    TracePhase("start completed");
    return true;
}

std::string StartSequence::Receive(const Request& request) {
    if (windowReady_ && request.kind == Request::Kind::Open)
        if (std::string refusal = core_.RefusalToOpenCell(request.cell); !refusal.empty()) return refusal;
    const bool waiting =
        std::any_of(queued_.begin(), queued_.end(), [&](const Request& q) { return q.SameAsk(request); });
    if (!waiting) queued_.push_back(request);
    if (windowReady_) QTimer::singleShot(0, &window_, [this] { RunQueued(); });
    return {};
}

void StartSequence::RunQueued() {
    // A box shown by one request runs its own event loop, where the next request may arrive:
    // that one waits here for its turn instead of opening a box inside the box.
    if (std::exchange(running_, true)) return;
    while (!queued_.empty()) {
        const Request request = queued_.front();
        queued_.pop_front();
        if (const std::string refusal = CarryOut(request); !refusal.empty()) core_.messages().Tell(refusal);
    }
    running_ = false;
}

std::string StartSequence::CarryOut(const Request& request) {
    window_.placement().HandActivation({request.activationToken, request.startupId});
    std::string refusal;
    switch (request.kind) {
        case Request::Kind::Hide: core_.HideWindow(); break;
        case Request::Kind::Toggle: core_.ToggleWindow(); break;
        case Request::Kind::Open: refusal = core_.OpenNamedCell(request.cell); break;
        case Request::Kind::Show: core_.CallUp(); break;
    }
    window_.placement().HandActivation({});
    return refusal;
}

}  // namespace varnholm
