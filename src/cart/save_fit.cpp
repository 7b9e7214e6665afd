#include "cart/save_fit.h"

SaveFit save_fit(const CartHeader &header, bool headerRead, int64_t fileSize)
{
    if (!headerRead || header.game.romBytes == 0)
        return SaveFit::NoHeader;
    if (header.game.ramKind == RAM_EEPROM)
        return SaveFit::Eeprom;
    if (header.game.ramKind != RAM_SRAM || header.game.ramBytes == 0)
        return SaveFit::NoSave;
    if (fileSize > header.game.ramBytes)
        return SaveFit::TooLarge;
    return SaveFit::Fits;
}

int32_t backup_size(const CartHeader &header, int32_t fileSize)
{
    const int32_t sram = header.game.ramKind == RAM_SRAM ? header.game.ramBytes : 0;
    return sram > fileSize ? sram : fileSize;
}
