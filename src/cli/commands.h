#pragma once
// The commands; each returns the process exit status.

#include "cli/cli_options.h"
#include "cli/exit_status.h"
#include "cli/terminal_console.h"

ExitStatus run_devices(const CliOptions &options, TerminalConsole &console);
ExitStatus run_info(const CliOptions &options, TerminalConsole &console);
ExitStatus run_dump(const CliOptions &options, TerminalConsole &console);
ExitStatus run_read_save(const CliOptions &options, TerminalConsole &console);
ExitStatus run_backup(const CliOptions &options, TerminalConsole &console);
ExitStatus run_write_save(const CliOptions &options, TerminalConsole &console);
ExitStatus run_saves(const CliOptions &options, TerminalConsole &console);
ExitStatus run_export_save(const CliOptions &options, TerminalConsole &console);
ExitStatus run_import_save(const CliOptions &options, TerminalConsole &console);
ExitStatus run_flash(const CliOptions &options, TerminalConsole &console);
ExitStatus run_verify(const CliOptions &options, TerminalConsole &console);
ExitStatus run_dat_add(const CliOptions &options, TerminalConsole &console);
ExitStatus run_dat_list(const CliOptions &options, TerminalConsole &console);
ExitStatus run_dat_remove(const CliOptions &options, TerminalConsole &console);
