#pragma once
// What both front ends look at before writing to the cartridge: the reasons
// to stop that the user may overrule (the window asks, the command line wants
// --force) and those that no answer lets through. Each front end words them
// its own way; which reasons there are, in what order, and what a yes lets
// the job do is decided here once.

#include <QString>
#include <QtGlobal>

#include "cart/flash_chips.h"
#include "cart/game_header.h"

class DeviceSession;

// The chip in the slot, before a flash erases it whole.
enum class FlashChipDoubt {
    None,
    Lost,      // the device did not answer the question: final
    NoChip,    // no flash chip answers: final
    TooSmall,  // a chip of the table that the image does not fit: final
    Unknown,   // outside the table, of unknown size: erased only with consent
};

struct FlashChipCheck {
    FlashChipDoubt doubt = FlashChipDoubt::None;
    FlashChip chip;
    // What the flash job is told once the user has agreed to an unknown
    // chip: the code it may go on with; -1 when no consent was needed.
    int unknownChipAllowed() const;
};

// Asks the chip through the caller's session. imageSize 0: the image is not
// chosen yet, and only the chip itself is judged.
FlashChipCheck check_flash_chip(DeviceSession &session, qint64 imageSize);

// Why a save may not belong on the cartridge of a header.
enum class SaveDoubt {
    None,
    UnreadHeader,  // the header did not arrive whole
    NoRomSize,     // the header states no ROM size: an empty slot
    Eeprom,        // only SRAM saves are written
    NoSave,        // the header declares no save memory
    TooLarge,      // more than the SRAM: the rest would wrap round
    OtherGame,     // a save the vault kept for another game or version
};

// The cartridge as a save's target, whatever the file (headerRead: the
// header arrived whole).
SaveDoubt save_target_doubt(const CartHeader &header, bool headerRead);
// A file of fileSize bytes for the SRAM the header declares.
SaveDoubt save_size_doubt(const CartHeader &header, qint64 fileSize);
// A save the vault kept for game (empty: not a vault save); a header that
// names no game has nothing to compare it with.
SaveDoubt save_game_doubt(const CartHeader &header, bool headerRead, const QString &game);
// The first of them, in the order target, size, game: the command line
// names one reason.
SaveDoubt first_save_doubt(const CartHeader &header, bool headerRead, qint64 fileSize, const QString &game);
