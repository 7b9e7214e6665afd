// The window's endings for reads that come out differently the second time: a
// dump or save read keeps the chosen file and the first read beside it; a
// save write's backup keeps nothing and writes nothing, also when stopped
// during its second read.
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include "cart_emu.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "setting_wsc.h"
#include "test_files.h"
#include "test_images.h"
#include "workbench_driver.h"
#include "write_ram_thread.h"

namespace {

constexpr int kRomBanks = 8;
constexpr uint8_t kRom4Mb = 0x02;
constexpr uint8_t kSram32K = 0x02;
constexpr uint8_t kSram1Mbit = 0x03;

// Eight flaky bytes in a row from first, so that a second read all but
// surely differs ("rom" offsets count in the bank space, as the emulator's do).
QStringList flaky_bytes(const char *memory, int first)
{
    QStringList options;
    for (int i = 0; i < 8; ++i)
        options << "--flaky-bit" << QStringLiteral("%1:%2").arg(QLatin1String(memory)).arg(first + i);
    return options;
}

} // namespace

class UnstableReadsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void unstableReadKeepsTheChosenFile_data();
    void unstableReadKeepsTheChosenFile();
    void unstableBackupWritesNothing();
    void stopInTheBackupsSecondReadWritesNothing();

private:
    // A cartridge of kRomBanks banks with this save type and save memory,
    // flaky as given, started and pointed at.
    CartEmu cart(uint8_t saveCode, const QByteArray &sram, const QStringList &flaky);
    bool vaultExists() const { return QFileInfo::exists(folders->dataRoot() + "/cartkit/saves"); }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PrivateUserFolders> folders;  // a vault of each test's own
};

void UnstableReadsTest::init()
{
    qunsetenv("CARTKIT_DEVICE");
    dir = std::make_unique<QTemporaryDir>();
    folders = std::make_unique<PrivateUserFolders>();
}

// The test's cartridge: a 4 Mbit game with the save memory sram, each flaky
// option making a bit read at random.
CartEmu UnstableReadsTest::cart(uint8_t saveCode, const QByteArray &sram, const QStringList &flaky)
{
    return CartEmu::withRomAndSave(dir->path(), with_header(patterned(kRomBanks * kBank, 41), kRom4Mb, saveCode),
                                   sram, flaky);
}

void UnstableReadsTest::unstableReadKeepsTheChosenFile_data()
{
    QTest::addColumn<bool>("dump");  // else a save read
    QTest::addColumn<int>("flakyFrom");
    QTest::addColumn<QString>("banks");
    QTest::newRow("dump") << true << 3 * kBank + 0x12A4 << "3";
    QTest::newRow("save read") << false << 0x1000 << "0";
}

// The chosen file keeps what it held, the first read is kept as
// NAME.unstable, the console says which banks and names the kept file last;
// an unstable save goes nowhere near the vault.
void UnstableReadsTest::unstableReadKeepsTheChosenFile()
{
    QFETCH(bool, dump);
    QFETCH(int, flakyFrom);
    QFETCH(QString, banks);
    const int romStart = (256 - kRomBanks) * kBank;
    CartEmu emu = cart(kSram32K, patterned(32768, 5),
                       dump ? flaky_bytes("rom", romStart + flakyFrom) : flaky_bytes("sram", flakyFrom));
    START(emu);
    const QString out = dir->filePath("read.bin");
    QVERIFY(write_file(out, "keep me"));

    WorkbenchDriver bench;
    if (dump) {
        bench.pick(bench.page->setting->romSizeBox, "4 Mb");
    } else {
        bench.pick(bench.page->setting->ramTypeBox, "SRAM");
        bench.pick(bench.page->setting->ramSizeBox, "256 Kbit");
    }
    QVERIFY(bench.run(dump ? bench.page->dumpButton : bench.page->readRamButton, out));

    EXPECT_OUTCOME(bench, ">Operation failure.");
    const QRegularExpression unstable("^UNSTABLE: banks " + banks
                                      + " read differently \\(first difference at 0x([0-9A-F]{6})\\); clean the "
                                        "contacts and "
                                      + (dump ? "dump again" : "read the save again") + ".$");
    const QStringList console = bench.consoleLines();
    const QStringList said = console.filter(unstable);
    QCOMPARE(said.size(), 1);
    const int difference = unstable.match(said.first()).captured(1).toInt(nullptr, 16);
    QVERIFY2(difference >= flakyFrom && difference < flakyFrom + 8, qPrintable(said.first()));
    QCOMPARE(read_file(out), QByteArray("keep me"));
    QCOMPARE(QFileInfo(out + ".unstable").size(), qint64(dump ? kRomBanks * kBank : 32768));
    QCOMPARE(bench.closingLines().last(),
             QString("The first read is kept as %1.unstable; %1 was not changed.").arg(out));
    QVERIFY(!vaultExists());
}

