#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnholm {

// Decimal conversion as the settings files have always been read: optional
// leading white space and sign, then digits up to the first other character;
// no digits give 0. Values beyond 32 bits saturate.
std::int32_t ParseDecimal(std::string_view text);

// True when the text holds at least one digit where ParseDecimal looks for it.
bool HasLeadingNumber(std::string_view text);

// The low 16 bits of ParseDecimal, as the 16-bit fields of the files are kept.
inline std::uint16_t ParseLow16(std::string_view text) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(ParseDecimal(text)) & 0xFFFFu);
}

// A path carried over from Windows: a drive letter ("C:\", "C:/") or a
// network share ("\\server"). Only there does "\" separate folders.
bool IsWindowsPath(std::string_view path);

// The offset of the separator before the last part of a path, or npos: "/",
// and also "\" in a Windows path.
std::size_t LastSeparator(std::string_view path);

// The folder holding a path ("/" for a file at the root), or "" when the path names no folder.
std::string FolderOf(std::string_view path);

// A title made from a path: the part after its last separator, cut before its last ".".
std::string TitleFromPath(std::string_view path);

// Byte offset of the code point `count` code points into UTF-8 text, or npos
// when the text is shorter.
std::size_t Utf8Offset(std::string_view text, std::size_t count);

// A word for a command line that a shell (or GLib's parser) reads back
// unchanged: as it is when plain, else in single quotes.
std::string ShellWord(const std::string& text);

// The pieces of `text` between the separators, empty ones left out ("a;;b;" gives a, b).
std::vector<std::string> SplitNonEmpty(std::string_view text, char separator);

}  // namespace varnholm
