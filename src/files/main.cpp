/*
 * Passes the arguments after argv[0] to RunFilesCommand and exits with its result.
 */
#include <iostream>

#include "files/FilesCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return varnholm::RunFilesCommand(args, std::cout, std::cerr);
}
