#include "common/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace varnholm {
// The reasons people meet, in the interface's language; the rest as the C library words them.
std::string ErrnoReason(int err) {
    switch (err) {
        case ENOENT: return "文件或文件夹不存在";
        case EACCES:
        case EPERM: return "没有权限";
        case ENOSPC: return "磁盘空间不足";
        case EDQUOT: return "超出磁盘配额";
        case EROFS: return "文件系统是只读的";
        case EISDIR: return "这是一个文件夹";
        case ENOTDIR: return "路径中有一部分不是文件夹";
        case EFBIG: return "文件过大";
        case EIO: return "读写设备出错";
        case ENAMETOOLONG: return "路径过长";
        case ELOOP: return "符号链接层数过多";
        default: return std::strerror(err);
    }
}

namespace {

std::string Describe(const std::string& what, const std::string& path, int err) {
    return what + " " + path + "：" + ErrnoReason(err);
}

// A new file beside `target`, named "<target>.new-<pid>-<n>" so that a save
// killed part-way leaves a file that can be told apart, made with mode 0666
// less the umask. Returns the descriptor, or -1 with errno set.
int CreateBeside(const std::string& target, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target + kNewFileInfix + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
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
    // Non-blocking, so that a pipe or a device under a settings file's name cannot hang us.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int err = errno;
        result.status = err == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = Describe("无法打开", path, err);
        return result;
    }
    struct stat st {};
    const auto refuse = [&](std::string why) {
        ::close(fd);
        result.status = ReadStatus::Failed;
        result.error = std::move(why);
        return result;
    };
    if (fstat(fd, &st) != 0) return refuse(Describe("无法读取", path, errno));
    if (S_ISDIR(st.st_mode)) return refuse(Describe("无法读取", path, EISDIR));
    if (!S_ISREG(st.st_mode)) return refuse("无法读取 " + path + "：不是普通文件");
    if (st.st_size > kMaxReadSize) return refuse("无法读取 " + path + "：文件过大（超过 4 MB）");
    result.content.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            result.status = ReadStatus::Failed;
            result.content.clear();
            result.error = Describe("无法读取", path, err);
            return result;
        }
        if (n == 0) break;
        result.content.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

IoResult WriteFileAtomically(const std::string& path, std::string_view data, Durability durability,
                             const FileStamp* unchangedSince) {
    const std::string target = ResolveTarget(path);
    if (target != path) {
        // A link is followed only to a regular file of our own (dotfile managers link
        // settings files); a save must never replace a device, a folder, a file of
        // another user, or make a file wherever a dangling link points.
        struct stat st {};
        if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            return IoResult::Fail("无法保存 " + path + "：它是指向 " + target +
                                  " 的链接，而那里不是属于当前用户的普通文件；文件未作更改");
    }
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));

    std::string temp;
    const int fd = CreateBeside(target, temp);
    if (fd < 0) return IoResult::Fail(Describe("无法在旁边新建文件以保存", path, errno));

    auto fail = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return IoResult::Fail(Describe(what, path, err));
    };

    // A new file got the usual mode from the umask when it was made; a replaced one keeps its own.
    struct stat old {};
    if (stat(target.c_str(), &old) == 0 && fchmod(fd, old.st_mode & 07777) != 0)
        return fail("无法设置新文件的权限");
    if (!WriteAll(fd, data)) return fail("无法写入");
    if (durability == Durability::Flushed && fsync(fd) != 0) return fail("无法写入磁盘");
    struct stat mine {};
    if (fstat(fd, &mine) != 0) return fail("无法读取新文件的信息");
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return IoResult::Fail(Describe("无法写入", path, err));
    }
    // The flush took a while; an editor may have saved meanwhile. Theirs stands.
    const auto theirsStands = [&] {
        ::unlink(temp.c_str());
        IoResult changed = IoResult::Fail(path + " 在保存时被其他程序修改");
        changed.changedOnDisk = true;
        return changed;
    };
    if (unchangedSince && StampOf(target) != *unchangedSince) return theirsStands();
    // An editor's save can still land between that look and the rename. Exchanged
    // instead of renamed, the file we replace is at hand afterwards: when it is not
    // the one we read, it is put back and ours dropped.
    if (unchangedSince && unchangedSince->exists) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
            if (StampOf(temp) != *unchangedSince) {
                ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
                return theirsStands();
            }
            ::unlink(temp.c_str());
        } else if ((errno == EINVAL || errno == ENOSYS) && ::rename(temp.c_str(), target.c_str()) == 0) {
            // A file system that cannot exchange: the plain rename, as before.
        } else {
            int err = errno;
            ::unlink(temp.c_str());
            return IoResult::Fail(Describe("无法替换", path, err));
        }
    } else if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return IoResult::Fail(Describe("无法替换", path, err));
    }
    if (durability == Durability::Flushed) {
        // The rename itself must reach the disk too.
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            fsync(dfd);
            ::close(dfd);
        }
    }
    IoResult done = IoResult::Ok();
    done.written = {true, static_cast<unsigned long long>(mine.st_dev), static_cast<unsigned long long>(mine.st_ino),
                    static_cast<long long>(mine.st_size),
                    static_cast<long long>(mine.st_mtim.tv_sec) * 1000000000LL + mine.st_mtim.tv_nsec};
    return done;
}

IoResult WriteReadable(const std::string& path, std::string_view data, Durability durability,
                       const FileStamp* unchangedSince) {
    if (static_cast<long long>(data.size()) > kMaxReadSize)
        return IoResult::Fail("无法保存 " + path + "：设置将超过 4 MB，保存后无法再读取；文件未作更改，请删减过长的内容");
    return WriteFileAtomically(path, data, durability, unchangedSince);
}

std::string XdgBaseFolder(std::string_view variableValue, std::string_view home, std::string_view fallback) {
    if (!variableValue.empty() && variableValue[0] == '/') return std::string(variableValue);
    return JoinPath(home, fallback);
}

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

int RemoveStaleNewFiles(const std::string& folder, std::initializer_list<const char*> names) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view file = entry->d_name;
        bool stale = false;
        for (const char* name : names) {
            const std::string_view base = name;
            if (file.size() <= base.size() + 1 || file.substr(0, base.size()) != base) continue;
            const std::string_view rest = file.substr(base.size());
            const std::size_t infix = std::strlen(kNewFileInfix);
            if (rest.substr(0, infix) != kNewFileInfix) continue;
            // "<pid>-<n>" and nothing else: a name of ours, never a person's backup
            const std::string_view tail = rest.substr(infix);
            const std::size_t dash = tail.find('-');
            const auto digits = [](std::string_view d) {
                return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
            };
            stale = stale || (dash != std::string_view::npos && digits(tail.substr(0, dash)) &&
                              digits(tail.substr(dash + 1)));
        }
        if (!stale) continue;
        const std::string path = JoinPath(folder, file);
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

}  // namespace varnholm
