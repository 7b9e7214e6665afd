#include "cart/cart_banks.h"

#include "device/bus.h"
#include "device/channel.h"

bool select_rom_bank(DeviceSession &session, int bank)
{
    return write_io(session, ROM_BANK_REGISTER, bank) == SECTOR_SIZE;
}

bool select_sram_bank(DeviceSession &session, int bank)
{
    return write_io(session, SRAM_BANK_REGISTER, bank) == SECTOR_SIZE;
}

bool read_rom_bank(DeviceSession &session, int bank, uint8_t *destination)
{
    return select_rom_bank(session, bank) && read_data(session, ROM_WINDOW, destination, BANK_SIZE) >= BANK_SIZE;
}

bool read_sram_bank(DeviceSession &session, int bank, uint8_t *destination, int length)
{
    return select_sram_bank(session, bank) && read_block(session, SRAM_WINDOW, destination, length) >= length;
}
