#pragma once
// Cartridge bus operations built on the command channel.

#include <cstdint>

constexpr int SRAM_BANK_REGISTER = 0xC0001;
constexpr int ROM_BANK_REGISTER = 0xC0002;
constexpr int SRAM_WINDOW = 0x10000;
constexpr int ROM_WINDOW = 0x20000;
constexpr int HEADER_BLOCK = 0xFFC00;
constexpr int BANK_SIZE = 65536;
constexpr int BLOCK_PIECE = 8192;
constexpr int SRAM_CHUNK = 500;

class DeviceSession;

int write_io(DeviceSession &session, int address, int value);
int write_bus(DeviceSession &session, int address, int value);
// The word from the reply's first two bytes; 0 when the command cannot be
// written or the reply cannot be read.
int read_word(DeviceSession &session, int address);
// The same, telling failure apart: false, word untouched, when the command
// was not written whole or the reply not read (the device is gone).
bool read_word(DeviceSession &session, int address, int &word);
// Reads in requests of at most 8192 bytes. Returns the bytes actually
// delivered: a piece that comes back short ends the transfer and makes the
// total short, so callers can tell a failed transfer from a good one.
int read_block(DeviceSession &session, int address, uint8_t *destination, int length);
// One request of length bytes (below 65536); the count of the reply read, 0
// without reading when the command was not written whole.
int read_block_piece(DeviceSession &session, int address, uint8_t *destination, int length);
int write_sram_frames(DeviceSession &session, int address, const uint8_t *source, int length);
