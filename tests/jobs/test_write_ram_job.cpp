// The save write, driven from the workbench's Write RAM button against the emulator.
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "cart_emu.h"
#include "job_harness.h"
#include "setting_wsc.h"
#include "workbench_driver.h"
#include "write_ram_thread.h"
#include "test_images.h"
#include "qtest_start.h"

namespace {
constexpr int kSram = 4 * kBank;
}

class WriteRamJobTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { qunsetenv("CARTKIT_DEVICE"); }
    void writesAndChecks_data();
    void writesAndChecks();
    void mismatchFailsEveryBankReported();
    void refusedSizesTouchNothing_data();
    void refusedSizesTouchNothing();
    void inputGoneAfterHandOver_data();
    void inputGoneAfterHandOver();
    void cancel_data();
    void cancel();
    void stopSkipsTheCheck_data();
    void stopSkipsTheCheck();
};

namespace {

// What the cartridge's save memory holds before a test writes to it.
QByteArray saveBefore() { return patterned(kSram, 99); }

// A cartridge whose header declares its save memory (256 KiB of SRAM), which
// the emulator writes back to a file on exit.
CartEmu saveCart(const QTemporaryDir &dir, const QStringList &faults = {})
{
    return CartEmu::withRomAndSave(dir.path(), with_header(patterned(8 * kBank, 1), 0x02, 0x04), saveBefore(), faults);
}

} // namespace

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

    WorkbenchDriver bench;
    bench.page->setting->verifyBox->setChecked(true);
    QVERIFY(bench.run(bench.page->writeRamButton, dir.filePath("in.sav")));
    EXPECT_OUTCOME(bench, ">Success!");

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
    QCOMPARE(bench.report.progress, pairs);
    QCOMPARE(bench.report.lines.size(), 6);
    QCOMPARE(bench.report.lines[0], QString("Backing up the current save, please wait"));
    QCOMPARE(bench.report.lines[1], QString("Reading the save again to confirm the backup, please wait"));
    QVERIFY(bench.report.lines[2].startsWith("Backup: "));
    QCOMPARE(bench.report.lines[3], QString("Start writing,please wait"));
    QVERIFY(QRegularExpression("^Writing finished, time : \\d+ms$").match(bench.report.lines[4]).hasMatch());
    QCOMPARE(bench.report.lines[5], QString("Start checking,please wait"));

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

    WorkbenchDriver bench;
    bench.page->setting->verifyBox->setChecked(true);
    QVERIFY(bench.run(bench.page->writeRamButton, dir.filePath("in.sav")));
    QCOMPARE(bench.report.lines.filter("Check error"),
             (QStringList{"Check error, bolock  :0", "Check error, bolock  :131072"}));
    QCOMPARE(bench.report.progress.count({4 * kBank, 4 * kBank}), 12);  // the backup's ten reads and both passes ran to the end
    QCOMPARE(bench.report.outcomes, QList<int>{0});
    EXPECT_OUTCOME(bench, ">Operation failure.");
    // Every byte was written: the line says so, and where the old save is.
    const QString backup = bench.page->writeRamThread->result().backupFile;
    QVERIFY(!backup.isEmpty());
    QCOMPARE(bench.closingLines(), QStringList{"The save was written, but its check failed at 0x000000: the backup is at "
                                               + QDir::toNativeSeparators(backup) + "."});
}

void WriteRamJobTest::refusedSizesTouchNothing_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("above a bank, not whole banks") << kBank + 512;
}

void WriteRamJobTest::refusedSizesTouchNothing()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    CartEmu emu = saveCart(dir);
    START(emu);
    QVERIFY(write_file(dir.filePath("in.sav"), patterned(size, 2)));

    WorkbenchDriver bench;
    QVERIFY(bench.run(bench.page->writeRamButton, dir.filePath("in.sav")));
    QCOMPARE(bench.report.lines,
             (QStringList{"Error file size.",
                          QString("A save file must not be empty, and above 64 KiB it must hold whole 64 KiB banks; "
                                  "this one has %1 bytes. Choose the right save file.")
                              .arg(size)}));
    EXPECT_OUTCOME(bench, ">Operation failure.");
    // Neither backed up nor written: no save bank was even selected.
    QCOMPARE(countLines(emu.readLog(), "0xC0001"), 0);
    QCOMPARE(countLines(emu.readLog(), "sram_write"), 0);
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

    WorkbenchDriver bench;
    bench.page->setting->verifyBox->setChecked(true);
    // Cancel as the second bank of the pass is reported: the job checks the
    // stop flag right after.
    int phase = 0;  // counts the (0, 1) phase markers
    bench.pauseAtProgress([&](int ile, int max) {
        if (ile == 0 && max == 1)
            ++phase;
        else if (ile == 2 * kBank && phase == (whileChecking ? 2 : 1))
            bench.page->cancelButton->click();
    });
    QVERIFY(bench.run(bench.page->writeRamButton, dir.filePath("in.sav")));
    QCOMPARE(bench.report.outcomes, QList<int>{0});
    EXPECT_OUTCOME(bench, ">Operation failure.");
    QCOMPARE(bench.report.lines.contains("Start checking,please wait"), whileChecking);
    // Four banks backed up (read ten times), two written (and, when checking, all four written and two checked).
    QCOMPARE(countLines(emu.readLog(), "write_io addr=0xC0001"), 10 * 4 + (whileChecking ? 6 : 2));
}

void WriteRamJobTest::stopSkipsTheCheck_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("closing");
    QTest::newRow("a save below one bank")
        << 8192 << "You stopped it: the whole save was written, but not checked.";
    QTest::newRow("two banks") << 2 * kBank
                               << "You stopped the save write: 1 of 2 banks of the save were written; the rest of "
                                  "the cartridge's save is as it was.";
}

// Cancel is pressed while the job is held at the start of its writing: it
// writes the bank in progress, then stops without reading anything back.
void WriteRamJobTest::stopSkipsTheCheck()
{
    QFETCH(int, size);
    QFETCH(QString, closing);
    QTemporaryDir dir;
    CartEmu emu = saveCart(dir);
    START(emu);
    QVERIFY(write_file(dir.filePath("in.sav"), patterned(size, 5)));

    WorkbenchDriver bench;
    bench.page->setting->verifyBox->setChecked(true);
    PhaseHold writing(bench.page->writeRamThread, JobPhase::Transferring);
    bench.chooser->answer = dir.filePath("in.sav");
    bench.page->writeRamButton->click();
    QVERIFY(writing.reached());
    bench.page->cancelButton->click();
    writing.release();
    QVERIFY(bench.waitForOutcome());

    QCOMPARE(bench.report.outcomes, QList<int>{0});
    QVERIFY(!bench.report.lines.contains("Start checking,please wait"));
    // Four banks backed up (read ten times), then bank 0 written and nothing read back.
    QCOMPARE(countLines(emu.readLog(), "write_io addr=0xC0001"), 10 * 4 + 1);
    const QStringList lines = bench.consoleLines();
    QCOMPARE(lines.value(lines.lastIndexOf(">Operation failure.") + 1), closing);
}

QTEST_MAIN(WriteRamJobTest)
#include "test_write_ram_job.moc"
