#include "dat/dat_match_text.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "text/printable_text.h"

// A DAT is the user's file: a name in it may hold any character, and a line
// break would split the line, so each goes out through printable_text.

QString dat_title(const DatFile &dat)
{
    const QString name = dat.name.isEmpty() ? QFileInfo(dat.path).fileName() : dat.name;
    return printable_text(dat.version.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, dat.version));
}

QString dat_match_line(const DatMatch &match)
{
    switch (match.kind) {
    case DatMatch::NoMatch:
        return QCoreApplication::translate("DatMatch", "DAT: no match: no entry of the installed DATs has this "
                                                       "size and CRC32");
    case DatMatch::HashMismatch: {
        //: %3 names the hash: SHA-256, SHA-1 or MD5.
        QString line = QCoreApplication::translate("DatMatch", "DAT: MISMATCH: the size and CRC32 of \"%1\" in %2 "
                                                               "agree, but its %3 does not: not the known dump")
                           .arg(printable_text(match.rom->game), dat_title(*match.dat), dat_hash_name(match.hash));
        if (match.weakerRom)
            //: Ends the MISMATCH line: %1 the game of an entry that agrees, %2 its DAT, %3 the hash it agrees on
            //: (MD5, SHA-1 or CRC32), weaker than the one that disagrees.
            line += QCoreApplication::translate("DatMatch", "; \"%1\" in %2 agrees by %3 only, a weaker hash, "
                                                            "so the stronger decides")
                        .arg(printable_text(match.weakerRom->game), dat_title(*match.weakerDat),
                             dat_hash_name(match.weakerHash));
        return line;
    }
    case DatMatch::Match:
        break;
    }
    const QString game = printable_text(match.rom->game);
    const QString dat = dat_title(*match.dat);
    QString line;
    if (match.rom->badDump())
        line = QCoreApplication::translate("DatMatch", "DAT: \"%1\" in %2: BAD DUMP, the DAT lists this image as "
                                                       "a known bad dump")
                   .arg(game, dat);
    else if (!match.rom->status.isEmpty())
        line = QCoreApplication::translate("DatMatch", "DAT: \"%1\" in %2 (status: %3)")
                   .arg(game, dat, printable_text(match.rom->status));
    else
        line = QCoreApplication::translate("DatMatch", "DAT: \"%1\" in %2").arg(game, dat);
    // Another image can share a CRC32 by chance: say how little vouches for it.
    if (match.hash == DatHash::Crc32)
        //: Ends a DAT line when the entry gives no hash beside the size and CRC32.
        line += QCoreApplication::translate("DatMatch", " (CRC32 only)");
    return line;
}

QString dat_hash_name(DatHash hash)
{
    switch (hash) {
    case DatHash::Sha256:
        return QStringLiteral("SHA-256");
    case DatHash::Sha1:
        return QStringLiteral("SHA-1");
    case DatHash::Md5:
        return QStringLiteral("MD5");
    case DatHash::Crc32:
        break;
    }
    return QStringLiteral("CRC32");
}

QString dat_skipped_line(const QString &error)
{
    return QCoreApplication::translate("DatMatch", "DAT skipped: %1").arg(printable_text(error));
}
