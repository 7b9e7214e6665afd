#pragma once
// The game header's checksum: the 16-bit wrapping sum of every byte of the
// game except the two that hold it, judged over an image fed in pieces.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cart/game_header.h"

struct ChecksumVerdict {
    enum Kind { Ok, Mismatch, NotChecked } kind = NotChecked;
    enum Reason { NoReason, NoRomSize, SmallerThanGame, NotWholeBanks, HeaderAllZero, HeaderAllFF } reason = NoReason;
    uint16_t stored = 0;
    uint16_t computed = 0;
    long long imageBytes = 0;  // for SmallerThanGame
    int romBytes = 0;
};

// Takes an image in pieces of any length, in order, and keeps a sum per
// 64 KiB of it: the game's size is known only from the header at the very
// end, and a dump larger than the game holds it at its top (the game is
// mirrored below), so the sum is taken over the top romBytes bytes.
class HeaderChecksum
{
public:
    static constexpr int kBlock = 65536;

    void add(const uint8_t *data, size_t length);

    long long size() const { return size_; }
    // The header in the last ten bytes; an empty record (no ROM size) while
    // fewer than ten bytes came.
    CartHeader header() const;
    ChecksumVerdict verdict() const;

private:
    std::vector<uint16_t> blockSums_;
    long long size_ = 0;
    uint8_t tail_[HEADER_SIZE] = {};
};
