#pragma once
// The values of --size: "auto", a ROM size name such as "8Mb", or a byte count.

#include <QString>

struct SizeArgument {
    bool ok = false;
    bool automatic = false;
    int bytes = 0;
    QString error;  // why the value was refused
};

// Dump sizes: whole 64 KiB banks, 1 to 256 of them.
SizeArgument parse_rom_size(const QString &text);

// Save sizes: up to 64 KiB in one piece, above that whole 64 KiB banks.
SizeArgument parse_save_size(const QString &text);
