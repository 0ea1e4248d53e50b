#pragma once
// The varnholm-files companion command: checks and normalises shortcuts.xml
// and timeExecutes.xml with the launcher's own reading and writing code.
#include <iosfwd>
#include <string>
#include <vector>

#include "board/Board.h"
#include "timedruns/TimedRun.h"

namespace varnholm {

// Runs one command line (without the program name); returns the exit code.
int RunFilesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string BoardJson(const Board& board, const std::array<std::string, kPageCount>& tabLabels);
std::string TimeExecutesJson(const TimedRunList& list);

// A JSON string literal; invalid UTF-8 becomes U+FFFD so the output stays valid JSON.
std::string JsonString(std::string_view text);

}  // namespace varnholm
