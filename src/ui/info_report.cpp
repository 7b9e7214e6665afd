// The cartridge information report behind the Info button. It talks to the
// device on the user-interface thread and blocks the window until it ends.
#include <QComboBox>

#include "cartridge_header.h"
#include "device_advice.h"
#include "discovery.h"
#include "channel.h"
#include "device_lock.h"
#include "flash_chips.h"
#include "settings_catalogue.h"
#include "setting_wsc.h"
#include "tab_wsc.h"

// After "Can not detect cartridge infomation.": the code in hex and its likely cause.
QString TabWSC::unknownSizeAdvice(int code, bool blankFlash)
{
    const QString hex = QStringLiteral("0x%1").arg(QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    if (blankFlash)
        return tr("ROM size code %1: this flash cartridge is blank (its header is all 0xFF). "
                  "There is nothing to dump; FLASH writes a game to it.")
            .arg(hex);
    if (code == 0xFF)
        return tr("ROM size code %1: the slot reads as empty. Insert the cartridge firmly (clean its "
                  "contacts if needed) and press Info again.")
            .arg(hex);
    return tr("ROM size code %1 is not a known size: the cartridge may be badly seated or its header "
              "unreadable. Reseat it and press Info again.")
        .arg(hex);
}

bool TabWSC::deviceReady(DeviceLock &device)
{
    ScanMiss miss = ScanMiss::NoCandidate;
    switch (take_device(device, nullptr, &miss)) {
    case DeviceTaken::Ready:
        return true;
    case DeviceTaken::NoDevice:
        info(tr("Can not found WSC Driver."));
        info(DeviceAdvice::noDevice(miss));
        break;
    case DeviceTaken::Busy:
        info(tr("The device is in use by another program."));
        info(DeviceAdvice::busy());
        break;
    case DeviceTaken::InitFailed:
        info(tr("Initialize device error."));
        break;
    }
    return false;
}

void TabWSC::push_info()
{
    // The last job's thread may not have returned yet; it must not share the
    // device link with the report.
    waitForJobs();
    DeviceLock device;
    if (!deviceReady(device))
        return;

    // Both exchanges first: nothing is shown, and the panel is not touched,
    // from bytes read after a command that did not reach the device.
    FlashChip chip;
    CartHeader header;
    if (!read_flash_chip(chip) || !read_cartridge_header(header)) {
        info(tr("Lost the connection to the device."));
        info(QStringLiteral("<hr><br>"));
        return;
    }

    FlashInfo flash;
    if (flash_info_of(chip, flash)) {
        info(tr("\r\n--Flash cart information--"));
        if (flash.sizeBytes != 0) {
            info(tr("FLASH SIZE: ") + QString::number(flash.sizeBytes / 1024, 10) + tr("KB"));
            switch (flash.speedClass) {
            case FLASH_LOW_SPEED: info(tr("FLASH TYPE: LOW SPEED")); break;
            case FLASH_HIGH_SPEED: info(tr("FLASH TYPE: HIGH SPEED")); break;
            case FLASH_FAST_SPEED: info(tr("FLASH TYPE: FAST SPEED")); break;
            default: break;
            }
            //: %1 the flash chip's maker, %2 its part number.
            info(tr("FLASH CHIP: %1 %2").arg(QLatin1String(chip.known->maker), QLatin1String(chip.known->part)));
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
        const int code = header.bytes.romSizeCode;
        info(tr("Can not detect cartridge infomation.") + QString::number(code, 10));
        info(unknownSizeAdvice(code, chip.present && header_is_blank(header)));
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
