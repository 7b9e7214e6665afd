#pragma once
// Flash program frames: one command sector per chunk of the image.

#include <cstdint>

// Asks the device for a fresh payload key; out receives 16 bytes.
int fetch_key(uint8_t *out);

int flash_program_stable(int address, const uint8_t *source, int length);  // op 0x0A, 500-byte chunks
int flash_program_high(int address, const uint8_t *source, int length);    // op 0x0B, 500-byte chunks
int flash_program_fast(int address, const uint8_t *source, int length);    // op 0x0C, 480-byte chunks
