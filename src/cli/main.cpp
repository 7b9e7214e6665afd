// cartkit-cli: every workbench action from the command line.

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#include "cli_options.h"
#include "commands.h"
#include "discovery.h"

namespace {

using Command = ExitStatus (*)(const CliOptions &, Console &);

Command command_named(const QString &name)
{
    static const struct {
        const char *name;
        Command run;
    } commands[] = {
        {"devices", run_devices},     {"info", run_info},   {"dump", run_dump},
        {"read-save", run_read_save}, {"write-save", run_write_save}, {"flash", run_flash},
    };
    for (const auto &c : commands) {
        if (name == QLatin1String(c.name))
            return c.run;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cartkit-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CARTKIT_VERSION));

    const ParsedCommandLine parsed = parse_command_line(QCoreApplication::arguments());
    switch (parsed.kind) {
    case ParsedCommandLine::Help:
        std::fputs(help_text().toLocal8Bit().constData(), stdout);
        return EXIT_OK;
    case ParsedCommandLine::Version:
        std::printf("cartkit-cli %s\n", CARTKIT_VERSION);
        return EXIT_OK;
    case ParsedCommandLine::UsageError:
        std::fprintf(stderr, "%s\nRun 'cartkit-cli --help' for usage.\n", parsed.message.toLocal8Bit().constData());
        return EXIT_USAGE;
    case ParsedCommandLine::Run:
        break;
    }

    const CliOptions &options = parsed.options;
    if (!options.device.isEmpty())
        qputenv(DEVICE_ENVIRONMENT, QFile::encodeName(options.device));
    Console console(options.quiet);
    return command_named(options.command)(options, console);
}
