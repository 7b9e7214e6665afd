#include "jobs/image_digest.h"

#include "cart/header_standing.h"
#include "cart/mirror_period.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>
#include <zlib.h>
#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

QString hex4(uint16_t value)
{
    return QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

}  // namespace

// One piece queued while another is digested: the caller copies into the
// buffer the worker is not reading, so that reading the next bank and
// digesting the last overlap without either waiting on the other, and memory
// stays at two pieces however far the caller runs ahead.
class ImageDigest::Worker
{
public:
    static constexpr size_t kPiece = HeaderChecksum::kBlock;

    explicit Worker(ImageDigest &owner) : owner_(owner), thread_([this] { run(); }) {}

    // Whatever is still queued is dropped: only finish() gives a result.
    ~Worker()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    // Queues a copy of length (at most kPiece) bytes.
    void hand(const uint8_t *data, size_t length)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return queued_ < 0; });
        const int free = digesting_ == 0 ? 1 : 0;
        lock.unlock();
        // The worker takes only the queued buffer, so this one is ours until queued.
        std::memcpy(pieces_[free].bytes.data(), data, length);
        pieces_[free].length = length;
        lock.lock();
        queued_ = free;
        changed_.notify_all();
    }

    // Waits until every piece handed over is digested.
    void drain()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return queued_ < 0 && digesting_ < 0; });
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    struct Piece {
        std::vector<uint8_t> bytes = std::vector<uint8_t>(kPiece);
        size_t length = 0;
    };

    void run()
    {
        yield_to_the_transfer();
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return queued_ >= 0 || stopping_; });
            if (stopping_)
                break;
            const int taken = digesting_ = queued_;
            queued_ = -1;
            // Once one piece failed the digests are wrong: the rest is not digested.
            const bool failed = bool(error_);
            changed_.notify_all();
            lock.unlock();
            std::exception_ptr error;
            if (!failed) {
                try {
                    owner_.digest(pieces_[taken].bytes.data(), pieces_[taken].length);
                } catch (...) {
                    error = std::current_exception();
                }
            }
            lock.lock();
            if (error)
                error_ = error;
            digesting_ = -1;
            changed_.notify_all();
        }
        lock.unlock();
        StrongHashes::release_thread_state();
    }

    // On a core of its own the worker runs beside the transfer anyway. On a
    // core it shares with the transfer, at the same priority, it keeps the
    // core for its whole piece when the transfer's thread wakes (the
    // scheduler lets a running thread finish its slice), and the transfer
    // waits for the digests. At the lowest priority the transfer takes the
    // core back as it wakes; the digests still get a share of a busy core.
    static void yield_to_the_transfer()
    {
#ifdef __linux__
        setpriority(PRIO_PROCESS, gettid(), 19);  // Linux's nice is per thread
#endif
    }

    ImageDigest &owner_;
    Piece pieces_[2];
    std::mutex mutex_;
    std::condition_variable changed_;
    int queued_ = -1;     // the buffer waiting to be digested, or -1
    int digesting_ = -1;  // the buffer being digested, or -1
    bool stopping_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last: it starts at once and uses the rest
};

ImageDigest::ImageDigest() : crc_(quint32(crc32(0L, Z_NULL, 0))) {}

ImageDigest::~ImageDigest()
{
    // The worker ends before the digests it feeds.
    worker_.reset();
}

void ImageDigest::add(const uint8_t *data, int length)
{
    if (length <= 0)
        return;
    if (!worker_)
        worker_ = std::make_unique<Worker>(*this);
    for (size_t at = 0; at < size_t(length); at += Worker::kPiece)
        worker_->hand(data + at, std::min(Worker::kPiece, size_t(length) - at));
}

void ImageDigest::digest(const uint8_t *data, size_t length)
{
    crc_ = quint32(crc32(crc_, data, uInt(length)));
    hashes_.add(data, length);
    checksum_.add(data, length);
}

ImageDigestResult ImageDigest::finish() const
{
    if (worker_)
        worker_->drain();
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

QString oversized_dump_line(const QString &file, const ImageDigestResult &digest)
{
    const int stated = digest.header.game.romBytes;
    if (judge_image_header(digest.header) != ImageHeader::Game || digest.size <= stated)
        return QString();
    QFile image(file);
    const QByteArray bytes = image.open(QIODevice::ReadOnly) ? image.readAll() : QByteArray();
    const std::optional<int64_t> period = mirror_period(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                                        bytes.size());
    if (period)
        //: %1 says the period, as "the image repeats every 1 MiB: ...".
        return QCoreApplication::translate("ImageDigest", "Overdump: %1.").arg(mirror_line(*period));
    return QCoreApplication::translate("ImageDigest",
                                       "The header states %1 bytes; the dump holds %2, and what lies past the ROM "
                                       "does not repeat it.")
        .arg(stated)
        .arg(digest.size);
}

QString mirror_line(qint64 period)
{
    const QString size = period % (1024 * 1024) == 0
                             ? QCoreApplication::translate("ImageDigest", "%1 MiB").arg(period / (1024 * 1024))
                             : QCoreApplication::translate("ImageDigest", "%1 KiB").arg(period / 1024);
    return QCoreApplication::translate("ImageDigest", "the image repeats every %1: the ROM is %1; the rest are mirrors")
        .arg(size);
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
    case ChecksumVerdict::HeaderAllZero:
        why = QCoreApplication::translate("ImageDigest", "not a cartridge image: every byte of its header is 0x00");
        break;
    case ChecksumVerdict::HeaderAllFF:
        why = QCoreApplication::translate("ImageDigest", "not a cartridge image: every byte of its header is 0xFF");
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
