#pragma once
// The command line: one command, its file argument and its options.

#include <QString>
#include <QStringList>

#include "cli/cli_option_list.h"

struct CliCommand;

struct CliOptions {
    QString command;
    QString file;       // the first FILE
    QStringList files;  // every FILE, for the commands that take several
    // The options' values, with their defaults.
#define CARTKIT_CLI_SWITCH_MEMBER(member, byDefault, ...) bool member = byDefault;
#define CARTKIT_CLI_VALUE_MEMBER(member, byDefault, ...) QString member = QStringLiteral(byDefault);
    CARTKIT_CLI_OPTIONS(CARTKIT_CLI_SWITCH_MEMBER, CARTKIT_CLI_VALUE_MEMBER)
#undef CARTKIT_CLI_SWITCH_MEMBER
#undef CARTKIT_CLI_VALUE_MEMBER
};

struct ParsedCommandLine {
    enum Kind { Run, Help, Version, UsageError } kind = UsageError;
    CliOptions options;
    const CliCommand *command = nullptr;  // for Run; for Help when one was named
    QString message;                      // for UsageError
};

// arguments: as from QCoreApplication::arguments(), program name first.
ParsedCommandLine parse_command_line(const QStringList &arguments);

// The --help text: with no command, every command, option and exit status
// and the info --json keys; with one, that command and its options.
QString help_text(const CliCommand *command = nullptr);
