// Draws the program's icon into PNG files for the icon theme at install:
// the same picture as the window icon.  usage: make_icons OUTPUT_DIR
#include <QDir>
#include <QImage>
#include <cstdio>

#include "ui/cells/CellIcons.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_DIR\n");
        return 64;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QString("%1/%2x%2/apps").arg(argv[1]).arg(size);
        QDir().mkpath(dir);
        if (!varnholm::ProgramIcon(size).save(dir + "/varnholm.png")) return 1;
    }
    return 0;
}
