// cartkit-cli: every workbench action from the command line.

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#include "cli/cli_options.h"
#include "cli/command_table.h"
#include "cli/file_names.h"
#include "cli/interrupt.h"
#include "cli/standard_streams.h"
#include "device/discovery.h"
#include "text/line_safe_text.h"

namespace {

// Text for the user on a stream nothing else writes to yet; false when it
// did not get there.
bool print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = stream_bytes(text);
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
           && std::fflush(stream) == 0;
}

ExitStatus run(const ParsedCommandLine &parsed)
{
    const CliOptions &options = parsed.options;
    if (!options.device.isEmpty())
        qputenv(DEVICE_ENVIRONMENT, QFile::encodeName(options.device));
    TerminalConsole console(options.quiet);
    ExitStatus status = parsed.command->run(options, console);
    if (!console.flushed()) {
        print(stderr, QStringLiteral("cartkit-cli: writing the output failed.\n"));
        if (status == EXIT_OK)
            status = EXIT_FAILED;
    }
    return status;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cartkit-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CARTKIT_VERSION));
    if (const int lost = keep_file_name_bytes(argc, argv)) {
        print(stderr, QStringLiteral("cartkit-cli: '%1' is not UTF-8, and this build, on Qt %2, cannot keep such a "
                                     "name's bytes: rename the file, or use a build on Qt 5.\n")
                          .arg(QString::fromStdString(line_safe_text(argv[lost])), QLatin1String(qVersion())));
        return EXIT_USAGE;
    }
    watch_for_interrupts();
    watch_for_closed_readers();

    const ParsedCommandLine parsed = parse_command_line(QCoreApplication::arguments());
    switch (parsed.kind) {
    case ParsedCommandLine::Help:
        return print(stdout, help_text(parsed.command)) ? EXIT_OK : EXIT_FAILED;
    case ParsedCommandLine::Version:
        return print(stdout, QStringLiteral("cartkit-cli %1\n").arg(QLatin1String(CARTKIT_VERSION))) ? EXIT_OK
                                                                                                     : EXIT_FAILED;
    case ParsedCommandLine::UsageError:
        print(stderr, parsed.message + QStringLiteral("\nRun 'cartkit-cli --help' for usage.\n"));
        return EXIT_USAGE;
    case ParsedCommandLine::Run:
        break;
    }

    const ExitStatus status = run(parsed);
    // Only now are the files closed and the cartridge back in read mode.
    if (interrupt_requested())
        return end_as_interrupted();
    return status;
}
