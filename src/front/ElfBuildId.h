#pragma once
// The GNU build id in an ELF image's notes: two images with the same id are the same build.
#include <cstdint>
#include <string>
#include <string_view>

namespace varnholm {

// The id's bytes; empty when `image` (the file's first bytes will do, the notes come early)
// is not a 64-bit ELF image whose headers and notes lie inside it, or carries no build id.
std::string ElfBuildId(std::string_view image);
// How long the file must be for every segment the loader maps from it; 0 as above.
// A shorter file, mapped, faults when the program touches what is missing.
std::uint64_t ElfLoadedLength(std::string_view image);

}  // namespace varnholm
