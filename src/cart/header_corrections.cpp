#include "cart/header_corrections.h"

// Public knowledge of released cartridges whose headers misstate them, as
// collected by the WonderSwan preservation community (emulator authors'
// header-fix tables and the cartridge surveys behind them).
const KnownWrongHeader KNOWN_WRONG_HEADERS[] = {
    {0xE600, CORRECTED_SAVE_TYPE}, {0x8EED, CORRECTED_SAVE_TYPE},
    {0xEE90, CORRECTED_SAVE_TYPE}, {0x26DB, CORRECTED_COLOUR},
    {0xBFDF, CORRECTED_COLOUR},    {0x50CA, CORRECTED_COLOUR},
    {0x9238, CORRECTED_COLOUR},    {0x7F73, CORRECTED_PUBLISHER_AND_GAME},
};
const int KNOWN_WRONG_HEADER_COUNT = sizeof(KNOWN_WRONG_HEADERS) / sizeof(KNOWN_WRONG_HEADERS[0]);

HeaderFields corrected_fields(const HeaderFields &stored, int &applied)
{
    HeaderFields fields = stored;
    applied = 0;
    for (int i = 0; i < KNOWN_WRONG_HEADER_COUNT; ++i) {
        if (KNOWN_WRONG_HEADERS[i].checksum != stored.checksum)
            continue;
        switch (KNOWN_WRONG_HEADERS[i].correction) {
        case CORRECTED_SAVE_TYPE:
            fields.saveTypeCode = CORRECT_SAVE_TYPE_CODE;
            break;
        case CORRECTED_COLOUR:
            fields.colorFlag = 1;
            break;
        case CORRECTED_PUBLISHER_AND_GAME:
            fields.publisherId = CORRECT_PUBLISHER_ID;
            fields.gameId = CORRECT_GAME_ID;
            break;
        }
    }
    if (fields.saveTypeCode != stored.saveTypeCode)
        applied |= CORRECTED_SAVE_TYPE;
    if (fields.colorFlag != stored.colorFlag)
        applied |= CORRECTED_COLOUR;
    if (fields.publisherId != stored.publisherId || fields.gameId != stored.gameId)
        applied |= CORRECTED_PUBLISHER_AND_GAME;
    return fields;
}
