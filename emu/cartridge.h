#pragma once
// The cartridge in the slot as the device's bus sees it: a mask ROM or a flash
// chip in the 16 MiB ROM space, save memory, the two bank registers, and the
// flash chip's command state machine.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "file_gate.h"

namespace emu {

constexpr uint32_t kBankSize = 0x10000;
constexpr uint32_t kBankCount = 256;
constexpr uint32_t kRomSpace = kBankSize * kBankCount;
constexpr uint32_t kSramWindow = 0x10000;
constexpr uint32_t kRomWindow = 0x20000;
constexpr uint32_t kHeaderWindow = 0xFFC00;  // last KiB of the 1 MiB window
constexpr uint32_t kBusSpace = 0x100000;
constexpr uint32_t kSramBankRegister = 0xC0001;
constexpr uint32_t kRomBankRegister = 0xC0002;

struct FlashChipModel {
    uint8_t maker = 0;
    uint8_t device = 0;
    uint32_t size = 0;
    int speedClass = 0;
};

// The chips the host knows by id; any other pair needs a size and class.
const std::vector<FlashChipModel> &known_flash_chips();
std::optional<FlashChipModel> known_flash_chip(uint8_t maker, uint8_t device);

class Cartridge
{
public:
    using Clock = std::chrono::steady_clock;

    // ROM content: n whole banks at the top of the bank space, mirrored below.
    void insertMaskRom(std::vector<uint8_t> image);
    // Flash content of chip.size bytes (erased state 0xFF).
    void insertFlash(const FlashChipModel &chip, std::vector<uint8_t> image);
    void setSram(std::vector<uint8_t> sram);
    void setEraseTime(std::chrono::milliseconds duration, bool never);
    // While the file at path exists, a chip erase does not end (a test's gate).
    void setEraseGate(const std::string &path);
    void addStuckRomBit(uint32_t spaceOffset);
    void addStuckSramBit(uint32_t offset);
    // Bit 0 of the byte reads at random: a dirty contact, as a second read sees it.
    // A pattern of '0'/'1' makes it exact: one step per read() that covers the
    // byte ('1' flips bit 0), cycled. Every copy of a ROM byte counts; for a save
    // byte only its own address does, and a read of mirrors alone shows the
    // step its own address showed last (the first step before any).
    void addFlakyRomBit(uint32_t spaceOffset, std::string pattern = {});
    void addFlakySramBit(uint32_t offset, std::string pattern = {});

    bool hasRom() const { return !rom_.empty(); }
    bool isFlash() const { return flash_; }
    const FlashChipModel &flashChip() const { return chip_; }
    const std::vector<uint8_t> &sram() const { return sram_; }

    // Bus reads; addresses outside the decoded windows read as open bus (0xFF).
    void read(uint32_t address, uint8_t *out, size_t length);
    // Returns false for an I/O address that the cartridge does not decode.
    bool writeIo(uint32_t address, uint16_t value);
    void writeBus(uint32_t address, uint16_t value);

    // Save frames and flash program frames. Both return an empty string when the
    // bytes were stored, otherwise why nothing was stored.
    std::string writeSram(uint32_t address, const uint8_t *data, size_t length);
    std::string program(uint8_t op, uint32_t address, const uint8_t *data, size_t length);

    bool erasing() const;

private:
    enum class Step { Idle, Unlock1, Unlock2, Erase, EraseUnlock1, EraseUnlock2 };

    struct FlakyByte {
        size_t index = 0;
        std::string pattern;   // empty: at random
        size_t next = 0;       // the step the next covering read applies
        size_t last = 0;       // the step the last covering read applied
        bool covered = false;  // by the read in progress
    };

    size_t romIndex(uint32_t spaceOffset) const;
    void readRomSpace(uint32_t spaceOffset, uint8_t *out, size_t length);
    bool sramIndex(uint32_t address, size_t &index) const;
    void flashCommand(uint32_t address, uint8_t value);
    // Whether to flip bit 0 on this read of a flaky byte.
    uint8_t flakyBit() { return uint8_t(flakyBits_() >> 30); }
    uint8_t flakyFlip(FlakyByte &byte, bool ownAddress);
    void stepCoveredFlakyBytes();

    std::vector<uint8_t> rom_;
    std::vector<uint8_t> sram_;
    std::vector<size_t> stuckRom_;
    std::vector<size_t> stuckSram_;
    std::vector<FlakyByte> flakyRom_;
    std::vector<FlakyByte> flakySram_;
    // Seeded the same on every run, so that a run can be repeated.
    std::minstd_rand flakyBits_{20261216};
    bool flash_ = false;
    FlashChipModel chip_;
    uint8_t romBank_ = 0;
    uint8_t sramBank_ = 0;

    Step step_ = Step::Idle;
    bool autoselect_ = false;
    mutable bool eraseStarted_ = false;
    Clock::time_point eraseEnd_;
    std::chrono::milliseconds eraseTime_{300};
    bool eraseNever_ = false;
    FileGate eraseGate_;
    bool statusToggle_ = false;
};

}  // namespace emu
