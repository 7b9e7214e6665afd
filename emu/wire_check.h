#pragma once
// The emulator's own reading of the wire's check, written apart from the host's
// device link so that the two cannot share a mistake.

#include <cstddef>
#include <cstdint>

namespace emu {

// CRC-16/XMODEM (poly 0x1021, init 0, unreflected), bit by bit.
uint16_t crc16_xmodem(const uint8_t *data, size_t length);

}  // namespace emu
