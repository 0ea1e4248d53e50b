#pragma once
#include <cstdlib>
#include <string>

namespace varnholm {

// The value of an environment variable, "" when unset.
inline std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace varnholm
