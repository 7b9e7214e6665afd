#include "cartridge_probe.h"

#include "bus.h"
#include "channel.h"
#include "discovery.h"
#include "escaped_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ExitStatus open_device(Console &console)
{
    if (!find_device("WSC")) {
        console.problem(no_device_message());
        return EXIT_NO_DEVICE;
    }
    if (device_init() == 0) {
        console.problem(QStringLiteral("The device was found but could not be initialised "
                                       "(CMD.CMD cannot be written)."));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

bool read_cartridge_header(CartHeader &header)
{
    uint8_t block[HEADER_BLOCK_SIZE] = {};
    if (read_data(HEADER_BLOCK, block, HEADER_BLOCK_SIZE) != HEADER_BLOCK_SIZE)
        return false;
    header = read_cart_header(block + HEADER_OFFSET_IN_BLOCK);
    return true;
}

void read_flash_chip(FlashChip &chip)
{
    chip = FlashChip();
    uint8_t answer[FLASH_ANSWER_SIZE] = {};
    write_io(ROM_BANK_REGISTER, 0xFF);
    write_bus(ROM_WINDOW + 0xAAA, 0xAA);
    write_bus(ROM_WINDOW + 0x555, 0x55);
    write_bus(ROM_WINDOW + 0xAAA, 0x90);  // autoselect
    const int delivered = read_data(ROM_WINDOW, answer, FLASH_ANSWER_SIZE);
    write_bus(ROM_WINDOW, 0xF0);          // back to reading the array
    if (delivered < FLASH_ANSWER_SIZE || !decode_flash_answer(answer, chip.info))
        return;
    chip.makerId = answer[0];
    chip.deviceId = answer[2];
}

QString no_device_message()
{
    const QByteArray chosen = qgetenv(DEVICE_ENVIRONMENT);
    if (chosen.isEmpty()) {
        return QStringLiteral("No device found: no removable volume labelled \"WSC...\" with a "
                              "matching firmware id. Run 'cartkit-cli devices' to see why.");
    }
    // Only that directory was looked at: say what is wrong with it.
    const QString dir = QFile::decodeName(chosen);
    const QString shown = shown_file_name(dir);
    const QFileInfo info(dir);
    if (!info.exists())
        return QStringLiteral("No device found: the device directory %1 does not exist.").arg(shown);
    if (!info.isDir())
        return QStringLiteral("No device found: %1 is not a directory.").arg(shown);
    if (!QFileInfo::exists(QDir(dir).filePath(QLatin1String(STATUS_FILE))))
        return QStringLiteral("No device found: %1 holds no device files (no %2): is the device mounted there?")
            .arg(shown, QLatin1String(STATUS_FILE));
    return QStringLiteral("No device found: the firmware id in %1/%2 cannot be read or does not begin with "
                          "\"WSC\" (the FW line shows what was read), so %1 is not the device.")
        .arg(shown, QLatin1String(STATUS_FILE));
}
