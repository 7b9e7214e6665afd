#include "cart/header_checksum.h"

#include <algorithm>
#include <cstring>

#include "cart/header_standing.h"

namespace {

// The sum of length bytes, eight at a time in four 16-bit lanes: it runs
// over every bank a job writes. 128 steps add at most 128 * 510 to a lane,
// which stays below 65536.
uint32_t byte_sum(const uint8_t *p, size_t length)
{
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    uint32_t total = 0;
    size_t i = 0;
    const size_t whole = length - length % 8;
    while (i < whole) {
        const size_t stop = std::min(whole, i + 8 * 128);
        uint64_t lanes = 0;
        for (; i < stop; i += 8) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            lanes += (word & kLowBytes) + ((word >> 8) & kLowBytes);
        }
        total += uint32_t((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48));
    }
    for (; i < length; ++i)
        total += p[i];
    return total;
}

}  // namespace

void HeaderChecksum::add(const uint8_t *data, size_t length)
{
    const uint8_t *p = data;
    size_t left = length;
    while (left > 0) {
        const size_t inBlock = size_t(size_ % kBlock);
        if (inBlock == 0)
            blockSums_.push_back(0);
        const size_t take = std::min(left, size_t(kBlock) - inBlock);
        blockSums_.back() = uint16_t(blockSums_.back() + byte_sum(p, take));
        size_ += static_cast<long long>(take);
        p += take;
        left -= take;
    }

    if (length >= size_t(HEADER_SIZE)) {
        std::memcpy(tail_, data + length - HEADER_SIZE, HEADER_SIZE);
    } else if (length > 0) {
        std::memmove(tail_, tail_ + length, HEADER_SIZE - length);
        std::memcpy(tail_ + HEADER_SIZE - length, data, length);
    }
}

CartHeader HeaderChecksum::header() const
{
    return size_ >= HEADER_SIZE ? decode_cart_header(tail_) : CartHeader();
}

ChecksumVerdict HeaderChecksum::verdict() const
{
    const CartHeader h = header();
    ChecksumVerdict v;
    v.stored = h.bytes.checksum;
    v.romBytes = h.game.romBytes;
    v.imageBytes = size_;
    // A header of zeros sums to its zero checksum: no proof of a game.
    if (size_ >= HEADER_SIZE && judge_image_header(h) == ImageHeader::NotACartridge) {
        v.reason = header_is_zero(h) ? ChecksumVerdict::HeaderAllZero : ChecksumVerdict::HeaderAllFF;
        return v;
    }
    if (v.romBytes <= 0) {
        v.reason = ChecksumVerdict::NoRomSize;
        return v;
    }
    if (size_ < v.romBytes) {
        v.reason = ChecksumVerdict::SmallerThanGame;
        return v;
    }
    // Every ROM size is whole blocks, so the game starts on a block boundary
    // exactly when the image is whole blocks too.
    if (size_ % kBlock != 0) {
        v.reason = ChecksumVerdict::NotWholeBanks;
        return v;
    }
    const size_t firstBlock = size_t((size_ - v.romBytes) / kBlock);
    uint16_t sum = 0;
    for (size_t b = firstBlock; b < blockSums_.size(); ++b)
        sum = uint16_t(sum + blockSums_[b]);
    // The two checksum bytes themselves are not summed.
    sum = uint16_t(sum - tail_[HEADER_SIZE - 2] - tail_[HEADER_SIZE - 1]);
    v.computed = sum;
    v.kind = sum == v.stored ? ChecksumVerdict::Ok : ChecksumVerdict::Mismatch;
    return v;
}
