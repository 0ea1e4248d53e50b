// Reading and writing a full board (12 + 340 cells with hotkeys, CJK titles
// and long paths) and 1,000 timed runs, in memory and through a file. The
// floors are the plain copy of the same bytes and the plain file write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/NullPorts.h"
#include "settings/SettingsFiles.h"

using namespace varnholm;

namespace {

Board FullBoard() {
    Board board;
    ResetToDefaults(board);
    const std::string longDir = "/home/用户/文档/projects/a-rather-long-folder-name/and/some/more/levels/";
    for (int row = 0; row < kFunctionKeyCount; ++row)
        board.functionRow[row] = {longDir + "program-" + std::to_string(row), CellKind::File,
                                  "功能键程序" + std::to_string(row), {static_cast<std::uint16_t>(0x70 + row), 6},
                                  CellHotkeyId(kFunctionRowGroup, 1, row)};
    for (int page = 1; page <= kPageCount; ++page)
        for (int slot = 0; slot < kSlotsPerPage; ++slot)
            board.GridCell(page, slot) = {longDir + "页面" + std::to_string(page) + "/文件-" + std::to_string(slot) + ".odt",
                                          CellKind::File, "中文标题 " + std::to_string(slot),
                                          {static_cast<std::uint16_t>(0x41 + slot % 26), 3},
                                          CellHotkeyId(kGridGroup, page, slot)};
    for (int i = 0; i < kPageCount; ++i) board.pageTitles[i] = "页面标题" + std::to_string(i);
    return board;
}

TimedRunList ThousandRuns() {
    TimedRunList list(1000);
    for (int i = 0; i < 1000; ++i) {
        TimedRun& run = list[i];
        run.commandOrApplication = "/usr/local/bin/任务-" + std::to_string(i) + " --quiet";
        run.title = "定时任务 " + std::to_string(i);
        run.description = "每天早上运行的备份任务";
        run.workMode = i % 3;
        run.workMonth.fill(1);
        run.workDay.fill(1);
        run.workHour[8] = run.workHour[20] = 1;
        run.workMinute[i % 60] = 1;
    }
    return list;
}

// The process id keeps simultaneous runs apart, and the name keeps the benchmarks of one run
// apart.
std::string TempPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/varnholm-bench-" + std::to_string(getpid()) + "-" + name;
}

const Board& TheBoard() {
    static const Board board = FullBoard();
    return board;
}
const std::string& BoardDoc() {
    static const std::string doc = BoardFile::Document(TheBoard());
    return doc;
}

void BM_Floor_CopyBoardBytes(benchmark::State& state) {
    for (auto _ : state) {
        std::string copy = BoardDoc();
        // Letting the pointer escape stops the compiler from dropping the unused copy.
        benchmark::DoNotOptimize(copy.data());
    }
    // Set after the loop, when the iteration count is final, so the report can show bytes per
    // second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BoardDoc().size()));
}

void BM_WriteBoard_Memory(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BoardFile::Document(TheBoard()));
}

void BM_ReadBoard_Memory(benchmark::State& state) {
    for (auto _ : state) {
        Board board;
        ResetToDefaults(board);
        benchmark::DoNotOptimize(BoardFile::ApplyDocument(BoardDoc(), board).result.ok);
    }
}

void BM_Floor_WriteRawFileUnflushed(benchmark::State& state) {
    const std::string path = TempPath("raw.xml");
    // Uses the same bytes and durability as BM_WriteBoard_FileUnflushed, so the two can be
    // compared directly.
    for (auto _ : state) WriteFileAtomically(path, BoardDoc(), Durability::Unflushed);
    unlink(path.c_str());
}

void BM_WriteBoard_FileUnflushed(benchmark::State& state) {
    const std::string path = TempPath("shortcuts.xml");
    for (auto _ : state) BoardFile::Write(TheBoard(), path, Durability::Unflushed);
    unlink(path.c_str());
}

void BM_WriteBoard_FileFlushed(benchmark::State& state) {
    const std::string path = TempPath("shortcuts-flushed.xml");
    for (auto _ : state) BoardFile::Write(TheBoard(), path, Durability::Flushed);
    unlink(path.c_str());
}

void BM_ReadBoard_File(benchmark::State& state) {
    const std::string path = TempPath("shortcuts-read.xml");
    BoardFile::Write(TheBoard(), path, Durability::Unflushed);
    for (auto _ : state) {
        Board board;
        ResetToDefaults(board);
        benchmark::DoNotOptimize(BoardFile::Read(path, board).result.ok);
    }
    unlink(path.c_str());
}

void BM_WriteTimed_Memory(benchmark::State& state) {
    const TimedRunList list = ThousandRuns();
    for (auto _ : state) benchmark::DoNotOptimize(TimedRunsFile::Document(list));
}

void BM_ReadTimed_Memory(benchmark::State& state) {
    const std::string doc = TimedRunsFile::Document(ThousandRuns());
    for (auto _ : state) {
        TimedRunList list;
        benchmark::DoNotOptimize(TimedRunsFile::Parse(doc, list).ok);
    }
}

void BM_WriteTimed_FileUnflushed(benchmark::State& state) {
    const TimedRunList list = ThousandRuns();
    const std::string path = TempPath("timeExecutes.xml");
    for (auto _ : state) TimedRunsFile::Write(list, path, Durability::Unflushed);
    unlink(path.c_str());
}

void BM_WriteTimed_FileFlushed(benchmark::State& state) {
    const TimedRunList list = ThousandRuns();
    const std::string path = TempPath("timeExecutes-flushed.xml");
    for (auto _ : state) TimedRunsFile::Write(list, path, Durability::Flushed);
    unlink(path.c_str());
}

void BM_ReadTimed_File(benchmark::State& state) {
    const std::string path = TempPath("timeExecutes-read.xml");
    TimedRunsFile::Write(ThousandRuns(), path, Durability::Unflushed);
    for (auto _ : state) {
        TimedRunList list;
        benchmark::DoNotOptimize(TimedRunsFile::Read(path, list).ok);
    }
    unlink(path.c_str());
}

}  // namespace

// Without a Unit this one reports in nanoseconds, the library's default; the rest report in
// microseconds.
BENCHMARK(BM_Floor_CopyBoardBytes);
BENCHMARK(BM_WriteBoard_Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBoard_Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_WriteRawFileUnflushed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBoard_FileUnflushed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBoard_FileFlushed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBoard_File)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTimed_Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTimed_Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTimed_FileUnflushed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTimed_FileFlushed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTimed_File)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
