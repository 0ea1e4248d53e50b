#pragma once
// The application: owns the board and the timed runs for the life of the process.
#include <string>

#include "board/Board.h"
#include "timedruns/TimeExecute.h"

namespace varnholm {

class CQueltApp {
public:
    Board board;
    TimeExecuteList timeExecutes;
    std::string executablePath;

    int InitInstance(int argc, char** argv);
};

}  // namespace varnholm
