// The flash write, run with a request against the emulator.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "cart/flash_chips.h"
#include "cart_emu.h"
#include "job_harness.h"
#include "job_test_support.h"
#include "jobs/read_rom_thread.h"
#include "jobs/write_flash_thread.h"
#include "qtest_start.h"
#include "test_files.h"
#include "test_images.h"

namespace {

using Pairs = QList<QPair<int, int>>;

// The pairs sent after the erase poll (whose time pairs vary run to run).
Pairs withoutErasePolls(const Pairs &pairs, int eraseLimit = 80000)
{
    // Erase polls report elapsed time against the limit in milliseconds, so a pair such as (300,
    // 80000) is dropped. Bank progress such as (65536, 524288) stays: its maximum is a whole
    // number of 65536-byte banks, which 80000 is not. A test that changes the job's erase limit
    // must pass that limit here too.
    Pairs kept;
    for (const auto &pair : pairs)
        if (pair.second != eraseLimit)
            kept.append(pair);
    return kept;
}

// Matched against the emulator's log to prove a negative: tests of refused or vanished input
// require zero such lines, meaning the erase was never sent.
const char *const kEraseCommand = "write_bus addr=0x20AAA len=2 value=0x0080";

const QString kStopAfterErase = "The flash write will stop when the erase ends, since stopping now would leave the "
                                "chip partly erased. Stop again to stop waiting now.";

// A flash write of file, of banks banks, as the window asks for it by
// default: stable frames, checked.
WriteFlashRequest flash_request(const QString &file, int size)
{
    WriteFlashRequest request;
    request.fileName = file;
    request.fileSize = size;
    request.verify = true;
    return request;
}

// What the chip's top banks hold: read back by a dump of them.
QByteArray read_back(int banks)
{
    QTemporaryDir dir;
    ReadRomRequest request;
    request.fileName = dir.filePath("back.wsc");
    request.dumpSize = banks * kBank;
    request.passes = 1;
    ReadROMThread dump;
    JobHarness harness;
    if (!harness.run(dump, request) || !harness.result().success())
        return QByteArray();
    return read_file(request.fileName);
}

}  // namespace

class WriteFlashJobTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { qunsetenv("CARTKIT_DEVICE"); }
    void programsTopBanksAndReadsBack_data();
    void programsTopBanksAndReadsBack();
    void builderFollowsBurnTypeAndSpeed_data();
    void builderFollowsBurnTypeAndSpeed();
    void eraseCompleteAtFirstPoll();
    void timeLimits_data();
    void timeLimits();
    void mismatchFails();
    void refusedImagesLeaveChipUnerased_data();
    void refusedImagesLeaveChipUnerased();
    void inputGoneBeforeErase();
    void inputReplacedDuringTheEraseChangesNothing();
    void cancel_data();
    void cancel();
    void endingsUpToTheEraseSayWhatItLeft_data();
    void endingsUpToTheEraseSayWhatItLeft();
    void stopDuringTheErase_data();
    void stopDuringTheErase();
};

void WriteFlashJobTest::programsTopBanksAndReadsBack_data()
{
    QTest::addColumn<QStringList>("chip");
    QTest::addColumn<int>("banks");
    QTest::newRow("4 MiB image on a 4 MiB chip") << QStringList{"--flash", "0x20:0xCA"} << 64;
    QTest::newRow("16 MiB image from bank 0")
        << QStringList{"--flash", "0x20:0x99", "--flash-size", "16777216", "--flash-class", "0"} << 256;
}

