#include "options.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

namespace emu {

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
constexpr uint64_t kSpace = 16u << 20;  // the ROM space and the largest save memory
constexpr size_t kHelpColumn = 28;      // where an option's help begins, after its indent

bool number_in(const std::string &text, uint64_t max, uint64_t &value)
{
    return parse_number(text, value) && value <= max;
}

bool is_pattern(const std::string &text)
{
    return !text.empty() && text.size() <= kPatternMax && text.find_first_not_of("01") == std::string::npos;
}

// The options seen so far; a setter returns what is wrong with its value, or
// nothing.
struct Parsing {
    Options &o;
    int cartridges = 0;

    void insert(Options::Slot slot)
    {
        o.slot = slot;
        ++cartridges;
    }
};
using Setter = std::string (*)(Parsing &p, const std::string &value);

struct Option {
    const char *section;   // heading of the help above this option, or null
    const char *names;     // one or more, ", " between them
    const char *argument;  // what the help calls its value; null: it takes none
    const char *help;      // lines after the first are indented under it
    Setter set;
};

std::string set_flash(Parsing &p, const std::string &v)
{
    const size_t colon = v.find(':');
    uint64_t maker = 0, device = 0;
    if (colon == std::string::npos || !number_in(v.substr(0, colon), 0xFF, maker)
        || !number_in(v.substr(colon + 1), 0xFF, device))
        return "expected MAKER:DEVICE, two bytes such as 0x20:0xCA";
    p.o.flashMaker = uint8_t(maker);
    p.o.flashDevice = uint8_t(device);
    p.insert(Options::Slot::Flash);
    return {};
}

std::string set_sram(Parsing &p, const std::string &v)
{
    uint64_t n = 0;
    if (!parse_number(v, n)) {
        p.o.sramFile = v;
        p.o.sramSize.reset();
    } else if (n == 0 || n > kSpace) {
        return "expected a size from 1 byte to 16 MiB, or a file";
    } else {
        p.o.sramSize = uint32_t(n);
        p.o.sramFile.clear();
    }
    return {};
}

// --stuck-bit rom|sram:OFFSET, --flaky-bit rom|sram:OFFSET[:PATTERN].
std::string set_bit(Parsing &p, const std::string &v, bool flaky)
{
    const bool rom = v.rfind("rom:", 0) == 0, sram = v.rfind("sram:", 0) == 0;
    const std::string rest = rom ? v.substr(4) : sram ? v.substr(5) : std::string();
    const size_t colon = flaky ? rest.find(':') : std::string::npos;
    uint64_t offset = 0;
    if ((!rom && !sram) || !number_in(rest.substr(0, colon), kSpace - 1, offset))
        return flaky ? "expected rom:OFFSET[:PATTERN] or sram:OFFSET[:PATTERN], OFFSET below 16 MiB"
                     : "expected rom:OFFSET or sram:OFFSET below 16 MiB";
    const std::string pattern = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    if (colon != std::string::npos && !is_pattern(pattern))
        return "PATTERN must be 1 to " + std::to_string(kPatternMax) + " characters 0 or 1";
    if (flaky)
        (rom ? p.o.flakyRomBits : p.o.flakySramBits).push_back({uint32_t(offset), pattern});
    else
        (rom ? p.o.stuckRomBits : p.o.stuckSramBits).push_back(uint32_t(offset));
    return {};
}

// Setters of one field: a text as it is, a flag, a number from 0 to max
// (refused with what).
template <auto field>
std::string set_text(Parsing &p, const std::string &v)
{
    p.o.*field = v;
    return {};
}

template <bool Options::*field>
std::string set_flag(Parsing &p, const std::string &)
{
    p.o.*field = true;
    return {};
}

template <auto field, uint64_t max, const char *what>
std::string set_number(Parsing &p, const std::string &v)
{
    uint64_t n = 0;
    if (!number_in(v, max, n))
        return what;
    p.o.*field = std::remove_reference_t<decltype(p.o.*field)>(n);
    return {};
}
constexpr char kMilliseconds[] = "expected milliseconds";
constexpr char kCommands[] = "expected a number of commands";
constexpr char kSpeedClass[] = "expected 0, 1 or 2";

const Option kOptions[] = {
    {"Cartridge (at most one; none is an empty slot):", "--demo", nullptr,
     "flash cartridge (0x04:0x0C, 512 KiB) with a demo game and 32 KiB SRAM",
     [](Parsing &p, const std::string &) {
         p.insert(Options::Slot::Demo);
         return std::string();
     }},
    {nullptr, "--rom", "FILE", "mask ROM from an image of whole 64 KiB banks",
     [](Parsing &p, const std::string &v) {
         p.o.romFile = v;
         p.insert(Options::Slot::MaskRom);
         return std::string();
     }},
    {nullptr, "--flash", "MAKER:DEVICE", "flash chip by id, e.g. 0x20:0xCA", set_flash},
    {nullptr, "--flash-size", "BYTES", "size of a chip outside the known table",
     [](Parsing &p, const std::string &v) {
         uint64_t n = 0;
         if (!number_in(v, kSpace, n) || n == 0 || n % 0x10000)
             return std::string("expected a whole number of 64 KiB banks, at most 16 MiB");
         p.o.flashSize = uint32_t(n);
         return std::string();
     }},
    {nullptr, "--flash-class", "0|1|2", "speed class of a chip outside the known table",
     set_number<&Options::flashClass, 2, kSpeedClass>},
    {nullptr, "--flash-image", "FILE", "preload the flash (top banks)", set_text<&Options::flashImage>},
    {nullptr, "--sram", "BYTES|FILE", "save memory; a FILE is written back on exit when changed", set_sram},
    {"Device and faults:", "--erase-ms", "N", "chip erase time (default 300)",
     set_number<&Options::eraseMs, 3600000, kMilliseconds>},
    {nullptr, "--erase-never", nullptr, "the chip erase never ends", set_flag<&Options::eraseNever>},
    {nullptr, "--erase-gate", "FILE", "the chip erase does not end while FILE exists", set_text<&Options::eraseGate>},
    {nullptr, "--unplug-after", "N", "after N commands every access fails",
     set_number<&Options::unplugAfter, (1u << 30), kCommands>},
    {nullptr, "--command-delay-ms", "N", "each command write takes N ms longer",
     set_number<&Options::commandDelayMs, 600000, kMilliseconds>},
    {nullptr, "--commands-writable", "N", "after N commands CMD.CMD can no longer be opened for writing",
     set_number<&Options::commandsWritable, (1u << 30), kCommands>},
    {nullptr, "--hold-while", "FILE", "while FILE exists, each command write waits (logged once as HELD)",
     set_text<&Options::holdWhile>},
    {nullptr, "--hold-after", "TEXT", "--hold-while holds only after a log line containing TEXT",
     set_text<&Options::holdAfter>},
    {nullptr, "--stuck-bit", "rom:OFF|sram:OFF", "bit 0 of that byte reads inverted",
     [](Parsing &p, const std::string &v) { return set_bit(p, v, false); }},
    {nullptr, "--flaky-bit", "rom|sram:OFF[:PATTERN]",
     "bit 0 of that byte reads at random, the same sequence on every run;\n"
     "or by PATTERN (e.g. 0110), a step per read, cycled: 1 flips the bit",
     [](Parsing &p, const std::string &v) { return set_bit(p, v, true); }},
    {nullptr, "--firmware-id", "TEXT", "the 16-byte id at 0x8000 of K-DRIVER.DMP", set_text<&Options::firmwareId>},
    {nullptr, "--windows-label", "LABEL", "serve .windows-label holding LABEL", set_text<&Options::windowsLabel>},
    {nullptr, "--log", "FILE", "one line per command sector", set_text<&Options::logFile>},
    {"Information:", "-h, --help", nullptr, "show this help", set_flag<&Options::help>},
    {nullptr, "--version", nullptr, "show the version", set_flag<&Options::version>},
};

const Option *find_option(const std::string &arg)
{
    for (const Option &option : kOptions) {
        const std::string names = option.names;
        for (size_t at = 0; at != std::string::npos;) {
            const size_t comma = names.find(", ", at);
            if (names.compare(at, comma == std::string::npos ? std::string::npos : comma - at, arg) == 0)
                return &option;
            at = comma == std::string::npos ? comma : comma + 2;
        }
    }
    return nullptr;
}

// The options that only mean something beside others.
bool check_combination(const Options &o, int cartridges, std::string &error)
{
    if (cartridges > 1)
        error = "give at most one of --demo, --rom, --flash";
    else if (o.slot != Options::Slot::Flash && (o.flashSize || o.flashClass || !o.flashImage.empty()))
        error = "--flash-size, --flash-class and --flash-image need --flash";
    else if (o.slot == Options::Slot::Empty
             && (o.sramSize || !o.sramFile.empty() || !o.stuckRomBits.empty() || !o.flakyRomBits.empty()))
        error = "--sram, --stuck-bit and --flaky-bit need a cartridge";
    else if (!o.holdAfter.empty() && o.holdWhile.empty())
        error = "--hold-after needs --hold-while";
    return error.empty();
}

}  // namespace

