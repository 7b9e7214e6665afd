#include "cli/command_table.h"

#include <cstring>
#include <iterator>

#include "cli/commands.h"

namespace {

constexpr CliOption switch_option(const char *shortName, const char *longName, OptionScope scope,
                                  const char *description, bool CliOptions::*flag, bool byDefault)
{
    return {shortName, longName,   nullptr, nullptr, description, scope == OptionScope::Global,
            flag,      !byDefault, nullptr};
}

constexpr CliOption value_option(const char *longName, const char *valueName, const char *needs, OptionScope scope,
                                 const char *description, QString CliOptions::*text)
{
    return {nullptr, longName, valueName, needs, description, scope == OptionScope::Global, nullptr, false, text};
}

#define CARTKIT_CLI_SWITCH_ROW(member, byDefault, shortName, longName, scope, description) \
    switch_option(shortName, longName, scope, description, &CliOptions::member, byDefault),
#define CARTKIT_CLI_VALUE_ROW(member, byDefault, longName, valueName, needs, scope, description) \
    value_option(longName, valueName, needs, scope, description, &CliOptions::member),
constexpr CliOption kOptions[] = {CARTKIT_CLI_OPTIONS(CARTKIT_CLI_SWITCH_ROW, CARTKIT_CLI_VALUE_ROW)};
#undef CARTKIT_CLI_SWITCH_ROW
#undef CARTKIT_CLI_VALUE_ROW

constexpr CliCommand kCommands[] = {
    {"devices",
     nullptr,
     {},
     "List every volume the device scan looks at: its label, whether it is removable, the firmware id "
     "read (escaped) and why it was or was not taken.",
     run_devices},
    {"info",
     nullptr,
     {"json"},
     "Show the flash chip (ids, size, speed class), all ten bytes of the game header with the publisher's "
     "code and the serial, the save chip fitted where it is larger than the header states, the save "
     "chip's size as reading its memory finds it (\"Save chip: 8 KiB found by reading (the header says "
     "32 KiB)\"; nothing is written), and the corrections of a header known to be wrong. A flash cartridge "
     "whose header is all 0xFF is reported as blank.",
     run_info},
    {"dump",
     "FILE",
     {"size", "force", "passes", "report"},
     "Dump the ROM to FILE, then print its size, CRC32, MD5, SHA-1, SHA-256, the header checksum verdict "
     "and, when a DAT is installed, what it says of the image. SIZE is "
     "auto (the default: from the header), 4Mb, 8Mb, 16Mb, 32Mb, 64Mb, 128Mb or a byte count in whole "
     "64 KiB banks. Unless a DAT lists the image, every bank is read a second time (--passes: N times) "
     "and compared: a bank that reads differently even once fails the dump (status 4), FILE is left as "
     "it was and the first read is kept as FILE.unstable. FILE - writes the image to standard output; a FILE that is a directory gets the "
     "file SERIAL.wsc (SERIAL.ws for a mono game) in it, SERIAL from the header (BANC16).",
     run_dump},
    {"read-save",
     "FILE",
     {"size", "force"},
     "Read the SRAM save to FILE. SIZE auto (the default) takes the size from the header; EEPROM saves "
     "and cartridges without save memory are refused; save type code 0x01 reads 32 KiB, the chip those "
     "cartridges carry, not the 8 KiB the code states. The save is always read ten times; a difference "
     "in any of them fails the read as it fails a dump. FILE - writes the save to standard output; a FILE that is a directory "
     "gets the file SERIAL.sav in it.",
     run_read_save},
    {"backup",
     "[DIR]",
     {"for"},
     "Back up the cartridge into a folder of its own in DIR (by default the cartkit folder in your documents "
     "folder): the ROM, read as dump reads it (a second read unless a DAT lists the image), the save, read ten "
     "times as read-save reads it and kept in the save vault too, and a report. The folder and its files are "
     "named after the game: the DAT's name when a DAT lists the image, else the save vault's (BANC16-v0); a "
     "folder of that name is never written into, the backup goes into NAME (2), NAME (3)... instead. It holds "
     "NAME.wsc (NAME.ws for a mono game), NAME.sav and NAME.json, the report as dump --report writes it with "
     "save: the save's file, size, passes and hashes (null without one). --for mednafen adds NAME.MD5.sav, the "
     "file Mednafen looks for (copy it into its sav folder), --for ares NAME.ram; when the save does not fit "
     "the emulator, a line says why. A ROM that reads differently stops the backup before any folder is made "
     "(status 4); a save that reads differently (status 4) or cannot be read (EEPROM, status 1) leaves the ROM "
     "and the report in the folder. Status 0: everything the cartridge holds was backed up.",
     run_backup},
    {"write-save",
     "FILE",
     {"force", "no-verify", "no-backup"},
     "Write FILE into the SRAM, then read it back and compare. The header is read first: an empty slot, "
     "a cartridge without SRAM or with EEPROM, and a file larger than the SRAM are refused unless "
     "--force is given. Before writing, the current save (the header's SRAM size, at least FILE's size) "
     "is read ten times into the save vault and its path printed; when any of the reads differs, nothing "
     "is kept or written (status 4).",
     run_write_save},
    {"saves",
     nullptr,
     {"json"},
     "List the save vault: every save read and every backup made before a save write, by game, with its "
     "time, kind, size, CRC32 and path. Write one back with write-save.",
     run_saves},
    {"export-save",
     "SAVE",
     {"rom", "for", "output", "force"},
     "Write SAVE as the emulator keeps the save of the game in ROM. mednafen: "
     "ROMNAME.MD5.sav in ~/.mednafen/sav ($MEDNAFEN_HOME/sav), exactly the size the header's save type code "
     "states (8 KiB for code 0x01); ares: ROMNAME.ram beside ROM, or save.ram in a game folder, the size of "
     "the chip (32 KiB for code 0x01); raw: ROMNAME.sav beside ROM, the bytes as they are. A save larger than "
     "that loses its tail only when the tail is all one value; a smaller one is refused (--force pads it with "
     "0xFF). A save already there is replaced only with --force, and is first kept in the save vault as a "
     "backup.",
     run_export_save},
    {"import-save",
     "FILE",
     {"rom", "output", "force"},
     "Copy an emulator's save FILE of the game in ROM to SAVE, a file write-save takes: the bytes as they are, "
     "never padded (write-save writes a smaller file and leaves the rest of the SRAM as it is). A FILE larger "
     "than the SRAM the header declares is refused unless --force is given.",
     run_import_save},
    {"flash",
     "FILE",
     {"fast", "no-verify", "force"},
     "Erase a flash cartridge, program FILE (whole 64 KiB banks) and compare. Burn type STABLE unless "
     "--fast. A chip that is not a known one, whose size is therefore unknown, is erased only with "
     "--force.",
     run_flash},
    {"verify",
     "FILE...",
     {"json", "report", "force"},
     "Check images on disk, without a device: print each one's size, CRC32, MD5, SHA-1, SHA-256, header checksum "
     "verdict and what the installed DATs say of it. An image is good when a DAT lists it (and not as a "
     "bad dump), or, with no DAT installed, when its header checksum is correct; and never when its header is "
     "all 0x00 or all 0xFF, or when the file is not the size its header states (unless a DAT lists the whole "
     "file by MD5, SHA-1 or SHA-256). An overdump, a file that repeats its ROM, is named and judged by the ROM, "
     "its first period. A file larger than 16 MiB, the largest cartridge, is refused unread.",
     run_verify},
    {"dat add",
     "FILE...",
     {"force"},
     "Check each DAT file (Logiqx XML or clrmamepro text) and copy the good ones into the DAT folder; a "
     "malformed file is refused with the reason. An installed DAT of the same file name but other content "
     "is replaced only with --force.",
     run_dat_add},
    {"dat list",
     nullptr,
     {"json"},
     "Show the DAT folder and every DAT in it: its name, version, format, entry count and file name; "
     "files that cannot be read, with the reason.",
     run_dat_list},
    {"dat remove", "NAME", {}, "Remove the installed DAT whose file name or DAT name is NAME.", run_dat_remove},
};

constexpr bool same_text(const char *a, const char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr bool is_own_option(const char *name)
{
    for (const CliOption &option : kOptions) {
        if (!option.global && same_text(option.longName, name))
            return true;
    }
    return false;
}

constexpr bool every_command_option_declared()
{
    for (const CliCommand &command : kCommands) {
        for (const char *name : command.options) {
            if (name && !is_own_option(name))
                return false;
        }
    }
    return true;
}

constexpr bool same_name(const char *a, const char *b)
{
    return a && b && same_text(a, b);
}

constexpr bool option_names_unique()
{
    for (const CliOption &a : kOptions) {
        for (const CliOption &b : kOptions) {
            if (&a != &b && (same_name(a.longName, b.longName) || same_name(a.shortName, b.shortName)))
                return false;
        }
    }
    return true;
}

static_assert(every_command_option_declared(), "a command names an option that is not in kOptions");
static_assert(option_names_unique(), "two options share a name");

}  // namespace

const std::vector<CliCommand> &cli_commands()
{
    static const std::vector<CliCommand> commands(std::begin(kCommands), std::end(kCommands));
    return commands;
}

const CliCommand *cli_command_named(const QString &name)
{
    for (const CliCommand &command : cli_commands()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

const CliCommand *cli_command_in(const QStringList &words)
{
    if (words.size() >= 2) {
        if (const CliCommand *command = cli_command_named(words[0] + QLatin1Char(' ') + words[1]))
            return command;
    }
    return words.isEmpty() ? nullptr : cli_command_named(words[0]);
}

QStringList cli_subcommands(const QString &group)
{
    QStringList names;
    const QString prefix = group + QLatin1Char(' ');
    for (const CliCommand &command : cli_commands()) {
        const QString name = QLatin1String(command.name);
        if (name.startsWith(prefix))
            names << name.mid(prefix.size());
    }
    return names;
}

const std::vector<CliOption> &cli_option_table()
{
    static const std::vector<CliOption> options(std::begin(kOptions), std::end(kOptions));
    return options;
}

bool command_takes(const CliCommand &command, const CliOption &option)
{
    for (const char *name : command.options) {
        if (name && std::strcmp(name, option.longName) == 0)
            return true;
    }
    return false;
}
