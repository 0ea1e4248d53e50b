// The launch target of the latency benchmark: writes the monotonic time at
// which it started to the FIFO named by VARNHOLM_BENCH_FIFO, then exits.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fifo = std::getenv("VARNHOLM_BENCH_FIFO");
    if (!fifo) return 1;
    const int fd = open(fifo, O_WRONLY);
    if (fd < 0) return 1;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (write(fd, line, static_cast<size_t>(n)) != n) return 1;
    close(fd);
    return 0;
}
