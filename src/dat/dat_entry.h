#pragma once
// One entry of a DAT, from the texts either format gives for it.

#include "dat/dat_file.h"

struct DatRomTexts {
    QString game, name, size, crc, sha1, status, md5, sha256;
};

// Adds the entry to dat. False with the reason when its size, CRC, MD5,
// SHA-1 or SHA-256 is not one (hex in either case); an entry without a size or a CRC (a
// missing dump) is passed over and gives true.
bool add_dat_rom(const DatRomTexts &texts, DatFile &dat, QString &error);