void WriteFlashJobTest::programsTopBanksAndReadsBack()
{
    QFETCH(QStringList, chip);
    QFETCH(int, banks);
    QTemporaryDir dir;
    CartEmu emu(chip);
    START(emu);
    const QByteArray image = patterned(banks * kBank, 21);
    QVERIFY(write_file(dir.filePath("game.wsc"), image));

    WriteFlashRequest request = flash_request(dir.filePath("game.wsc"), banks * kBank);
    request.unknownChipAllowed = unknown_chip_code(0x20, 0x99);  // the 16 MiB chip is not in the table
    WriteFlashThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, request));
    const JobRecord &record = harness.record();
    QCOMPARE(record.endings, QList<int>{1});
    QCOMPARE(record.result.cartridge, CartridgeChange::Whole);
    QVERIFY(record.result.chipErased);
    QCOMPARE(record.result.banksChecked, banks);
    Pairs expected = {{0, 1}, {1, 1}, {0, 1}};
    expected += bankPairs(banks * kBank);
    expected.append({0, 1});
    expected += bankPairs(banks * kBank);
    expected.append({1, 1});
    QCOMPARE(withoutErasePolls(record.progress), expected);
    QCOMPARE(record.phases,
             (QList<JobPhase>{JobPhase::Preparing, JobPhase::Erasing, JobPhase::Transferring, JobPhase::Checking}));
    QCOMPARE(record.lines.size(), 5);
    QCOMPARE(record.lines[0], QString("Eraseing rewriteable cartridge, please wait."));
    QVERIFY(QRegularExpression("^Eraseing finished, time : \\d+S$").match(record.lines[1]).hasMatch());
    QCOMPARE(record.lines[2], QString("Start flashing,please wait"));
    QVERIFY(QRegularExpression("^Flashing finished, time : \\d+S$").match(record.lines[3]).hasMatch());
    QCOMPARE(record.lines[4], QString("Start checking,please wait"));

    // Read it back through a dump of the top banks.
    QVERIFY(read_back(banks) == image);
}

void WriteFlashJobTest::builderFollowsBurnTypeAndSpeed_data()
{
    QTest::addColumn<bool>("stable");
    QTest::addColumn<QStringList>("chip");
    QTest::addColumn<QString>("frames");
    QTest::addColumn<int>("sectorsPerBank");
    const QStringList slow = {"--flash", "0x04:0x0C"};
    const QStringList high = {"--flash", "0x20:0xCA"};
    const QStringList fast = {"--flash", "0x01:0x7E"};
    const QStringList unknownFast = {"--flash", "0x20:0x7E", "--flash-size", "524288", "--flash-class", "2"};
    QTest::newRow("STABLE, fast chip") << true << fast << "flash_stable" << 132;
    QTest::newRow("FAST, low-speed chip") << false << slow << "flash_stable" << 132;
    QTest::newRow("FAST, high-speed chip") << false << high << "flash_high" << 132;
    QTest::newRow("FAST, fast chip") << false << fast << "flash_fast" << 137;
    QTest::newRow("FAST, chip outside the table") << false << unknownFast << "flash_stable" << 132;
}

void WriteFlashJobTest::builderFollowsBurnTypeAndSpeed()
{
    QFETCH(bool, stable);
    QFETCH(QStringList, chip);
    QFETCH(QString, frames);
    QFETCH(int, sectorsPerBank);
    QTemporaryDir dir;
    CartEmu emu(chip);
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 4)));

    WriteFlashRequest request = flash_request(dir.filePath("game.wsc"), 8 * kBank);
    request.stableMode = stable;
    request.unknownChipAllowed = unknown_chip_code(0x20, 0x7E);  // agreed to for the chip outside the table
    WriteFlashThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, request));
    QVERIFY(harness.result().success());  // the data landed: verified
    const std::string log = emu.readLog();
    QCOMPARE(countLines(log, ("OK " + frames + " ").toUtf8().constData()), 8 * sectorsPerBank);
    QCOMPARE(countLines(log, "flash_"), 8 * sectorsPerBank);
    QCOMPARE(countLines(log, "refused"), 0);
}

