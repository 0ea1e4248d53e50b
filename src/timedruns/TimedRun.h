#pragma once
// A timed run: something opened by itself whenever the current month, day,
// hour and minute all fall in the sets the user chose.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnholm {

// The record keeps the number as read, so the modes are named numbers.
namespace WorkMode {
inline constexpr std::int32_t Loop = 0;     // every matching minute
inline constexpr std::int32_t RunOnce = 1;  // the first matching minute, then Invalid
inline constexpr std::int32_t Invalid = 2;  // never
}  // namespace WorkMode

struct TimedRun {
    std::int32_t workMode = WorkMode::Loop;  // kept as read, even outside 0..2
    std::array<std::uint8_t, 12> workMonth{};   // month - 1
    std::array<std::uint8_t, 31> workDay{};     // day of month - 1
    std::array<std::uint8_t, 24> workHour{};
    std::array<std::uint8_t, 60> workMinute{};
    std::string commandOrApplication;
    std::string title;
    std::string description;

    friend bool operator==(const TimedRun&, const TimedRun&) = default;
};

using TimedRunList = std::vector<TimedRun>;

// "0_5_11": the indexes of the set flags, ascending, joined by "_".
std::string MaskToText(std::span<const std::uint8_t> mask);
// Sets the flags a mask text names. Pieces without a number or outside the
// mask are ignored; flags already set stay set.
void MaskFromText(std::string_view text, std::span<std::uint8_t> mask);

}  // namespace varnholm
