#pragma once
// Libraries opened when first needed (GIO, libcurl), not at start-up: one of
// their functions, looked up by name. `ok` turns false for one that is missing.
#include <dlfcn.h>

namespace varnholm {

template <typename F>
void LateSymbol(void* library, F& function, const char* name, bool& ok) {
    function = reinterpret_cast<F>(dlsym(library, name));
    ok = ok && function;
}

}  // namespace varnholm
