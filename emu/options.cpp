#include "options.h"

#include <cstdlib>

namespace emu {

const char *const kUsage =
    "Usage: cartkit-emu [options] MOUNTPOINT\n"
    "Cartridge (at most one; none is an empty slot):\n"
    "  --demo                      flash cartridge (0x04:0x0C, 512 KiB) with a demo game and 32 KiB SRAM\n"
    "  --rom FILE                  mask ROM from an image of whole 64 KiB banks\n"
    "  --flash MAKER:DEVICE        flash chip by id, e.g. 0x20:0xCA\n"
    "  --flash-size BYTES          size of a chip outside the known table\n"
    "  --flash-class 0|1|2         speed class of a chip outside the known table\n"
    "  --flash-image FILE          preload the flash (top banks)\n"
    "  --sram BYTES|FILE           save memory; a FILE is written back on exit when changed\n"
    "Device and faults:\n"
    "  --erase-ms N                chip erase time (default 300)\n"
    "  --erase-never               the chip erase never ends\n"
    "  --erase-gate FILE           the chip erase does not end while FILE exists\n"
    "  --unplug-after N            after N commands every access fails\n"
    "  --command-delay-ms N        each command write takes N ms longer\n"
    "  --commands-writable N       after N commands CMD.CMD can no longer be opened for writing\n"
    "  --hold-while FILE           while FILE exists, each command write waits (logged once as HELD)\n"
    "  --hold-after TEXT           --hold-while holds only after a log line containing TEXT\n"
    "  --stuck-bit rom:OFF|sram:OFF  bit 0 of that byte reads inverted\n"
    "  --flaky-bit rom|sram:OFF[:PATTERN]\n"
    "                              bit 0 of that byte reads at random, the same sequence on every run;\n"
    "                              or by PATTERN (e.g. 0110), a step per read, cycled: 1 flips the bit\n"
    "  --firmware-id TEXT          the 16-byte id at 0x8000 of K-DRIVER.DMP\n"
    "  --windows-label LABEL       serve .windows-label holding LABEL\n"
    "  --log FILE                  one line per command sector\n"
    "Information:\n"
    "  -h, --help                  show this help\n"
    "  --version                   show the version\n";

bool parse_number(const std::string &text, uint64_t &value)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.size() > 16)
        return false;
    char *end = nullptr;
    value = std::strtoull(digits.c_str(), &end, hex ? 16 : 10);
    return *end == '\0' && digits[0] != '-' && digits[0] != '+' && digits[0] != ' ';
}

namespace {

constexpr size_t kPatternMax = 4096;

bool number_in(const std::string &text, uint64_t max, uint64_t &value)
{
    return parse_number(text, value) && value <= max;
}

bool is_pattern(const std::string &text)
{
    return !text.empty() && text.size() <= kPatternMax && text.find_first_not_of("01") == std::string::npos;
}

} // namespace

