#include "find/FindAsYouType.h"

#include <algorithm>

#include "common/Text.h"
#include "common/Utf8.h"
#include "find/PinyinTable.h"

namespace varnholm {
namespace {

// Lower-case ASCII letters; other bytes as they are (Chinese compares exactly).
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A word also starts where a capital follows a small letter, as the F in "openFile"; text[i] must
// exist.
bool WordStart(std::string_view text, std::size_t i) {
    if (i == 0) return true;
    const char before = text[i - 1];
    return before == ' ' || before == '-' || before == '_' || before == '.' || before == '/' ||
           (before >= 'a' && before <= 'z' && text[i] >= 'A' && text[i] <= 'Z');
}

}  // namespace

// "fx" in "Firefox" scores 10: 9 for the f at the start, 1 for the x. "fi" scores 13, as the i
// adds 1 and 3 for following directly.
int MatchScore(std::string_view query, std::string_view text) {
    if (query.empty() || text.empty()) return 0;
    // Walks the text once, taking each query byte at its first chance; bonuses for
    // the start, word starts and runs of neighbours.
    int score = 0;
    std::size_t q = 0;
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < text.size() && q < query.size(); ++i) {
        if (Lower(text[i]) != Lower(query[q])) continue;
        int points = 1;
        if (i == 0) points += 8;
        else if (WordStart(text, i)) points += 5;
        // Without the npos test, last + 1 would wrap to 0 and give the first character a neighbour
        // bonus.
        if (last != std::string_view::npos && last + 1 == i) points += 3;
        score += points;
        last = i;
        ++q;
    }
    // Letters left over mean no match, whatever was scored so far.
    if (q < query.size()) return 0;
    if (text.size() == query.size()) score += 10;  // the whole text typed
    return score;
}

std::vector<Found> Rank(std::string_view query, const std::vector<Findable>& entries, std::size_t limit) {
    std::vector<Found> found;
    if (query.empty()) return found;
    for (const Findable& e : entries) {
        // Integer weights: 10 on the file name counts 15, on the target 5. A target score of 1
        // drops to 0 and can't carry an entry alone.
        int score = std::max({MatchScore(query, e.title), MatchScore(query, e.otherName), MatchScore(query, e.initials),
                              MatchScore(query, e.fileName) * 3 / 2, MatchScore(query, e.target) / 2});
        if (score == 0) continue;
        // Doubling leaves room for the tie-break: at 10 each a cell gets 21 and an application 20,
        // while an application at 11 gets 22 and still wins.
        score = score * 2 + (e.kind == Findable::Kind::Cell ? 1 : 0);  // the user put a cell there
        // Results point into entries, so that vector must outlive them and not be changed
        // meanwhile.
        found.push_back({&e, score});
    }
    const std::size_t keep = std::min(limit, found.size());
    // Only the part that is kept gets sorted; the order among equal scores is unspecified.
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep), found.end(),
                      [](const Found& a, const Found& b) { return a.score > b.score; });
    found.resize(keep);
    return found;
}

std::string FileNameOf(std::string_view path) { return TitleFromPath(path); }

std::string CellPlace(const Findable& cell) {
    if (cell.button.cellGroup == kFunctionRowGroup) return FunctionKeyLabel(cell.button.cellIndex);
    // Page 10 shows as 0, unlike in SpokenPlace, which says the full number.
    return std::to_string(cell.page % 10) + "·" + std::string(SlotLabel(cell.button.cellIndex));
}

std::string SpokenPlace(ButtonRef button, int page) {
    if (button.cellGroup == kFunctionRowGroup) return FunctionKeyLabel(button.cellIndex);
    return "第 " + std::to_string(page) + " 页 " + std::string(SlotLabel(button.cellIndex));
}

std::string PinyinInitials(std::string_view title) {
    bool ascii = true;
    for (char c : title) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return {};  // nothing to add to what the title itself matches
    std::string initials;
    for (std::size_t i = 0; i < title.size();) {
        const Utf8Char c = DecodeUtf8(title, i);
        if (c.code >= kPinyinFirst && c.code <= kPinyinLast) {
            if (const unsigned char initial = kPinyinInitial[c.code - kPinyinFirst]) initials += static_cast<char>(initial);
        } else if (c.code < 0x80 && c.code != ' ') {
            initials += Lower(static_cast<char>(c.code));
        }
        i += c.length;
    }
    return initials;
}

}  // namespace varnholm
