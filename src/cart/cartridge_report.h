#pragma once
// What Info tells about the cartridge in the slot: the facts and which lines
// show them, in order, decided here once; the window and the command line
// each word the lines in their own way.

#include <optional>
#include <string>
#include <vector>

#include "cart/flash_chips.h"
#include "cart/game_header.h"
#include "cart/header_standing.h"

class DeviceSession;

struct CartridgeReport {
    FlashChip flash;
    CartHeader header;
    SlotHeader standing = SlotHeader::Empty;
    bool detected = false;                // standing Game: a game answers
    bool blank = false;                   // standing BlankFlash: an erased flash cartridge
    const char *publisherCode = nullptr;  // null when the id has none
    std::string serial;
    bool saveProbed = false;                 // the header declares SRAM, and its window was read
    std::optional<int32_t> probedSaveBytes;  // the chip's size found by reading, when it can be told
};

// The exchanges, the flash chip's, the header's, then the save memory's
// when the header declares SRAM. Anything but Read means one did not wholly
// reach the device: then nothing is known and nothing is shown.
enum class ReportRead { Read, FlashLost, HeaderLost, SaveLost };
ReportRead read_cartridge_report(DeviceSession &session, CartridgeReport &report);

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
    ProbedSaveAgrees,   // the chip's size found by reading is the one in use for the header
    ProbedSaveDiffers,  // it is another size: a warning only, since equal halves would fool the probe
    SaveSizeUntold,     // the save memory read tells no size
    CorrectedSaveType,  // a header known to be wrong, one line per correction
    CorrectedColour,
    CorrectedPublisherAndGame,
};

std::vector<ReportLine> report_lines(const CartridgeReport &report);
