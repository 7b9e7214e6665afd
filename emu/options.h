#pragma once
// The emulator's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace emu {

struct FlakyBit {
    uint32_t offset = 0;
    std::string pattern;  // '1' flips bit 0 on that read, cycled; empty: at random
};

struct Options {
    enum class Slot { Empty, Demo, MaskRom, Flash };

    std::string mountPoint;
    Slot slot = Slot::Empty;
    std::string romFile;
    uint8_t flashMaker = 0;
    uint8_t flashDevice = 0;
    std::optional<uint32_t> flashSize;
    std::optional<int> flashClass;
    std::string flashImage;
    std::optional<uint32_t> sramSize;
    std::string sramFile;

    uint32_t eraseMs = 300;
    bool eraseNever = false;
    std::string eraseGate;  // while this file exists, a chip erase does not end
    long unplugAfter = -1;
    long commandsWritable = -1;  // < 0: always
    uint32_t commandDelayMs = 0;
    std::string holdWhile;  // while this file exists, command writes wait
    std::string holdAfter;  // ... but only once a log line with this text has been written
    std::vector<uint32_t> stuckRomBits;
    std::vector<uint32_t> stuckSramBits;
    std::vector<FlakyBit> flakyRomBits;
    std::vector<FlakyBit> flakySramBits;
    std::string firmwareId = "WSC-EMU FW 1.00";
    std::optional<std::string> windowsLabel;
    std::string logFile;
    bool help = false;
    bool version = false;
};

// Decimal or 0x-hexadecimal, the whole text.
bool parse_number(const std::string &text, uint64_t &value);

// False with a message for the user on a bad command line.
bool parse_options(int argc, char **argv, Options &options, std::string &error);

// The help: every option with its argument and what it does.
std::string usage();

}  // namespace emu
