#include "blowfish.h"

#include <cstring>
#include <utility>

namespace emu {
namespace {

const uint32_t kPiWords[18 + 4 * 256] = {
#include "blowfish_pi.inc"
};

uint32_t load_le(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void store_le(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

uint32_t Blowfish::f(uint32_t x) const
{
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void Blowfish::setKey(const uint8_t *key, size_t length)
{
    std::memcpy(p_, kPiWords, sizeof p_);
    std::memcpy(s_, kPiWords + 18, sizeof s_);
    size_t k = 0;
    for (uint32_t &p : p_) {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            word = word << 8 | key[k];
            k = (k + 1) % length;
        }
        p ^= word;
    }
    uint32_t left = 0, right = 0;
    for (int i = 0; i < 18; i += 2) {
        encipher(left, right);
        p_[i] = left;
        p_[i + 1] = right;
    }
    for (auto &box : s_) {
        for (int j = 0; j < 256; j += 2) {
            encipher(left, right);
            box[j] = left;
            box[j + 1] = right;
        }
    }
}

void Blowfish::encipher(uint32_t &left, uint32_t &right) const
{
    for (int i = 0; i < 16; ++i) {
        left ^= p_[i];
        right ^= f(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= p_[16];
    left ^= p_[17];
}

void Blowfish::decipher(uint32_t &left, uint32_t &right) const
{
    for (int i = 17; i > 1; --i) {
        left ^= p_[i];
        right ^= f(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= p_[1];
    left ^= p_[0];
}

void Blowfish::encipherBlockLE(uint8_t *block) const
{
    uint32_t left = load_le(block), right = load_le(block + 4);
    encipher(left, right);
    store_le(block, left);
    store_le(block + 4, right);
}

void Blowfish::decipherBlockLE(uint8_t *block) const
{
    uint32_t left = load_le(block), right = load_le(block + 4);
    decipher(left, right);
    store_le(block, left);
    store_le(block + 4, right);
}

}  // namespace emu
