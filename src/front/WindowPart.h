#pragma once
// The window part (Qt, the widgets, the X11 adapters) is a shared object
// carried inside the executable, so a copy of the one file in any folder
// still runs with that folder's files. It is loaded only when a window is to be shown.

namespace varnholm {

// Loads the window part and runs it with the program's arguments; its exit code.
int RunWindowPart(int argc, char** argv);

}  // namespace varnholm
