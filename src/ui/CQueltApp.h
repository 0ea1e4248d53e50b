#pragma once
// The application: sets up Qt, the data folder, the adapters, the window and
// the core, and runs the event loop.

namespace varnholm {

class CQueltApp {
public:
    int InitInstance(int argc, char** argv);
};

}  // namespace varnholm
