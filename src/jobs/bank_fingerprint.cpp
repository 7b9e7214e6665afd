#include "bank_fingerprint.h"

#include <cstring>

namespace {

// xxHash64's primes and round: four independent lanes keep the multiplier busy.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;

inline uint64_t rotate_left(uint64_t value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

inline uint64_t round_of(uint64_t lane, uint64_t word)
{
    return rotate_left(lane + word * kPrime2, 31) * kPrime1;
}

inline uint64_t load_word(const uint8_t *at)
{
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

} // namespace

uint64_t bank_fingerprint(const uint8_t *data, int length)
{
    uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    int at = 0;
    for (; at + 32 <= length; at += 32)
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = round_of(lanes[lane], load_word(data + at + 8 * lane));
    uint64_t hash = uint64_t(length) * kPrime3;
    for (uint64_t lane : lanes)
        hash = rotate_left(hash ^ lane, 27) * kPrime1 + kPrime3;
    // The tail of a save smaller than 32 bytes, or of an odd length.
    for (; at < length; ++at)
        hash = rotate_left(hash ^ (data[at] * kPrime3), 11) * kPrime1;
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    return hash;
}
