#include "cli/cli_options.h"

#include <QCommandLineParser>

#include "cli/command_table.h"
#include "cli/run_report.h"
#include "jobs/info_json.h"

namespace {

ParsedCommandLine usage_error(const QString &message)
{
    ParsedCommandLine parsed;
    parsed.kind = ParsedCommandLine::UsageError;
    parsed.message = message;
    return parsed;
}

// text in lines of at most 78 columns, each but the first indented by indent.
QString wrapped(const QString &text, int indent, int firstColumn)
{
    QString out;
    int column = firstColumn;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (column > indent && column + 1 + word.size() > 78) {
            out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
        } else if (column > indent) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out;
}

// left, indented, padded to the description column (or a line of its own),
// then the description wrapped.
QString help_entry(const QString &left, const QString &description, int indent = 2, int column = 26)
{
    QString line = QString(indent, QLatin1Char(' ')) + left;
    if (line.size() >= column - 1)
        line += QLatin1Char('\n') + QString(column, QLatin1Char(' '));
    else
        line = line.leftJustified(column, QLatin1Char(' '));
    return line + wrapped(description, column, column) + QLatin1Char('\n');
}

QString option_form(const CliOption &option)
{
    QString form = QStringLiteral("--") + QLatin1String(option.longName);
    if (option.shortName)
        form = QStringLiteral("-") + QLatin1String(option.shortName) + QStringLiteral(", ") + form;
    if (option.valueName)
        form += QLatin1Char(' ') + QLatin1String(option.valueName);
    return form;
}

QString synopsis(const CliCommand &command)
{
    QString text = QLatin1String(command.name);
    if (command.file)
        text += QLatin1Char(' ') + QLatin1String(command.file);
    for (const CliOption &option : cli_option_table()) {
        if (!command_takes(command, option))
            continue;
        text += QStringLiteral(" [--") + QLatin1String(option.longName);
        if (option.valueName)
            text += QLatin1Char(' ') + QLatin1String(option.valueName);
        text += QLatin1Char(']');
    }
    return text;
}

QStringList option_names(const CliOption &option)
{
    QStringList names;
    if (option.shortName)
        names << QLatin1String(option.shortName);
    return names << QLatin1String(option.longName);
}

// Each given option's value into the member its row names.
void take_values(const QCommandLineParser &parser, CliOptions &options)
{
    for (const CliOption &option : cli_option_table()) {
        const QString name = QLatin1String(option.longName);
        if (!parser.isSet(name))
            continue;
        if (option.flag)
            options.*option.flag = option.flagValue;
        else
            options.*option.text = parser.value(name);
    }
}

// The per-user data folder as this system's users know it.
#ifdef Q_OS_WIN
const char kDataFolder[] = "%LOCALAPPDATA%\\cartkit";
const char kDataFolderDefault[] = "C:\\Users\\NAME\\AppData\\Local\\cartkit";
const char kSeparator = '\\';
#else
const char kDataFolder[] = "$XDG_DATA_HOME/cartkit";
const char kDataFolderDefault[] = "~/.local/share/cartkit";
const char kSeparator = '/';
#endif

QString data_folder(const char *base, const char *name)
{
    return QLatin1String(base) + QLatin1Char(kSeparator) + QLatin1String(name);
}

const char kExitStatuses[] = R"(
Exit status:
  0  success
  1  the operation failed (also: output file exists or is not a regular file,
     bad FILE, no cartridge header, save does not fit, a write to standard
     output or standard error failed)
  2  usage error
  3  no device found
  4  verification or header checksum mismatch; a dump, save read or
     write-save's backup that ever read differently; verify: an image is not
     good
Interrupted by SIGINT (Ctrl-C), SIGTERM or SIGHUP, a command stops after the
bank in progress, leaves the cartridge in read mode and then ends by that
signal (a shell shows 130, 143 or 129), so a calling script stops too.
)";

const char kSavesJson[] = R"(
saves --json prints one object: folder, and saves, one object per file
with game, time ("YYYY-MM-DD HH:MM:SS"), kind ("backup" or "read"), size,
crc32 and path.
)";

// heading, then each key, indented by how deep it lies, with its meaning.
QString keys_help(const QString &heading, const std::vector<JsonKey> &keys)
{
    QString text = QLatin1Char('\n') + heading + QLatin1Char('\n');
    for (const JsonKey &key : keys)
        text += help_entry(QLatin1String(key.name), QLatin1String(key.meaning), 2 + 2 * key.depth, 18);
    return text;
}

}  // namespace

