#pragma once
// The desktop session's side of the launcher on Linux: the XDG autostart
// entry, old file-manager entries, the local clock.
#include <string>

#include "platform/Ports.h"
#include "platform/linux/Environment.h"

namespace varnholm {

// $XDG_CONFIG_HOME/autostart/Varnholm.desktop
class XdgAutostart : public AutostartPort {
public:
    XdgAutostart();
    bool Exists() const override;
    IoResult Create(const std::string& executablePath) override;
    IoResult Remove() override;

private:
    std::string entryPath_;
};

class FileManagerOldEntries : public OldEntriesPort {
public:
    void RemoveOldContextMenuEntries() override;
};

class LocalDisk : public FileSystemPort {
public:
    PathKind KindAt(const std::string& path) override { return PathKindOnDisk(path); }
};

class SystemClock : public ClockPort {
public:
    std::tm Now() const override;
};

}  // namespace varnholm
