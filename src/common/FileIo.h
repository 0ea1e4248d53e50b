#pragma once
// Whole-file reading and crash-safe replacement of the settings files.
#include <initializer_list>
#include <string>
#include <string_view>

namespace varnholm {

// Who a file is and when it last changed: enough to tell that someone else
// replaced or rewrote it since we read or wrote it.
struct FileStamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp StampOf(const std::string& path);

struct IoResult {
    bool ok = true;
    std::string error;  // a sentence naming the file and the reason when !ok
    bool changedOnDisk = false;  // refused: someone else wrote the file since it was read
    // After a write: the file we wrote, taken before it was renamed into place,
    // so an edit that lands right after the rename is not taken for ours.
    FileStamp written;

    static IoResult Ok() { return {}; }
    static IoResult Fail(std::string why) { return {false, std::move(why), false, {}}; }
};

enum class ReadStatus { Ok, Missing, Failed };

// No settings file comes near this; anything larger is refused rather than read.
inline constexpr long long kMaxReadSize = 4LL * 1024 * 1024;
// What a file being written is called until it replaces the old one: "shortcuts.xml.new-<pid>-<n>".
inline constexpr const char* kNewFileInfix = ".new-";

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    std::string content;
    std::string error;
};

ReadResult ReadWholeFile(const std::string& path);

enum class Durability { Flushed, Unflushed };

// Replaces `path` by a file holding exactly `data`: the bytes go to a new file
// in the same folder, which is flushed to disk and then renamed over the old
// one, so a failed or interrupted write leaves the previous file whole. A
// symbolic link at `path` is followed to a regular file of this user (and
// refused otherwise) and its target replaced. An existing file's permission
// bits are kept. With `unchangedSince`, the file is compared with that stamp
// once more right before the rename, and an edit that landed while we wrote
// is kept: the write is refused with changedOnDisk set.
IoResult WriteFileAtomically(const std::string& path, std::string_view data,
                             Durability durability = Durability::Flushed, const FileStamp* unchangedSince = nullptr);

// The same for a settings file: a document the reader would refuse as too
// large is not written at all (the file on disk stays as it was), since the
// next start would set it aside.
IoResult WriteReadable(const std::string& path, std::string_view data, Durability durability = Durability::Flushed,
                       const FileStamp* unchangedSince = nullptr);

// Why a file operation failed, in the interface's language where people meet it.
std::string ErrnoReason(int err);

// Removes what saves killed part-way left in `folder`: regular files named
// "<name>.new-<pid>-<n>" for each of `names`. Returns how many were removed.
int RemoveStaleNewFiles(const std::string& folder, std::initializer_list<const char*> names);

// "dir/name" with exactly one separator between them.
std::string JoinPath(std::string_view dir, std::string_view name);

// A per-user base folder by the XDG rules: the variable's value when it is an
// absolute path (a relative one is invalid and ignored), else HOME joined with
// the fallback (".config", ".local/share").
std::string XdgBaseFolder(std::string_view variableValue, std::string_view home, std::string_view fallback);

}  // namespace varnholm
