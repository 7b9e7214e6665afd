#include "cartridge_json.h"

const char *flash_speed_name(const FlashChip &chip)
{
    if (!chip.known)
        return "unknown";
    switch (chip.known->speedClass) {
    case FLASH_LOW_SPEED: return "low";
    case FLASH_HIGH_SPEED: return "high";
    case FLASH_FAST_SPEED: return "fast";
    }
    return "unknown";
}

QJsonObject flash_json(const FlashChip &chip)
{
    const KnownFlashChip *known = chip.known;
    QJsonObject o;
    o["makerId"] = chip.makerId;
    o["deviceId"] = chip.deviceId;
    o["known"] = known != nullptr;
    o["maker"] = known ? QJsonValue(QLatin1String(known->maker)) : QJsonValue();
    o["part"] = known ? QJsonValue(QLatin1String(known->part)) : QJsonValue();
    o["sizeBytes"] = known ? QJsonValue(known->sizeBytes) : QJsonValue();
    o["speedClass"] = known ? QJsonValue(int(known->speedClass)) : QJsonValue();
    o["speed"] = QLatin1String(flash_speed_name(chip));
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
