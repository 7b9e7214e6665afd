/*
 * Turns a CartridgeReport into the JSON object for a cartridge through three tables of fields: an
 * outer one and one each for its flash and header objects. All three take the whole report, so a
 * nested row passes on the same facts it was given. flash_json() and header_json() reuse the inner
 * tables by building a report around the one part they have. The key list comes from the same
 * outer table as the values, so a row added there reaches both.
 */
#include "jobs/info_json.h"

#include <QJsonArray>

namespace {

using InfoField = JsonField<CartridgeReport>;

// Guards the rows that need the chip's table entry: value runs only when known is set, and a chip
// outside the table gives null. As a plain function pointer, value cannot be a lambda that
// captures.
QJsonValue known_or_null(const CartridgeReport &f, QJsonValue (*value)(const KnownFlashChip &known))
{
    return f.flash.known ? value(*f.flash.known) : QJsonValue();
}

// The rows read nothing but the report's flash part, which is what lets flash_json() pair a chip
// with an empty header. For a chip outside the table speedClass is null, while speed is still a
// text, "unknown".
const std::vector<InfoField> kFlashFields = {
    {"makerId", "the chip's maker id (a number)", [](const CartridgeReport &f) { return QJsonValue(f.flash.makerId); }},
    {"deviceId", "the chip's device id (a number)",
     [](const CartridgeReport &f) { return QJsonValue(f.flash.deviceId); }},
    {"known", "true when the chip is in the known-chip table",
     [](const CartridgeReport &f) { return QJsonValue(f.flash.known != nullptr); }},
    {"maker", "the chip's maker, null when unknown",
     [](const CartridgeReport &f) {
         return known_or_null(f, [](const KnownFlashChip &k) { return QJsonValue(QLatin1String(k.maker)); });
     }},
    {"part", "the chip's part name, null when unknown",
     [](const CartridgeReport &f) {
         return known_or_null(f, [](const KnownFlashChip &k) { return QJsonValue(QLatin1String(k.part)); });
     }},
    {"sizeBytes", "flash size in bytes, null when unknown",
     [](const CartridgeReport &f) {
         return known_or_null(f, [](const KnownFlashChip &k) { return QJsonValue(k.sizeBytes); });
     }},
    {"speedClass", "0, 1 or 2, null when unknown",
     [](const CartridgeReport &f) {
         return known_or_null(f, [](const KnownFlashChip &k) { return QJsonValue(int(k.speedClass)); });
     }},
    {"speed", "\"low\", \"high\", \"fast\" or \"unknown\"",
     [](const CartridgeReport &f) { return QJsonValue(QLatin1String(flash_speed_name(f.flash))); }},
};

// Picks the corrections out of the report's lines, so the JSON names the same ones in the same
// order. With none the result is an empty array, not null.
QJsonValue corrections_json(const CartridgeReport &f)
{
    QJsonArray corrected;
    for (ReportLine line : report_lines(f)) {
        switch (line) {
        case ReportLine::CorrectedSaveType:
            corrected << QStringLiteral("saveType");
            break;
        case ReportLine::CorrectedColour:
            corrected << QStringLiteral("colour");
            break;
        case ReportLine::CorrectedPublisherAndGame:
            corrected << QStringLiteral("publisherAndGameId");
            break;
        // Lines that are no correction are passed over here; so is a new kind of correction until
        // it has a case above.
        default:
            break;
        }
    }
    return corrected;
}

// Several rows need more than the header: publisherCode, serial and detected belong to the report.
// For save type code 0x01 the two sizes differ: statedSaveBytes is 64 Kbit, 8192 bytes, and
// saveBytes is 256 Kbit, 32768 bytes. An unknown romBytes stays the number 0 here, not null.
const std::vector<InfoField> kHeaderFields = {
    {"publisher", "the publisher byte (a number)",
     [](const CartridgeReport &f) { return QJsonValue(f.header.bytes.publisherId); }},
    {"publisherCode", "the publisher's three-letter code, null when it has none or no game is detected",
     [](const CartridgeReport &f) {
         // The pointer is tested first because a QLatin1String made from null is an empty string,
         // which would be written as "" instead of null.
         return f.publisherCode ? QJsonValue(QLatin1String(f.publisherCode)) : QJsonValue();
     }},
    {"serial", "publisher code, \"C\" (Color) or \"0\", game id in hex (\"BANC16\"), null when no game is detected",
     [](const CartridgeReport &f) { return f.detected ? QJsonValue(QString::fromStdString(f.serial)) : QJsonValue(); }},
    {"colour", "true when the game needs a WonderSwan Color (corrected for a header known to be wrong)",
     [](const CartridgeReport &f) { return QJsonValue(f.header.fields.colorFlag != 0); }},
    {"gameId", "the game id byte (a number)",
     [](const CartridgeReport &f) { return QJsonValue(f.header.bytes.gameId); }},
    {"version", "the version byte (a number)",
     [](const CartridgeReport &f) { return QJsonValue(f.header.bytes.version); }},
    {"romSizeCode", "the ROM size code",
     [](const CartridgeReport &f) { return QJsonValue(f.header.bytes.romSizeCode); }},
    {"romBytes", "the ROM size in bytes (0: unknown)",
     [](const CartridgeReport &f) { return QJsonValue(f.header.game.romBytes); }},
    {"saveTypeCode", "the save type code",
     [](const CartridgeReport &f) { return QJsonValue(f.header.bytes.saveTypeCode); }},
    {"saveKind", "\"none\", \"SRAM\" or \"EEPROM\"",
     [](const CartridgeReport &f) { return QJsonValue(QLatin1String(save_kind_name(f.header.game.ramKind))); }},
    {"saveBytes", "the save size in bytes, as fitted: code 0x01 states 64 Kbit, but the cartridges carry 256 Kbit",
     [](const CartridgeReport &f) { return QJsonValue(f.header.game.ramBytes); }},
    {"statedSaveBytes", "the save size that the header's code states",
     [](const CartridgeReport &f) { return QJsonValue(f.header.statedRamBytes); }},
    {"flags", "the flags byte (a number)", [](const CartridgeReport &f) { return QJsonValue(f.header.bytes.flags); }},
    {"mapper", "the mapper byte (a number)",
     [](const CartridgeReport &f) { return QJsonValue(f.header.bytes.mapper); }},
    {"checksum", "the stored 16-bit checksum",
     [](const CartridgeReport &f) { return QJsonValue(f.header.bytes.checksum); }},
    {"corrected", "what was corrected of a header known to be wrong: \"saveType\", \"colour\", \"publisherAndGameId\"",
     corrections_json},
};

// The header object is written even when nothing is detected, so a reader must look at detected
// before relying on it; flash becomes null as a whole when no chip answers.
const std::vector<InfoField> kInfoFields = {
    {"detected", "true when the header states a ROM size (a cartridge answers)",
     [](const CartridgeReport &f) { return QJsonValue(f.detected); }},
    {"blank", "true for a flash cartridge whose header is all 0xFF (erased): info then exits 0",
     [](const CartridgeReport &f) { return QJsonValue(f.blank); }},
    {"flash", "null when no flash chip answers, else an object:",
     [](const CartridgeReport &f) { return f.flash.present ? QJsonValue(json_object(kFlashFields, f)) : QJsonValue(); },
     [] { return json_keys(kFlashFields); }},
    {"header", "the ten header bytes, decoded:",
     [](const CartridgeReport &f) { return QJsonValue(json_object(kHeaderFields, f)); },
     [] { return json_keys(kHeaderFields); }},
    {"probedSaveBytes", kProbedSaveMeaning,
     [](const CartridgeReport &f) { return probed_save_json(f.probedSaveBytes); }},
};

}  // namespace

