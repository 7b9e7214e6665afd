#pragma once
// Starting an emulator inside a GoogleTest test.

#include <gtest/gtest.h>

#include <memory>

#include "emu_client.h"
#include "emu_fixture.h"

// A bank of 64 KiB whose bytes depend on the seed and the position.
inline Bytes pattern_bank(uint8_t seed)
{
    Bytes bank(0x10000);
    for (size_t i = 0; i < bank.size(); ++i)
        bank[i] = uint8_t(seed * 31 + i * 7 + (i >> 8));
    return bank;
}

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

#define START_EMU(fixture)                                       \
    do {                                                         \
        std::string startError;                                  \
        ASSERT_TRUE((fixture).start(&startError)) << startError; \
    } while (0)
