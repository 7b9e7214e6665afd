#include "cart/header_standing.h"

SlotHeader judge_slot_header(const CartHeader &header, bool flashAnswers)
{
    // A zero header sums to a zero checksum and states a 128 KiB ROM; no
    // cartridge's header is all zeros, so it is the bus, not a game.
    if (header_is_zero(header))
        return SlotHeader::AllZero;
    if (header_is_blank(header))
        return flashAnswers ? SlotHeader::BlankFlash : SlotHeader::Empty;
    return header.game.romBytes != 0 ? SlotHeader::Game : SlotHeader::UnknownRomSize;
}

ImageHeader judge_image_header(const CartHeader &header)
{
    if (header_is_zero(header) || header_is_blank(header))
        return ImageHeader::NotACartridge;
    return header.game.romBytes != 0 ? ImageHeader::Game : ImageHeader::UnknownRomSize;
}