QJsonValue probed_save_json(const std::optional<int32_t> &bytes)
{
    // Tests whether a value is present, not whether it is nonzero: a size of 0 is written as 0,
    // and no value as null.
    return bytes ? QJsonValue(*bytes) : QJsonValue();
}

const char *flash_speed_name(const FlashChip &chip)
{
    // Must come before the switch, which dereferences known.
    if (!chip.known)
        return "unknown";
    switch (chip.known->speedClass) {
    case FLASH_LOW_SPEED:
        return "low";
    case FLASH_HIGH_SPEED:
        return "high";
    case FLASH_FAST_SPEED:
        return "fast";
    }
    // Reached by a speed class that none of the cases names, so the caller gets a valid string in
    // that case too.
    return "unknown";
}

QJsonObject info_json(const CartridgeReport &facts)
{
    return json_object(kInfoFields, facts);
}

QJsonObject flash_json(const FlashChip &chip)
{
    // The default header only fills the report's other half. Whether the chip is present is not
    // tested here, so an absent chip gives an object, where info_json() writes null; a caller that
    // wants null must test first.
    return json_object(kFlashFields, cartridge_report(chip, CartHeader()));
}

QJsonObject header_json(const CartHeader &header)
{
    // Goes through cartridge_report() because the table reads values such as serial and detected,
    // which a bare CartHeader does not hold in that form. The default FlashChip stands for no
    // flash data.
    return json_object(kHeaderFields, cartridge_report(FlashChip(), header));
}

std::vector<JsonKey> info_json_keys()
{
    return json_keys(kInfoFields);
}
