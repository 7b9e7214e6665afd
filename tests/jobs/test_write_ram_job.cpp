// The save write, run with a request against the emulator.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "cart_emu.h"
#include "job_harness.h"
#include "job_test_support.h"
#include "jobs/write_ram_thread.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "test_files.h"
#include "test_images.h"

namespace {
constexpr int kSram = 4 * kBank;
}

class WriteRamJobTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        qunsetenv("CARTKIT_DEVICE");
        folders = std::make_unique<PrivateUserFolders>();
    }
    void writesAndChecks_data();
    void writesAndChecks();
    void mismatchFailsEveryBankReported();
    void refusedSizesTouchNothing_data();
    void refusedSizesTouchNothing();
    void failedBackupWritesNothing();
    void inputGoneAfterHandOver_data();
    void inputGoneAfterHandOver();
    void cancel_data();
    void cancel();
    void stopSkipsTheCheck_data();
    void stopSkipsTheCheck();

private:
    std::unique_ptr<PrivateUserFolders> folders;
};

namespace {

// What the cartridge's save memory holds before a test writes to it.
QByteArray saveBefore()
{
    return patterned(kSram, 99);
}

// A cartridge whose header declares its save memory (256 KiB of SRAM), which
// the emulator writes back to a file on exit.
CartEmu saveCart(const QTemporaryDir &dir, const QStringList &faults = {})
{
    return CartEmu::withRomAndSave(dir.path(), with_header(patterned(8 * kBank, 1), 0x02, 0x04), saveBefore(), faults);
}

// A checked write of file, of size bytes, as the window asks for it: the
// whole save kept in the vault first.
WriteRamRequest save_write(const QString &file, int size)
{
    WriteRamRequest request;
    request.fileName = file;
    request.fileSize = size;
    request.verify = true;
    request.backupSize = kSram;
    request.backupGame = "WRITE-RAM";
    return request;
}

}  // namespace

void WriteRamJobTest::writesAndChecks_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("8192 bytes into bank 0") << 8192;
    QTest::newRow("two banks") << 2 * kBank;
}

void WriteRamJobTest::writesAndChecks()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    CartEmu emu = saveCart(dir);
    START(emu);
    const QByteArray save = patterned(size, 5);
    QVERIFY(write_file(dir.filePath("in.sav"), save));

    WriteRamThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, save_write(dir.filePath("in.sav"), size)));
    const JobRecord &record = harness.record();
    QCOMPARE(record.endings, QList<int>{1});
    QCOMPARE(record.result.cartridge, CartridgeChange::Whole);
    QCOMPARE(record.phases,
             (QList<JobPhase>{JobPhase::Preparing, JobPhase::Confirming, JobPhase::Transferring, JobPhase::Checking}));

    // The backup of the whole SRAM first, read ten times, then writing and checking.
    QList<QPair<int, int>> pairs;
    for (int read = 0; read < 10; ++read)
        pairs += bankPairs(kSram);
    pairs.append({0, 1});
    const QList<QPair<int, int>> banks = size < kBank ? QList<QPair<int, int>>() : bankPairs(size);
    pairs += banks;
    pairs.append({0, 1});
    pairs += banks;
    pairs.append({1, 1});
    QCOMPARE(record.progress, pairs);
    QCOMPARE(record.lines.size(), 6);
    QCOMPARE(record.lines[0], QString("Backing up the current save, please wait"));
    QCOMPARE(record.lines[1], QString("Reading the save again to confirm the backup, please wait"));
    QCOMPARE(record.lines[2], "Backup: " + QDir::toNativeSeparators(record.result.backupFile));
    QVERIFY(read_file(record.result.backupFile) == saveBefore());
    QCOMPARE(record.lines[3], QString("Start writing,please wait"));
    QVERIFY(QRegularExpression("^Writing finished, time : \\d+ms$").match(record.lines[4]).hasMatch());
    QCOMPARE(record.lines[5], QString("Start checking,please wait"));

    emu.stop();  // writes the save memory back
    const QByteArray after = read_file(emu.saveFile());
    QVERIFY(after.left(size) == save);
    QVERIFY(after.mid(size) == saveBefore().mid(size));
}

