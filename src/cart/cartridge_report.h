#pragma once
// What Info tells about the cartridge in the slot: the facts and which lines
// show them, in order, decided here once; the window and the command line
// each word the lines in their own way.

#include <string>
#include <vector>

#include "flash_chips.h"
#include "game_header.h"
#include "header_standing.h"

struct CartridgeReport {
    FlashChip flash;
    CartHeader header;
    SlotHeader standing = SlotHeader::Empty;
    bool detected = false;  // standing Game: a game answers
    bool blank = false;     // standing BlankFlash: an erased flash cartridge
    const char *publisherCode = nullptr;  // null when the id has none
    std::string serial;
};

// Both exchanges, the flash chip's then the header's. Anything but Read
// means one did not wholly reach the device: then nothing is known and
// nothing is shown.
enum class ReportRead { Read, FlashLost, HeaderLost };
ReportRead read_cartridge_report(CartridgeReport &report);

// The facts of a chip and a header already read.
CartridgeReport cartridge_report(const FlashChip &flash, const CartHeader &header);

enum class ReportLine {
    NoFlashChip,        // a mask ROM, or an empty slot
    KnownFlashChip,     // size, speed, maker and part
    UnknownFlashChip,   // the ids only
    UnknownRomSize,     // no game: the ROM size code, whatever the standing
    GameHeader,         // the header's fields and sizes
    Serial,             // the publisher's code and the serial
    FittedSave,         // more save memory fitted than the header states
    CorrectedSaveType,  // a header known to be wrong, one line per correction
    CorrectedColour,
    CorrectedPublisherAndGame,
};

std::vector<ReportLine> report_lines(const CartridgeReport &report);
