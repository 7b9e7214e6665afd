#pragma once
// The device behind the three files: it runs command sectors written to
// CMD.CMD against the cartridge and keeps the status file that holds replies.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "blowfish.h"
#include "cartridge.h"
#include "event_log.h"

namespace emu {

constexpr size_t kSectorSize = 512;
constexpr size_t kStatusFileSize = 0x10000;
constexpr size_t kDataFileSize = kBusSpace;  // DUMP.ROM: the whole 1 MiB bus window
constexpr size_t kReplyArea = 8192;
constexpr uint32_t kFirmwareIdOffset = 0x8000;
constexpr size_t kFirmwareIdSize = 16;

struct Counters {
    unsigned long commands = 0;  // CMD.CMD writes that carried at least one sector
    unsigned long sectors = 0;
    unsigned long executed = 0;
    unsigned long rejected = 0;
    unsigned long unknown = 0;
    unsigned long refused = 0;  // frames that stored nothing
};

class Device
{
public:
    // unplugAfter < 0: never.
    Device(Cartridge &cartridge, EventLog &log, const std::string &firmwareId, long unplugAfter);

    // CMD.CMD: truncated on open; whole sectors run as soon as they are written.
    void truncateCommandFile();
    void writeCommandFile(const uint8_t *data, size_t size, size_t offset);
    // A trailing piece shorter than a sector cannot run: it is rejected here.
    void flushCommandFile();
    const std::vector<uint8_t> &commandFile() const { return command_; }

    const std::vector<uint8_t> &statusFile() const { return status_; }
    void readBus(uint32_t address, uint8_t *out, size_t length) { cartridge_.read(address, out, length); }

    bool unplugged() const { return unplugged_; }
    const Counters &counters() const { return counters_; }
    EventLog &log() { return log_; }
    void logCounters();

private:
    void runSector(const uint8_t *sector);
    void runCartridgeOp(uint8_t op, uint32_t address, uint16_t length, const uint8_t *payload);
    void runFlashFrame(bool blank, uint8_t op, uint32_t address, uint16_t length, const uint8_t *payload);
    void issueKey();
    uint8_t *reply();

    Cartridge &cartridge_;
    EventLog &log_;
    long unplugAfter_;
    bool unplugged_ = false;
    std::vector<uint8_t> command_;
    size_t commandRun_ = 0;  // bytes of CMD.CMD already run as sectors
    std::vector<uint8_t> status_;
    Blowfish cipher_;
    bool keyIssued_ = false;
    Counters counters_;
};

}  // namespace emu
