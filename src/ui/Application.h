#pragma once
// The composition root of the window part: sets up Qt, the data folder, the
// adapters, the core and the window, and runs the event loop.

namespace varnholm {

int RunApplication(int argc, char** argv);

}  // namespace varnholm
