#include "dat/dat_entry.h"

#include <QCoreApplication>

namespace {

bool is_hex(const QString &text)
{
    for (const QChar c : text) {
        const QChar l = c.toLower();
        if (!c.isDigit() && !(l >= QLatin1Char('a') && l <= QLatin1Char('f')))
            return false;
    }
    return !text.isEmpty();
}

// A hash of digits hex digits into lower case; an absent one (empty) is
// no fault.
bool hash_of(const QString &text, int digits, QString &hash)
{
    if (text.isEmpty())
        return true;
    if (!is_hex(text) || text.size() != digits)
        return false;
    hash = text.toLower();
    return true;
}

}  // namespace

bool add_dat_rom(const DatRomTexts &t, DatFile &dat, QString &error)
{
    if (t.size.isEmpty() || t.crc.isEmpty())
        return true;
    DatRom rom;
    rom.game = t.game;
    rom.name = t.name;
    rom.status = t.status;
    bool ok = false;
    rom.size = t.size.toLongLong(&ok, 10);
    if (!ok || rom.size < 0) {
        error = QCoreApplication::translate("DatFile", "the size \"%1\" of \"%2\" is not a number").arg(t.size, t.name);
        return false;
    }
    if (!is_hex(t.crc) || t.crc.size() > 8) {
        error = QCoreApplication::translate("DatFile", "the CRC \"%1\" of \"%2\" is not a CRC32").arg(t.crc, t.name);
        return false;
    }
    rom.crc32 = t.crc.toUInt(nullptr, 16);
    if (!hash_of(t.sha1, 40, rom.sha1)) {
        error = QCoreApplication::translate("DatFile", "the SHA-1 \"%1\" of \"%2\" is not a SHA-1").arg(t.sha1, t.name);
        return false;
    }
    if (!hash_of(t.md5, 32, rom.md5)) {
        error = QCoreApplication::translate("DatFile", "the MD5 \"%1\" of \"%2\" is not an MD5").arg(t.md5, t.name);
        return false;
    }
    if (!hash_of(t.sha256, 64, rom.sha256)) {
        error = QCoreApplication::translate("DatFile", "the SHA-256 \"%1\" of \"%2\" is not a SHA-256")
                    .arg(t.sha256, t.name);
        return false;
    }
    dat.roms.append(rom);
    return true;
}
