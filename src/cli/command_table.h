#pragma once
// Every command and every option, each declared once: the parser, the
// dispatch and the help text are all made from these tables, so a command or
// an option cannot be missing from one of them. The options' rows come from
// the list in cli_option_list.h, which also gives CliOptions its members.

#include <array>
#include <vector>

#include "cli/cli_options.h"
#include "cli/exit_status.h"
#include "cli/terminal_console.h"

// The most options one command takes (besides the global ones).
constexpr int kMaxCommandOptions = 6;

struct CliCommand {
    const char *name;  // one word, or a group's word and its own ("dat add")
    const char *file;  // the FILE argument's name in the help, nullptr: none;
                       // ending in "..." when it takes one or more
    // Long names of its own options; each must be a row of cli_option_table(),
    // which the build checks.
    std::array<const char *, kMaxCommandOptions> options;
    const char *description;  // for the help, wrapped there
    ExitStatus (*run)(const CliOptions &options, TerminalConsole &console);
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
    const char *shortName;  // nullptr: none
    const char *longName;
    const char *valueName;  // nullptr: a switch
    const char *needs;      // what an empty value lacks; nullptr: left to the command
    const char *description;
    bool global;  // taken by every command
    // Where its value goes: a switch sets *flag to flagValue when given; an
    // option with a value stores that value in *text.
    bool CliOptions::*flag;
    bool flagValue;
    QString CliOptions::*text;
};

// Every option, in the order of cli_option_list.h.
const std::vector<CliOption> &cli_option_table();

bool command_takes(const CliCommand &command, const CliOption &option);
