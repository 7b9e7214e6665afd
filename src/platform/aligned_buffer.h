#pragma once
// Memory that the device's unbuffered reads can land in directly, and that an
// unbuffered write can send without a copy: aligned to a page, which covers
// every sector size a drive may have, and zeroed, so that no stale byte goes
// out in a sector. The work buffer of a run, the command frames and the back
// ends' bounce buffers are all of this one kind.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/platform.h"

namespace platform {

constexpr std::size_t kMemoryAlignment = 4096;

class AlignedBuffer
{
public:
    // At least one sector, so that even an empty request has aligned memory.
    // Throws std::bad_alloc when the memory cannot be had, as new does: a
    // run's work buffer is never used unchecked.
    explicit AlignedBuffer(std::size_t size) : data_(allocate(size))
    {
        if (!data_)
            throw std::bad_alloc();
    }
    // The same, but data() is null when the memory cannot be had: for a
    // caller that answers a failed read or write instead.
    AlignedBuffer(std::size_t size, std::nothrow_t) : data_(allocate(size)) {}
    ~AlignedBuffer() { ::operator delete[](data_, std::align_val_t(kMemoryAlignment)); }
    AlignedBuffer(const AlignedBuffer &) = delete;
    AlignedBuffer &operator=(const AlignedBuffer &) = delete;

    uint8_t *data() const { return data_; }

private:
    static uint8_t *allocate(std::size_t size)
    {
        const std::size_t bytes = std::max(size, std::size_t(kDeviceSector));
        auto *memory = static_cast<uint8_t *>(
            ::operator new[](bytes, std::align_val_t(kMemoryAlignment), std::nothrow));
        if (memory)
            std::memset(memory, 0, bytes);
        return memory;
    }

    uint8_t *data_;
};

}  // namespace platform
