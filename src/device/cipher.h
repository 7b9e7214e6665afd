#pragma once
// Payload cipher of flash frames: Blowfish with little-endian halves.

#include <cstdint>

struct BlowfishContext {
    uint32_t P[18];
    uint32_t S[4][256];
};

void expand_key(BlowfishContext &context, const uint8_t *key, int keyLength);
void encipher_block(const BlowfishContext &context, uint32_t &left, uint32_t &right);
class DeviceSession;
// Keys the session's cipher context with the first 8 bytes of key; does
// nothing while the session holds no device.
void set_cipher_key(DeviceSession &session, const uint8_t *key);
// Enciphers (length - 1) / 8 + 1 blocks in place with the session's context;
// leaves buffer alone while the session holds no device.
void encipher_buffer(const DeviceSession &session, uint8_t *buffer, int length);
