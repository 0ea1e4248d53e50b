#pragma once
// The family fontconfig puts in place of a named one, asked as Qt asks it when
// the name is no installed family (Arial is Liberation Sans where only that is
// installed). A font made with the answer gets the same faces as one made with
// the name, without Qt's sorted list of every font, once per script, first.
#include <string>

namespace varnholm {

// Empty when fontconfig gives no font at all.
std::string FontconfigFamilyFor(const std::string& family);

}  // namespace varnholm
