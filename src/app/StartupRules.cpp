#include "app/StartupRules.h"

#include <filesystem>

#include "common/FileIo.h"
#include "settings/SettingsFiles.h"

namespace varnholm {

bool AdoptSettingsFiles(const std::string& executableFolder, const std::string& dataFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // When the data folder does not exist yet, this yields false instead of throwing, and the copy
    // goes on.
    if (fs::equivalent(executableFolder, dataFolder, ec)) return false;
    const char* names[] = {kBoardFileName, kTimeExecutesFileName};
    bool any = false;
    // Both names are checked before anything is written, so one file already in the data folder
    // stops the whole copy.
    for (const char* name : names) {
        if (fs::exists(JoinPath(dataFolder, name), ec)) return false;  // the per-user files already live there
        any = any || fs::is_regular_file(JoinPath(executableFolder, name), ec);
    }
    if (!any) return false;
    fs::create_directories(dataFolder, ec);
    bool copied = false;
    for (const char* name : names) {
        const std::string from = JoinPath(executableFolder, name);
        if (!fs::is_regular_file(from, ec)) continue;
        // Through the same atomic write as every save: a copy is whole or absent.
        const ReadResult file = ReadWholeFile(from);
        if (file.status == ReadStatus::Ok && WriteFileAtomically(JoinPath(dataFolder, name), file.content).ok)
            copied = true;
    }
    const fs::path icons = fs::path(executableFolder) / "icons";
    // Icons follow only after a settings file was copied; a failed icon copy leaves the result
    // unchanged.
    if (copied && fs::is_directory(icons, ec)) {
        fs::create_directories(fs::path(dataFolder) / "icons", ec);
        for (const fs::directory_entry& entry : fs::directory_iterator(icons, ec))
            if (entry.is_regular_file(ec))
                fs::copy_file(entry.path(), fs::path(dataFolder) / "icons" / entry.path().filename(),
                              fs::copy_options::skip_existing, ec);
    }
    return copied;
}

std::array<Rect, kFunctionKeyCount> FunctionRowRects(int clientWidth, int clientHeight) {
    const int w = clientWidth / 12;
    // The division leaves up to 11 pixels over, split between both sides: width 1000 gives keys of
    // 83 and a left margin of 2.
    const int x0 = (clientWidth - 12 * w) / 2;
    std::array<Rect, kFunctionKeyCount> rects;
    for (int j = 0; j < kFunctionKeyCount; ++j) rects[j] = {x0 + j * w, 40, x0 + (j + 1) * w, clientHeight / 5 + 40};
    return rects;
}

std::array<Rect, kSlotsPerPage> GridRects(int tabWidth, int tabHeight) {
    const int w = tabWidth / 12;
    // The top 25 pixels stay clear and three rows share the rest: height 325 gives rows of 100,
    // the last from 225 to 325.
    const int h = (tabHeight - 25) / 3;
    const int x0 = (tabWidth - 12 * w) / 2;
    std::array<Rect, kSlotsPerPage> rects;
    for (int s = 0; s < kSlotsPerPage; ++s) {
        int column, row;
        if (s < 12) { column = s; row = 0; }
        else if (s < 24) { column = s - 12; row = 1; }
        else { column = s - 24 + 1; row = 2; }  // the bottom row starts one key to the right
        rects[s] = {x0 + column * w, row * h + 25, x0 + (column + 1) * w, (row + 1) * h + 25};
    }
    return rects;
}

}  // namespace varnholm