void WriteFlashJobTest::eraseCompleteAtFirstPoll()
{
    QTemporaryDir dir;
    CartEmu emu({"--flash", "0x04:0x0C", "--erase-ms", "0"});
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(kBank, 4)));

    WriteFlashRequest request = flash_request(dir.filePath("game.wsc"), kBank);
    request.verify = false;
    WriteFlashThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, request));
    QCOMPARE(harness.record().progress, (Pairs{{0, 1}, {1, 1}, {0, 1}, {kBank, kBank}, {1, 1}}));
    QCOMPARE(countLines(emu.readLog(), "read_word"), 1);
    QCOMPARE(harness.record().endings, QList<int>{1});
}

void WriteFlashJobTest::timeLimits_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<int>("eraseLimitMs");
    QTest::addColumn<int>("bankLimitMs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("banksProgrammed");
    QTest::addColumn<QString>("state");
    QTest::newRow("erase never finishes")
        << QStringList{"--erase-never"} << 300 << 5000 << "Time out. connection is not good." << 0
        << "The chip may be partly erased.";
    QTest::newRow("slow bank") << QStringList{"--command-delay-ms", "60", "--erase-ms", "0"} << 80000 << 30
                               << "Time out! Please try stable burn/flash mode!" << 1
                               << "The chip was erased and now holds 1 of the 8 banks of the image.";
}

void WriteFlashJobTest::timeLimits()
{
    QFETCH(QStringList, fault);
    QFETCH(int, eraseLimitMs);
    QFETCH(int, bankLimitMs);
    QFETCH(QString, message);
    QFETCH(int, banksProgrammed);
    QFETCH(QString, state);
    QTemporaryDir dir;
    CartEmu emu(QStringList{"--flash", "0x04:0x0C"} + fault);
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 4)));

    WriteFlashThread job;
    job.eraseLimitMs = eraseLimitMs;
    job.bankLimitMs = bankLimitMs;
    JobHarness harness;
    QVERIFY(harness.run(job, flash_request(dir.filePath("game.wsc"), 8 * kBank)));
    const JobRecord &record = harness.record();
    QCOMPARE(record.lines.last(), message);
    QCOMPARE(record.endings, QList<int>{0});
    QCOMPARE(record.result.closingLines, QStringList{state});
    QCOMPARE(countLines(emu.readLog(), "flash_stable"), banksProgrammed * 132);
    const JobResult &result = record.result;
    QCOMPARE(result.cartridge, CartridgeChange::Partial);
    QCOMPARE(result.outcome, eraseLimitMs < 80000 ? JobOutcome::EraseTimeout : JobOutcome::BankTimeout);
    QCOMPARE(result.banksDone, banksProgrammed);
    if (eraseLimitMs < 80000) {  // the poll showed its time against the limit it gave up at
        const auto last = record.progress[record.progress.size() - 2];
        QCOMPARE(last.second, eraseLimitMs);
        QVERIFY(last.first >= eraseLimitMs);
        // At most 200 polls a second: the gaps between all polls but the
        // last lie within the limit, each at least 5 ms long.
        const int polls = countLines(emu.readLog(), "read_word");
        QVERIFY2(polls <= eraseLimitMs / 5 + 2, qPrintable(QString("%1 polls in %2 ms").arg(polls).arg(eraseLimitMs)));
    }
}

void WriteFlashJobTest::mismatchFails()
{
    QTemporaryDir dir;
    // A 512 KiB chip holds banks 248 to 255; the stuck bit is in the image's third bank.
    CartEmu emu({"--flash", "0x04:0x0C", "--stuck-bit", "rom:" + QString::number(250 * kBank + 5)});
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 4)));

    WriteFlashThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, flash_request(dir.filePath("game.wsc"), 8 * kBank)));
    const JobRecord &record = harness.record();
    QCOMPARE(record.lines.filter("Check error"), QStringList{"Check error, bolock  :131072"});
    QCOMPARE(record.result.outcome, JobOutcome::VerifyMismatch);
    QCOMPARE(record.result.mismatchOffsets, std::vector<int>{131072});
    QCOMPARE(record.result.banksDone, 7);  // the banks that compared equal
    QCOMPARE(record.result.closingLines,
             QStringList{"The chip was erased and now holds 7 of the 8 banks of the image."});
    QCOMPARE(record.progress.count({8 * kBank, 8 * kBank}), 2);  // the check went on to the end
    QCOMPARE(record.endings, QList<int>{0});
}

