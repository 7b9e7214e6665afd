// The digests a dump is judged by, fed a bank at a time as a job writes
// them, against an independent computation over the file; and the lines
// that show them.
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "jobs/image_digest.h"
#include "test_files.h"
#include "test_images.h"

namespace {

// A game image of romBytes with a header stating romSizeCode and a correct checksum.
QByteArray game_image(int romBytes, uint8_t romSizeCode)
{
    QByteArray image(romBytes, '\0');
    for (int i = 0; i < romBytes; ++i)
        image[i] = char((i * 7 + i / 251) & 0xFF);
    put_rom_size(image, romSizeCode);
    return image;
}

// Bytes that no piece length lines up with.
QByteArray random_bytes(int size)
{
    QByteArray bytes(size, '\0');
    uint32_t state = 2463534242u;
    for (char &byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = char(state >> 24);
    }
    return bytes;
}

QString hex4(uint16_t value)
{
    return QString::number(value, 16).toUpper().rightJustified(4, '0');
}

}  // namespace

class ImageDigestTest : public QObject
{
    Q_OBJECT
private slots:
    void bankByBankMatchesTheWholeFile();
    void piecesMatchOnePassOverTheWhole_data();
    void piecesMatchOnePassOverTheWhole();
    void checkValues();
    void verdictLines_data();
    void verdictLines();
    void saveLinesAreSizeAndCrc();
};

void ImageDigestTest::bankByBankMatchesTheWholeFile()
{
    const QByteArray image = game_image(16 * kBank, 3);  // code 3: 1 MiB
    QTemporaryDir dir;
    const QString path = dir.filePath("dump.ws");
    QVERIFY(write_file(path, image));

    // Independently: zlib and QCryptographicHash over the whole file at once.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
    const QString md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    const QString sha1 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    const QString sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();

    ImageDigest digest;
    for (int at = 0; at < image.size(); at += kBank)
        digest.add(reinterpret_cast<const uint8_t *>(image.constData()) + at, kBank);
    const ImageDigestResult fed = digest.finish();
    ImageDigestResult fromFile;
    QVERIFY(digest_file(path, fromFile));
    for (const ImageDigestResult &r : {fed, fromFile}) {
        QCOMPARE(r.size, qint64(image.size()));
        QCOMPARE(r.crc32, crc);
        QCOMPARE(r.md5, md5);
        QCOMPARE(r.sha1, sha1);
        QCOMPARE(r.sha256, sha256);
        QCOMPARE(r.verdict.kind, ChecksumVerdict::Ok);
    }
    QVERIFY(!digest_file(dir.filePath("missing.ws"), fromFile));
}

// The digests run beside the caller, a piece behind it: whatever the sizes,
// they must be those of one pass over the whole, with the caller's buffer
// overwritten as soon as each add() returns (as a job's next bank does).
void ImageDigestTest::piecesMatchOnePassOverTheWhole_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("piece");
    QTest::newRow("one byte") << 1 << 1;
    QTest::newRow("a byte short of a bank") << kBank - 1 << kBank - 1;
    QTest::newRow("whole banks") << 4 * kBank << kBank;
    QTest::newRow("a bank and a byte in one add") << kBank + 1 << kBank + 1;
    QTest::newRow("banks and a tail in one add") << 3 * kBank + 12345 << 3 * kBank + 12345;
    QTest::newRow("small odd pieces") << 5 * kBank + 517 << 1000;
    QTest::newRow("pieces larger than a bank") << 6 * kBank + 3 << kBank + 4097;
}

