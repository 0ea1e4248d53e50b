#pragma once
// SHA-256 of a text, as lowercase hex: names that must stay the same in every
// build (the channel between starts) without a crypto library at start-up.
#include <string>
#include <string_view>

namespace varnholm {

std::string Sha256Hex(std::string_view data);

}  // namespace varnholm
