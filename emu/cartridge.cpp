#include "cartridge.h"

#include <algorithm>
#include <cstring>

namespace emu {
namespace {

constexpr uint8_t kOpenBus = 0xFF;
// Bytes 1 and 3 of the autoselect answer: high bytes of the id words.
constexpr uint8_t kMakerHigh = 0x00;
constexpr uint8_t kDeviceHigh = 0x22;
constexpr uint32_t kIdRepeat = 32;

bool in_window(uint32_t address, uint32_t window)
{
    return address >= window && address < window + kBankSize;
}

}  // namespace

const std::vector<FlashChipModel> &known_flash_chips()
{
    static const std::vector<FlashChipModel> table = {
        {0x20, 0xCA, 4u << 20, 1}, {0x20, 0xCB, 4u << 20, 1}, {0x20, 0xED, 8u << 20, 1},
        {0x20, 0xFD, 8u << 20, 1}, {0x01, 0x7E, 8u << 20, 2}, {0x04, 0x0C, 512u << 10, 0},
    };
    return table;
}

std::optional<FlashChipModel> known_flash_chip(uint8_t maker, uint8_t device)
{
    for (const FlashChipModel &chip : known_flash_chips())
        if (chip.maker == maker && chip.device == device)
            return chip;
    return std::nullopt;
}

void Cartridge::insertMaskRom(std::vector<uint8_t> image)
{
    rom_ = std::move(image);
    flash_ = false;
}

void Cartridge::insertFlash(const FlashChipModel &chip, std::vector<uint8_t> image)
{
    rom_ = std::move(image);
    rom_.resize(chip.size, 0xFF);
    flash_ = true;
    chip_ = chip;
}

void Cartridge::setSram(std::vector<uint8_t> sram)
{
    sram_ = std::move(sram);
}

void Cartridge::setEraseTime(std::chrono::milliseconds duration, bool never)
{
    eraseTime_ = duration;
    eraseNever_ = never;
}

void Cartridge::addStuckRomBit(uint32_t spaceOffset)
{
    stuckRom_.push_back(romIndex(spaceOffset));
}

void Cartridge::addStuckSramBit(uint32_t offset)
{
    stuckSram_.push_back(offset);
}

void Cartridge::addFlakyRomBit(uint32_t spaceOffset, std::string pattern)
{
    flakyRom_.push_back({romIndex(spaceOffset), std::move(pattern)});
}

void Cartridge::addFlakySramBit(uint32_t offset, std::string pattern)
{
    flakySram_.push_back({offset, std::move(pattern)});
}

uint8_t Cartridge::flakyFlip(FlakyByte &byte, bool ownAddress)
{
    if (byte.pattern.empty())
        return flakyBit();
    byte.covered = byte.covered || ownAddress;
    return byte.pattern[byte.covered ? byte.next : byte.last] == '1' ? 0x01 : 0x00;
}

// However a back end cuts a file read into read() calls, each call covers a
// byte's own address at most once, so a pattern steps once per read.
void Cartridge::stepCoveredFlakyBytes()
{
    for (std::vector<FlakyByte> *bytes : {&flakyRom_, &flakySram_})
        for (FlakyByte &byte : *bytes)
            if (byte.covered) {
                byte.last = byte.next;
                byte.next = (byte.next + 1) % byte.pattern.size();
                byte.covered = false;
            }
}

void Cartridge::setEraseGate(const std::string &path)
{
    eraseGate_ = FileGate(path);
}

bool Cartridge::erasing() const
{
    if (!eraseStarted_)
        return false;
    if (eraseNever_ || eraseGate_.shut() || Clock::now() < eraseEnd_)
        return true;
    eraseStarted_ = false;  // over: a gate shut later holds the next erase, not this one
    return false;
}

// An image of n banks answers for the top n banks of the space; lower banks
// see it again, as the unconnected high address lines of a real board do.
size_t Cartridge::romIndex(uint32_t spaceOffset) const
{
    const uint32_t banks = uint32_t(rom_.size() / kBankSize);
    const uint32_t bank = (spaceOffset / kBankSize) % kBankCount;
    const uint32_t first = kBankCount - banks;
    const uint32_t chipBank = (bank + banks * kBankCount - first) % banks;
    return size_t(chipBank) * kBankSize + spaceOffset % kBankSize;
}

void Cartridge::readRomSpace(uint32_t spaceOffset, uint8_t *out, size_t length)
{
    if (rom_.empty()) {
        std::memset(out, kOpenBus, length);
        return;
    }
    if (flash_ && erasing()) {
        // Data polling: DQ7 reads 0 until the erase ends and DQ6/DQ2 toggle on
        // every read, so the status byte is never 0xFF.
        statusToggle_ = !statusToggle_;
        std::memset(out, statusToggle_ ? 0x44 : 0x00, length);
        return;
    }
    if (flash_ && autoselect_) {
        static const uint8_t pattern[4] = {0, kMakerHigh, 0, kDeviceHigh};
        for (size_t i = 0; i < length; ++i) {
            const uint32_t at = (spaceOffset + uint32_t(i)) % kIdRepeat;
            out[i] = at == 0 ? chip_.maker : at == 2 ? chip_.device : at < 4 ? pattern[at] : 0x00;
        }
        return;
    }
    // Within a bank the image is contiguous: copy, then spoil the stuck and flaky bits.
    while (length > 0) {
        const size_t run = std::min<size_t>(length, kBankSize - spaceOffset % kBankSize);
        const size_t index = romIndex(spaceOffset);
        std::memcpy(out, rom_.data() + index, run);
        for (size_t stuck : stuckRom_)
            if (stuck >= index && stuck < index + run)
                out[stuck - index] ^= 0x01;
        for (FlakyByte &flaky : flakyRom_)
            if (flaky.index >= index && flaky.index < index + run)
                out[flaky.index - index] ^= flakyFlip(flaky, true);
        out += run;
        spaceOffset += uint32_t(run);
        length -= run;
    }
}

bool Cartridge::sramIndex(uint32_t address, size_t &index) const
{
    if (sram_.empty() || !in_window(address, kSramWindow))
        return false;
    // Save memory smaller than the window repeats across it.
    index = (size_t(sramBank_) * kBankSize + (address - kSramWindow)) % sram_.size();
    return true;
}

void Cartridge::read(uint32_t address, uint8_t *out, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const uint32_t at = address + uint32_t(done);
        if (in_window(at, kRomWindow) || (at >= kHeaderWindow && at < kBusSpace)) {
            const uint32_t windowEnd = at < kHeaderWindow ? kRomWindow + kBankSize : kBusSpace;
            const size_t run = std::min<size_t>(length - done, windowEnd - at);
            const uint32_t bank = at < kHeaderWindow ? romBank_ : kBankCount - 1;
            readRomSpace(bank * kBankSize + at % kBankSize, out + done, run);
            done += run;
            continue;
        }
        size_t index = 0;
        if (sramIndex(at, index)) {
            uint8_t value = sram_[index];
            if (std::find(stuckSram_.begin(), stuckSram_.end(), index) != stuckSram_.end())
                value ^= 0x01;
            for (FlakyByte &flaky : flakySram_)
                if (flaky.index == index)
                    value ^= flakyFlip(flaky, size_t(sramBank_) * kBankSize + (at - kSramWindow) == index);
            out[done] = value;
        } else {
            out[done] = kOpenBus;
        }
        ++done;
    }
    stepCoveredFlakyBytes();
}

