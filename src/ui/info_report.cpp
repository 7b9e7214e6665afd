// The cartridge information report behind the Info button. It talks to the
// device on the user-interface thread and blocks the window until it ends.
#include <QComboBox>

#include "cartridge_header.h"
#include "channel.h"
#include "device_lock.h"
#include "flash_chips.h"
#include "settings_catalogue.h"
#include "setting_wsc.h"
#include "tab_wsc.h"

bool TabWSC::deviceReady(DeviceTaken taken)
{
    switch (taken) {
    case DeviceTaken::Ready: return true;
    case DeviceTaken::NoDevice: info(tr("Can not found WSC Driver.")); break;
    case DeviceTaken::Busy: info(tr("The device is in use by another program.")); break;
    case DeviceTaken::InitFailed: info(tr("Initialize device error.")); break;
    }
    return false;
}

void TabWSC::push_info()
{
    // The last job's thread may not have returned yet; it must not share the
    // device link with the report.
    waitForJobs();
    DeviceLock device;
    if (!deviceReady(take_device(device)))
        return;

    FlashInfo flash;
    if (identify_flash(flash)) {
        info(tr("\r\n--Flash cart information--"));
        if (flash.sizeBytes != 0) {
            info(tr("FLASH SIZE: ") + QString::number(flash.sizeBytes / 1024, 10) + tr("KB"));
            switch (flash.speedClass) {
            case FLASH_LOW_SPEED: info(tr("FLASH TYPE: LOW SPEED")); break;
            case FLASH_HIGH_SPEED: info(tr("FLASH TYPE: HIGH SPEED")); break;
            case FLASH_FAST_SPEED: info(tr("FLASH TYPE: FAST SPEED")); break;
            default: break;
            }
        } else {
            //: Followed by the unknown flash chip's maker id.
            const QString head = tr("Unknow FLASH SIZE: ");
            //: Stands between the unknown flash chip's maker id and its device id.
            const QString between = tr(".");
            info(head + QString::number(flash.makerId, 10) + between + QString::number(flash.deviceId, 10));
        }
    }

    // A failed read shows as an empty slot: no ROM size.
    CartHeader header;
    read_cartridge_header(header);
    const GameInfo &game = header.game;

    if (game.romBytes == 0) {
        info(tr("Can not detect cartridge infomation.") + QString::number(header.bytes.romSizeCode, 10));
    } else {
        info(tr("\r\n--Game information--"));
        info(tr("ROM SIZE: ") + QString::number(game.romBytes / 1024, 10) + tr("KB"));
        info(tr("RAM SIZE: ") + QString::number(game.ramBytes, 10) + tr("B"));
        info(tr("RAM TYPE: ") + QLatin1String(find_row_by_value(ramTypes, game.ramKind)->label));

        setting->selectRomSizeBytes(game.romBytes);
        setting->setRamType(game.ramKind);
        setting->ramTypeBox->setCurrentIndex(game.ramKind);
        setting->selectRamSizeBytes(game.ramBytes);
    }
    info(QStringLiteral("<hr><br>"));
}
