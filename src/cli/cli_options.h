#pragma once
// The command line: one command, its file argument and its options.

#include <QString>
#include <QStringList>

struct CliOptions {
    QString command;
    QString file;
    QString device;           // --device, empty when not given
    QString size = QStringLiteral("auto");
    bool json = false;
    bool force = false;
    bool quiet = false;
    bool verify = true;
    bool backup = true;
    bool fast = false;
};

struct ParsedCommandLine {
    enum Kind { Run, Help, Version, UsageError } kind = UsageError;
    CliOptions options;
    QString message;          // for UsageError
};

// arguments: as from QCoreApplication::arguments(), program name first.
ParsedCommandLine parse_command_line(const QStringList &arguments);

// The full --help text: commands, options, exit statuses, info --json keys.
QString help_text();
