#pragma once
// The five search services of the search box.
#include <array>
#include <string>
#include <string_view>

namespace varnholm {

struct SearchService {
    const char* name;      // the menu text
    const char* host;      // a setting of the build
    const char* pathAndKey;
};

inline constexpr int kSearchServiceCount = 5;
const std::array<SearchService, kSearchServiceCount>& SearchServices();

// The text as a browser's form sends it: UTF-8 bytes, letters, digits and
// "-_.*" as they are, a space as "+", every other byte as %XX.
std::string FormEncode(std::string_view text);

// The result page for `text`: "https://" + host + path and key + the text, form-encoded.
std::string SearchAddress(const SearchService& service, std::string_view text);

}  // namespace varnholm
