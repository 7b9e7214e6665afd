// Payload cipher: standard Blowfish, except that each 4-byte half of a block is
// read and written little-endian.

#include "device/cipher.h"

#include "device/device_link.h"
#include "device/device_session.h"

namespace {

constexpr uint32_t kInitial[18 + 4 * 256] = {
#include "device/blowfish_init.inc"
};

inline uint32_t round_function(const BlowfishContext &c, uint32_t x)
{
    return ((c.S[0][x >> 24] + c.S[1][(x >> 16) & 0xFF]) ^ c.S[2][(x >> 8) & 0xFF]) + c.S[3][x & 0xFF];
}

inline uint32_t load_le(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void store_le(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void expand_key(BlowfishContext &context, const uint8_t *key, int keyLength)
{
    if (keyLength < 1)
        return;
    for (int box = 0; box < 4; ++box)
        for (int j = 0; j < 256; ++j)
            context.S[box][j] = kInitial[18 + 256 * box + j];
    int at = 0;
    for (int i = 0; i < 18; ++i) {
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b) {
            word = (word << 8) | key[at];
            at = (at + 1) % keyLength;
        }
        context.P[i] = kInitial[i] ^ word;
    }
    uint32_t left = 0, right = 0;
    for (int i = 0; i < 18; i += 2) {
        encipher_block(context, left, right);
        context.P[i] = left;
        context.P[i + 1] = right;
    }
    for (int box = 0; box < 4; ++box)
        for (int j = 0; j < 256; j += 2) {
            encipher_block(context, left, right);
            context.S[box][j] = left;
            context.S[box][j + 1] = right;
        }
}

void encipher_block(const BlowfishContext &context, uint32_t &left, uint32_t &right)
{
    uint32_t l = left, r = right;
    for (int i = 0; i < 16; i += 2) {
        l ^= context.P[i];
        r ^= round_function(context, l);
        r ^= context.P[i + 1];
        l ^= round_function(context, r);
    }
    left = r ^ context.P[17];
    right = l ^ context.P[16];
}

void set_cipher_key(DeviceSession &session, const uint8_t *key)
{
    if (DeviceLink *link = session.link())
        expand_key(link->cipher, key, 8);
}

void encipher_buffer(const DeviceSession &session, uint8_t *buffer, int length)
{
    const DeviceLink *link = session.link();
    if (!link || length <= 0)
        return;
    const int blocks = (length - 1) / 8 + 1;
    for (int b = 0; b < blocks; ++b) {
        uint8_t *block = buffer + 8 * b;
        uint32_t left = load_le(block), right = load_le(block + 4);
        encipher_block(link->cipher, left, right);
        store_le(block, left);
        store_le(block + 4, right);
    }
}
