// The cartridge information report behind the Info button. It talks to the
// device on the user-interface thread and blocks the window until it ends.
#include <QComboBox>
#include <cstring>

#include "bus.h"
#include "channel.h"
#include "device_lock.h"
#include "flash_chips.h"
#include "game_header.h"
#include "platform.h"
#include "setting_wsc.h"
#include "tab_wsc.h"

namespace {

const char *ramTypeText(int ramKind)
{
    switch (ramKind) {
    case RAM_SRAM: return "SRAM";
    case RAM_EEPROM: return "EEP";
    default: return "NONE";
    }
}

} // namespace

void TabWSC::push_info()
{
    DeviceLock device;
    switch (take_device(device)) {
    case DeviceTaken::Ready:
        break;
    case DeviceTaken::NoDevice:
        info(tr("Can not found WSC Driver."));
        return;
    case DeviceTaken::Busy:
        info(tr("The device is in use by another program."));
        return;
    case DeviceTaken::InitFailed:
        info(tr("Initialize device error."));
        return;
    }

    FlashInfo flash;
    if (identify_flash(flash)) {
        info(tr("\r\n--Flash cart information--"));
        if (flash.sizeBytes != 0) {
            info(tr("FLASH SIZE: ") + QString::number(flash.sizeBytes / 1024, 10) + tr("KB"));
            switch (flash.speedClass) {
            case 0: info(tr("FLASH TYPE: LOW SPEED")); break;
            case 1: info(tr("FLASH TYPE: HIGH SPEED")); break;
            case 2: info(tr("FLASH TYPE: FAST SPEED")); break;
            default: break;
            }
        } else {
            info(tr("Unknow FLASH SIZE: ") + QString::number(flash.makerId, 10) + tr(".")
                 + QString::number(flash.deviceId, 10));
        }
    }

    alignas(platform::kDeviceSector) uint8_t block[HEADER_BLOCK_SIZE];
    // A block that did not arrive whole reads as an empty slot, never as
    // whatever the buffer held before.
    if (read_data(HEADER_BLOCK, block, HEADER_BLOCK_SIZE) < HEADER_BLOCK_SIZE)
        std::memset(block, 0xFF, sizeof block);
    const uint8_t *header = block + HEADER_OFFSET_IN_BLOCK;
    GameInfo game;
    decode_header(header, game);

    if (game.romBytes == 0) {
        info(tr("Can not detect cartridge infomation.")
             + QString::number(header[HEADER_ROM_SIZE_BYTE], 10));
    } else {
        info(tr("\r\n--Game information--"));
        info(tr("ROM SIZE: ") + QString::number(game.romBytes / 1024, 10) + tr("KB"));
        info(tr("RAM SIZE: ") + QString::number(game.ramBytes, 10) + tr("B"));
        info(tr("RAM TYPE: ") + QLatin1String(ramTypeText(game.ramKind)));

        setting->selectRomSizeBytes(game.romBytes);
        setting->setRamType(game.ramKind);
        setting->ramTypeBox->setCurrentIndex(game.ramKind);
        setting->selectRamSizeBytes(game.ramBytes);
    }
    info(QStringLiteral("<hr><br>"));
}
