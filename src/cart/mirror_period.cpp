/*
 * Finds an image's repeat length by trying doubling periods, smallest first.
 */
#include "cart/mirror_period.h"

#include <algorithm>
#include <cstring>

std::optional<int64_t> mirror_period(const uint8_t *data, int64_t length)
{
    if (length <= 0 || std::all_of(data, data + length, [data](uint8_t b) { return b == data[0]; }))
        return std::nullopt;
    for (int64_t period = SMALLEST_ROM_BYTES; period < length; period *= 2) {
        // Comparing the image with itself shifted by one period checks every repeat at once.
        if (length % period == 0 && std::memcmp(data, data + period, size_t(length - period)) == 0)
            return period;
    }
    return std::nullopt;
}
