#include "cartridge_header.h"

#include <cstring>

#include "bus.h"
#include "channel.h"
#include "platform.h"

bool read_cartridge_header(CartHeader &header)
{
    alignas(platform::kDeviceSector) uint8_t block[HEADER_BLOCK_SIZE];
    const bool whole = read_data(HEADER_BLOCK, block, HEADER_BLOCK_SIZE) >= HEADER_BLOCK_SIZE;
    if (!whole)
        std::memset(block, 0xFF, sizeof block);
    header = decode_cart_header(block + HEADER_OFFSET_IN_BLOCK);
    return whole;
}
