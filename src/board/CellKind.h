#pragma once
// What a cell holds: a file (a program, a document), a folder or a web
// address. The board file spells it FILE, FOLDER or SITE; a spelling that is
// none of these (a file written elsewhere, a later version) is kept as it
// stands, so a save writes back what was read.
#include <string>
#include <string_view>
#include <utility>

namespace varnholm {

class CellKind {
public:
    enum Value { File, Folder, Site, Other };

    CellKind() = default;
    CellKind(Value value) : value_(value), spelling_(SpellingOf(value)) {}
    // From the file's spelling.
    CellKind(std::string spelling) : value_(ValueOf(spelling)), spelling_(std::move(spelling)) {}
    CellKind(const char* spelling) : CellKind(std::string(spelling)) {}

    Value value() const { return value_; }
    // As the board file writes it.
    const std::string& spelling() const { return spelling_; }

    // Other holds an empty cell's kind and every unknown spelling alike; spelling() tells them apart.
    bool operator==(Value value) const { return value_ == value; }
    // Two unknown kinds are the same only when spelt alike.
    friend bool operator==(const CellKind& a, const CellKind& b) { return a.spelling_ == b.spelling_; }

private:
    static const char* SpellingOf(Value value) {
        switch (value) {
            case File: return "FILE";
            case Folder: return "FOLDER";
            case Site: return "SITE";
            default: return "";
        }
    }
    static Value ValueOf(std::string_view spelling) {
        if (spelling == "FILE") return File;
        if (spelling == "FOLDER") return Folder;
        if (spelling == "SITE") return Site;
        return Other;
    }

    Value value_ = Other;
    std::string spelling_;  // an empty cell has none
};

}  // namespace varnholm
