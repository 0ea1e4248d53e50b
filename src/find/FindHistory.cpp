#include "find/FindHistory.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace varnholm {
namespace {

bool Storable(std::string_view text) {
    return !text.empty() && text.size() <= 1024 && text.find_first_of("\t\n\r") == std::string_view::npos;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void FindHistory::Record(std::string_view query, std::string_view target, std::time_t now) {
    if (!Storable(query) || !Storable(target)) return;
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.query == query && e.target == target; });
    if (it != entries_.end()) {
        it->count = std::min(it->count + 1, 1000000);
        it->last = now;
        return;
    }
    entries_.push_back({std::string(query), std::string(target), 1, now});
    if (entries_.size() > kMostEntries) {
        // The one used longest ago goes.
        entries_.erase(std::min_element(entries_.begin(), entries_.end(),
                                        [](const Entry& a, const Entry& b) { return a.last < b.last; }));
    }
}

double FindHistory::Weight(std::string_view query, std::string_view target, std::time_t now) const {
    for (const Entry& e : entries_) {
        if (e.query != query || e.target != target) continue;
        // Each use counts, and counts half as much for every two weeks since the last.
        const double days = std::max(0.0, std::difftime(now, e.last) / 86400.0);
        return e.count * std::pow(0.5, days / 14.0);
    }
    return 0;
}

std::string FindHistory::Text() const {
    std::string text;
    for (const Entry& e : entries_)
        text += std::to_string(e.count) + "\t" + std::to_string(static_cast<long long>(e.last)) + "\t" + e.query + "\t" +
                e.target + "\n";
    return text;
}

FindHistory FindHistory::FromText(std::string_view text) {
    FindHistory history;
    if (text.size() > kLongestFile) return history;
    std::size_t start = 0;
    while (start < text.size() && history.entries_.size() < kMostEntries) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::string_view parts[4];
        std::size_t at = 0, n = 0;
        for (; n < 4; ++n) {
            const std::size_t tab = n < 3 ? line.find('\t', at) : line.size();
            if (tab == std::string_view::npos) break;
            parts[n] = line.substr(at, tab - at);
            at = tab + 1;
        }
        Entry e;
        long long last = 0;
        if (n < 4 || !ParseNumber(parts[0], e.count) || e.count <= 0 || !ParseNumber(parts[1], last) ||
            !Storable(parts[2]) || !Storable(parts[3]))
            continue;
        e.last = static_cast<std::time_t>(last);
        e.query = std::string(parts[2]);
        e.target = std::string(parts[3]);
        history.entries_.push_back(std::move(e));
    }
    return history;
}

}  // namespace varnholm
