#pragma once
// The update check's rules: the number in the version file against our own.
#include <ctime>
#include <string_view>

#include "common/BuildSettings.h"

namespace varnholm {

inline constexpr int kOwnVersion = VARNHOLM_VERSION_NUMBER;

// The integer of `key` in `section` of an INI text; names compare without
// letter case; `fallback` when the section, the key or a number is missing.
int ReadIniInt(std::string_view text, std::string_view section, std::string_view key, int fallback);

enum class UpdateOutcome { Newer, Current, Failed, Older };
UpdateOutcome JudgeVersion(int latest);

// The background check runs only when the day it looks is a Sunday.
inline bool IsSunday(const std::tm& local) { return local.tm_wday == 0; }

}  // namespace varnholm
