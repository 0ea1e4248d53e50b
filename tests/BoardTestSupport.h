#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/NullPorts.h"
#include "settings/SettingsFiles.h"

namespace varnholm {
// Failures name a cell's kind as the file spells it.
inline void PrintTo(const CellKind& kind, std::ostream* out) { *out << '"' << kind.spelling() << '"'; }
}  // namespace varnholm

namespace varnholm::testing {


// The window's caption: the program's title (with its version), then what follows it.
inline std::string Caption(const std::string& rest) { return std::string(kProgramTitle) + "——" + rest; }

inline Board DefaultBoard() {
    Board board;
    ResetToDefaults(board);
    return board;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string DataFile(const char* name) { return std::string(VARNHOLM_TEST_DATA) + "/" + name; }

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // mkdtemp fills in the X's in place, hence a named, writable string.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnholm-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // The error_code overload reports a failed removal without throwing out of the destructor.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace varnholm::testing
