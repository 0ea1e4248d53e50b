#pragma once
// Tells when the settings files were changed by hand while we run. The folder
// is watched, since every save replaces the files by a rename; the files
// themselves too, for editors that write in place. A burst of changes (an
// editor's save) is told once, when it has settled. Our own saves are told
// as well: the core tells them apart by the files' stamps.
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

namespace varnholm {

class SettingsWatcher : public QObject {
public:
    SettingsWatcher(std::string dataFolder, std::function<void()> changed, QObject* parent = nullptr);
    // Watching begins here, not at construction: nothing is told before the start completed.
    void Start();

private:
    void WatchFiles();

    std::string dataFolder_;
    std::function<void()> changed_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
};

}  // namespace varnholm
