/*
 * Icons are drawn by a child process and read back from a file without a name. Draw sends the
 * request text over a socket that is the child's stdin, while its stdout is the hidden file. Once
 * the child has ended well, Records checks the whole file and notes where each icon's pixels lie;
 * Find reads them from the file when asked. The file holds no names, so its records must come in
 * the order of the names in the request text.
 */
#include "platform/linux/DrawnIcons.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/Text.h"
#include "platform/linux/SpawnAttributes.h"

extern char** environ;

namespace varnholm {
namespace {

// An icon in a list row is a few dozen pixels wide; more than this is not a drawn icon but a broken file.
constexpr std::uint32_t kLargestSide = 1024;

// Tabs separate items and line breaks end fields in the request text, so a string holding one
// would shift what follows it.
bool Plain(const std::string& s) { return s.find_first_of("\t\n\r") == std::string::npos; }

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        if (!Plain(item) || item.empty()) continue;
        if (!out.empty()) out += '\t';
        out += item;
    }
    return out;
}

// Each read names its own position, so it does not matter where the child's writes left the offset
// it shares with us. A file that ends early counts as a failure.
bool ReadFully(int fd, void* into, std::size_t length, std::uint64_t offset) {
    auto* bytes = static_cast<char*>(into);
    while (length > 0) {
        const ssize_t n = pread(fd, bytes, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// A descriptor above the standard three: one of those the launcher was started without
// could otherwise be handed out here and be overwritten when the child's are set up.
int AboveStandard(int fd) {
    // A failed open passes through as it is, so callers test only the result.
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

// A file only we can see: unlinked from the start where the file system allows it, else at once.
int HiddenFile(const std::string& folder) {
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return AboveStandard(fd);
    std::string name = folder + "/.drawn-icons-XXXXXX";
    // The X's are replaced inside the string itself, so the unlink below sees the real name.
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) unlink(name.c_str());
    return AboveStandard(fd);
}

// The monotonic clock keeps a deadline right when the wall clock is set.
long long NowMs() {
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// The child's end, or its kill at `deadline` or when `stop` is set; true when it ended well.
bool EndedWell(pid_t pid, long long deadline, const std::atomic<bool>* stop) {
    for (;;) {
        int status = 0;
        // Asked before the deadline is looked at, so a child that has just finished in time still
        // counts.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        if (NowMs() >= deadline || (stop && stop->load())) {
            kill(pid, SIGKILL);
            // The killed child must still be waited for, or it would stay as a zombie.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        usleep(5000);
    }
}

}  // namespace

// Five fixed lines (size, theme, fallback theme, two tab-separated path lists), then one name a
// line. Size 24, theme "A", one search path "/x" and the name "app" give "24", "A", "", "/x", "",
// "app", each ended by a line break.
std::string IconDrawingText(const IconDrawingRequest& request) {
    std::string out = std::to_string(request.size) + '\n';
    // A theme that cannot be written becomes an empty line: the line must stay, since the reader
    // goes by position.
    for (const std::string* theme : {&request.theme, &request.fallbackTheme}) out += (Plain(*theme) ? *theme : "") + '\n';
    out += Joined(request.searchPaths) + '\n';
    out += Joined(request.fallbackPaths) + '\n';
    for (const std::string& name : request.names)
        if (!name.empty() && Plain(name)) out += name + '\n';
    return out;
}

std::optional<IconDrawingRequest> ParseIconDrawingText(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // The five fixed lines are there even when empty; a request without names is valid.
    if (lines.size() < 5) return std::nullopt;
    IconDrawingRequest request;
    const std::string size(lines[0]);
    char* end = nullptr;
    const long value = std::strtol(size.c_str(), &end, 10);
    // The number must fill the line: "24px" stops at the "p" and is refused. One too large for a
    // long comes back as the largest long and fails the upper limit.
    if (size.empty() || *end != '\0' || value < 1 || value > static_cast<long>(kLargestSide)) return std::nullopt;
    request.size = static_cast<int>(value);
    request.theme = lines[1];
    request.fallbackTheme = lines[2];
    request.searchPaths = SplitNonEmpty(lines[3], '\t');
    request.fallbackPaths = SplitNonEmpty(lines[4], '\t');
    for (std::size_t i = 5; i < lines.size(); ++i)
        if (!lines[i].empty()) request.names.emplace_back(lines[i]);
    return request;
}

// One record is width, height, then the pixels, 32 bits each in the machine's own byte order: 2 by
// 3 takes 8 + 24 = 32 bytes. Without pixels a 0 by 0 record is still written, to keep the later
// records in step with their names.
void AppendDrawnIcon(std::string& out, std::uint32_t width, std::uint32_t height, const std::uint32_t* pixels) {
    if (!pixels) width = height = 0;
    out.append(reinterpret_cast<const char*>(&width), sizeof width);
    out.append(reinterpret_cast<const char*>(&height), sizeof height);
    if (width && height)
        out.append(reinterpret_cast<const char*>(pixels), std::size_t(width) * height * sizeof(std::uint32_t));
}

// Blocks until the child has ended or been killed; null means that no icons are to be had at all.
std::shared_ptr<const DrawnIcons> DrawnIcons::Draw(const std::string& program, const IconDrawingRequest& request,
                                                   const std::string& folder, const std::atomic<bool>* stop,
                                                   int timeoutMs) {
    const long long deadline = NowMs() + timeoutMs;
    const int file = HiddenFile(folder);
    if (file < 0) return nullptr;
    // A socket rather than a pipe: a child that ends before reading all of it cannot end us with SIGPIPE.
    int input[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) {
        close(file);
        return nullptr;
    }
    input[0] = AboveStandard(input[0]);
    input[1] = AboveStandard(input[1]);
    if (input[0] < 0 || input[1] < 0) {
        for (int fd : {input[0], input[1], file})
            if (fd >= 0) close(fd);
        return nullptr;
    }
    // A child that never reads does not hold us past the deadline.
    const timeval sendLimit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(input[0], SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The copies made by dup2 stay open in the program, while the originals close at its exec.
    posix_spawn_file_actions_adddup2(&files, input[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, file, STDOUT_FILENO);
    posix_spawnattr_t attr;
    InitCleanSignals(attr);
    std::string path = program;
    char* argv[] = {path.data(), const_cast<char*>("--draw-icons"), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, path.c_str(), &files, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    // While we held this end too, the socket would still have a reader after the child's death,
    // and send could wait for room instead of failing.
    close(input[1]);
    bool sent = spawned == 0;
    const std::string text = IconDrawingText(request);
    for (std::size_t at = 0; sent && at < text.size();) {
        const ssize_t n = send(input[0], text.data() + at, text.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) sent = false;
        else at += static_cast<std::size_t>(n);
    }
    // It must come before the wait: a child reading to the end of its input would otherwise sit
    // there until the deadline.
    close(input[0]);  // the end of the request
    // The wait comes before the look at `sent`, so a child that was started is reaped even when
    // the request did not get through.
    if (spawned != 0 || !EndedWell(pid, deadline, stop) || !sent) {
        close(file);
        return nullptr;
    }
    // The names as the child read them: those it could not be given were left out.
    const std::optional<IconDrawingRequest> asSent = ParseIconDrawingText(text);
    // A size outside 1 to 1024 ends here.
    if (!asSent) {
        close(file);
        return nullptr;
    }
    // Records owns the descriptor from here on and closes it on failure too.
    std::shared_ptr<DrawnIcons> icons = Records(file, asSent->names);
    if (icons) icons->side_ = request.size;
    return icons;
}

// Takes over `fd`, which is closed even when null is returned.
std::shared_ptr<const DrawnIcons> DrawnIcons::Read(int fd, const std::vector<std::string>& names) {
    return Records(fd, names);
}

std::shared_ptr<DrawnIcons> DrawnIcons::Records(int fd, const std::vector<std::string>& names) {
    // Built first, so that each early return below closes the descriptor through the destructor.
    std::shared_ptr<DrawnIcons> icons(new DrawnIcons(fd));
    struct stat st {};
    if (fstat(fd, &st) != 0) return nullptr;
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    std::uint64_t offset = 0;
    for (const std::string& name : names) {
        std::uint32_t side[2];
        if (!ReadFully(fd, side, sizeof side, offset)) return nullptr;
        offset += sizeof side;
        const bool empty = side[0] == 0 || side[1] == 0;
        // With both sides at most 1024, a record's pixels take no more than 4 MiB, and the sums
        // below cannot overflow.
        if (!empty && (side[0] > kLargestSide || side[1] > kLargestSide)) return nullptr;
        const std::uint64_t bytes = empty ? 0 : std::uint64_t(side[0]) * side[1] * sizeof(std::uint32_t);
        // Compared with the file's size, so missing pixels are noticed without reading any.
        if (offset + bytes > fileSize) return nullptr;
        // A name given twice keeps its last record.
        icons->records_[name] = {offset, empty ? 0 : side[0], empty ? 0 : side[1]};
        offset += bytes;
    }
    // Bytes left over mean that records and names do not match, so nothing in the file is used.
    if (offset != fileSize) return nullptr;
    return icons;
}

DrawnIcons::~DrawnIcons() { close(fd_); }

// An unknown name or a failed read gives nothing, while a name with an empty record gives an icon
// of 0 by 0 without pixels. The pixels are read anew at each call.
std::optional<DrawnIcon> DrawnIcons::Find(const std::string& name) const {
    const auto found = records_.find(name);
    if (found == records_.end()) return std::nullopt;
    DrawnIcon icon{found->second.width, found->second.height, {}};
    icon.pixels.resize(std::size_t(icon.width) * icon.height);
    if (!icon.pixels.empty() &&
        !ReadFully(fd_, icon.pixels.data(), icon.pixels.size() * sizeof(std::uint32_t), found->second.offset))
        return std::nullopt;
    return icon;
}

}  // namespace varnholm
