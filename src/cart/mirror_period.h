#pragma once
// An overdump: an image read past the end of its ROM, where the cartridge's
// upper address lines are not wired and the ROM shows again, whole, in each
// further part of the window.

#include <cstdint>
#include <optional>

// The smallest cartridge ROM; no mirror repeats more often.
constexpr int64_t SMALLEST_ROM_BYTES = 128 * 1024;

// The smallest power-of-two period, from SMALLEST_ROM_BYTES up and smaller
// than length, with which the whole of data repeats (length a whole number
// of periods); nothing when there is none, or when data is all one value
// (an erased chip repeats at any period and tells no size).
std::optional<int64_t> mirror_period(const uint8_t *data, int64_t length);