void WriteFlashJobTest::refusedImagesLeaveChipUnerased_data()
{
    QTest::addColumn<QStringList>("chip");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("agreed");  // to a chip outside the table
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("advised");  // the size line is followed by what a ROM file must be
    const QStringList slow = {"--flash", "0x04:0x0C"};
    const QStringList big = {"--flash", "0x20:0x99", "--flash-size", "16777216"};
    const QStringList unknown = {"--flash", "0x20:0x7E", "--flash-size", "524288"};
    QTest::newRow("empty") << slow << 0 << false << "Error file size." << true;
    QTest::newRow("shorter than a bank") << slow << 1000 << false << "Error file size." << true;
    QTest::newRow("not whole banks") << slow << kBank + 1 << false << "Error file size." << true;
    // Agreed to erase the chip outside the table, so that the size speaks.
    QTest::newRow("above 16 MiB") << big << 257 * kBank << true << "Error file size." << true;
    QTest::newRow("larger than the chip")
        << slow << 16 * kBank << false << "The image is larger than the flash chip." << false;
    // Its size is unknown: not agreed to, it is kept as it is.
    QTest::newRow("chip outside the table, not agreed to")
        << unknown << 16 * kBank << false
        << "The flash chip is not a known one, so its size is unknown. It was not erased." << false;
}

void WriteFlashJobTest::refusedImagesLeaveChipUnerased()
{
    QFETCH(QStringList, chip);
    QFETCH(int, size);
    QFETCH(bool, agreed);
    QFETCH(QString, message);
    QFETCH(bool, advised);
    QTemporaryDir dir;
    CartEmu emu(chip);
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(size, 4)));

    WriteFlashRequest request = flash_request(dir.filePath("game.wsc"), size);
    if (agreed)
        request.unknownChipAllowed = unknown_chip_code(0x20, 0x99);
    WriteFlashThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, request));
    QStringList expected{message};
    if (advised)
        expected << QString("A ROM file must hold whole 64 KiB banks, from 64 KiB up to 16 MiB; this one has %1 "
                            "bytes. Choose a complete ROM image.")
                        .arg(size);
    QCOMPARE(harness.record().lines, expected);
    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.result().cartridge, CartridgeChange::None);
    const std::string log = emu.readLog();
    QCOMPARE(countLines(log, kEraseCommand), 0);
    QCOMPARE(countLines(log, "flash_"), 0);
}

void WriteFlashJobTest::inputGoneBeforeErase()
{
    QTemporaryDir dir;
    CartEmu emu({"--flash", "0x04:0x0C"});
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(kBank, 4)));

    // The request as the hand-over made it, for an image of two banks that
    // has shrunk since.
    WriteFlashRequest request;
    request.fileName = dir.filePath("game.wsc");
    request.fileSize = 2 * kBank;
    WriteFlashThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, request));
    QCOMPARE(harness.record().lines, QStringList{"Can not read the input file."});
    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(countLines(emu.readLog(), kEraseCommand), 0);
}

