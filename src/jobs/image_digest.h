#pragma once
// What tells a good image from a bad one: its size, CRC32, MD5, SHA-1,
// SHA-256 and the game header's checksum verdict, computed piece by piece as the image is
// written (a job feeds each bank as it writes it; no second pass), and the
// console lines that show them.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "header_checksum.h"
#include "strong_hashes.h"

struct ImageDigestResult {
    qint64 size = 0;
    quint32 crc32 = 0;
    QString md5;            // lower-case hex, as the other two
    QString sha1;
    QString sha256;
    CartHeader header;      // from the last ten bytes
    ChecksumVerdict verdict;
};

class ImageDigest
{
public:
    ImageDigest();
    void add(const uint8_t *data, int length);
    // The digests of everything added so far.
    ImageDigestResult finish() const;

private:
    quint32 crc_;
    StrongHashes hashes_;
    HeaderChecksum checksum_;
};

// The digests of a whole file, read a bank at a time; false when it cannot
// be opened or read to its end.
bool digest_file(const QString &path, ImageDigestResult &result);

// "CRC32" is eight lower-case hex digits.
QString crc32_text(quint32 crc);

// "OK", "MISMATCH (stored 0x1234, computed 0x5678)" or "not checked (<why>)",
// translated in the context "ImageDigest" (untranslated where no translator
// is installed, as in the command-line tool).
QString verdict_text(const ChecksumVerdict &verdict);

// The console lines after a successful dump: size, CRC32, SHA-1, SHA-256,
// header checksum.
QStringList dump_digest_lines(const ImageDigestResult &result);
// The console lines after a successful save read: size and CRC32.
QStringList save_digest_lines(const ImageDigestResult &result);