ParsedCommandLine parse_command_line(const QStringList &arguments)
{
    QCommandLineParser parser;
    for (const CliOption &option : cli_option_table()) {
        parser.addOption(option.valueName
                             ? QCommandLineOption(option_names(option), QString(), QLatin1String(option.valueName))
                             : QCommandLineOption(option_names(option)));
    }
    if (!parser.parse(arguments))
        return usage_error(parser.errorText());

    ParsedCommandLine parsed;
    CliOptions &o = parsed.options;
    take_values(parser, o);
    const QStringList positional = parser.positionalArguments();
    const CliCommand *command = cli_command_in(positional);
    if (o.help) {
        parsed.kind = ParsedCommandLine::Help;
        parsed.command = command;
        return parsed;
    }
    if (o.version) {
        parsed.kind = ParsedCommandLine::Version;
        return parsed;
    }

    if (positional.isEmpty())
        return usage_error(QStringLiteral("No command given."));
    if (!command) {
        const QStringList subcommands = cli_subcommands(positional.first());
        if (subcommands.isEmpty() || positional.size() < 2)
            return usage_error(subcommands.isEmpty()
                                   ? QStringLiteral("Unknown command '%1'.").arg(positional.first())
                                   : QStringLiteral("'%1' needs one of: %2.")
                                         .arg(positional.first(), subcommands.join(QStringLiteral(", "))));
        return usage_error(QStringLiteral("Unknown command '%1 %2'.").arg(positional.first(), positional.at(1)));
    }
    const QString name = QLatin1String(command->name);
    const int words = name.count(QLatin1Char(' ')) + 1;
    QString fileName = QLatin1String(command->file);
    const bool several = fileName.endsWith(QLatin1String("..."));
    fileName.chop(several ? 3 : 0);
    // "[DIR]": one that may be left out.
    const bool optional = fileName.startsWith(QLatin1Char('['));
    const int wanted = words + (command->file ? 1 : 0);
    if (positional.size() < wanted && !optional)
        return usage_error(QStringLiteral("'%1' needs a %2.").arg(name, fileName));
    if (positional.size() > wanted && !several)
        return usage_error(QStringLiteral("Unexpected argument '%1'.").arg(positional.at(wanted)));
    for (const CliOption &option : cli_option_table()) {
        const QString longName = QLatin1String(option.longName);
        if (!option.global && parser.isSet(longName) && !command_takes(*command, option))
            return usage_error(QStringLiteral("'%1' takes no --%2.").arg(name, longName));
    }
    for (const CliOption &option : cli_option_table()) {
        const QString longName = QLatin1String(option.longName);
        if (option.needs && parser.isSet(longName) && (o.*option.text).isEmpty())
            return usage_error(QStringLiteral("--%1 needs %2.").arg(longName, QLatin1String(option.needs)));
    }

    o.command = name;
    o.files = positional.mid(words);
    o.file = o.files.value(0);
    parsed.command = command;
    parsed.kind = ParsedCommandLine::Run;
    return parsed;
}

QString help_text(const CliCommand *command)
{
    if (command) {
        QString text = QStringLiteral("Usage: cartkit-cli [global options] %1\n\n").arg(synopsis(*command));
        text += wrapped(QLatin1String(command->description), 0, 0) + QStringLiteral("\n\nOptions:\n");
        for (const CliOption &option : cli_option_table()) {
            if (option.global || command_takes(*command, option))
                text += help_entry(option_form(option), QLatin1String(option.description));
        }
        return text;
    }

    QString text = QStringLiteral("Usage: cartkit-cli [global options] COMMAND [options] [FILE...]\n"
                                  "       cartkit-cli COMMAND --help\n\n"
                                  "Reads and writes WonderSwan and WonderSwan Color cartridges through the\n"
                                  "cartridge reader/writer, the same way as the cartkit workbench.\n\n"
                                  "Commands:\n");
    for (const CliCommand &c : cli_commands())
        text += help_entry(synopsis(c), QLatin1String(c.description));
    text += QStringLiteral("\nGlobal options:\n");
    for (const CliOption &option : cli_option_table()) {
        if (option.global)
            text += help_entry(option_form(option), QLatin1String(option.description));
    }
    text += QStringLiteral("\nOptions of the commands:\n");
    for (const CliOption &option : cli_option_table()) {
        if (!option.global)
            text += help_entry(option_form(option), QLatin1String(option.description));
    }
    text += QStringLiteral("\nShort options can be bundled (-qf). An existing output file is not\n"
                           "overwritten without -f/--force (a symbolic link, even a dangling one,\n"
                           "counts as one, and --force replaces the link itself); an output that\n"
                           "is not a regular file (a FIFO, a device, a directory) is refused.\n\n"
                           "Results go to standard output; progress, the job's lines, the device\n"
                           "scan's FW lines and errors go to standard error. With FILE -, the image\n"
                           "goes to standard output and the results to standard error. File names\n"
                           "and text from the device are printed as the system shows them, except\n"
                           "control characters and bytes that are not valid UTF-8: those as \\xNN.\n"
                           "\n");
    text += wrapped(QStringLiteral("DATs (databases of known dumps) are the *.dat and *.xml files in %1 (by default "
                                   "%2). When one is installed, dump and verify also print the game an image is, a "
                                   "known bad dump, a hash mismatch, or that no entry matches; an entry is "
                                   "confirmed by its strongest hash (SHA-256, else SHA-1, else MD5).")
                        .arg(data_folder(kDataFolder, "dats"), data_folder(kDataFolderDefault, "dats")),
                    0, 0);
    text += QStringLiteral("\n\n");
    text += wrapped(QStringLiteral("Every save read and every backup made before a save write is kept in the save "
                                   "vault, a folder per game in %1 (by default %2), as YYYYMMDD-HHMMSS-KIND-CRC32.sav; "
                                   "nothing there is ever deleted or overwritten. 'saves' lists it.")
                        .arg(data_folder(kDataFolder, "saves"), data_folder(kDataFolderDefault, "saves")),
                    0, 0);
    text += QLatin1Char('\n');
    return text + QLatin1String(kExitStatuses)
           + keys_help(QStringLiteral("info --json prints one object with these keys:"), info_json_keys())
           + QLatin1String(kSavesJson)
           + keys_help(QStringLiteral("--report REPORT (dump, verify) writes one JSON object with these keys:"),
                       report_json_keys());
}
