#pragma once
// The command line: one command, its file argument and its options.

#include <QString>
#include <QStringList>

struct CliCommand;

struct CliOptions {
    QString command;
    QString file;             // the first FILE
    QStringList files;        // every FILE, for the commands that take several
    // The options' values, with their defaults; the option table in
    // command_table.cpp says which option fills which.
    QString device;           // empty when not given
    QString size = QStringLiteral("auto");
    QString passes = QStringLiteral("auto");
    QString report;           // empty when not given
    bool json = false;
    bool force = false;
    bool quiet = false;
    bool verify = true;
    bool backup = true;
    bool fast = false;
    bool help = false;
    bool version = false;
};

struct ParsedCommandLine {
    enum Kind { Run, Help, Version, UsageError } kind = UsageError;
    CliOptions options;
    const CliCommand *command = nullptr;  // for Run; for Help when one was named
    QString message;          // for UsageError
};

// arguments: as from QCoreApplication::arguments(), program name first.
ParsedCommandLine parse_command_line(const QStringList &arguments);

// The --help text: with no command, every command, option and exit status
// and the info --json keys; with one, that command and its options.
QString help_text(const CliCommand *command = nullptr);
