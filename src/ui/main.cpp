// The window part's entry, called by the program's front once it knows a
// window is to be shown (or the board's bindings printed).
#include "ui/Application.h"

extern "C" __attribute__((visibility("default"))) int varnholm_window_main(int argc, char** argv) {
    return varnholm::RunApplication(argc, argv);
}
