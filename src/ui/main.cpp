/*
 * Hands the command line to the application object and returns its result.
 */
#include "ui/CQueltApp.h"

int main(int argc, char** argv) {
    static varnholm::CQueltApp app;
    return app.InitInstance(argc, argv);
}
