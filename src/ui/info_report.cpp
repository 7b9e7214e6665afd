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

void TabWSC::push_info()
{
    // The last job's thread may not have returned yet; it must not share the
    // device link with the report.
    waitForJobs();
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

    // Both exchanges first: nothing is shown, and the panel is not touched,
    // from bytes read after a command that did not reach the device.
    FlashInfo flash;
    CartHeader header;
    if (identify_flash(flash) == FLASH_EXCHANGE_FAILED || !read_cartridge_header(header)) {
        info(tr("Lost the connection to the device."));
        info(QStringLiteral("<hr><br>"));
        return;
    }

    if (flash.present) {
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
