#pragma once
// Reading and writing of the two settings files, shortcuts.xml and
// timeExecutes.xml. Holds no state.
#include <string>
#include <vector>
#include <string_view>

#include "board/Board.h"
#include "common/FileIo.h"
#include "timedruns/TimedRun.h"

namespace varnholm {

inline constexpr const char* kBoardFileName = "shortcuts.xml";
inline constexpr const char* kTimeExecutesFileName = "timeExecutes.xml";

// A cell's hotkey as a record of shortcuts.xml gives it.
struct CellHotkeyRecord {
    HotkeyCode code;
    std::int32_t id = 0;
    friend bool operator==(const CellHotkeyRecord&, const CellHotkeyRecord&) = default;
};

// What reading shortcuts.xml found beyond the board itself (titles, cells and
// options are in the board): the hotkeys of the cells in use, in the file's
// order, for the caller to register when it chooses (of two records with one
// id, the first registered wins).
struct BoardRead {
    IoResult result;
    std::vector<CellHotkeyRecord> hotkeys;
};

// shortcuts.xml: the board.
struct BoardFile {
    // The whole board as the document written to shortcuts.xml.
    static std::string Document(const Board& board);
    static IoResult Write(const Board& board, const std::string& fullPath,
                          Durability durability = Durability::Flushed, const FileStamp* unchangedSince = nullptr);

    // Applies a shortcuts.xml document onto the board as it is, clearing
    // nothing first. A document that cannot be parsed changes nothing.
    static BoardRead ApplyDocument(std::string_view document, Board& board, const std::string& name = kBoardFileName);
    static BoardRead Read(const std::string& fullPath, Board& board);
};

// timeExecutes.xml: the timed runs.
struct TimedRunsFile {
    static std::string Document(const TimedRunList& list);
    // Replaces the list with the document's records; on a parse error the
    // list is left as it was.
    static IoResult Parse(std::string_view document, TimedRunList& list, const std::string& name = kTimeExecutesFileName);
    // A missing file leaves the list as it is and is not an error.
    static IoResult Load(TimedRunList& list, std::string_view dataDir, std::string_view fileName);
    static IoResult Read(const std::string& fullPath, TimedRunList& list);
    static IoResult Write(const TimedRunList& list, const std::string& fullPath,
                          Durability durability = Durability::Flushed, const FileStamp* unchangedSince = nullptr);
    static IoResult Save(const TimedRunList& list, std::string_view dataDir, std::string_view fileName);
};

}  // namespace varnholm
