#include "dump_digest.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <vector>

#include "crc32.h"

DumpDigest digest_dump(const QString &path)
{
    DumpDigest d;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return d;
    d.size = file.size();

    uint8_t tail[HEADER_SIZE] = {};
    if (d.size >= HEADER_SIZE) {
        if (!file.seek(d.size - HEADER_SIZE) || file.read(reinterpret_cast<char *>(tail), HEADER_SIZE) != HEADER_SIZE)
            return d;
        d.header = read_cart_header(tail);
    }

    // The game sits at the top of the dump: sum its bytes except the stored checksum.
    const int romBytes = d.header.game.romBytes;
    const long long sumBegin = romBytes > 0 && d.size >= romBytes ? d.size - romBytes : d.size;
    const long long sumEnd = d.size - 2;

    Crc32 crc;
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    uint16_t sum = 0;
    std::vector<uint8_t> buffer(65536);
    if (!file.seek(0))
        return d;
    long long offset = 0;
    while (offset < d.size) {
        const qint64 got = file.read(reinterpret_cast<char *>(buffer.data()), qint64(buffer.size()));
        if (got <= 0)
            return d;
        crc.update(buffer.data(), size_t(got));
        sha1.addData(reinterpret_cast<const char *>(buffer.data()), int(got));
        const long long from = std::max(offset, sumBegin);
        const long long to = std::min(offset + got, sumEnd);
        if (from < to)
            sum = add_to_header_sum(sum, buffer.data() + (from - offset), size_t(to - from));
        offset += got;
    }
    d.readable = true;
    d.crc32 = crc.value();
    d.sha1 = QString::fromLatin1(sha1.result().toHex());
    d.verdict = judge_header_checksum(d.size, romBytes, d.header.bytes.checksum, sum);
    return d;
}
