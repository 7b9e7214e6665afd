#pragma once

#include <QString>

// "0x0C", "0x1F2E": upper-case digits, zero-padded.
inline QString hex_text(unsigned value, int digits)
{
    return QLatin1String("0x") + QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}
