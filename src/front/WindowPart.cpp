#include "front/WindowPart.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "common/FileIo.h"
#include "common/Text.h"
#include "front/ElfBuildId.h"
#include "platform/linux/ProgramFolders.h"

// Where the package installs the part as a file of its own, from the executable's folder.
#ifndef VARNHOLM_PART_FOLDER
#define VARNHOLM_PART_FOLDER "../lib/varnholm"
#endif

// The window part's image, placed in the executable by the build.
extern "C" const unsigned char varnholm_window_image[];
extern "C" const unsigned char varnholm_window_image_end[];

namespace varnholm {
namespace {

constexpr const char* kPartFile = "varnholm-window.so";

int Fail(const std::string& what) {
    std::fputs(("varnholm: the window part could not be loaded: " + what + "\n").c_str(), stderr);
    return 70;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The image's pages were read once to be copied: they need not stay in this process's memory.
void LetGo(const unsigned char* begin, const unsigned char* end) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

// The part as a file of the same build as the image carried here, opened: beside the
// executable (a build folder) or where the package installs it. -1 when there is none.
int OpenPartFile(std::string_view image) {
    const std::string id = ElfBuildId(image);
    const std::string folder = FolderOf(ExecutablePath());
    if (id.empty() || folder.empty()) return -1;
    for (const std::string& path : {JoinPath(folder, kPartFile), JoinPath(JoinPath(folder, VARNHOLM_PART_FOLDER), kPartFile)}) {
        // Never waiting on a pipe of that name: only a plain file is read.
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        std::string head(64 * 1024, '\0');  // the notes come right after the headers
        const ssize_t n = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? pread(fd, head.data(), head.size(), 0) : -1;
        const std::string_view read = std::string_view(head).substr(0, n > 0 ? static_cast<std::size_t>(n) : 0);
        const std::uint64_t length = ElfLoadedLength(read);
        if (ElfBuildId(read) == id && length > 0 && static_cast<std::uint64_t>(st.st_size) >= length) return fd;
        close(fd);
    }
    return -1;
}

}  // namespace

int RunWindowPart(int argc, char** argv) {
    const std::size_t size = static_cast<std::size_t>(varnholm_window_image_end - varnholm_window_image);
    const std::string_view image(reinterpret_cast<const char*>(varnholm_window_image), size);
    // Bound lazily, as any program's own calls are: most of the part's calls into Qt are made
    // only by boxes and commands the start never reaches, and binding them all first costs
    // several million instructions on the way to the first paint.
    constexpr int kMode = RTLD_LAZY | RTLD_LOCAL;
    void* part = nullptr;
    // Installed beside the program, the part is mapped from the file as it is (the disk's
    // cache holds it from one start to the next) rather than copied in first. The very file
    // that was checked is loaded, by its descriptor.
    if (const int file = OpenPartFile(image); file >= 0) {
        part = dlopen(("/proc/self/fd/" + std::to_string(file)).c_str(), kMode);
        close(file);
    }
    if (!part) {
        // A file in memory only: nothing on disk to go stale, be replaced or be left behind.
        const int fd = memfd_create("varnholm-window", MFD_CLOEXEC);
        if (fd < 0) return Fail(std::string("memfd_create: ") + std::strerror(errno));
        if (!WriteAll(fd, varnholm_window_image, size)) return Fail(std::string("write: ") + std::strerror(errno));
        LetGo(varnholm_window_image, varnholm_window_image_end);
        part = dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), kMode);
        if (!part) return Fail(dlerror());
    }
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(dlsym(part, "varnholm_window_main"));
    if (!entry) return Fail(dlerror());
    // The part stays loaded to the end: its objects live until exit.
    return entry(argc, argv);
}

}  // namespace varnholm