// The image is opened before the erase and held: replacing the file by its
// name as the erase begins (the erase waits for the test) programs the image
// that was opened, and deleting the name too.
void WriteFlashJobTest::inputReplacedDuringTheEraseChangesNothing()
{
    QTemporaryDir dir;
    const QString gate = dir.filePath("erase-gate");
    QVERIFY(write_file(gate, "shut"));
    CartEmu emu({"--flash", "0x04:0x0C", "--erase-gate", gate});
    START(emu);
    const QString image = dir.filePath("game.wsc");
    const QByteArray opened = patterned(8 * kBank, 40);
    QVERIFY(write_file(image, opened));

    bool replaced = false;  // on the job's thread: every step went as planned
    JobHarness harness;
    harness.at({JobPhase::Erasing}, [&] {
        const QString other = dir.filePath("other.wsc");
        replaced = QFile::remove(image) && write_file(other, patterned(8 * kBank, 41));
#ifdef Q_OS_WIN
        // Windows keeps a removed file's name until its last handle closes:
        // nothing can take that name while the job holds the file.
        replaced = replaced && !QFile::rename(other, image);
#else
        replaced = replaced && QFile::rename(other, image);
#endif
        replaced = QFile::remove(gate) && replaced;
    });
    WriteFlashRequest request = flash_request(image, 8 * kBank);
    request.verify = false;
    WriteFlashThread job;
    QVERIFY(harness.run(job, request));
    QVERIFY(replaced);
    QCOMPARE(harness.record().endings, QList<int>{1});
    QVERIFY(read_back(8) == opened);
}

void WriteFlashJobTest::cancel_data()
{
    QTest::addColumn<bool>("whileChecking");
    QTest::newRow("while programming") << false;
    QTest::newRow("while checking") << true;
}

void WriteFlashJobTest::cancel()
{
    QFETCH(bool, whileChecking);
    QTemporaryDir dir;
    CartEmu emu({"--flash", "0x04:0x0C", "--erase-ms", "0"});
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 4)));

    // Cancel as the second bank of the pass is reported: the job checks its
    // stop right after.
    WriteFlashThread job;
    JobHarness harness;
    harness.stopAt({whileChecking ? JobPhase::Checking : JobPhase::Transferring, 2});
    QVERIFY(harness.run(job, flash_request(dir.filePath("game.wsc"), 8 * kBank)));
    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.record().lines.contains("Start checking,please wait"), whileChecking);
    QCOMPARE(harness.result().cartridge, whileChecking ? CartridgeChange::Whole : CartridgeChange::Partial);
    QCOMPARE(harness.result().closingLines,
             QStringList{whileChecking ? QString("You stopped it: the whole image was programmed, but not checked.")
                                       : QString("You stopped the flash write: the chip was erased and now holds 2 "
                                                 "of the 8 banks of the image.")});
    QCOMPARE(countLines(emu.readLog(), "flash_stable"), (whileChecking ? 8 : 2) * 132);
}

void WriteFlashJobTest::endingsUpToTheEraseSayWhatItLeft_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<int>("imageBanks");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("eraseSent");
    const QString unchanged = "Nothing on the cartridge was changed.";
    QTest::newRow("image larger than the chip")
        << QStringList() << 16
        << "The image (1048576 bytes) is larger than the flash chip (524288 bytes): nothing on the cartridge was "
           "changed."
        << false;
    // The commands, from the emulator's log: the job's init (1) and its
    // chip identification (2 to 7), then for the erase bank 0 (8), reset (9),
    // two unlock cycles (10, 11), erase setup (12), two more (13, 14) and the
    // chip erase (15).
    QTest::newRow("gone in the job's identification") << QStringList{"--unplug-after", "3"} << 8 << unchanged << false;
    QTest::newRow("gone before the erase setup")
        << QStringList{"--unplug-after", "11"} << 8
        << "The erase command was not sent: nothing on the cartridge was changed." << false;
    QTest::newRow("gone as the chip erase is sent")
        << QStringList{"--unplug-after", "14"} << 8 << "The chip may be partly erased." << true;
    QTest::newRow("gone after the chip erase")
        << QStringList{"--unplug-after", "15"} << 8 << "The chip may be partly erased." << true;
}

