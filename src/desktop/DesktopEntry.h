#pragma once
// What a cell needs from a desktop entry (a .desktop file): the name to
// title it with. The interface is Chinese, so a Chinese name comes first.
#include <string>
#include <string_view>

namespace varnholm {

bool IsDesktopEntryPath(std::string_view path);

// From the [Desktop Entry] group: Name[zh_CN], else Name[zh], else Name; "" when none.
std::string DesktopEntryName(std::string_view content);

}  // namespace varnholm
