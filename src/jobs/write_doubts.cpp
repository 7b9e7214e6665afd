/*
 * Names the first reason to hesitate before an image is written to a cartridge's flash chip or a
 * save to its save chip. The functions return a doubt and leave it to the caller to act on it.
 */
#include "jobs/write_doubts.h"

#include "cart/save_fit.h"
#include "jobs/save_vault.h"

int FlashChipCheck::unknownChipAllowed() const
{
    // -1 stands for no chip code, so only an unknown chip yields one to allow.
    return doubt == FlashChipDoubt::Unknown ? unknown_chip_code(chip.makerId, chip.deviceId) : -1;
}

FlashChipCheck check_flash_chip(DeviceSession &session, qint64 imageSize)
{
    FlashChipCheck check;
    // The order matters: known is dereferenced only after the chip was read, is present and is
    // recognised. An image exactly as large as the chip raises no doubt.
    if (!read_flash_chip(session, check.chip))
        check.doubt = FlashChipDoubt::Lost;
    else if (!check.chip.present)
        check.doubt = FlashChipDoubt::NoChip;
    else if (!check.chip.known)
        check.doubt = FlashChipDoubt::Unknown;
    else if (imageSize > check.chip.known->sizeBytes)
        check.doubt = FlashChipDoubt::TooSmall;
    return check;
}

SaveDoubt save_target_doubt(const CartHeader &header, bool headerRead)
{
    // Size 0 leaves the file out of the question; save_size_doubt asks about that.
    switch (save_fit(header, headerRead, 0)) {
    case SaveFit::Fits:
    case SaveFit::TooLarge:
        break;
    case SaveFit::NoHeader:
        return headerRead ? SaveDoubt::NoRomSize : SaveDoubt::UnreadHeader;
    case SaveFit::Eeprom:
        return SaveDoubt::Eeprom;
    case SaveFit::NoSave:
        return SaveDoubt::NoSave;
    }
    return SaveDoubt::None;
}

SaveDoubt save_size_doubt(const CartHeader &header, qint64 fileSize)
{
    return save_fit(header, true, fileSize) == SaveFit::TooLarge ? SaveDoubt::TooLarge : SaveDoubt::None;
}

SaveDoubt save_game_doubt(const CartHeader &header, bool headerRead, const QString &game)
{
    if (game.isEmpty() || save_fit(header, headerRead, 0) == SaveFit::NoHeader)
        return SaveDoubt::None;
    // The vault's folder names the game by publisher, serial and version.
    return game == vault_game_name(header.bytes) ? SaveDoubt::None : SaveDoubt::OtherGame;
}

SaveDoubt first_save_doubt(const CartHeader &header, bool headerRead, qint64 fileSize, const QString &game)
{
    // The target comes first, so an unread header is reported before the size check, which takes
    // the header as read.
    for (SaveDoubt doubt : {save_target_doubt(header, headerRead), save_size_doubt(header, fileSize),
                            save_game_doubt(header, headerRead, game)})
        if (doubt != SaveDoubt::None)
            return doubt;
    return SaveDoubt::None;
}
