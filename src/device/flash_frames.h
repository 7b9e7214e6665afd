#pragma once
// Flash program frames: one command sector per chunk of the image.

#include <cstdint>

constexpr int FLASH_CHUNK = 500;       // stable and high builders
constexpr int FLASH_FAST_CHUNK = 480;  // fast builder
constexpr int KEY_REPLY_SIZE = 16;

class DeviceSession;

// Asks the device for a fresh payload key; out receives 16 bytes, of which the
// first 8 are the key. Returns the count of the reply read (1024 when it
// succeeds), 0 without reading when the request was not written whole; where
// the read delivered fewer than 16 bytes the rest of out is 0, never bytes of
// an earlier reply.
int fetch_key(DeviceSession &session, uint8_t *out);

// Bytes of frames that build_flash_frames makes for length bytes; 0 for none,
// -1 when they would not fit a 32-bit count.
int flash_frame_bytes(int length, int chunkSize);

// Frames length bytes of source at bus address into frames (flash_frame_bytes
// of zeroed memory): header, blank test, chunk, first 8 bytes enciphered with
// the session's cipher context. Magic and check are left to send_sectors.
void build_flash_frames(const DeviceSession &session, uint8_t *frames, int address, const uint8_t *source, int length,
                        int chunkSize, uint8_t operation);

// Frame and send in one write of CMD.CMD. Return the count written; 0 when the
// frames cannot be built or CMD.CMD cannot be written. Stable is op 0x0A and
// high op 0x0B, in 500-byte chunks; fast is op 0x0C, in 480-byte chunks.
int flash_program_stable(DeviceSession &session, int address, const uint8_t *source, int length);
int flash_program_high(DeviceSession &session, int address, const uint8_t *source, int length);
int flash_program_fast(DeviceSession &session, int address, const uint8_t *source, int length);
