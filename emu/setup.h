#pragma once
// Builds the cartridge that the command line describes.

#include <string>
#include <vector>

#include "cartridge.h"
#include "event_log.h"
#include "options.h"

namespace emu {

bool read_whole_file(const std::string &path, std::vector<uint8_t> &bytes, std::string &error);
// Replaces the file through a temporary beside it, so that a failure half way
// leaves the old save intact.
bool replace_file(const std::string &path, const std::vector<uint8_t> &bytes, std::string &error);

// False with a message for the user when an image or an option does not fit.
bool set_up_cartridge(const Options &options, Cartridge &cartridge, std::string &error);

// At the end: a save memory that changed since atStart goes back to the
// --sram FILE it came from (logged as SAVED). False with the reason when that
// failed; nothing to write is success.
bool write_back_sram(const Options &options, const Cartridge &cartridge, const std::vector<uint8_t> &atStart,
                     EventLog &log, std::string &error);

}  // namespace emu
