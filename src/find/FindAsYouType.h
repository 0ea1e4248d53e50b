#pragma once
// Finding cells and installed applications from a few typed letters: case
// does not matter, letters may be apart but in order ("fx" finds Firefox),
// and Chinese titles match by their pinyin initials too ("wd" finds 文档).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"

namespace varnholm {

struct Findable {
    enum class Kind { Cell, Application } kind = Kind::Cell;
    std::string title;
    std::string otherName; // an application's name in the session's language, when the title is another
    std::string target;    // a cell's path; an application's .desktop file
    std::string fileName;  // the last part of the target, without its extension
    std::string initials;  // pinyin initials of the title ("wd" for 文档), lower case
    std::string icon;      // an application's theme icon name
    ButtonRef button;      // a cell's button and page
    int page = 0;
};

struct Found {
    const Findable* entry;
    int score;
};

// How well `query` matches `text`, 0 for not at all. Both are compared without
// letter case; a match at the start, then at word starts, then close together scores more.
int MatchScore(std::string_view query, std::string_view text);

// The best matches, best first, at most `limit`: title and initials count,
// the file name most; a cell beats an application of the same score.
std::vector<Found> Rank(std::string_view query, const std::vector<Findable>& entries, std::size_t limit = 10);

// The cells of a board that are in use, function row first, then pages 1 to 10;
// `initialsOf` gives a title's pinyin initials (a cache, in the core).
template <typename InitialsOf>
std::vector<Findable> CellEntries(const Board& board, InitialsOf&& initialsOf);

std::string FileNameOf(std::string_view path);

template <typename InitialsOf>
std::vector<Findable> CellEntries(const Board& board, InitialsOf&& initialsOf) {
    std::vector<Findable> cells;
    const auto add = [&](const Cell& cell, ButtonRef button, int page) {
        if (!cell.InUse()) return;
        Findable f;
        f.kind = Findable::Kind::Cell;
        f.title = cell.title;
        f.target = cell.path;
        f.fileName = FileNameOf(cell.path);
        f.initials = initialsOf(cell.title);
        f.button = button;
        f.page = page;
        cells.push_back(std::move(f));
    };
    for (int row = 0; row < kFunctionKeyCount; ++row) add(board.functionRow[row], {kFunctionRowGroup, row}, 0);
    for (int page = 1; page <= kPageCount; ++page)
        for (int slot = 0; slot < kSlotsPerPage; ++slot) add(board.GridCell(page, slot), {kGridGroup, slot}, page);
    return cells;
}

// "3·A": page and key, the function row as "F5".
std::string CellPlace(const Findable& cell);
// The same for a screen reader: "第 3 页 A", "第 10 页 Q", "F5".
std::string SpokenPlace(ButtonRef button, int page);

// Pinyin initials of a title's Chinese characters (others kept as they are),
// lower case, as ICU's Han-Latin transliteration gives them (a table made from
// it at build time: find/PinyinTable.h). Thread-safe.
std::string PinyinInitials(std::string_view title);

}  // namespace varnholm
