#pragma once
#include <string>

namespace varnholm {

// Removes the file-manager entries "添加到'Tarvesk'" that an old layout left
// behind (Nautilus scripts, KDE service menus). Failures are ignored.
void RemoveOldContextMenuEntries(const std::string& home, const std::string& xdgDataHome);

}  // namespace varnholm
