/*
 * Asks fontconfig which family it picks for a requested name. FontconfigGenericFamilies stores its
 * answers at the same index as kGenericFontNames, and InstalledFamilyInPlaceOf relies on that
 * order. That lookup only compares strings, so it asks fontconfig nothing.
 */
#include "ui/FontconfigFamily.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace varnholm {

std::string FontconfigFamilyFor(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // The desktop's language before the configuration's rules, as Qt's query has it: a rule may look at it.
    if (FcPattern* defaults = FcPatternCreate()) {
        FcDefaultSubstitute(defaults);
        FcChar8* language = nullptr;
        if (FcPatternGetString(defaults, FC_LANG, 0, &language) == FcResultMatch)
            FcPatternAddString(pattern, FC_LANG, language);
        FcPatternDestroy(defaults);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    // Fills in only what is still unset, so it comes after the configuration's rules and leaves
    // their choices standing.
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string found;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        found = reinterpret_cast<const char*>(name);
    // The name points into the match, so it is copied into found before this.
    if (match) FcPatternDestroy(match);
    return found;
}

GenericFamilies FontconfigGenericFamilies() {
    GenericFamilies families;
    for (std::size_t i = 0; i < kGenericFontNames.size(); ++i) families[i] = FontconfigFamilyFor(kGenericFontNames[i]);
    return families;
}

std::string InstalledFamilyInPlaceOf(const std::string& family, const GenericFamilies& families) {
    // With "DejaVu Sans" stored for "Sans", "sans" gives "DejaVu Sans"; a family equal to its
    // stored answer gives empty, as nothing would change.
    for (std::size_t i = 0; i < kGenericFontNames.size(); ++i)
        if (strcasecmp(family.c_str(), kGenericFontNames[i]) == 0)
            return families[i] == family ? std::string() : families[i];
    return {};
}

}  // namespace varnholm
