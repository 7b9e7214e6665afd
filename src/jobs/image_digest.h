#pragma once
// What tells a good image from a bad one: its size, CRC32, MD5, SHA-1,
// SHA-256 and the game header's checksum verdict, computed piece by piece as
// the image is written (a job feeds each bank as it writes it; no second
// pass), and the console lines that show them.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "cart/header_checksum.h"
#include "jobs/strong_hashes.h"

struct ImageDigestResult {
    qint64 size = 0;
    quint32 crc32 = 0;
    QString md5;  // lower-case hex, as the other two
    QString sha1;
    QString sha256;
    CartHeader header;  // from the last ten bytes
    ChecksumVerdict verdict;
};

// Digests each piece on a thread of its own, beside the caller's next work
// (a job's next bank transfer): add() copies the piece and returns, waiting
// only while an earlier piece is still queued. It holds at most two banks:
// the one being digested and the one queued.
class ImageDigest
{
public:
    ImageDigest();
    ~ImageDigest();
    ImageDigest(const ImageDigest &) = delete;
    ImageDigest &operator=(const ImageDigest &) = delete;

    // The caller may reuse data as soon as this returns.
    void add(const uint8_t *data, int length);
    // The digests of everything added so far, once all of it is digested;
    // adding may go on after it. Throws what digesting threw (std::bad_alloc).
    ImageDigestResult finish() const;

private:
    class Worker;
    void digest(const uint8_t *data, size_t length);  // on the worker's thread

    quint32 crc_;
    StrongHashes hashes_;
    HeaderChecksum checksum_;
    std::unique_ptr<Worker> worker_;  // started by the first add()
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

// For an image that repeats its first period bytes (an overdump): the line
// that names it, "the image repeats every 1 MiB: the ROM is 1 MiB; the rest
// are mirrors", in the context "ImageDigest".
QString mirror_line(qint64 period);

// After a dump larger than the ROM its header states (digest, of file): the
// line that says whether the rest repeats the ROM (an overdump, its period
// named) or not; empty for a dump no larger than its ROM.
QString oversized_dump_line(const QString &file, const ImageDigestResult &digest);

// The console lines after a successful dump: size, CRC32, SHA-1, SHA-256,
// header checksum.
QStringList dump_digest_lines(const ImageDigestResult &result);
// The console lines after a successful save read: size and CRC32.
QStringList save_digest_lines(const ImageDigestResult &result);
