#include "info_json.h"

namespace {

struct JsonField {
    const char *name;
    const char *meaning;
    QJsonValue (*value)(const InfoFacts &facts);
    // For a key that holds an object: its keys, and when it holds that object
    // rather than null.
    const std::vector<JsonField> *members = nullptr;
    bool (*present)(const InfoFacts &facts) = nullptr;
};

QJsonValue known_or_null(const InfoFacts &f, QJsonValue (*value)(const KnownFlashChip &known))
{
    return f.chip.known ? value(*f.chip.known) : QJsonValue();
}

const std::vector<JsonField> kFlashFields = {
    {"makerId", "the chip's maker id (a number)", [](const InfoFacts &f) { return QJsonValue(f.chip.makerId); }},
    {"deviceId", "the chip's device id (a number)", [](const InfoFacts &f) { return QJsonValue(f.chip.deviceId); }},
    {"known", "true when the chip is in the known-chip table",
     [](const InfoFacts &f) { return QJsonValue(f.chip.known != nullptr); }},
    {"maker", "the chip's maker, null when unknown",
     [](const InfoFacts &f) {
         return known_or_null(f, [](const KnownFlashChip &k) { return QJsonValue(QLatin1String(k.maker)); });
     }},
    {"part", "the chip's part name, null when unknown",
     [](const InfoFacts &f) {
         return known_or_null(f, [](const KnownFlashChip &k) { return QJsonValue(QLatin1String(k.part)); });
     }},
    {"sizeBytes", "flash size in bytes, null when unknown",
     [](const InfoFacts &f) {
         return known_or_null(f, [](const KnownFlashChip &k) { return QJsonValue(k.sizeBytes); });
     }},
    {"speedClass", "0, 1 or 2, null when unknown",
     [](const InfoFacts &f) {
         return known_or_null(f, [](const KnownFlashChip &k) { return QJsonValue(int(k.speedClass)); });
     }},
    {"speed", "\"low\", \"high\", \"fast\" or \"unknown\"",
     [](const InfoFacts &f) { return QJsonValue(QLatin1String(flash_speed_name(f.chip))); }},
};

const std::vector<JsonField> kHeaderFields = {
    {"publisher", "the publisher byte (a number)",
     [](const InfoFacts &f) { return QJsonValue(f.header.bytes.publisherId); }},
    {"colour", "true when the game needs a WonderSwan Color",
     [](const InfoFacts &f) { return QJsonValue(f.header.bytes.colorFlag != 0); }},
    {"gameId", "the game id byte (a number)", [](const InfoFacts &f) { return QJsonValue(f.header.bytes.gameId); }},
    {"version", "the version byte (a number)", [](const InfoFacts &f) { return QJsonValue(f.header.bytes.version); }},
    {"romSizeCode", "the ROM size code", [](const InfoFacts &f) { return QJsonValue(f.header.bytes.romSizeCode); }},
    {"romBytes", "the ROM size in bytes (0: unknown)",
     [](const InfoFacts &f) { return QJsonValue(f.header.game.romBytes); }},
    {"saveTypeCode", "the save type code", [](const InfoFacts &f) { return QJsonValue(f.header.bytes.saveTypeCode); }},
    {"saveKind", "\"none\", \"SRAM\" or \"EEPROM\"",
     [](const InfoFacts &f) { return QJsonValue(QLatin1String(save_kind_name(f.header.game.ramKind))); }},
    {"saveBytes", "the save size in bytes", [](const InfoFacts &f) { return QJsonValue(f.header.game.ramBytes); }},
    {"flags", "the flags byte (a number)", [](const InfoFacts &f) { return QJsonValue(f.header.bytes.flags); }},
    {"mapper", "the mapper byte (a number)", [](const InfoFacts &f) { return QJsonValue(f.header.bytes.mapper); }},
    {"checksum", "the stored 16-bit checksum", [](const InfoFacts &f) { return QJsonValue(f.header.bytes.checksum); }},
};

const std::vector<JsonField> kInfoFields = {
    {"detected", "true when the header states a ROM size (a cartridge answers)",
     [](const InfoFacts &f) { return QJsonValue(f.detected); }},
    {"blank", "true for a flash cartridge whose header is all 0xFF (erased): info then exits 0",
     [](const InfoFacts &f) { return QJsonValue(f.blank); }},
    {"flash", "null when no flash chip answers, else an object:", nullptr, &kFlashFields,
     [](const InfoFacts &f) { return f.chip.present; }},
    {"header", "the ten header bytes, decoded:", nullptr, &kHeaderFields, nullptr},
};

QJsonObject object_of(const std::vector<JsonField> &fields, const InfoFacts &facts)
{
    QJsonObject o;
    for (const JsonField &field : fields) {
        const QLatin1String name(field.name);
        if (!field.members)
            o[name] = field.value(facts);
        else if (field.present && !field.present(facts))
            o[name] = QJsonValue();
        else
            o[name] = object_of(*field.members, facts);
    }
    return o;
}

void list_keys(const std::vector<JsonField> &fields, int depth, std::vector<InfoJsonKey> &keys)
{
    for (const JsonField &field : fields) {
        keys.push_back({depth, field.name, field.meaning});
        if (field.members)
            list_keys(*field.members, depth + 1, keys);
    }
}

} // namespace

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

QJsonObject info_json(const InfoFacts &facts)
{
    return object_of(kInfoFields, facts);
}

QJsonObject flash_json(const FlashChip &chip)
{
    const CartHeader noHeader{};
    return object_of(kFlashFields, {chip, noHeader, false, false});
}

QJsonObject header_json(const CartHeader &header)
{
    const FlashChip noChip{};
    return object_of(kHeaderFields, {noChip, header, false, false});
}

std::vector<InfoJsonKey> info_json_keys()
{
    std::vector<InfoJsonKey> keys;
    list_keys(kInfoFields, 0, keys);
    return keys;
}