// The window shows the backup's own ending: the cartridge keeps its save.
void UnstableReadsTest::unstableBackupWritesNothing()
{
    const QByteArray before = patterned(32768, 7);
    CartEmu emu = cart(kSram32K, before, flaky_bytes("sram", 0x2000));
    START(emu);
    QVERIFY(write_file(dir->filePath("in.sav"), patterned(8192, 8)));

    WorkbenchDriver bench;
    QVERIFY(bench.run(bench.page->writeRamButton, dir->filePath("in.sav")));

    EXPECT_OUTCOME(bench, ">Operation failure.");
    QCOMPARE(bench.consoleLines()
                 .filter(QRegularExpression("^UNSTABLE: the backup's reads of banks 0 differed \\(first "
                                            "difference at 0x00200[0-7]\\); the save on the cartridge was not "
                                            "changed and no backup was kept.$"))
                 .size(),
             1);
    QCOMPARE(bench.closingLines(), QStringList{"Clean the contacts and write the save again."});
    QVERIFY(bench.page->writeRamThread->result().backupFile.isEmpty());
    QCOMPARE(countLines(emu.readLog(), "sram_write"), 0);
    QVERIFY(!vaultExists());
    emu.stopEmulator();  // writes the save memory back
    QVERIFY(read_file(emu.saveFile()) == before);
}

// Cancel pressed as the backup's second read begins: it stops after that
// read's first bank, keeps no backup it could not confirm, and writes nothing.
void UnstableReadsTest::stopInTheBackupsSecondReadWritesNothing()
{
    const QByteArray before = patterned(2 * kBank, 9);
    CartEmu emu = cart(kSram1Mbit, before, {});
    START(emu);
    QVERIFY(write_file(dir->filePath("in.sav"), patterned(2 * kBank, 10)));

    WorkbenchDriver bench;
    WriteRamThread *job = bench.page->writeRamThread;
    QSemaphore confirming, stopAsked;
    QObject::connect(
        job, &WriteRamThread::phase_started, job,
        [&](int phase) {
            if (phase == int(JobPhase::Confirming)) {
                confirming.release();
                stopAsked.tryAcquire(1, 30000);
            }
        },
        Qt::DirectConnection);
    QVERIFY(bench.press(bench.page->writeRamButton, dir->filePath("in.sav")));
    QVERIFY(confirming.tryAcquire(1, 30000));
    bench.page->cancelButton->click();
    stopAsked.release();
    QVERIFY(bench.waitForOutcome());

    QCOMPARE(bench.report.outcomes, QList<int>{0});
    QCOMPARE(bench.closingLines(),
             QStringList{"You stopped the save write during the backup: nothing was written to the cartridge."});
    // Both banks read, then bank 0 again.
    QCOMPARE(countLines(emu.readLog(), "write_io addr=0xC0001"), 2 + 1);
    QCOMPARE(countLines(emu.readLog(), "sram_write"), 0);
    QVERIFY(!vaultExists());
    emu.stopEmulator();
    QVERIFY(read_file(emu.saveFile()) == before);
}

QTEST_MAIN(UnstableReadsTest)
#include "unstable_reads_test.moc"
