#include "dat_match_text.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// A DAT is the user's file: a name in it may hold any character, and a
// line break would split the line.
QString printable(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

QString dat_title(const DatFile &dat)
{
    const QString name = dat.name.isEmpty() ? QFileInfo(dat.path).fileName() : dat.name;
    return printable(dat.version.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, dat.version));
}

QString dat_match_line(const DatMatch &match)
{
    switch (match.kind) {
    case DatMatch::NoMatch:
        return QCoreApplication::translate("DatMatch", "DAT: no match: no entry of the installed DATs has this "
                                                       "size and CRC32");
    case DatMatch::Sha1Mismatch:
        return QCoreApplication::translate("DatMatch", "DAT: MISMATCH: the size and CRC32 of \"%1\" in %2 agree, "
                                                       "but its SHA-1 does not: not the known dump")
            .arg(printable(match.rom->game), dat_title(*match.dat));
    case DatMatch::Match:
        break;
    }
    const QString game = printable(match.rom->game);
    const QString dat = dat_title(*match.dat);
    if (match.rom->badDump())
        return QCoreApplication::translate("DatMatch", "DAT: \"%1\" in %2: BAD DUMP, the DAT lists this image as "
                                                       "a known bad dump")
            .arg(game, dat);
    if (!match.rom->status.isEmpty())
        return QCoreApplication::translate("DatMatch", "DAT: \"%1\" in %2 (status: %3)")
            .arg(game, dat, printable(match.rom->status));
    return QCoreApplication::translate("DatMatch", "DAT: \"%1\" in %2").arg(game, dat);
}

QString dat_skipped_line(const QString &error)
{
    return QCoreApplication::translate("DatMatch", "DAT skipped: %1").arg(printable(error));
}
