// The CLI's arguments: the input holds them one per line.
#include <QString>
#include <QStringList>

#include "cli/cli_options.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList arguments = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)).split(QLatin1Char('\n'));
    arguments.prepend(QStringLiteral("cartkit-cli"));
    const ParsedCommandLine parsed = parse_command_line(arguments);
    if (parsed.kind == ParsedCommandLine::UsageError)
        FUZZ_CHECK(!parsed.message.isEmpty());
    if (parsed.kind == ParsedCommandLine::Run)
        FUZZ_CHECK(!parsed.options.command.isEmpty());
    return 0;
}
