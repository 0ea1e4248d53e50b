/*
 * Holds the table of search services and builds a result page's address from one of them plus the
 * typed text. Only the text is encoded; host, path and key go in as they stand.
 */
#include "desktop/WebSearch.h"

#include "common/BuildSettings.h"

namespace varnholm {

const std::array<SearchService, kSearchServiceCount>& SearchServices() {
    // Built on the first call and kept until the program ends, so references to it stay valid.
    static const std::array<SearchService, kSearchServiceCount> services = {{
        {"百度", VARNHOLM_SEARCH_HOST_BAIDU, "/s?wd="},
        {"Google", VARNHOLM_SEARCH_HOST_GOOGLE, "/search?q="},
        {"搜狗", VARNHOLM_SEARCH_HOST_SOGOU, "/web?query="},
        {"360综合搜索", VARNHOLM_SEARCH_HOST_360, "/s?q="},
        {"淘宝", VARNHOLM_SEARCH_HOST_TAOBAO, "/search?q="},
    }};
    return services;
}

std::string FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three output bytes per input byte is the worst case, so the string never grows again.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Unsigned, or a byte above 0x7F could give a negative index into kHex; 0xE6 becomes
        // "%E6".
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '_' || byte == '.' || byte == '*') {
            out += ch;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// Over HTTPS: every service answers on it, and a query is nobody else's business.
std::string SearchAddress(const SearchService& service, std::string_view text) {
    return std::string("https://") + service.host + service.pathAndKey + FormEncode(text);
}

}  // namespace varnholm
