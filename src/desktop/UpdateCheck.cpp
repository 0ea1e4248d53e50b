/*
 * Reads one integer out of an INI text and ranks a version number against kOwnVersion. ReadIniInt
 * scans by line and stops at the first matching key in a matching section; JudgeVersion is a pure
 * comparison that reads 0 as a failed check.
 */
#include "desktop/UpdateCheck.h"

#include <cctype>

#include "common/Text.h"

namespace varnholm {
namespace {

// The casts matter: isspace and tolower are undefined for negative char values, which UTF-8 bytes
// can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

int ReadIniInt(std::string_view text, std::string_view section, std::string_view key, int fallback) {
    // A UTF-8 byte order mark would otherwise hide a section header on the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // A header without "]" closes the current section and opens none.
            inSection = close != std::string_view::npos && SameName(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inSection || eq == std::string_view::npos || !SameName(Trim(line.substr(0, eq)), key)) continue;
        const std::string_view value = Trim(line.substr(eq + 1));
        // The first matching key decides, even when its value is no number.
        return HasLeadingNumber(value) ? ParseDecimal(value) : fallback;
    }
    return fallback;
}

UpdateOutcome JudgeVersion(int latest) {
    if (latest > kOwnVersion) return UpdateOutcome::Newer;
    if (latest == kOwnVersion) return UpdateOutcome::Current;
    // With an own version of 12, 13 is Newer, 12 Current, 11 Older; 0 would also count as Older
    // without this test.
    if (latest == 0) return UpdateOutcome::Failed;
    return UpdateOutcome::Older;
}

}  // namespace varnholm
