// CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection, no final XOR).
// The check runs over every sector sent and whole banks are framed at a time,
// so it is folded 16 bytes at a time with carry-less multiplication where the
// processor has it, and sliced 16 bytes at a time with tables otherwise.

#include "device/channel.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CARTKIT_CRC_CLMUL 1
#endif

namespace {

constexpr unsigned kPolynomial = 0x1021;
constexpr int kSlices = 16;
using Tables = std::array<std::array<uint16_t, 256>, kSlices>;

// tables[k][x]: the register after byte x followed by k zero bytes.
constexpr Tables make_tables()
{
    Tables t{};
    for (int x = 0; x < 256; ++x) {
        uint16_t crc = static_cast<uint16_t>(x << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ kPolynomial : crc << 1);
        t[0][x] = crc;
    }
    for (int k = 1; k < kSlices; ++k)
        for (int x = 0; x < 256; ++x)
            t[k][x] = static_cast<uint16_t>((t[k - 1][x] << 8) ^ t[0][t[k - 1][x] >> 8]);
    return t;
}

constexpr Tables kTables = make_tables();

unsigned crc_sliced(unsigned crc, const uint8_t *p, const uint8_t *end)
{
    for (; end - p >= kSlices; p += kSlices) {
        unsigned c = kTables[15][p[0] ^ (crc >> 8)] ^ kTables[14][p[1] ^ (crc & 0xFF)];
        for (int i = 2; i < kSlices; ++i)
            c ^= kTables[kSlices - 1 - i][p[i]];
        crc = c;
    }
    for (; p < end; ++p)
        crc = ((crc << 8) ^ kTables[0][((crc >> 8) ^ *p) & 0xFF]) & 0xFFFF;
    return crc;
}

#ifdef CARTKIT_CRC_CLMUL

// x^n mod (x^16 + 0x1021), as a polynomial with bit i for x^i.
constexpr uint64_t x_power_mod(int n)
{
    uint32_t r = 1;
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x10000)
            r ^= 0x10000 | kPolynomial;
    }
    return r;
}

// The running 128-bit remainder X stands for X * x^(8 * bytes still to come).
// Moving it over the next 16 bytes D gives X * x^128 + D, and with X = H x^64 + L
// that is congruent to H (x^192 mod P) + L (x^128 mod P) + D, which stays
// within 128 bits. Four remainders side by side, each moving 64 bytes at a
// time (x^576, x^512), keep the multiplier busy. The first byte is the
// highest-degree one, hence the byte reversal on load and store.
#define CARTKIT_CLMUL_TARGET __attribute__((target("pclmul,ssse3")))

CARTKIT_CLMUL_TARGET inline __m128i load_reversed(const uint8_t *at, __m128i reverse)
{
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)), reverse);
}

CARTKIT_CLMUL_TARGET inline __m128i fold(__m128i x, __m128i constants, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, constants, 0x11),
                                       _mm_clmulepi64_si128(x, constants, 0x00)),
                         next);
}

CARTKIT_CLMUL_TARGET unsigned crc_folded(const uint8_t *p, const uint8_t *end)
{
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i by16 = _mm_set_epi64x(static_cast<long long>(x_power_mod(192)),
                                        static_cast<long long>(x_power_mod(128)));
    // With an initial value of 0, zero bytes in front change nothing: a length
    // that is not a multiple of 16 starts with a block padded at its front.
    const long head = (end - p) % 16;
    __m128i x;
    if (head != 0) {
        alignas(16) uint8_t first[16] = {};
        for (long i = 0; i < head; ++i)
            first[16 - head + i] = p[i];
        x = load_reversed(first, reverse);
        p += head;
    } else {
        x = load_reversed(p, reverse);
        p += 16;
    }
    if (end - p >= 48 + 64) {
        const __m128i by64 = _mm_set_epi64x(static_cast<long long>(x_power_mod(576)),
                                            static_cast<long long>(x_power_mod(512)));
        __m128i lane[4] = {x, load_reversed(p, reverse), load_reversed(p + 16, reverse),
                           load_reversed(p + 32, reverse)};
        for (p += 48; end - p >= 64; p += 64)
            for (int i = 0; i < 4; ++i)
                lane[i] = fold(lane[i], by64, load_reversed(p + 16 * i, reverse));
        x = lane[0];
        for (int i = 1; i < 4; ++i)
            x = fold(x, by16, lane[i]);
    }
    for (; p < end; p += 16)
        x = fold(x, by16, load_reversed(p, reverse));
    // The CRC of the remainder's 16 bytes is the message's: one sliced step.
    alignas(16) uint8_t rest[16];
    _mm_store_si128(reinterpret_cast<__m128i *>(rest), _mm_shuffle_epi8(x, reverse));
    return crc_sliced(0, rest, rest + 16);
}

bool have_clmul()
{
    static const bool available = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
    return available;
}

#endif

}  // namespace

uint16_t sector_crc(const uint8_t *data, int length)
{
#ifdef CARTKIT_CRC_CLMUL
    if (length - 2 >= 16 && have_clmul())
        return static_cast<uint16_t>(crc_folded(data, data + (length - 2)));
#endif
    return sector_crc_portable(data, length);
}

uint16_t sector_crc_portable(const uint8_t *data, int length)
{
    if (length <= 2)
        return 0;
    return static_cast<uint16_t>(crc_sliced(0, data, data + (length - 2)));
}
