#pragma once
// What the user opened from the find list for what he typed: rows opened
// often and lately come first next time the same text is typed. Kept in a
// small file of its own in the data folder, bounded; a broken line is passed over.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace varnholm {

class FindHistory {
public:
    static constexpr std::size_t kMostEntries = 300;
    static constexpr std::size_t kLongestFile = 64 * 1024;
    static constexpr const char* kFileName = ".find-history";

    // `target` (a cell's path, an application's .desktop file) was opened for `query`.
    void Record(std::string_view query, std::string_view target, std::time_t now);
    // How much the history favours `target` for `query`: 0 for never, more for often and lately.
    double Weight(std::string_view query, std::string_view target, std::time_t now) const;

    // One line a record: count, last time, the typed text, the target, tab apart.
    std::string Text() const;
    // Lines that are not records (or hold a tab or line end where none can be) are passed over.
    static FindHistory FromText(std::string_view text);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string query;
        std::string target;
        int count = 0;
        std::time_t last = 0;
    };
    std::vector<Entry> entries_;
};

}  // namespace varnholm
