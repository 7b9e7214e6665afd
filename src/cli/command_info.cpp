#include "commands.h"

#include <QJsonDocument>

#include "cartridge_header.h"
#include "cartridge_probe.h"
#include "device_lock.h"
#include "flash_chips.h"
#include "hex_text.h"
#include "info_json.h"
#include "interrupt.h"

namespace {

QString hex_byte(int value)
{
    return hex_text(unsigned(value), 2);
}

QString size_text(int bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

void print_text(Console &console, const FlashChip &chip, const CartHeader &header)
{
    if (!chip.present) {
        console.result(QStringLiteral("Flash chip:  none answers (a mask ROM cartridge, or an empty slot)"));
    } else {
        const QString ids = QStringLiteral("maker %1, device %2").arg(hex_byte(chip.makerId), hex_byte(chip.deviceId));
        console.result(chip.known
                           ? QStringLiteral("Flash chip:  %1 %2 (%3), %4, %5 speed")
                                 .arg(QLatin1String(chip.known->maker), QLatin1String(chip.known->part), ids,
                                      size_text(chip.known->sizeBytes), QLatin1String(flash_speed_name(chip)))
                           : QStringLiteral("Flash chip:  %1, not a known chip: size and speed unknown").arg(ids));
    }
    const HeaderFields &h = header.bytes;
    console.result(QStringLiteral("Game header:"));
    console.result(QStringLiteral("  publisher:  %1").arg(hex_byte(h.publisherId)));
    console.result(QStringLiteral("  colour:     %1 (%2)")
                       .arg(h.colorFlag ? QStringLiteral("yes") : QStringLiteral("no"), hex_byte(h.colorFlag)));
    console.result(QStringLiteral("  game id:    %1").arg(hex_byte(h.gameId)));
    console.result(QStringLiteral("  version:    %1").arg(hex_byte(h.version)));
    console.result(QStringLiteral("  ROM size:   %1 (code %2)")
                       .arg(header.game.romBytes ? size_text(header.game.romBytes) : QStringLiteral("unknown"),
                            hex_byte(h.romSizeCode)));
    console.result(QStringLiteral("  save:       %1, %2 bytes (code %3)")
                       .arg(QLatin1String(save_kind_name(header.game.ramKind)))
                       .arg(header.game.ramBytes)
                       .arg(hex_byte(h.saveTypeCode)));
    console.result(QStringLiteral("  flags:      %1").arg(hex_byte(h.flags)));
    console.result(QStringLiteral("  mapper:     %1").arg(hex_byte(h.mapper)));
    console.result(QStringLiteral("  checksum:   %1").arg(hex_text(h.checksum, 4)));
}

} // namespace

ExitStatus run_info(const CliOptions &options, Console &console)
{
    DeviceLock device;
    const ExitStatus opened = open_device(console, device);
    if (opened != EXIT_OK)
        return opened;
    // Nothing is reported from an exchange that did not wholly reach the device.
    FlashChip chip;
    if (!read_flash_chip(chip)) {
        console.problem(QStringLiteral("Lost the connection to the device."));
        return EXIT_FAILED;
    }
    CartHeader header;
    if (!read_cartridge_header(header)) {
        console.problem(QStringLiteral("The cartridge header could not be read from the device."));
        return EXIT_FAILED;
    }
    // The identification above is one exchange that ends with the chip back
    // in read mode; a stop request is honoured only now.
    if (interrupt_requested()) {
        console.problem(QStringLiteral("Interrupted."));
        return EXIT_FAILED;
    }
    const bool detected = header.game.romBytes != 0;
    // An erased flash cartridge is a cartridge, not an empty slot.
    const bool blank = chip.present && header_is_blank(header);

    if (options.json) {
        const QJsonObject o = info_json({chip, header, detected, blank});
        console.result(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    } else {
        print_text(console, chip, header);
    }
    if (blank) {
        if (!options.json)
            console.result(QStringLiteral("The cartridge is blank: its flash chip answers and its header is all "
                                          "0xFF, so it holds no game. 'cartkit-cli flash' writes one to it."));
        return EXIT_OK;
    }
    if (!detected) {
        console.problem(QStringLiteral("No cartridge detected: the header's ROM size code %1 is not a known size.")
                            .arg(hex_byte(header.bytes.romSizeCode)));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}
