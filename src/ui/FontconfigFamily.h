#pragma once
// The family fontconfig puts in place of a named one, asked as Qt asks it when
// the name is no installed family (Arial is Liberation Sans where only that is
// installed). A font made with the answer gets the same faces as one made with
// the name, without Qt's sorted list of every font, once per script, first.
#include <array>
#include <string>

namespace varnholm {

// Empty when fontconfig gives no font at all.
std::string FontconfigFamilyFor(const std::string& family);

// The names a desktop without a font of its own gives Qt's font (Qt's own default, GTK's).
// Qt takes such a name through engines of its own before the sorted lists.
inline constexpr std::array<const char*, 2> kGenericFontNames = {"Sans Serif", "Sans"};
using GenericFamilies = std::array<std::string, kGenericFontNames.size()>;
// Fontconfig's family for each of them.
GenericFamilies FontconfigGenericFamilies();
// The family to name in place of `family`: fontconfig's for a generic name (in any case),
// none (empty) for a family of its own or one fontconfig has nothing for.
std::string InstalledFamilyInPlaceOf(const std::string& family, const GenericFamilies& families);

}  // namespace varnholm
