#include "cart/save_probe.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cart/cart_banks.h"
#include "device/bus.h"

std::optional<int32_t> probe_save_size(const uint8_t *window, int length)
{
    if (length <= 0 || std::all_of(window, window + length, [&](uint8_t b) { return b == window[0]; }))
        return std::nullopt;
    // Repeating with period P is every byte equal to the one P further on.
    for (int32_t period = SMALLEST_PROBED_SAVE; period <= length / 2; period *= 2) {
        if (std::memcmp(window, window + period, size_t(length - period)) == 0)
            return period;
    }
    return std::nullopt;
}

bool save_probe_applies(const CartHeader &header)
{
    return header.game.romBytes != 0 && header.game.ramKind == RAM_SRAM && header.game.ramBytes > 0;
}

bool read_probed_save_size(DeviceSession &session, std::optional<int32_t> &size)
{
    std::vector<uint8_t> window(BANK_SIZE);
    if (!read_sram_bank(session, 0, window.data(), BANK_SIZE))
        return false;
    size = probe_save_size(window.data(), BANK_SIZE);
    return true;
}
