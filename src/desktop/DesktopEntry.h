#pragma once
// What a cell needs from a desktop entry (a .desktop file): the name to
// title it with. The interface is Chinese, so a Chinese name comes first.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnholm {

bool IsDesktopEntryPath(std::string_view path);

// From the [Desktop Entry] group: Name[zh_CN], else Name[zh], else Name; "" when none.
std::string DesktopEntryName(std::string_view content);

// How an application's entry starts it where its Exec line asks for no more than a program and its
// arguments, as a desktop's own launcher reads it: the words of Exec= with their quoting undone,
// %f %F %u %U and the codes of older versions giving nothing (no file is handed over), %% a
// percent sign and %k the entry's own path; with the TryExec program that must be there first.
// Nothing where the desktop's helper must judge: another type, a hidden entry, a terminal,
// D-Bus activation, a working folder, %i, %c or a code it does not know, a code in the program's
// place, a character or quote the shell would read, a key given twice, a file GLib's reader
// would refuse (its first group not [Desktop Entry], a line that is no key, an Exec not UTF-8).
struct PlainLaunch {
    std::vector<std::string> argv;
    std::string tryExec;  // "" when none
};
std::optional<PlainLaunch> PlainLaunchOf(std::string_view content, std::string_view entryPath);

}  // namespace varnholm