void WriteRamJobTest::mismatchFailsEveryBankReported()
{
    QTemporaryDir dir;
    CartEmu emu = saveCart(dir, {"--stuck-bit", "sram:7", "--stuck-bit", "sram:" + QString::number(2 * kBank + 9)});
    START(emu);
    QVERIFY(write_file(dir.filePath("in.sav"), patterned(4 * kBank, 5)));

    WriteRamThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, save_write(dir.filePath("in.sav"), 4 * kBank)));
    const JobRecord &record = harness.record();
    QCOMPARE(record.lines.filter("Check error"),
             (QStringList{"Check error, bolock  :0", "Check error, bolock  :131072"}));
    QCOMPARE(record.progress.count({4 * kBank, 4 * kBank}),
             12);  // the backup's ten reads and both passes ran to the end
    QCOMPARE(record.endings, QList<int>{0});
    QCOMPARE(record.result.outcome, JobOutcome::VerifyMismatch);
    QCOMPARE(record.result.mismatchOffsets, (std::vector<int>{0, 2 * kBank}));
    QCOMPARE(record.result.cartridge, CartridgeChange::Whole);
    // Every byte was written: the line says so, and where the old save is.
    const QString backup = record.result.backupFile;
    QVERIFY(!backup.isEmpty());
    QCOMPARE(record.result.closingLines,
             QStringList{"The save was written, but its check failed at 0x000000: the backup is at "
                         + QDir::toNativeSeparators(backup) + "."});
}

void WriteRamJobTest::refusedSizesTouchNothing_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("above a bank, not whole banks") << kBank + 512;
    QTest::newRow("a bank above the largest save") << 9 * kBank;
}

void WriteRamJobTest::refusedSizesTouchNothing()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    CartEmu emu = saveCart(dir);
    START(emu);
    QVERIFY(write_file(dir.filePath("in.sav"), patterned(size, 2)));

    WriteRamThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, save_write(dir.filePath("in.sav"), size)));
    QCOMPARE(harness.record().lines,
             (QStringList{"Error file size.",
                          QString("A save file must hold 1 to 65536 bytes, or whole 64 KiB banks up to 524288 bytes; "
                                  "this one has %1 bytes. Choose the right save file.")
                              .arg(size)}));
    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.result().closingLines, QStringList{"Nothing was written to the cartridge."});
    QCOMPARE(harness.result().cartridge, CartridgeChange::None);
    // Neither backed up nor written: no save bank was even selected.
    QCOMPARE(countLines(emu.readLog(), "0xC0001"), 0);
    QCOMPARE(countLines(emu.readLog(), "sram_write"), 0);
}

// The backup read, but no place to keep it: not a byte is written.
void WriteRamJobTest::failedBackupWritesNothing()
{
    QTemporaryDir dir;
    CartEmu emu = saveCart(dir);
    START(emu);
    QVERIFY(write_file(dir.filePath("in.sav"), patterned(2 * kBank, 8)));
    // A file where the vault's folder must go.
    const QString dataRoot = folders->dataRoot();
    QDir(dataRoot + "/cartkit").removeRecursively();
    QVERIFY(write_file(dataRoot + "/cartkit", "in the way"));

    WriteRamThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, save_write(dir.filePath("in.sav"), 2 * kBank)));
    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.record().lines.mid(1),
             (QStringList{"Reading the save again to confirm the backup, please wait",
                          "The backup could not be kept in the save vault "
                              + QDir::toNativeSeparators(dataRoot + "/cartkit/saves") + "."}));
    QCOMPARE(harness.result().closingLines, QStringList{"Nothing was written to the cartridge."});
    QCOMPARE(harness.result().outcome, JobOutcome::BackupFailed);
    QCOMPARE(harness.result().cartridge, CartridgeChange::None);
    QCOMPARE(countLines(emu.readLog(), "sram_write"), 0);
    emu.stop();
    QVERIFY(read_file(emu.saveFile()) == saveBefore());
}

