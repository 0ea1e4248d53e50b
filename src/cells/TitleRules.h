#pragma once
#include <string>
#include <string_view>

namespace varnholm {

// The caption a button shows for a title: at most 10 UTF-16 units, where each
// character beyond ASCII counts double once the title is too long, then "..".
std::string ShortenTitle(std::string_view title);

// The tooltip of a cell: the full title, a line break, the target.
std::string CellTooltip(std::string_view title, std::string_view path);

}  // namespace varnholm
