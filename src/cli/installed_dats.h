#pragma once
// The installed DATs for judging an image, loaded when a command needs
// them; a DAT that cannot be read is a note (its name and line), not a
// failure of the command.

#include "cli/terminal_console.h"
#include "dat/dat_index.h"

void load_dats_for_judging(DatIndex &index, TerminalConsole &console);
