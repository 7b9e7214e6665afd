#pragma once
// Every command, declared once: its name, what it takes and does, and the
// function that runs it. The parser, the dispatch and the help text are all
// made from this table, so a command cannot be missing from one of them.

#include <QStringList>

#include <vector>

#include "cli_options.h"
#include "console.h"
#include "exit_status.h"

struct CliCommand {
    const char *name;          // one word, or a group's word and its own ("dat add")
    const char *file;          // the FILE argument's name in the help, nullptr: none;
                               // ending in "..." when it takes one or more
    QStringList options;       // names of its own options (from cli_option_table())
    const char *description;   // for the help, wrapped there
    ExitStatus (*run)(const CliOptions &options, Console &console);
};

const std::vector<CliCommand> &cli_commands();

// nullptr when there is no such command.
const CliCommand *cli_command_named(const QString &name);

// The command the first words of a command line name, two-word names first;
// nullptr when none.
const CliCommand *cli_command_in(const QStringList &words);

// The second words of the commands in group ("add", "list", ... for "dat");
// empty when group is no group.
QStringList cli_subcommands(const QString &group);

struct CliOption {
    QStringList names;         // short name first when there is one
    const char *valueName;     // nullptr: a switch
    const char *description;
    bool global;               // taken by every command
};

// Every option, global ones first.
const std::vector<CliOption> &cli_option_table();