bool parse_options(int argc, char **argv, Options &o, std::string &error)
{
    int cartridges = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string &out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto fail = [&](const std::string &text) {
            error = arg + ": " + text;
            return false;
        };
        std::string v;
        uint64_t n = 0;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--demo") {
            o.slot = Options::Slot::Demo;
            ++cartridges;
        } else if (arg == "--rom") {
            if (!value(o.romFile))
                return false;
            o.slot = Options::Slot::MaskRom;
            ++cartridges;
        } else if (arg == "--flash") {
            if (!value(v))
                return false;
            const size_t colon = v.find(':');
            uint64_t maker = 0, device = 0;
            if (colon == std::string::npos || !number_in(v.substr(0, colon), 0xFF, maker) ||
                !number_in(v.substr(colon + 1), 0xFF, device))
                return fail("expected MAKER:DEVICE, two bytes such as 0x20:0xCA");
            o.flashMaker = uint8_t(maker);
            o.flashDevice = uint8_t(device);
            o.slot = Options::Slot::Flash;
            ++cartridges;
        } else if (arg == "--flash-size") {
            if (!value(v))
                return false;
            if (!number_in(v, 16u << 20, n) || n == 0 || n % 0x10000)
                return fail("expected a whole number of 64 KiB banks, at most 16 MiB");
            o.flashSize = uint32_t(n);
        } else if (arg == "--flash-class") {
            if (!value(v))
                return false;
            if (!number_in(v, 2, n))
                return fail("expected 0, 1 or 2");
            o.flashClass = int(n);
        } else if (arg == "--flash-image") {
            if (!value(o.flashImage))
                return false;
        } else if (arg == "--sram") {
            if (!value(v))
                return false;
            if (parse_number(v, n)) {
                if (n == 0 || n > (16u << 20))
                    return fail("expected a size from 1 byte to 16 MiB, or a file");
                o.sramSize = uint32_t(n);
                o.sramFile.clear();
            } else {
                o.sramFile = v;
                o.sramSize.reset();
            }
        } else if (arg == "--erase-ms") {
            if (!value(v))
                return false;
            if (!number_in(v, 3600000, n))
                return fail("expected milliseconds");
            o.eraseMs = uint32_t(n);
        } else if (arg == "--erase-never") {
            o.eraseNever = true;
        } else if (arg == "--erase-gate") {
            if (!value(v))
                return false;
            o.eraseGate = v;
        } else if (arg == "--unplug-after") {
            if (!value(v))
                return false;
            if (!number_in(v, 1u << 30, n))
                return fail("expected a number of commands");
            o.unplugAfter = long(n);
        } else if (arg == "--commands-writable") {
            if (!value(v))
                return false;
            if (!number_in(v, 1u << 30, n))
                return fail("expected a number of commands");
            o.commandsWritable = long(n);
        } else if (arg == "--command-delay-ms") {
            if (!value(v))
                return false;
            if (!number_in(v, 600000, n))
                return fail("expected milliseconds");
            o.commandDelayMs = uint32_t(n);
        } else if (arg == "--hold-while") {
            if (!value(o.holdWhile))
                return false;
        } else if (arg == "--hold-after") {
            if (!value(o.holdAfter))
                return false;
        } else if (arg == "--stuck-bit" || arg == "--flaky-bit") {
            if (!value(v))
                return false;
            const bool rom = v.rfind("rom:", 0) == 0, sram = v.rfind("sram:", 0) == 0;
            const bool flaky = arg == "--flaky-bit";
            const std::string rest = rom ? v.substr(4) : sram ? v.substr(5) : std::string();
            const size_t colon = flaky ? rest.find(':') : std::string::npos;
            if ((!rom && !sram) || !number_in(rest.substr(0, colon), (16u << 20) - 1, n))
                return fail(flaky ? "expected rom:OFFSET[:PATTERN] or sram:OFFSET[:PATTERN], OFFSET below 16 MiB"
                                  : "expected rom:OFFSET or sram:OFFSET below 16 MiB");
            const std::string pattern = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
            if (colon != std::string::npos && !is_pattern(pattern))
                return fail("PATTERN must be 1 to " + std::to_string(kPatternMax) + " characters 0 or 1");
            if (flaky)
                (rom ? o.flakyRomBits : o.flakySramBits).push_back({uint32_t(n), pattern});
            else
                (rom ? o.stuckRomBits : o.stuckSramBits).push_back(uint32_t(n));
        } else if (arg == "--firmware-id") {
            if (!value(o.firmwareId))
                return false;
        } else if (arg == "--windows-label") {
            if (!value(v))
                return false;
            o.windowsLabel = v;
        } else if (arg == "--log") {
            if (!value(o.logFile))
                return false;
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (o.mountPoint.empty()) {
            o.mountPoint = arg;
        } else {
            error = "more than one mount point given";
            return false;
        }
    }
    if (o.help || o.version)
        return true;
    if (o.mountPoint.empty()) {
        error = "no mount point given";
        return false;
    }
    if (cartridges > 1) {
        error = "give at most one of --demo, --rom, --flash";
        return false;
    }
    if (o.slot != Options::Slot::Flash && (o.flashSize || o.flashClass || !o.flashImage.empty())) {
        error = "--flash-size, --flash-class and --flash-image need --flash";
        return false;
    }
    if (o.slot == Options::Slot::Empty
        && (o.sramSize || !o.sramFile.empty() || !o.stuckRomBits.empty() || !o.flakyRomBits.empty())) {
        error = "--sram, --stuck-bit and --flaky-bit need a cartridge";
        return false;
    }
    if (!o.holdAfter.empty() && o.holdWhile.empty()) {
        error = "--hold-after needs --hold-while";
        return false;
    }
    return true;
}

} // namespace emu
