#pragma once
// Every option of the command line, each declared once, global ones first.
// The list is expanded twice: into CliOptions' members (with their defaults)
// and into the option table that the parser and the help are made from, so
// an option cannot have a member without a row or a row without a member.
//
//   SWITCH(member, default, short name, long name, scope, help)
//     a bool; giving the switch sets it to the opposite of its default.
//   VALUE(member, default, long name, value name, needs, scope, help)
//     a QString; needs: what an empty value lacks ("--device needs a
//     directory."), nullptr to leave an empty value to the command.

// Which commands take an option: every one, or those that name it.
enum class OptionScope { Global, Own };

#define CARTKIT_CLI_OPTIONS(SWITCH, VALUE)                                                                        \
    VALUE(device, "", "device", "DIR", "a directory", OptionScope::Global,                                        \
          "Use the device mounted at DIR (as CARTKIT_DEVICE).")                                                   \
    SWITCH(quiet, false, "q", "quiet", OptionScope::Global, "No progress and no notes; results and errors only.") \
    SWITCH(help, false, "h", "help", OptionScope::Global, "Show this help.")                                      \
    SWITCH(version, false, nullptr, "version", OptionScope::Global, "Show the version.")                          \
    SWITCH(json, false, nullptr, "json", OptionScope::Own, "Print one JSON object.")                              \
    VALUE(size, "auto", "size", "SIZE", nullptr, OptionScope::Own, "How much to read (see above).")               \
    VALUE(passes, "auto", "passes", "auto|1|N", nullptr, OptionScope::Own,                                        \
          "dump: how many times to read the cartridge: auto (the default) reads every bank a second time "        \
          "unless an installed DAT lists the image; 1 reads it once; N (2 to 16) reads it N times, all alike.")   \
    SWITCH(force, false, "f", "force", OptionScope::Own,                                                          \
           "dump, read-save: overwrite an existing FILE. dump, verify: overwrite an existing REPORT. "            \
           "write-save: write although the header says the save does not fit. flash: erase a flash chip "         \
           "that is not a known one. dat add: replace an installed DAT of the same file name. export-save: "      \
           "replace the emulator's save (kept in the save vault first), drop a tail that is not all one value, "  \
           "pad a smaller save. import-save: overwrite SAVE, take a file larger than the SRAM.")                  \
    VALUE(report, "", "report", "REPORT", "a file name", OptionScope::Own,                                        \
          "Also write a report of the run to REPORT, a JSON file: the program and platform, the device's "        \
          "firmware id and flash chip (dump), each image's header, size, hashes, reads and DAT verdict, the "     \
          "start time and duration (keys below).")                                                                \
    SWITCH(verify, true, nullptr, "no-verify", OptionScope::Own, "Do not read back and compare.")                 \
    SWITCH(backup, true, nullptr, "no-backup", OptionScope::Own, "Do not back up the current save first.")        \
    SWITCH(fast, false, nullptr, "fast", OptionScope::Own, "Burn type FAST, with the frames that suit the chip.") \
    VALUE(rom, "", "rom", "ROM", "a file name", OptionScope::Own,                                                 \
          "The game's ROM image: its header gives the save's size, its name (and for Mednafen its MD5) the "      \
          "save file's name. For ares also a game folder (one that holds program.rom).")                          \
    VALUE(emulator, "", "for", "mednafen|ares|raw", nullptr, OptionScope::Own,                                    \
          "export-save: the emulator to export for. backup: the emulator whose save file to add beside the ROM "  \
          "(mednafen or ares).")                                                                                  \
    VALUE(output, "", "output", "DIR|SAVE", "a name", OptionScope::Own,                                           \
          "export-save: the folder to write into instead of the emulator's own. import-save: the save file to "   \
          "write.")
