// One minute tick of the scheduler over 1,000 timed runs, beside a floor: one
// pass over the same records that reads a byte of each.
#include <benchmark/benchmark.h>

#include <ctime>

#include "timedruns/Scheduler.h"

using namespace varnholm;

namespace {

TimedRunList ThousandRuns() {
    TimedRunList list(1000);
    for (std::size_t i = 0; i < list.size(); ++i) {
        TimedRun& run = list[i];
        run.commandOrApplication = "/usr/bin/program-" + std::to_string(i);
        run.workMode = static_cast<int>(i % 3);
        run.workMonth.fill(1);
        run.workDay.fill(1);
        run.workHour[i % 24] = 1;
        run.workMinute[i % 60] = 1;
    }
    return list;
}

std::tm Noon() {
    std::tm t{};
    // Years count from 1900 and months from 0, so this is June 2026. Fields not set here stay
    // zero.
    t.tm_year = 126;
    t.tm_mon = 5;
    t.tm_mday = 15;
    t.tm_hour = 12;
    t.tm_min = 30;
    return t;
}

void BM_TickOverThousandRuns(benchmark::State& state) {
    const TimedRunList list = ThousandRuns();
    const std::tm now = Noon();
    for (auto _ : state) {
        int due = 0;
        for (const TimedRun& run : list) due += IsDue(run, now);
        benchmark::DoNotOptimize(due);
    }
}
BENCHMARK(BM_TickOverThousandRuns);

void BM_FloorOnePassOverThousandRuns(benchmark::State& state) {
    const TimedRunList list = ThousandRuns();
    for (auto _ : state) {
        int sum = 0;
        for (const TimedRun& run : list) sum += run.workMinute[30];
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FloorOnePassOverThousandRuns);

void BM_MinutesToCheckPerTick(benchmark::State& state) {
    MinuteCursor cursor;
    std::tm now = Noon();
    for (auto _ : state) {
        // The cursor keeps its state between passes. The minute goes from 59 back to 0 while the
        // hour stays at 12.
        now.tm_min = (now.tm_min + 1) % 60;
        benchmark::DoNotOptimize(cursor.MinutesToCheck(now));
    }
}
BENCHMARK(BM_MinutesToCheckPerTick);

}  // namespace

BENCHMARK_MAIN();
