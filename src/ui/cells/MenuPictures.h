#pragma once
// Our own 19 x 19 pictures for the cell command menu.
#include <QIcon>

namespace varnholm {

enum class MenuPicture { Cut, Copy, Paste, Clear, LinkFile, LinkFolder, LinkSite };

QIcon MenuIcon(MenuPicture picture);

}  // namespace varnholm