void ImageDigestTest::piecesMatchOnePassOverTheWhole()
{
    QFETCH(int, size);
    QFETCH(int, piece);
    const QByteArray bytes = random_bytes(size);
    const auto *whole = reinterpret_cast<const uint8_t *>(bytes.constData());
    HeaderChecksum sum;
    sum.add(whole, size_t(size));

    ImageDigest digest;
    std::vector<uint8_t> scratch(static_cast<size_t>(piece));
    for (int at = 0; at < size; at += piece) {
        const int length = std::min(piece, size - at);
        std::memcpy(scratch.data(), whole + at, size_t(length));
        digest.add(scratch.data(), length);
        std::fill(scratch.begin(), scratch.end(), uint8_t(0xEE));
    }
    const ImageDigestResult r = digest.finish();
    QCOMPARE(r.size, qint64(size));
    QCOMPARE(r.crc32, quint32(crc32(0L, whole, uInt(size))));
    QCOMPARE(r.md5, QString(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
    QCOMPARE(r.sha1, QString(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    QCOMPARE(r.sha256, QString(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    const ChecksumVerdict expected = sum.verdict();
    QCOMPARE(r.verdict.kind, expected.kind);
    QCOMPARE(r.verdict.reason, expected.reason);
    QCOMPARE(r.verdict.stored, expected.stored);
    QCOMPARE(r.verdict.computed, expected.computed);
}

void ImageDigestTest::checkValues()
{
    ImageDigest digest;
    const QByteArray text("123456789");
    digest.add(reinterpret_cast<const uint8_t *>(text.constData()), 4);
    // A result in the middle must not end the running digests.
    const ImageDigestResult early = digest.finish();
    digest.add(reinterpret_cast<const uint8_t *>(text.constData()) + 4, 5);
    const ImageDigestResult r = digest.finish();
    QCOMPARE(early.sha256, QString(QCryptographicHash::hash("1234", QCryptographicHash::Sha256).toHex()));
    QCOMPARE(early.md5, QString(QCryptographicHash::hash("1234", QCryptographicHash::Md5).toHex()));
    QCOMPARE(r.crc32, 0xCBF43926u);
    QCOMPARE(crc32_text(r.crc32), QString("cbf43926"));
    QCOMPARE(r.md5, QString("25f9e794323b453885f5181f1b624d0b"));
    QCOMPARE(r.sha1, QString("f7c3bc1d808e04732adf679965ccc34ca7ae3441"));
    QCOMPARE(r.sha256, QString("15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225"));
    QCOMPARE(ImageDigest().finish().crc32, 0u);
}

void ImageDigestTest::verdictLines_data()
{
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<QString>("verdict");

    const QByteArray game = game_image(2 * kBank, 0);  // code 0: 128 KiB
    const uint16_t stored = stored_sum(game);
    QTest::newRow("good") << game << "OK";

    QByteArray flipped = game;
    flipped[1000] = char(flipped[1000] ^ 0x01);
    const uint16_t computed = uint16_t(stored + ((game[1000] & 1) ? -1 : 1));
    QTest::newRow("one bit off") << flipped
                                 << QString("MISMATCH (stored 0x%1, computed 0x%2)").arg(hex4(stored), hex4(computed));

    // The game sits at the top of a larger dump; the banks below it are not summed.
    QTest::newRow("dump larger than the game") << (QByteArray(2 * kBank, '\x5A') + game) << "OK";

    QByteArray claimsMore = game;
    claimsMore[2 * kBank - 6] = 1;  // 256 KiB
    QTest::newRow("short dump")
        << claimsMore << "not checked (the dump is smaller than the header's ROM size: 131072 of 262144 bytes)";

    QByteArray noSize = game;
    noSize[2 * kBank - 6] = char(0xFF);
    QTest::newRow("no ROM size") << noSize << "not checked (the header states no ROM size)";
    QTest::newRow("odd size above the game")
        << (QByteArray(512, '\0') + game)
        << "not checked (the dump is larger than the header's ROM size and not whole 64 KiB banks)";
}

void ImageDigestTest::verdictLines()
{
    QFETCH(QByteArray, dump);
    QFETCH(QString, verdict);
    ImageDigest digest;
    digest.add(reinterpret_cast<const uint8_t *>(dump.constData()), dump.size());
    const ImageDigestResult r = digest.finish();
    QCOMPARE(verdict_text(r.verdict), verdict);
    const QStringList lines = dump_digest_lines(r);
    QCOMPARE(lines, (QStringList{QString("Size: %1 bytes").arg(dump.size()), "CRC32: " + crc32_text(r.crc32),
                                 "SHA-1: " + r.sha1, "SHA-256: " + r.sha256, "Header checksum: " + verdict}));
}

void ImageDigestTest::saveLinesAreSizeAndCrc()
{
    const QByteArray save(8192, '\x11');
    ImageDigest digest;
    digest.add(reinterpret_cast<const uint8_t *>(save.constData()), save.size());
    const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(save.constData()), uInt(save.size())));
    QCOMPARE(save_digest_lines(digest.finish()),
             (QStringList{"Size: 8192 bytes", "CRC32: " + QString::number(crc, 16).rightJustified(8, '0')}));
}

QTEST_GUILESS_MAIN(ImageDigestTest)
#include "test_image_digest.moc"
