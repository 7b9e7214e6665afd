#include "commands.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "cartridge_probe.h"
#include "device_lock.h"
#include "hex_text.h"

namespace {

QString hex_byte(int value)
{
    return hex_text(unsigned(value), 2);
}

const char *speed_name(const FlashChip &chip)
{
    if (chip.info.sizeBytes == 0)
        return "unknown";
    switch (chip.info.speedClass) {
    case 0: return "low";
    case 1: return "high";
    case 2: return "fast";
    default: return "unknown";
    }
}

QString size_text(int bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QJsonObject flash_json(const FlashChip &chip)
{
    const bool known = chip.info.sizeBytes != 0;
    QJsonObject o;
    o["makerId"] = chip.makerId;
    o["deviceId"] = chip.deviceId;
    o["known"] = known;
    o["sizeBytes"] = known ? QJsonValue(chip.info.sizeBytes) : QJsonValue();
    o["speedClass"] = known ? QJsonValue(chip.info.speedClass) : QJsonValue();
    o["speed"] = QLatin1String(speed_name(chip));
    return o;
}

QJsonObject header_json(const CartHeader &header)
{
    const HeaderFields &h = header.bytes;
    QJsonObject o;
    o["publisher"] = h.publisherId;
    o["colour"] = h.colorFlag != 0;
    o["gameId"] = h.gameId;
    o["version"] = h.version;
    o["romSizeCode"] = h.romSizeCode;
    o["romBytes"] = header.game.romBytes;
    o["saveTypeCode"] = h.saveTypeCode;
    o["saveKind"] = QLatin1String(save_kind_name(header.game.ramKind));
    o["saveBytes"] = header.game.ramBytes;
    o["flags"] = h.flags;
    o["mapper"] = h.mapper;
    o["checksum"] = h.checksum;
    return o;
}

void print_text(Console &console, const FlashChip &chip, const CartHeader &header)
{
    if (!chip.info.present) {
        console.result(QStringLiteral("Flash chip:  none answers (a mask ROM cartridge, or an empty slot)"));
    } else {
        const QString ids = QStringLiteral("maker %1, device %2").arg(hex_byte(chip.makerId), hex_byte(chip.deviceId));
        console.result(chip.info.sizeBytes != 0
                           ? QStringLiteral("Flash chip:  %1, %2, %3 speed")
                                 .arg(ids, size_text(chip.info.sizeBytes), QLatin1String(speed_name(chip)))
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
    FlashChip chip;
    read_flash_chip(chip);
    CartHeader header;
    if (!read_cartridge_header(header)) {
        console.problem(QStringLiteral("The cartridge header could not be read from the device."));
        return EXIT_FAILED;
    }
    const bool detected = header.game.romBytes != 0;

    if (options.json) {
        QJsonObject o;
        o["detected"] = detected;
        o["flash"] = chip.info.present ? QJsonValue(flash_json(chip)) : QJsonValue();
        o["header"] = header_json(header);
        console.result(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    } else {
        print_text(console, chip, header);
    }
    if (!detected) {
        console.problem(QStringLiteral("No cartridge detected: the header's ROM size code %1 is not a known size.")
                            .arg(hex_byte(header.bytes.romSizeCode)));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}
