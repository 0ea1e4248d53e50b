#pragma once
// A small icon theme in a test's folder: "red-square" by name in theme "Test"
// (an SVG: themes look for PNG and SVG files), a blue 16 x 16 square as a file.
#include <filesystem>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "platform/linux/DrawnIcons.h"

namespace varnholm::testing {

inline std::string SquareSvg(const char* colour) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect width=\"16\" height=\"16\" fill=\"" +
           std::string(colour) + "\"/></svg>\n";
}

inline std::string SquareXpm(const char* colour) {
    std::string xpm = "/* XPM */\nstatic char * square[] = {\n\"16 16 1 1\",\n\". c " + std::string(colour) + "\",\n";
    for (int row = 0; row < 16; ++row) xpm += std::string("\"................\"") + (row < 15 ? ",\n" : "};\n");
    return xpm;
}

struct IconThemeFolder {
    TempDir dir;
    IconThemeFolder() {
        std::filesystem::create_directories(dir / "icons/Test/16x16/apps");
        WriteText(dir / "icons/Test/index.theme",
                  "[Icon Theme]\nName=Test\nDirectories=16x16/apps\n\n[16x16/apps]\nSize=16\nType=Fixed\n");
        WriteText(dir / "icons/Test/16x16/apps/red-square.svg", SquareSvg("#FF0000"));
        WriteText(dir / "blue.xpm", SquareXpm("#0000FF"));
    }
    IconDrawingRequest Request(std::vector<std::string> names) const {
        return {20, "Test", "", {dir / "icons"}, {}, std::move(names)};
    }
};

}  // namespace varnholm::testing
