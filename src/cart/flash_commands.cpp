#include "cart/flash_commands.h"

#include "cart/cart_banks.h"
#include "device/bus.h"
#include "device/channel.h"

namespace {

constexpr int kResetCommand = 0xF0;
constexpr int kAutoselectCommand = 0x90;
constexpr int kEraseSetupCommand = 0x80;
constexpr int kChipEraseCommand = 0x10;
// The unlock addresses, as the chip sees them on its byte-wide bus.
constexpr int kUnlock1 = ROM_WINDOW + 0xAAA;
constexpr int kUnlock2 = ROM_WINDOW + 0x555;

bool cycle(DeviceSession &session, int address, int value)
{
    return write_bus(session, address, value) == SECTOR_SIZE;
}

bool unlock(DeviceSession &session)
{
    return cycle(session, kUnlock1, 0xAA) && cycle(session, kUnlock2, 0x55);
}

}  // namespace

bool reset_flash(DeviceSession &session)
{
    return cycle(session, ROM_WINDOW, kResetCommand);
}

bool enter_autoselect(DeviceSession &session)
{
    return reset_flash(session) && unlock(session) && cycle(session, kUnlock1, kAutoselectCommand);
}

bool start_chip_erase(DeviceSession &session, bool &started)
{
    started = false;
    if (!(select_rom_bank(session, 0) && reset_flash(session) && unlock(session)
          && cycle(session, kUnlock1, kEraseSetupCommand) && unlock(session)))
        return false;
    started = true;
    return cycle(session, kUnlock1, kChipEraseCommand);
}

bool read_erase_status(DeviceSession &session, bool &done)
{
    int status = 0;
    if (!read_word(session, ROM_WINDOW, status))
        return false;
    done = (status & 0xFF) == 0xFF;
    return true;
}
