#include "cart/publisher_codes.h"

namespace {

struct PublisherCode {
    uint8_t id;
    const char *code;
};

// The publisher ids whose three-letter codes are published; the others are
// named by their id.
constexpr PublisherCode kCodes[] = {
    {0x01, "BAN"}, {0x02, "TAT"}, {0x03, "TMY"}, {0x04, "KEX"}, {0x05, "DTE"}, {0x06, "AAE"}, {0x07, "MDE"},
    {0x08, "NHB"}, {0x0A, "CCJ"}, {0x0B, "SUM"}, {0x0C, "SUN"}, {0x0D, "PAW"}, {0x0E, "BPR"}, {0x10, "JLC"},
    {0x11, "MGA"}, {0x12, "KNM"}, {0x16, "KBS"}, {0x17, "BTM"}, {0x18, "KGT"}, {0x19, "SRV"}, {0x1A, "CFT"},
    {0x1B, "MGH"}, {0x1D, "BEC"}, {0x1E, "NAP"}, {0x1F, "BVL"}, {0x20, "ATN"}, {0x21, "KDX"}, {0x22, "HAL"},
    {0x23, "YKE"}, {0x24, "OMM"}, {0x25, "LAY"}, {0x26, "KDK"}, {0x27, "SHL"}, {0x28, "SQR"}, {0x2A, "SCC"},
    {0x2B, "TMC"}, {0x2D, "NMC"}, {0x2E, "SES"}, {0x2F, "HTR"}, {0x31, "VGD"}, {0x33, "WIZ"}, {0x36, "CPC"},
};

}  // namespace

const char *publisher_code(uint8_t publisherId)
{
    for (const PublisherCode &entry : kCodes)
        if (entry.id == publisherId)
            return entry.code;
    return nullptr;
}

namespace {

std::string hex2(uint8_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 0x0F]};
}

bool is_colour(const HeaderFields &fields)
{
    return (fields.colorFlag & 1) != 0;
}

}  // namespace

std::string game_serial(const HeaderFields &fields)
{
    const char *code = publisher_code(fields.publisherId);
    return (code ? std::string(code) : hex2(fields.publisherId)) + (is_colour(fields) ? "C" : "0")
           + hex2(fields.gameId);
}

std::string suggested_rom_name(const CartHeader &header)
{
    if (header.game.romBytes == 0)
        return std::string();
    return game_serial(header.fields) + (is_colour(header.fields) ? ".wsc" : ".ws");
}

std::string suggested_save_name(const CartHeader &header)
{
    return header.game.romBytes == 0 ? std::string() : game_serial(header.fields) + ".sav";
}
