#pragma once
// What the CLI tells about a finished ROM dump: size, CRC-32, SHA-1 and the
// header checksum verdict, from one pass over the file.

#include <QString>

#include "header_fields.h"

struct DumpDigest {
    bool readable = false;
    long long size = 0;
    quint32 crc32 = 0;
    QString sha1;             // lower-case hex
    CartHeader header;        // from the last ten bytes; no ROM size when the file is shorter
    ChecksumVerdict verdict;
};

DumpDigest digest_dump(const QString &path);