void WriteRamJobTest::inputGoneAfterHandOver_data()
{
    QTest::addColumn<int>("bytesLeft");  // -1: the file was removed
    QTest::newRow("removed") << -1;
    QTest::newRow("shrunk to one bank") << kBank;
}

void WriteRamJobTest::inputGoneAfterHandOver()
{
    QFETCH(int, bytesLeft);
    QTemporaryDir dir;
    CartEmu emu = saveCart(dir);
    START(emu);
    if (bytesLeft >= 0)
        QVERIFY(write_file(dir.filePath("in.sav"), patterned(bytesLeft, 2)));

    // The request as the hand-over made it, for a file of two banks that
    // has changed since.
    WriteRamRequest request;
    request.fileName = dir.filePath("in.sav");
    request.fileSize = 2 * kBank;
    request.verify = true;
    WriteRamThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, request));
    QCOMPARE(harness.record().lines.last(), QString("Can not read the input file."));
    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(countLines(emu.readLog(), "sram_write"), 0);
}

void WriteRamJobTest::cancel_data()
{
    QTest::addColumn<bool>("whileChecking");
    QTest::newRow("while writing") << false;
    QTest::newRow("while checking") << true;
}

void WriteRamJobTest::cancel()
{
    QFETCH(bool, whileChecking);
    QTemporaryDir dir;
    CartEmu emu = saveCart(dir);
    START(emu);
    QVERIFY(write_file(dir.filePath("in.sav"), patterned(4 * kBank, 5)));

    // Cancel as the second bank of the pass is reported: the job checks its
    // stop right after.
    WriteRamThread job;
    JobHarness harness;
    harness.stopAt({whileChecking ? JobPhase::Checking : JobPhase::Transferring, 2});
    QVERIFY(harness.run(job, save_write(dir.filePath("in.sav"), 4 * kBank)));
    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.result().outcome, JobOutcome::Cancelled);
    QCOMPARE(harness.result().banksDone, whileChecking ? 4 : 2);
    QCOMPARE(harness.record().lines.contains("Start checking,please wait"), whileChecking);
    // Four banks backed up (read ten times), two written (and, when checking, all four written and two checked).
    QCOMPARE(countLines(emu.readLog(), "write_io addr=0xC0001"), 10 * 4 + (whileChecking ? 6 : 2));
}

void WriteRamJobTest::stopSkipsTheCheck_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("closing");
    QTest::newRow("a save below one bank") << 8192 << "You stopped it: the whole save was written, but not checked.";
    QTest::newRow("two banks") << 2 * kBank
                               << "You stopped the save write: 1 of 2 banks of the save were written; the rest of "
                                  "the cartridge's save is as it was.";
}

// Cancel comes as the job begins its writing: it writes the bank in
// progress, then stops without reading anything back.
void WriteRamJobTest::stopSkipsTheCheck()
{
    QFETCH(int, size);
    QFETCH(QString, closing);
    QTemporaryDir dir;
    CartEmu emu = saveCart(dir);
    START(emu);
    QVERIFY(write_file(dir.filePath("in.sav"), patterned(size, 5)));

    WriteRamThread job;
    JobHarness harness;
    harness.stopAt({JobPhase::Transferring});
    QVERIFY(harness.run(job, save_write(dir.filePath("in.sav"), size)));

    QCOMPARE(harness.record().endings, QList<int>{0});
    QVERIFY(!harness.record().lines.contains("Start checking,please wait"));
    // Four banks backed up (read ten times), then bank 0 written and nothing read back.
    QCOMPARE(countLines(emu.readLog(), "write_io addr=0xC0001"), 10 * 4 + 1);
    QCOMPARE(harness.result().closingLines, QStringList{closing});
}

QTEST_GUILESS_MAIN(WriteRamJobTest)
#include "test_write_ram_job.moc"
