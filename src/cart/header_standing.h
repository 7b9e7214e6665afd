#pragma once
// Whether a game header is a cartridge's, decided here for every reader of
// one: the header read from the slot (info, dump, the window) and the header
// at an image file's end (verify).

#include "cart/game_header.h"

// What a header read from the slot says is there. Only Game is a game to
// read; BlankFlash is a cartridge all the same, while Empty and AllZero are a
// slot that cannot be read.
enum class SlotHeader {
    Game,            // it states a ROM size
    BlankFlash,      // a flash chip answers and every header byte is 0xFF: erased
    Empty,           // every byte 0xFF and no flash chip answers: nothing drives the bus
    AllZero,         // every byte 0x00: every data line reads low (a dirty contact can pull them so)
    UnknownRomSize,  // any other header whose ROM size code no cartridge has
};
SlotHeader judge_slot_header(const CartHeader &header, bool flashAnswers);

// What an image file's last ten bytes say it is.
enum class ImageHeader {
    Game,            // they state a ROM size
    NotACartridge,   // every byte 0x00, or every byte 0xFF (the flash job still
                     // takes the latter: it writes blank images)
    UnknownRomSize,  // any other header whose ROM size code no cartridge has
};
ImageHeader judge_image_header(const CartHeader &header);
