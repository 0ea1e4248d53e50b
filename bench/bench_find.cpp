// One keystroke of find as you type over a full board (352 cells with Chinese
// titles) and 2,000 applications, beside a floor: one pass over the same
// entries that looks at each title once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Launcher.h"
#include "platform/NullPorts.h"

using namespace varnholm;

namespace {

struct Fixture {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "varnholm-bench-find";
    ports::RecordingWindow window;
    ports::RecordingView view;
    ports::ScriptedMessages messages;
    ports::RecordingOpener opener;
    ports::FakeHotkeys hotkeys;
    ports::RecordingAutostart autostart;
    ports::NoOldEntries oldEntries;
    ports::FixedClock clock;
    ports::FakeDisk disk;
    ports::NoDownloads downloads;
    // Declared after the ports it is built from, so it is destroyed before them.
    std::unique_ptr<Launcher> core;
    // Kept here as well as handed to the launcher, because the floor walks this copy.
    std::vector<InstalledApp> apps;

    Fixture() {
        std::filesystem::create_directories(dir);
        Board board;
        ResetToDefaults(board);
        const char* words[] = {"文档", "记事本", "浏览器", "终端", "计算器", "图片", "音乐", "视频"};
        for (int row = 0; row < kFunctionKeyCount; ++row)
            board.functionRow[row] = {"/usr/bin/tool" + std::to_string(row), "FILE", std::string(words[row % 8]) + "工具", {0, 0}, 0};
        for (int page = 1; page <= kPageCount; ++page)
            for (int slot = 0; slot < kSlotsPerPage; ++slot)
                board.GridCell(page, slot) = {"/home/user/项目/program-" + std::to_string(page * 100 + slot), "FILE",
                                              std::string(words[(page + slot) % 8]) + std::to_string(slot), {}, 0};
        BoardFile::Write(board, (dir / "shortcuts.xml").string());
        autostart.exists = true;
        core = std::make_unique<Launcher>(
            LauncherPorts{messages, opener, hotkeys, autostart, oldEntries, clock, downloads, disk}, "/bin/true", dir.string());
        core->ShowIn(window, view);
        core->Start();
        for (int i = 0; i < 2000; ++i)
            apps.push_back({"Application Number " + std::to_string(i) + (i % 3 ? " 编辑器" : " Viewer"), "",
                            "/usr/share/applications/app" + std::to_string(i) + ".desktop",
                            "/usr/bin/app-" + std::to_string(i), "application-x-executable"});
        core->SetApplications(apps);
        core->Find("warm");  // the initials of every title, once
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

// Built by whichever benchmark asks first and destroyed at exit, which also removes the folder.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_KeystrokeFullBoardAndTwoThousandApps(benchmark::State& state) {
    Fixture& f = Shared();
    const char* queries[] = {"f", "fx", "wd", "app", "编辑", "zzq"};
    std::size_t i = 0;
    // The queries take turns, the seventh pass using the first again, so the result is an average
    // over all six and not the cost of a single one.
    for (auto _ : state) benchmark::DoNotOptimize(f.core->Find(queries[i++ % 6]));
}
BENCHMARK(BM_KeystrokeFullBoardAndTwoThousandApps);

void BM_FloorOnePassOverTheEntries(benchmark::State& state) {
    Fixture& f = Shared();
    const Board& board = f.core->board();
    for (auto _ : state) {
        std::size_t sum = 0;
        for (const Cell& cell : board.grid) sum += cell.title.size();
        for (const Cell& cell : board.functionRow) sum += cell.title.size();
        for (const InstalledApp& app : f.apps) sum += app.name.size();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FloorOnePassOverTheEntries);

}  // namespace

BENCHMARK_MAIN();
