#pragma once
// Blowfish, as the device uses it for flash payloads: 8-byte blocks whose two
// 32-bit halves are little-endian in memory.

#include <cstddef>
#include <cstdint>

namespace emu {

class Blowfish
{
public:
    void setKey(const uint8_t *key, size_t length);
    void encipher(uint32_t &left, uint32_t &right) const;
    void decipher(uint32_t &left, uint32_t &right) const;
    // One 8-byte block in place, halves read and written little-endian.
    void encipherBlockLE(uint8_t *block) const;
    void decipherBlockLE(uint8_t *block) const;

private:
    uint32_t f(uint32_t x) const;
    uint32_t p_[18];
    uint32_t s_[4][256];
};

}  // namespace emu
