#include "common/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace varnholm {
namespace {

std::string Describe(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

// Follows symbolic links so that a linked settings file stays linked.
std::string ResolveTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char buf[PATH_MAX];
        ssize_t n = readlink(current.c_str(), buf, sizeof buf - 1);
        if (n < 0) return current;
        std::string target(buf, static_cast<std::size_t>(n));
        if (!target.empty() && target[0] != '/') {
            std::size_t slash = current.rfind('/');
            target = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + target;
        }
        current = target;
    }
    return current;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string result(dir);
    while (!result.empty() && result.back() == '/' && result.size() > 1) result.pop_back();
    if (!result.empty() && result.back() != '/') result += '/';
    result += name;
    return result;
}

ReadResult ReadWholeFile(const std::string& path) {
    ReadResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        result.status = err == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = Describe("cannot open", path, err);
        return result;
    }
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) result.content.reserve(static_cast<std::size_t>(st.st_size));
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        result.status = ReadStatus::Failed;
        result.error = Describe("cannot read", path, EISDIR);
        return result;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            result.status = ReadStatus::Failed;
            result.content.clear();
            result.error = Describe("cannot read", path, err);
            return result;
        }
        if (n == 0) break;
        result.content.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

IoResult WriteFileAtomically(const std::string& path, std::string_view data, Durability durability) {
    const std::string target = ResolveTarget(path);
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));

    std::string temp = target + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return IoResult::Fail(Describe("cannot create a new file beside", path, errno));

    auto fail = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return IoResult::Fail(Describe(what, path, err));
    };

    struct stat old {};
    mode_t mode;
    if (stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) return fail("cannot set the permissions of the new copy of");
    if (!WriteAll(fd, data)) return fail("cannot write");
    if (durability == Durability::Flushed && fsync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return IoResult::Fail(Describe("cannot write", path, err));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return IoResult::Fail(Describe("cannot replace", path, err));
    }
    if (durability == Durability::Flushed) {
        // The rename itself must reach the disk too.
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            fsync(dfd);
            ::close(dfd);
        }
    }
    return IoResult::Ok();
}

std::string XdgBaseFolder(std::string_view variableValue, std::string_view home, std::string_view fallback) {
    if (!variableValue.empty() && variableValue[0] == '/') return std::string(variableValue);
    return JoinPath(home, fallback);
}

}  // namespace varnholm