std::string usage()
{
    std::string text = "Usage: cartkit-emu [options] MOUNTPOINT\n";
    const std::string indent(2 + kHelpColumn, ' ');
    for (const Option &option : kOptions) {
        if (option.section)
            text += std::string(option.section) + "\n";
        std::string label = option.names;
        if (option.argument)
            label += std::string(" ") + option.argument;
        text += "  " + label;
        text += label.size() <= kHelpColumn ? std::string(std::max<size_t>(2, kHelpColumn - label.size()), ' ')
                                            : "\n" + indent;
        for (const char *c = option.help; *c; ++c)
            text += *c == '\n' ? "\n" + indent : std::string(1, *c);
        text += "\n";
    }
    return text;
}

bool parse_options(int argc, char **argv, Options &o, std::string &error)
{
    Parsing parsing{o};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const Option *option = find_option(arg);
        if (!option && !arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        }
        if (!option && !o.mountPoint.empty()) {
            error = "more than one mount point given";
            return false;
        }
        if (!option) {
            o.mountPoint = arg;
            continue;
        }
        if (option->argument && i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        const std::string problem = option->set(parsing, option->argument ? argv[++i] : std::string());
        if (!problem.empty()) {
            error = arg + ": " + problem;
            return false;
        }
    }
    if (o.help || o.version)
        return true;
    if (o.mountPoint.empty()) {
        error = "no mount point given";
        return false;
    }
    return check_combination(o, parsing.cartridges, error);
}

}  // namespace emu
