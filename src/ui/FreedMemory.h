#pragma once
// Heap pages freed by a burst of work (a search's rows, a board read again)
// go back to the system a moment after it, rather than wait for the next use:
// a launcher rests most of the day.

namespace varnholm {

// Asks for the give-back a second from now; asked again meanwhile, a second from then.
void GiveBackFreedMemorySoon();

}  // namespace varnholm
