#pragma once
// The save chip's size, found by reading only: a probe that wrote could
// destroy the save if the power went. The bus shows 64 KiB of save memory
// per bank, and a smaller chip repeats across that window.

#include <cstdint>
#include <optional>

#include "cart/game_header.h"

class DeviceSession;

// The smallest chip the probe names; a shorter period is taken as data.
constexpr int32_t SMALLEST_PROBED_SAVE = 2048;

// The smallest power-of-two period P from SMALLEST_PROBED_SAVE up with which
// the whole of window repeats, when it repeats at least twice (P at most
// half of length). Nothing when it cannot be told: all one value (zeroed
// unused memory, or no chip answering) or no repeat.
std::optional<int32_t> probe_save_size(const uint8_t *window, int length);

// The header declares SRAM, so there is a chip to read: only then is it probed.
bool save_probe_applies(const CartHeader &header);

// Reads the whole save window of the first save bank, never writing, and
// probes it. The device must be initialised. False when the read did not
// wholly reach the device: then size is left as it was.
bool read_probed_save_size(DeviceSession &session, std::optional<int32_t> &size);
