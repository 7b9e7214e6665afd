#include "image_digest.h"

#include <QCoreApplication>
#include <QFile>
#include <vector>
#include <zlib.h>

namespace {

QString hex4(uint16_t value)
{
    return QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

} // namespace

ImageDigest::ImageDigest() : crc_(quint32(crc32(0L, Z_NULL, 0))) {}

void ImageDigest::add(const uint8_t *data, int length)
{
    if (length <= 0)
        return;
    crc_ = quint32(crc32(crc_, data, uInt(length)));
    hashes_.add(data, size_t(length));
    checksum_.add(data, size_t(length));
}

ImageDigestResult ImageDigest::finish() const
{
    ImageDigestResult r;
    r.size = checksum_.size();
    r.crc32 = crc_;
    const StrongHashHex hex = hashes_.result();
    r.md5 = hex.md5;
    r.sha1 = hex.sha1;
    r.sha256 = hex.sha256;
    r.header = checksum_.header();
    r.verdict = checksum_.verdict();
    return r;
}

bool digest_file(const QString &path, ImageDigestResult &result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ImageDigest digest;
    std::vector<uint8_t> buffer(HeaderChecksum::kBlock);
    for (;;) {
        const qint64 got = file.read(reinterpret_cast<char *>(buffer.data()), qint64(buffer.size()));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        digest.add(buffer.data(), int(got));
    }
    result = digest.finish();
    return result.size == file.size();
}

QString crc32_text(quint32 crc)
{
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0'));
}

QString verdict_text(const ChecksumVerdict &verdict)
{
    switch (verdict.kind) {
    case ChecksumVerdict::Ok:
        return QCoreApplication::translate("ImageDigest", "OK");
    case ChecksumVerdict::Mismatch:
        return QCoreApplication::translate("ImageDigest", "MISMATCH (stored 0x%1, computed 0x%2)")
            .arg(hex4(verdict.stored), hex4(verdict.computed));
    case ChecksumVerdict::NotChecked:
        break;
    }
    QString why;
    switch (verdict.reason) {
    case ChecksumVerdict::SmallerThanGame:
        why = QCoreApplication::translate("ImageDigest",
                                          "the dump is smaller than the header's ROM size: %1 of %2 bytes")
                  .arg(verdict.imageBytes)
                  .arg(verdict.romBytes);
        break;
    case ChecksumVerdict::NotWholeBanks:
        why = QCoreApplication::translate("ImageDigest",
                                          "the dump is larger than the header's ROM size and not whole 64 KiB banks");
        break;
    case ChecksumVerdict::NoRomSize:
    case ChecksumVerdict::NoReason:
        why = QCoreApplication::translate("ImageDigest", "the header states no ROM size");
        break;
    }
    return QCoreApplication::translate("ImageDigest", "not checked (%1)").arg(why);
}

QStringList dump_digest_lines(const ImageDigestResult &result)
{
    return save_digest_lines(result)
           << QCoreApplication::translate("ImageDigest", "SHA-1: %1").arg(result.sha1)
           << QCoreApplication::translate("ImageDigest", "SHA-256: %1").arg(result.sha256)
           << QCoreApplication::translate("ImageDigest", "Header checksum: %1").arg(verdict_text(result.verdict));
}

QStringList save_digest_lines(const ImageDigestResult &result)
{
    return {QCoreApplication::translate("ImageDigest", "Size: %1 bytes").arg(result.size),
            QCoreApplication::translate("ImageDigest", "CRC32: %1").arg(crc32_text(result.crc32))};
}
