#pragma once
// Decisions of start-up that need no window: the data folder, the caption,
// where the buttons go.
#include <array>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "cells/ButtonGeometry.h"
#include "common/Text.h"
#include "desktop/DataFolder.h"

namespace varnholm {

// When the executable's folder cannot be written but holds the settings
// files, and the per-user folder has none yet, copies them (and the icon
// cache) there. Returns true when it copied, so the user can be told once.
bool AdoptSettingsFiles(const std::string& executableFolder, const std::string& dataFolder);

// The rectangles of the twelve function-key buttons in a client area of the
// given size, and of the 34 grid buttons inside the tab control.
std::array<Rect, kFunctionKeyCount> FunctionRowRects(int clientWidth, int clientHeight);
std::array<Rect, kSlotsPerPage> GridRects(int tabWidth, int tabHeight);

// Dialog units to pixels through the dialog font's base units.
struct DialogUnits {
    int baseX = 7;
    int baseY = 15;
    int X(int units) const { return units * baseX / 4; }
    int Y(int units) const { return units * baseY / 8; }
};

}  // namespace varnholm
