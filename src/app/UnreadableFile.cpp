/*
 * Renames a file to a name stamped with local time, numbering it until a free one is found.
 */
#include "app/UnreadableFile.h"

#include <sys/stat.h>

#include <cstdio>

namespace varnholm {

std::string SetAsideUnreadableFile(const std::string& path, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".unreadable-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        struct stat st {};
        // lstat also counts a dangling link as taken; rename would silently replace a file already
        // bearing the name.
        if (lstat(candidate.c_str(), &st) == 0) continue;
        return std::rename(path.c_str(), candidate.c_str()) == 0 ? candidate : std::string();
    }
    return {};
}

}  // namespace varnholm
