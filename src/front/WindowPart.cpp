#include "front/WindowPart.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// The window part's image, placed in the executable by the build.
extern "C" const unsigned char varnholm_window_image[];
extern "C" const unsigned char varnholm_window_image_end[];

namespace varnholm {
namespace {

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

}  // namespace

int RunWindowPart(int argc, char** argv) {
    const std::size_t size = static_cast<std::size_t>(varnholm_window_image_end - varnholm_window_image);
    // A file in memory only: nothing on disk to go stale, be replaced or be left behind.
    const int fd = memfd_create("varnholm-window", MFD_CLOEXEC);
    if (fd < 0) return Fail(std::string("memfd_create: ") + std::strerror(errno));
    if (!WriteAll(fd, varnholm_window_image, size)) return Fail(std::string("write: ") + std::strerror(errno));
    LetGo(varnholm_window_image, varnholm_window_image_end);
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // Bound lazily, as any program's own calls are: most of the part's calls into Qt are made
    // only by boxes and commands the start never reaches, and binding them all first costs
    // several million instructions on the way to the first paint.
    void* part = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!part) return Fail(dlerror());
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(dlsym(part, "varnholm_window_main"));
    if (!entry) return Fail(dlerror());
    // The part stays loaded to the end: its objects live until exit.
    return entry(argc, argv);
}

}  // namespace varnholm
