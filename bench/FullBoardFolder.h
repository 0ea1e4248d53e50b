#pragma once
// A folder for the launcher a benchmark starts: a copy of the launcher, no
// question at start (an autostart entry, the tray's word already told), and
// a board with every cell in use.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "settings/SettingsFiles.h"

namespace varnholm::bench {

// Empty when the board could not be written.
inline std::filesystem::path FullBoardFolder(const std::string& tag, const std::string& launcher) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("varnholm-" + tag + "-" + std::to_string(getpid()));
    fs::create_directories(dir / "config/autostart");
    std::ofstream(dir / "config/autostart/Varnholm.desktop") << "[Desktop Entry]\n";
    std::ofstream(dir / ".no-tray-told") << "told\n";
    fs::copy_file(launcher, dir / "varnholm", fs::copy_options::overwrite_existing);
    Board board;
    ResetToDefaults(board);
    const char* targets[] = {"/etc/hosts", "/etc/passwd", "/usr/bin/env", "/etc/os-release"};
    for (int row = 0; row < kFunctionKeyCount; ++row)
        board.functionRow[row] = {targets[row % 4], CellKind::File, "功能 " + std::to_string(row), {0, 0}, 0};
    for (int flat = 0; flat < kGridCellCount; ++flat)
        board.grid[flat] = {targets[flat % 4], CellKind::File, "单元格 " + std::to_string(flat), {0, 0}, 0};
    if (!BoardFile::Write(board, (dir / kBoardFileName).string()).ok) return {};
    return dir;
}

}  // namespace varnholm::bench
