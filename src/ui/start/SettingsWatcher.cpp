/*
 * Each change reported by Qt restarts one 150 ms single-shot timer, so the callback runs only
 * after 150 ms without a further change, and the files to watch are looked up again after it.
 */
#include "ui/start/SettingsWatcher.h"

#include <QFileInfo>

#include "common/FileIo.h"
#include "settings/SettingsFiles.h"
#include "ui/FreedMemory.h"

namespace varnholm {

SettingsWatcher::SettingsWatcher(std::string dataFolder, std::function<void()> changed, QObject* parent)
    : QObject(parent), dataFolder_(std::move(dataFolder)), changed_(std::move(changed)) {
    settle_.setSingleShot(true);
    settle_.setInterval(150);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&settle_, &QTimer::timeout, this, [this] {
        changed_();
        WatchFiles();  // a file replaced by a rename dropped out of the watch
        GiveBackFreedMemorySoon();  // the board read again left the old one's pages free
    });
}

void SettingsWatcher::Start() {
    watcher_.addPath(QString::fromStdString(dataFolder_));
    WatchFiles();
}

void SettingsWatcher::WatchFiles() {
    for (const char* name : {kBoardFileName, kTimeExecutesFileName}) {
        const QString path = QString::fromStdString(JoinPath(dataFolder_, name));
        // A file that does not exist yet is skipped; the folder's watch notices its creation, and
        // the timeout comes back here to add it. Paths still watched are passed over on these
        // repeated calls.
        if (QFileInfo::exists(path) && !watcher_.files().contains(path)) watcher_.addPath(path);
    }
}

}  // namespace varnholm
