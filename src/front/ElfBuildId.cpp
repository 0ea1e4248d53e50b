#include "front/ElfBuildId.h"

#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace varnholm {
namespace {

// `size` bytes at `offset` lie inside the image: no sum that wraps around.
bool Inside(std::string_view image, std::uint64_t offset, std::uint64_t size) {
    return offset <= image.size() && size <= image.size() - offset;
}

template <typename T>
T At(std::string_view image, std::uint64_t offset) {
    T value;
    std::memcpy(&value, image.data() + offset, sizeof value);
    return value;
}

std::uint64_t Align4(std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; }

std::string BuildIdInNotes(std::string_view notes) {
    std::uint64_t at = 0;
    while (Inside(notes, at, sizeof(Elf64_Nhdr))) {
        const auto header = At<Elf64_Nhdr>(notes, at);
        const std::uint64_t name = at + sizeof header;
        if (!Inside(notes, name, Align4(header.n_namesz))) return {};
        const std::uint64_t desc = name + Align4(header.n_namesz);
        if (!Inside(notes, desc, header.n_descsz)) return {};
        if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == 4 &&
            std::memcmp(notes.data() + name, "GNU", 4) == 0 && header.n_descsz > 0)
            return std::string(notes.substr(desc, header.n_descsz));
        at = desc + Align4(header.n_descsz);
    }
    return {};
}

// The program headers, when the image is a 64-bit ELF image and all of them lie inside it.
std::optional<std::vector<Elf64_Phdr>> ProgramHeaders(std::string_view image) {
    if (!Inside(image, 0, sizeof(Elf64_Ehdr))) return std::nullopt;
    const auto elf = At<Elf64_Ehdr>(image, 0);
    if (std::memcmp(elf.e_ident, ELFMAG, SELFMAG) != 0 || elf.e_ident[EI_CLASS] != ELFCLASS64 ||
        elf.e_phentsize != sizeof(Elf64_Phdr) || !Inside(image, elf.e_phoff, std::uint64_t{elf.e_phnum} * sizeof(Elf64_Phdr)))
        return std::nullopt;
    std::vector<Elf64_Phdr> headers(elf.e_phnum);
    for (std::size_t i = 0; i < headers.size(); ++i) headers[i] = At<Elf64_Phdr>(image, elf.e_phoff + i * sizeof(Elf64_Phdr));
    return headers;
}

}  // namespace

std::string ElfBuildId(std::string_view image) {
    const auto headers = ProgramHeaders(image);
    if (!headers) return {};
    for (const Elf64_Phdr& segment : *headers) {
        if (segment.p_type != PT_NOTE || !Inside(image, segment.p_offset, segment.p_filesz)) continue;
        if (std::string id = BuildIdInNotes(image.substr(segment.p_offset, segment.p_filesz)); !id.empty()) return id;
    }
    return {};
}

std::uint64_t ElfLoadedLength(std::string_view image) {
    const auto headers = ProgramHeaders(image);
    if (!headers) return 0;
    std::uint64_t end = 0;
    for (const Elf64_Phdr& segment : *headers) {
        if (segment.p_type != PT_LOAD) continue;
        if (segment.p_filesz > ~std::uint64_t{0} - segment.p_offset) return 0;
        end = std::max(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

}  // namespace varnholm
