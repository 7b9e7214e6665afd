#include "cli_options.h"

#include <QCommandLineParser>

namespace {

struct CommandForm {
    const char *name;
    bool takesFile;
    QStringList options;      // besides the global ones
};

const QList<CommandForm> &command_forms()
{
    static const QList<CommandForm> forms = {
        {"devices", false, {}},
        {"info", false, {"json"}},
        {"dump", true, {"size", "force"}},
        {"read-save", true, {"size", "force"}},
        {"write-save", true, {"no-verify", "no-backup"}},
        {"flash", true, {"fast", "no-verify"}},
    };
    return forms;
}

const QStringList kAllCommandOptions = {"json", "size", "force", "no-verify", "no-backup", "fast"};

ParsedCommandLine usage_error(const QString &message)
{
    ParsedCommandLine parsed;
    parsed.kind = ParsedCommandLine::UsageError;
    parsed.message = message;
    return parsed;
}

} // namespace

ParsedCommandLine parse_command_line(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({
        {{"h", "help"}, "help"},
        {"version", "version"},
        {"device", "device", "DIR"},
        {{"q", "quiet"}, "quiet"},
        {"json", "json"},
        {"size", "size", "SIZE"},
        {{"f", "force"}, "force"},
        {"no-verify", "no-verify"},
        {"no-backup", "no-backup"},
        {"fast", "fast"},
    });
    if (!parser.parse(arguments))
        return usage_error(parser.errorText());

    ParsedCommandLine parsed;
    if (parser.isSet("help")) {
        parsed.kind = ParsedCommandLine::Help;
        return parsed;
    }
    if (parser.isSet("version")) {
        parsed.kind = ParsedCommandLine::Version;
        return parsed;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usage_error(QStringLiteral("No command given."));
    const QString command = positional.first();
    const CommandForm *form = nullptr;
    for (const CommandForm &f : command_forms()) {
        if (command == QLatin1String(f.name))
            form = &f;
    }
    if (!form)
        return usage_error(QStringLiteral("Unknown command '%1'.").arg(command));
    const int wanted = form->takesFile ? 2 : 1;
    if (positional.size() < wanted)
        return usage_error(QStringLiteral("'%1' needs a FILE.").arg(command));
    if (positional.size() > wanted)
        return usage_error(QStringLiteral("Unexpected argument '%1'.").arg(positional.at(wanted)));
    for (const QString &option : kAllCommandOptions) {
        if (parser.isSet(option) && !form->options.contains(option))
            return usage_error(QStringLiteral("'%1' takes no --%2.").arg(command, option));
    }
    if (parser.isSet("device") && parser.value("device").isEmpty())
        return usage_error(QStringLiteral("--device needs a directory."));

    CliOptions &o = parsed.options;
    o.command = command;
    if (form->takesFile)
        o.file = positional.at(1);
    o.device = parser.value("device");
    if (parser.isSet("size"))
        o.size = parser.value("size");
    o.json = parser.isSet("json");
    o.force = parser.isSet("force");
    o.quiet = parser.isSet("quiet");
    o.verify = !parser.isSet("no-verify");
    o.backup = !parser.isSet("no-backup");
    o.fast = parser.isSet("fast");
    parsed.kind = ParsedCommandLine::Run;
    return parsed;
}

QString help_text()
{
    return QStringLiteral(R"(Usage: cartkit-cli [global options] COMMAND [options] [FILE]

Reads and writes WonderSwan and WonderSwan Color cartridges through the
cartridge reader/writer, the same way as the cartkit workbench.

Commands:
  devices                 List every volume the device scan looks at: its
                          label, whether it is removable, the firmware id read
                          (escaped) and why it was or was not taken.
  info [--json]           Show the flash chip (ids, size, speed class) and all
                          ten bytes of the game header.
  dump FILE [--size SIZE] [--force]
                          Dump the ROM to FILE, then print its size, CRC32,
                          SHA-1 and the header checksum verdict. SIZE is auto
                          (the default: from the header), 4Mb, 8Mb, 16Mb, 32Mb,
                          64Mb, 128Mb or a byte count in whole 64 KiB banks.
  read-save FILE [--size auto|BYTES] [--force]
                          Read the SRAM save to FILE. auto (the default) takes
                          the size from the header; EEPROM saves and cartridges
                          without save memory are refused.
  write-save FILE [--no-verify] [--no-backup]
                          Write FILE into the SRAM, then read it back and
                          compare. First the current save of the same size is
                          read into a time-stamped backup beside FILE.
  flash FILE [--fast] [--no-verify]
                          Erase a flash cartridge, program FILE (whole 64 KiB
                          banks) and compare. Burn type STABLE unless --fast.

Global options:
  --device DIR            Use the device mounted at DIR (as CARTKIT_DEVICE).
  -q, --quiet             No progress and no notes; results and errors only.
  -h, --help              Show this help.
  --version               Show the version.
An existing output file is not overwritten without -f/--force.

Results go to standard output; progress, the job's lines and errors go to
standard error. Ctrl-C stops a transfer after the bank in progress.

Exit status:
  0  success
  1  the operation failed (also: interrupted, output file exists, bad FILE,
     no cartridge header)
  2  usage error
  3  no device found
  4  verification or header checksum mismatch

info --json prints one object with these keys:
  detected      true when the header states a ROM size (a cartridge answers)
  flash         null when no flash chip answers, else an object:
    makerId, deviceId   the chip's ids (numbers)
    known               true when the chip is in the known-chip table
    sizeBytes           flash size in bytes, null when unknown
    speedClass          0, 1 or 2, null when unknown
    speed               "low", "high", "fast" or "unknown"
  header        the ten header bytes, decoded:
    publisher, gameId, version, flags, mapper   the bytes as numbers
    colour              true when the game needs a WonderSwan Color
    romSizeCode, romBytes       the ROM size code and its size (0: unknown)
    saveTypeCode, saveKind, saveBytes
                        the save type code, "none", "SRAM" or "EEPROM",
                        and the save size in bytes
    checksum            the stored 16-bit checksum
)");
}
