#include "cart/cartridge_header.h"

#include <cstring>

#include "cart/flash_commands.h"
#include "device/bus.h"
#include "device/channel.h"
#include "platform/platform.h"

bool read_cartridge_header(DeviceSession &session, CartHeader &header)
{
    alignas(platform::kDeviceSector) uint8_t block[HEADER_BLOCK_SIZE];
    // A flash chip left in its id mode shows ids where the header lies; and a
    // read after a command that did not arrive could be of a device that is gone.
    const bool whole = reset_flash(session)
                       && read_data(session, HEADER_BLOCK, block, HEADER_BLOCK_SIZE) >= HEADER_BLOCK_SIZE;
    if (!whole)
        std::memset(block, 0xFF, sizeof block);
    header = decode_cart_header(block + HEADER_OFFSET_IN_BLOCK);
    return whole;
}
