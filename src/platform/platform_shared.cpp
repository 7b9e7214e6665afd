#include "platform/platform_shared.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/aligned_buffer.h"
#include "platform/platform.h"

namespace platform {

namespace {

constexpr std::size_t kSector = kDeviceSector;

std::atomic<long> g_accesses{0};
std::atomic<long> g_misaligned{0};

bool on_sector(unsigned long long value)
{
    return value % kSector == 0;
}

// Whole sectors at an aligned offset into aligned memory.
std::size_t read_aligned(const SectorRead &read, uint8_t *memory, std::size_t length, long long offset)
{
    std::size_t done = 0;
    while (done < length) {
        const long long at = offset + static_cast<long long>(done);
        audit_device_access(memory + done, at, length - done);
        const std::size_t n = read(memory + done, length - done, at);
        if (n == 0)
            break;
        done += n;
        if (!on_sector(done))
            break;  // a tail shorter than a sector is the end of the file
    }
    return done;
}

}  // namespace

void audit_device_access(const void *memory, long long offset, std::size_t length)
{
    ++g_accesses;
    if (!on_sector(reinterpret_cast<uintptr_t>(memory)) || !on_sector(static_cast<unsigned long long>(offset))
        || !on_sector(length))
        ++g_misaligned;
}

DeviceAccessAudit device_access_audit()
{
    DeviceAccessAudit a;
    a.accesses = g_accesses;
    a.misaligned = g_misaligned;
    return a;
}

void reset_device_access_audit()
{
    g_accesses = 0;
    g_misaligned = 0;
}

int read_through_sectors(const SectorRead &read, uint8_t *destination, int count, int offset)
{
    if (count <= 0 || offset < 0)
        return 0;
    const std::size_t length = static_cast<std::size_t>(count);
    if (on_sector(reinterpret_cast<uintptr_t>(destination)) && on_sector(length) && on_sector(std::size_t(offset)))
        return static_cast<int>(read_aligned(read, destination, length, offset));
    // Bounce: read the whole sectors around the request, copy out the part asked for.
    const std::size_t start = static_cast<std::size_t>(offset) / kSector * kSector;
    const std::size_t lead = static_cast<std::size_t>(offset) - start;
    const std::size_t span = (lead + length + kSector - 1) / kSector * kSector;
    AlignedBuffer bounce(span, std::nothrow);
    if (!bounce.data())
        return 0;
    const std::size_t got = read_aligned(read, bounce.data(), span, static_cast<long long>(start));
    const std::size_t delivered = got > lead ? std::min(got - lead, length) : 0;
    std::memcpy(destination, bounce.data() + lead, delivered);
    return static_cast<int>(delivered);
}

}  // namespace platform
