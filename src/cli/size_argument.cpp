#include "cli/size_argument.h"

#include <QRegularExpression>

#include "cart/settings_catalogue.h"
#include "cart/size_limits.h"
#include "device/bus.h"

namespace {

// A plain decimal or 0x-hex byte count; -1 when the text is not one.
qlonglong parse_byte_count(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(0[xX][0-9a-fA-F]{1,8}|[0-9]{1,10})$"));
    if (!form.match(text).hasMatch())
        return -1;
    const bool hex = text.size() > 1 && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'));
    return hex ? text.mid(2).toLongLong(nullptr, 16) : text.toLongLong(nullptr, 10);
}

SizeArgument refused(const QString &why)
{
    SizeArgument s;
    s.error = why;
    return s;
}

SizeArgument accepted(int bytes, bool automatic = false)
{
    SizeArgument s;
    s.ok = true;
    s.automatic = automatic;
    s.bytes = bytes;
    return s;
}

QString out_of_range(qlonglong bytes, int most)
{
    return QStringLiteral("%1 bytes is outside 1 to %2").arg(bytes).arg(most);
}

}  // namespace

SizeArgument parse_rom_size(const QString &text)
{
    const QString value = text.trimmed();
    if (value.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return accepted(0, true);
    for (int i = 0; i < romSizes.count; ++i) {
        const QString label = QString::fromLatin1(romSizes.rows[i].label);
        if (value.compare(label, Qt::CaseInsensitive) == 0
            || value.compare(QString(label).remove(QLatin1Char(' ')), Qt::CaseInsensitive) == 0)
            return accepted(romSizes.rows[i].value);
    }
    const qlonglong bytes = parse_byte_count(value);
    if (bytes < 0)
        return refused(QStringLiteral("'%1' is not a ROM size: use auto, 4Mb, 8Mb, 16Mb, 32Mb, 64Mb, "
                                      "128Mb or a byte count")
                           .arg(text));
    if (bytes < 1 || bytes > LARGEST_ROM_BYTES)
        return refused(out_of_range(bytes, LARGEST_ROM_BYTES));
    if (!rom_size_fits(bytes))
        return refused(QStringLiteral("%1 bytes is not a whole number of 64 KiB banks").arg(bytes));
    return accepted(int(bytes));
}

SizeArgument parse_save_size(const QString &text)
{
    const QString value = text.trimmed();
    if (value.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return accepted(0, true);
    const qlonglong bytes = parse_byte_count(value);
    if (bytes < 0)
        return refused(QStringLiteral("'%1' is not a save size: use auto or a byte count").arg(text));
    if (bytes < 1 || bytes > LARGEST_SAVE_BYTES)
        return refused(out_of_range(bytes, LARGEST_SAVE_BYTES));
    if (!save_size_fits(bytes))
        return refused(QStringLiteral("%1 bytes: a save above 64 KiB must be whole 64 KiB banks").arg(bytes));
    return accepted(int(bytes));
}
