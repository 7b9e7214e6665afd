#include "header_fields.h"

#include <cstdio>

CartHeader read_cart_header(const uint8_t *header)
{
    CartHeader h;
    h.bytes = split_header(header);
    decode_header(header, h.game);
    return h;
}

const char *save_kind_name(int ramKind)
{
    switch (ramKind) {
    case RAM_SRAM: return "SRAM";
    case RAM_EEPROM: return "EEPROM";
    default: return "none";
    }
}

uint16_t add_to_header_sum(uint16_t sum, const uint8_t *data, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        sum = uint16_t(sum + data[i]);
    return sum;
}

ChecksumVerdict judge_header_checksum(long long dumpSize, int romBytes, uint16_t stored,
                                      uint16_t computed)
{
    ChecksumVerdict v;
    v.stored = stored;
    v.computed = computed;
    if (romBytes <= 0) {
        v.reason = "the header states no ROM size";
    } else if (dumpSize < romBytes) {
        v.reason = "the dump is smaller than the header's ROM size: " + std::to_string(dumpSize)
                   + " of " + std::to_string(romBytes) + " bytes";
    } else {
        v.kind = stored == computed ? ChecksumVerdict::Ok : ChecksumVerdict::Mismatch;
    }
    return v;
}

std::string verdict_text(const ChecksumVerdict &verdict)
{
    switch (verdict.kind) {
    case ChecksumVerdict::Ok:
        return "OK";
    case ChecksumVerdict::Mismatch: {
        char text[64];
        std::snprintf(text, sizeof text, "MISMATCH (stored 0x%04X, computed 0x%04X)",
                      verdict.stored, verdict.computed);
        return text;
    }
    case ChecksumVerdict::NotChecked:
        break;
    }
    return "not checked (" + verdict.reason + ")";
}
