#pragma once
// `varnholm --draw-icons`: the find list's application icons drawn for the
// launcher, in a process of its own, without a display.

namespace varnholm {

// Reads the request on the standard input and writes the drawn icons to the standard output.
int DrawRequestedIcons(int argc, char** argv);

}  // namespace varnholm
