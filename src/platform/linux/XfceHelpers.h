#pragma once
// XFCE's preferred file manager, found as exo-open finds it for a folder, so
// that a folder opens in it directly rather than through exo-open's own start.
#include <string>
#include <vector>

namespace varnholm {

// Where XFCE's settings and helpers are, as the XDG variables give them (the
// defaults already applied); `searchPath` is PATH.
struct XfcePlaces {
    std::string configHome, configDirs, dataHome, dataDirs, searchPath;
};
XfcePlaces XfcePlacesHere();

// The command that opens `folder` (an absolute path) in the file manager
// XFCE's Preferred Applications name: the FileManager line of helpers.rc
// (the user's, else the system's), its helper file (xfce4/helpers/NAME.desktop
// in the data folders), the first of its binaries on the search path and its
// command with a parameter, which is given the folder's file: URI as exo-open
// gives it. Empty when any of it is missing or the command is of a shape other
// than a program, plain options and "%s": exo-open then finds it itself.
std::vector<std::string> PreferredFileManagerCommand(const XfcePlaces& places, const std::string& folder);

// A path as a file: URI, bytes outside the unreserved and path characters percent-encoded.
std::string FileUri(const std::string& absolutePath);

}  // namespace varnholm
