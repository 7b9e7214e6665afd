#pragma once
// Payload cipher of flash frames: Blowfish with little-endian halves.

#include <cstdint>

struct BlowfishContext {
    uint32_t P[18];
    uint32_t S[4][256];
};

void expand_key(BlowfishContext &context, const uint8_t *key, int keyLength);
void encipher_block(const BlowfishContext &context, uint32_t &left, uint32_t &right);
// Keys the device link's cipher context with the first 8 bytes of key; does
// nothing while this thread holds no DeviceLock.
void set_cipher_key(const uint8_t *key);
// Enciphers (length - 1) / 8 + 1 blocks in place with the device link's
// context; leaves buffer alone while this thread holds no DeviceLock.
void encipher_buffer(uint8_t *buffer, int length);
