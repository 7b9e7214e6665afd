#include "cart_banks.h"

#include "bus.h"
#include "channel.h"

bool select_rom_bank(int bank)
{
    return write_io(ROM_BANK_REGISTER, bank) == SECTOR_SIZE;
}

bool select_sram_bank(int bank)
{
    return write_io(SRAM_BANK_REGISTER, bank) == SECTOR_SIZE;
}

bool read_rom_bank(int bank, uint8_t *destination)
{
    return select_rom_bank(bank) && read_data(ROM_WINDOW, destination, BANK_SIZE) >= BANK_SIZE;
}

bool read_sram_bank(int bank, uint8_t *destination, int length)
{
    return select_sram_bank(bank) && read_block(SRAM_WINDOW, destination, length) >= length;
}
