/*
 * Translates requests to and from text in three forms: the channel's line, the command line's
 * option and the portal's id. One table holds the words of each kind, and both directions look
 * them up there, so a changed spelling stays in step. Text coming in is checked strictly and gives
 * no request at all when a part of it does not fit.
 */
#include "requests/Request.h"

#include <algorithm>
#include <vector>

#include "board/CellName.h"

namespace varnholm {
namespace {

constexpr std::size_t kLongestValue = 255;
// Bounds the cell on the channel's line only; the option and the portal id go through
// ParseCellName instead.
constexpr std::size_t kLongestCell = 16;

// Bytes from 0x80 up fail whether char is signed or not: as negative values they are below ' ', as
// positive ones above 0x7F.
bool IsWord(std::string_view text, std::size_t longest) {
    return !text.empty() && text.size() <= longest &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// Empty words are kept: "show " gives "show" and "", and an empty line gives one empty word. The
// result therefore has at least one element.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

struct Spelling {
    Request::Kind kind;
    std::string_view word;    // on the channel
    std::string_view option;  // on the command line
};
// Each Kind needs a row here, since SpellingOf dereferences its search result without a check.
constexpr Spelling kSpellings[] = {
    {Request::Kind::Show, "show", "--show"},
    {Request::Kind::Hide, "hide", "--hide"},
    {Request::Kind::Toggle, "toggle", "--toggle"},
    {Request::Kind::Open, "open", "--open"},
};

const Spelling& SpellingOf(Request::Kind kind) {
    return *std::find_if(std::begin(kSpellings), std::end(kSpellings), [kind](const Spelling& s) { return s.kind == kind; });
}

// `field` is a pointer to member, so one search serves both the channel's words and the options.
template <typename Field>
const Spelling* Find(std::string_view text, Field field) {
    const auto it = std::find_if(std::begin(kSpellings), std::end(kSpellings),
                                 [&](const Spelling& s) { return s.*field == text; });
    return it == std::end(kSpellings) ? nullptr : &*it;
}

}  // namespace

std::string Passable(std::string_view value) {
    return IsWord(value, kLongestValue) ? std::string(value) : std::string();
}

std::string RequestLine(const Request& request) {
    std::string line(SpellingOf(request.kind).word);
    if (request.kind == Request::Kind::Open) line += " " + request.cell;
    // A space inside a value would split the line in the wrong place, so an unfit value is left
    // out and the request goes without it.
    if (const std::string token = Passable(request.activationToken); !token.empty()) line += " token=" + token;
    if (const std::string id = Passable(request.startupId); !id.empty()) line += " startup=" + id;
    return line;
}

// What is asked (a cell after "open"), then the desktop's leave to take the
// keyboard, each part at most once; nothing else.
std::optional<Request> ParseRequestLine(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    // words[0] exists even for an empty line, which then matches no spelling.
    const Spelling* spelling = Find(words[0], &Spelling::word);
    if (!spelling) return std::nullopt;
    Request request;
    request.kind = spelling->kind;
    std::size_t next = 1;
    if (request.kind == Request::Kind::Open) {
        if (words.size() < 2 || !IsWord(words[1], kLongestCell)) return std::nullopt;
        request.cell = std::string(words[1]);  // the core says whether it names a cell
        next = 2;
    }
    for (; next < words.size(); ++next) {
        const std::string_view word = words[next];
        // rfind with position 0 tests only the start of the word. An empty word, from a doubled or
        // trailing space, matches neither prefix and rejects the line.
        std::string* value = word.rfind("token=", 0) == 0     ? &request.activationToken
                             : word.rfind("startup=", 0) == 0 ? &request.startupId
                                                              : nullptr;
        // A value already filled means the part came twice. This holds because an empty one, as in
        // "token=", is refused just below and cannot pass unnoticed.
        if (!value || !value->empty()) return std::nullopt;
        *value = std::string(word.substr(word.find('=') + 1));
        if (!IsWord(*value, kLongestValue)) return std::nullopt;
    }
    return request;
}

std::string RequestArguments(const Request& request) {
    std::string arguments(SpellingOf(request.kind).option);
    if (request.kind == Request::Kind::Open) arguments += " " + request.cell;
    return arguments;
}

bool IsRequestOption(std::string_view option) { return Find(option, &Spelling::option) != nullptr; }

bool RequestOptionTakesValue(std::string_view option) {
    const Spelling* spelling = Find(option, &Spelling::option);
    return spelling && spelling->kind == Request::Kind::Open;
}

// For kinds other than Open the value is ignored rather than refused.
std::optional<Request> RequestOfOption(std::string_view option, const std::string& value) {
    const Spelling* spelling = Find(option, &Spelling::option);
    if (!spelling) return std::nullopt;
    Request request;
    request.kind = spelling->kind;
    if (request.kind == Request::Kind::Open) {
        // The cell's name is checked here already, unlike on the channel, where only its length
        // and characters are.
        if (!ParseCellName(value)) return std::nullopt;
        request.cell = value;
    }
    return request;
}

std::string PortalId(const Request& request) {
    return request.kind == Request::Kind::Open ? "open-" + request.cell : std::string(SpellingOf(request.kind).word);
}

// "open-" is tried first and the rest of the id is the cell: "open-1000" gives "1000". A bare
// "open" does match a table word, but is turned down below because it names no cell.
std::optional<Request> RequestOfPortalId(std::string_view id) {
    if (id.rfind("open-", 0) == 0) {
        Request request{Request::Kind::Open, std::string(id.substr(5)), {}, {}};
        if (!ParseCellName(request.cell)) return std::nullopt;
        return request;
    }
    if (const Spelling* spelling = Find(id, &Spelling::word); spelling && spelling->kind != Request::Kind::Open)
        return Request{spelling->kind, {}, {}, {}};
    return std::nullopt;
}

}  // namespace varnholm