// Up to the erase nothing is changed, and every ending says so; once the
// erase command is out, the chip may be partly erased.
void WriteFlashJobTest::endingsUpToTheEraseSayWhatItLeft()
{
    QFETCH(QStringList, fault);
    QFETCH(int, imageBanks);
    QFETCH(QString, state);
    QFETCH(bool, eraseSent);
    QTemporaryDir dir;
    CartEmu emu(QStringList{"--flash", "0x04:0x0C"} + fault);
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(imageBanks * kBank, 4)));

    WriteFlashThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, flash_request(dir.filePath("game.wsc"), imageBanks * kBank)));
    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.result().closingLines, QStringList{state});
    QCOMPARE(harness.result().cartridge, eraseSent ? CartridgeChange::Partial : CartridgeChange::None);
    QCOMPARE(countLines(emu.readLog(), kEraseCommand), eraseSent ? 1 : 0);
    QCOMPARE(countLines(emu.readLog(), "flash_"), 0);
}

void WriteFlashJobTest::stopDuringTheErase_data()
{
    QTest::addColumn<QStringList>("erase");
    QTest::addColumn<bool>("stopTwice");
    QTest::addColumn<int>("polls");
    QTest::addColumn<bool>("erased");
    QTest::addColumn<QString>("state");
    // The gate holds the erase until the second poll has been answered.
    QTest::newRow("a stop waits for the erase")
        << QStringList{"--erase-gate", "@gate", "--erase-ms", "0"} << false << 3 << true
        << "You stopped the flash write: the chip was erased and now holds 0 of the 8 banks of the image.";
    // No poll follows the second stop: the wait ends at once.
    QTest::newRow("a second stop ends the wait")
        << QStringList{"--erase-never"} << true << 2 << false
        << "You stopped waiting, but the erase was started and did not finish: the chip may be partly erased and "
           "still busy; unplug the device before the next try.";
}

// A stop during the erase lets it end, and says so at once; a second stop
// ends the wait whatever the chip is doing.
void WriteFlashJobTest::stopDuringTheErase()
{
    QFETCH(QStringList, erase);
    QFETCH(bool, stopTwice);
    QFETCH(int, polls);
    QFETCH(bool, erased);
    QFETCH(QString, state);
    QTemporaryDir dir;
    const QString gate = dir.filePath("gate");
    QVERIFY(write_file(gate, "shut"));
    erase.replaceInStrings("@gate", gate);
    CartEmu emu(QStringList{"--flash", "0x04:0x0C"} + erase);
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 4)));

    WriteFlashThread job;
    // Short of the 80 s, so that a wait nothing ends fails soon.
    const int limit = 30000;
    job.eraseLimitMs = limit;
    int poll = 0;
    bool opened = false;
    JobHarness harness;
    harness.onProgress([&](int, int max) {
        if (max != limit)
            return;
        if (++poll == 1)
            job.canceled();
        else if (poll == 2 && stopTwice)
            job.stopWaiting();
        else if (poll == 2)
            opened = QFile::remove(gate);
    });
    QVERIFY(harness.run(job, flash_request(dir.filePath("game.wsc"), 8 * kBank)));
    QCOMPARE(opened, !stopTwice);
    const JobRecord &record = harness.record();
    QCOMPARE(record.lines.count(kStopAfterErase), 1);
    QCOMPARE(countLines(emu.readLog(), "read_word"), polls);
    QCOMPARE(record.endings, QList<int>{0});
    QCOMPARE(record.result.closingLines, QStringList{state});
    QCOMPARE(record.result.outcome, JobOutcome::Cancelled);
    QCOMPARE(record.result.chipErased, erased);
    QCOMPARE(record.result.cartridge, CartridgeChange::Partial);
    QCOMPARE(record.result.banksDone, 0);
    // Stopped before the first bank: not even the programming's key was asked for.
    QCOMPARE(countLines(emu.readLog(), "flash_"), 0);
    QCOMPARE(countLines(emu.readLog(), "OK key"), 0);
}

QTEST_GUILESS_MAIN(WriteFlashJobTest)
#include "test_write_flash_job.moc"
