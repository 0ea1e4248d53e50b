#pragma once
// Reading and writing of the two settings files, shortcuts.xml and
// timeExecutes.xml. Holds no state.
#include <string>
#include <string_view>

#include "board/Board.h"
#include "common/FileIo.h"
#include "timedruns/TimeExecute.h"

namespace varnholm {

inline constexpr const char* kBoardFileName = "shortcuts.xml";
inline constexpr const char* kTimeExecutesFileName = "timeExecutes.xml";

// What reading shortcuts.xml does beyond the board: the window labels its
// tabs, registers cell hotkeys and shows icons. Tests use a fake.
class BoardLoadTarget {
public:
    virtual ~BoardLoadTarget() = default;
    virtual void SetTabText(int tabIndex, const std::string& text) = 0;
    // Called for every cell record read, whatever its hotkey fields hold.
    virtual void RegisterCellHotkey(std::uint16_t modifiers, std::uint16_t virtualKeyCode,
                                    std::int32_t hotkeyId) = 0;
    virtual void RefreshIcons() = 0;
};

class CXML {
public:
    // The whole board as the document written to shortcuts.xml.
    static std::string BoardDocument(const Board& board);
    static IoResult WriteBoard(const Board& board, const std::string& fullPath,
                               Durability durability = Durability::Flushed, const FileStamp* unchangedSince = nullptr);
    // Writes the board to `fileName` in the board's data folder.
    static IoResult SaveBoard(const Board& board, std::string_view fileName);

    // Applies a shortcuts.xml document onto the board as it is, clearing
    // nothing first. A document that cannot be parsed changes nothing.
    static IoResult ApplyBoardDocument(std::string_view document, Board& board, BoardLoadTarget& target,
                                       const std::string& name = kBoardFileName);
    static IoResult ReadBoard(const std::string& fullPath, Board& board, BoardLoadTarget& target);

    static std::string TimeExecutesDocument(const TimeExecuteList& list);
    // Replaces the list with the document's records; on a parse error the
    // list is left as it was.
    static IoResult ParseTimeExecutes(std::string_view document, TimeExecuteList& list,
                                      const std::string& name = kTimeExecutesFileName);
    // A missing file leaves the list as it is and is not an error.
    static IoResult LoadTimeExecutes(TimeExecuteList& list, std::string_view dataDir, std::string_view fileName);
    static IoResult ReadTimeExecutes(const std::string& fullPath, TimeExecuteList& list);
    static IoResult WriteTimeExecutes(const TimeExecuteList& list, const std::string& fullPath,
                                      Durability durability = Durability::Flushed,
                                      const FileStamp* unchangedSince = nullptr);
    static IoResult SaveTimeExecutes(const TimeExecuteList& list, std::string_view dataDir,
                                     std::string_view fileName);
};

}  // namespace varnholm
