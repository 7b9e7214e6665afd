#include "device.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "wire_check.h"

namespace emu {
namespace {

constexpr uint8_t kMagic = 0x5A;
constexpr uint8_t kGroupCartridge = 0x0A;
constexpr uint8_t kGroupBlank = 0x00;
constexpr uint8_t kGroupDevice = 0xF0;
constexpr size_t kPayloadOffset = 9;
constexpr size_t kPayloadMax = 510 - kPayloadOffset;

uint32_t le32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

const char *flash_kind(uint8_t op)
{
    return op == 0x0A ? "flash_stable" : op == 0x0B ? "flash_high" : "flash_fast";
}

}  // namespace

Device::Device(Cartridge &cartridge, EventLog &log, const std::string &firmwareId, long unplugAfter)
    : cartridge_(cartridge), log_(log), unplugAfter_(unplugAfter), status_(kStatusFileSize, 0)
{
    std::memcpy(status_.data() + kFirmwareIdOffset, firmwareId.data(), std::min(firmwareId.size(), kFirmwareIdSize));
    unplugged_ = unplugAfter_ == 0;
}

uint8_t *Device::reply()
{
    std::memset(status_.data(), 0, kReplyArea);
    return status_.data();
}

void Device::truncateCommandFile()
{
    command_.clear();
    commandRun_ = 0;
}

void Device::writeCommandFile(const uint8_t *data, size_t size, size_t offset)
{
    if (offset < commandRun_)
        truncateCommandFile();  // rewritten from the start: a new request
    if (command_.size() < offset + size)
        command_.resize(offset + size);
    std::memcpy(command_.data() + offset, data, size);
    const size_t before = commandRun_;
    while (commandRun_ + kSectorSize <= command_.size()) {
        runSector(command_.data() + commandRun_);
        commandRun_ += kSectorSize;
    }
    if (commandRun_ == before)
        return;
    ++counters_.commands;
    if (unplugAfter_ > 0 && long(counters_.commands) >= unplugAfter_ && !unplugged_) {
        unplugged_ = true;
        log_.line("UNPLUG after=%lu", counters_.commands);
    }
}

void Device::flushCommandFile()
{
    const size_t rest = command_.size() - commandRun_;
    if (rest == 0)
        return;
    ++counters_.rejected;
    log_.line("REJECT why=short len=%zu", rest);
    commandRun_ = command_.size();
}

void Device::runSector(const uint8_t *sector)
{
    ++counters_.sectors;
    if (sector[0] != kMagic) {
        ++counters_.rejected;
        log_.line("REJECT why=magic");
        return;
    }
    const uint16_t check = uint16_t(sector[510] << 8 | sector[511]);
    if (crc16_xmodem(sector, 510) != check) {
        ++counters_.rejected;
        log_.line("REJECT why=crc");
        return;
    }
    const uint8_t group = sector[1], op = sector[2];
    const uint32_t address = le32(sector + 3);
    const uint16_t length = le16(sector + 7);
    const uint8_t *payload = sector + kPayloadOffset;

    if (group == kGroupDevice && op == 0x04) {
        issueKey();
    } else if ((group == kGroupCartridge || group == kGroupBlank) && op >= 0x0A && op <= 0x0C) {
        runFlashFrame(group == kGroupBlank, op, address, length, payload);
    } else if (group == kGroupCartridge && (op == 0x01 || (op >= 0x04 && op <= 0x07) || op == 0x09)) {
        runCartridgeOp(op, address, length, payload);
    } else {
        ++counters_.unknown;
        log_.line("UNKNOWN group=0x%02X op=0x%02X", group, op);
        return;
    }
    ++counters_.executed;
}

void Device::runCartridgeOp(uint8_t op, uint32_t address, uint16_t length, const uint8_t *payload)
{
    switch (op) {
    case 0x01:
        log_.line("OK init");
        break;
    case 0x04: {
        const size_t served = std::min<size_t>(length, kReplyArea);
        cartridge_.read(address, reply(), served);
        if (served < length)
            log_.line("OK read_block addr=0x%05X len=%u served=%zu", address, length, served);
        else
            log_.line("OK read_block addr=0x%05X len=%u", address, length);
        break;
    }
    case 0x05:
        cartridge_.read(address, reply(), 2);
        log_.line("OK read_word addr=0x%05X len=%u", address, length);
        break;
    case 0x06: {
        const std::string why = length > kPayloadMax ? "length" : cartridge_.writeSram(address, payload, length);
        if (!why.empty())
            ++counters_.refused;
        log_.line("OK sram_write addr=0x%05X len=%u%s%s", address, length, why.empty() ? "" : " refused=", why.c_str());
        break;
    }
    case 0x07:
        cartridge_.writeBus(address, le16(payload));
        log_.line("OK write_bus addr=0x%05X len=%u value=0x%04X", address, length, le16(payload));
        break;
    case 0x09: {
        const bool decoded = cartridge_.writeIo(address, le16(payload));
        log_.line("OK write_io addr=0x%05X len=%u value=0x%04X%s", address, length, le16(payload),
                  decoded ? "" : " ignored");
        break;
    }
    }
}

void Device::runFlashFrame(bool blank, uint8_t op, uint32_t address, uint16_t length, const uint8_t *payload)
{
    std::string why;
    if (length > kPayloadMax) {
        why = "length";
    } else if (!keyIssued_) {
        why = "no_key";
    } else {
        uint8_t chunk[kPayloadMax];
        std::memcpy(chunk, payload, kPayloadMax);
        cipher_.decipherBlockLE(chunk);
        // A blank chunk is left as the erase left it; it still has to be a
        // frame the chip could take.
        if (blank)
            std::memset(chunk, 0xFF, sizeof chunk);
        why = cartridge_.program(op, address, chunk, length);
    }
    if (!why.empty())
        ++counters_.refused;
    log_.line("OK %s addr=0x%05X len=%u%s%s%s", flash_kind(op), address, length, blank ? " blank" : "",
              why.empty() ? "" : " refused=", why.c_str());
}

void Device::issueKey()
{
    static std::random_device source;
    uint8_t *out = reply();
    for (size_t i = 0; i < 16; i += 4) {
        const uint32_t word = source();
        std::memcpy(out + i, &word, 4);
    }
    cipher_.setKey(out, 8);
    keyIssued_ = true;
    log_.line("OK key");
}

void Device::logCounters()
{
    log_.line("COUNTERS commands=%lu sectors=%lu executed=%lu rejected=%lu unknown=%lu refused=%lu", counters_.commands,
              counters_.sectors, counters_.executed, counters_.rejected, counters_.unknown, counters_.refused);
}

}  // namespace emu
