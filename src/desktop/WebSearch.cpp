#include "desktop/WebSearch.h"

#include "desktop/BuildSettings.h"

namespace varnholm {

const std::array<SearchService, kSearchServiceCount>& SearchServices() {
    static const std::array<SearchService, kSearchServiceCount> services = {{
        {"百度", VARNHOLM_SEARCH_HOST_BAIDU, "/s?wd="},
        {"Google", VARNHOLM_SEARCH_HOST_GOOGLE, "/search?q="},
        {"搜狗", VARNHOLM_SEARCH_HOST_SOGOU, "/web?query="},
        {"360综合搜索", VARNHOLM_SEARCH_HOST_360, "/s?q="},
        {"淘宝", VARNHOLM_SEARCH_HOST_TAOBAO, "/search?q="},
    }};
    return services;
}

// Over HTTPS: every service answers on it, and a query is nobody else's business.
std::string SearchAddress(const SearchService& service, std::string_view text) {
    return std::string("https://") + service.host + service.pathAndKey + std::string(text);
}

}  // namespace varnholm