bool Cartridge::writeIo(uint32_t address, uint16_t value)
{
    if (address == kRomBankRegister)
        romBank_ = uint8_t(value);
    else if (address == kSramBankRegister)
        sramBank_ = uint8_t(value);
    else
        return false;
    return true;
}

void Cartridge::writeBus(uint32_t address, uint16_t value)
{
    size_t index = 0;
    if (in_window(address, kRomWindow)) {
        if (flash_)
            flashCommand(address, uint8_t(value));
    } else if (sramIndex(address, index)) {
        sram_[index] = uint8_t(value);
    }
}

// The AMD-style command set: two unlock cycles, then a command byte.
void Cartridge::flashCommand(uint32_t address, uint8_t value)
{
    if (erasing())
        return;  // a chip busy erasing ignores the bus
    const uint32_t cycle = address & 0xFFF;
    const bool at555 = cycle == 0x555, atAaa = cycle == 0xAAA;
    if (value == 0xF0) {
        autoselect_ = false;
        step_ = Step::Idle;
        return;
    }
    switch (step_) {
    case Step::Idle:
        step_ = (atAaa && value == 0xAA) ? Step::Unlock1 : Step::Idle;
        break;
    case Step::Unlock1:
        step_ = (at555 && value == 0x55) ? Step::Unlock2 : Step::Idle;
        break;
    case Step::Unlock2:
        step_ = Step::Idle;
        if (atAaa && value == 0x90)
            autoselect_ = true;
        else if (atAaa && value == 0x80)
            step_ = Step::Erase;
        break;
    case Step::Erase:
        step_ = (atAaa && value == 0xAA) ? Step::EraseUnlock1 : Step::Idle;
        break;
    case Step::EraseUnlock1:
        step_ = (at555 && value == 0x55) ? Step::EraseUnlock2 : Step::Idle;
        break;
    case Step::EraseUnlock2:
        step_ = Step::Idle;
        if (atAaa && value == 0x10) {
            std::fill(rom_.begin(), rom_.end(), 0xFF);
            autoselect_ = false;
            eraseStarted_ = true;
            eraseEnd_ = Clock::now() + eraseTime_;
        }
        break;
    }
}

std::string Cartridge::writeSram(uint32_t address, const uint8_t *data, size_t length)
{
    if (sram_.empty())
        return "no_sram";
    if (!in_window(address, kSramWindow) || address + length > kSramWindow + kBankSize)
        return "address";
    for (size_t i = 0; i < length; ++i) {
        size_t index = 0;
        sramIndex(address + uint32_t(i), index);
        sram_[index] = data[i];
    }
    return {};
}

std::string Cartridge::program(uint8_t op, uint32_t address, const uint8_t *data, size_t length)
{
    if (!flash_)
        return "no_flash";
    if (erasing())
        return "erasing";
    if ((op == 0x0B && chip_.speedClass < 1) || (op == 0x0C && chip_.speedClass < 2))
        return "speed";
    if (length > (op == 0x0C ? 480u : 500u))
        return "length";
    if (!in_window(address, kRomWindow) || address + length > kRomWindow + kBankSize)
        return "address";
    const uint32_t base = uint32_t(romBank_) * kBankSize + (address - kRomWindow);
    for (size_t i = 0; i < length; ++i)
        rom_[romIndex(base + uint32_t(i))] &= data[i];  // programming only clears bits
    return {};
}

}  // namespace emu
