// The window's endings for reads that come out differently: a dump or save
// read keeps the chosen file and the first read beside it; a save write's
// backup keeps nothing and writes nothing, also when stopped during its later
// reads. A read that differs even once fails, whichever reads follow it.
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include "cart_emu.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "read_ram_thread.h"
#include "read_rom_thread.h"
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
    void stopInASmallSavesLaterReadsKeepsNothing();
    void noReadIsOverruled_data();
    void noReadIsOverruled();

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

// A save below one bank is one read a pass: a stop in its later reads is
// seen between them, the first read kept unconfirmed, nothing in the vault.
void UnstableReadsTest::stopInASmallSavesLaterReadsKeepsNothing()
{
    CartEmu emu = cart(kSram32K, patterned(32768, 14), {});
    START(emu);
    const QString out = dir->filePath("save.sav");
    QVERIFY(write_file(out, "keep me"));

    WorkbenchDriver bench;
    bench.pick(bench.page->setting->ramTypeBox, "SRAM");
    bench.pick(bench.page->setting->ramSizeBox, "256 Kbit");
    PhaseHold confirming(bench.page->readRamThread, JobPhase::Confirming);
    QVERIFY(bench.press(bench.page->readRamButton, out));
    QVERIFY(confirming.reached());
    bench.page->cancelButton->click();
    confirming.release();
    QVERIFY(bench.waitForOutcome());

    QCOMPARE(bench.page->readRamThread->result().outcome, JobOutcome::Cancelled);
    QCOMPARE(bench.page->readRamThread->result().passes, 2);  // the read under way ended first
    QCOMPARE(bench.closingLines(),
             (QStringList{"You stopped the save read. Nothing on the cartridge was changed.",
                          QString("Not confirmed: the whole first read is kept as %1.part; %1 was not changed.").arg(out)}));
    QCOMPARE(read_file(out), QByteArray("keep me"));
    QVERIFY(!vaultExists());
}

void UnstableReadsTest::noReadIsOverruled_data()
{
    QTest::addColumn<QString>("button");   // Dump, Read RAM or Write RAM
    QTest::addColumn<QString>("reads");    // a dump's DUMP READS
    QTest::addColumn<QString>("pattern");  // bit 0 of the flaky byte, read by read
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("lastPass");  // the bar's last label
    QTest::newRow("save read, all ten alike") << "Read RAM" << "" << "0" << true << "Confirming the save, read 10 of 10";
    QTest::newRow("save read, first read wrong") << "Read RAM" << "" << "1000000000" << false << "Confirming the save, read 10 of 10";
    QTest::newRow("save read, only the tenth wrong") << "Read RAM" << "" << "0000000001" << false << "Confirming the save, read 10 of 10";
    QTest::newRow("backup, first read wrong") << "Write RAM" << "" << "1000000000" << false << "Confirming the backup, read 10 of 10";
    QTest::newRow("backup, only the tenth wrong") << "Write RAM" << "" << "0000000001" << false << "Confirming the backup, read 10 of 10";
    QTest::newRow("dump, three reads, third wrong") << "Dump" << "3" << "001" << false << "Confirming the dump, read 3 of 3";
    QTest::newRow("dump, three reads alike") << "Dump" << "3" << "0" << true << "Confirming the dump, read 3 of 3";
}

// Against one byte that reads wrong on chosen reads: every read is made (the
// bar names the last), and one wrong read fails the whole, however many
// right ones come after it. Nothing unstable reaches the vault, and a backup
// that differed sends no save write.
void UnstableReadsTest::noReadIsOverruled()
{
    QFETCH(QString, button);
    QFETCH(QString, reads);
    QFETCH(QString, pattern);
    QFETCH(bool, success);
    QFETCH(QString, lastPass);
    const bool dump = button == "Dump";
    const int flaky = dump ? (256 - kRomBanks + 2) * kBank + 0x77 : 0x777;
    const QByteArray save = patterned(32768, 12);
    CartEmu emu = cart(kSram32K, save,
                       {"--flaky-bit", QStringLiteral("%1:%2:%3").arg(dump ? "rom" : "sram").arg(flaky).arg(pattern)});
    START(emu);
    QVERIFY(write_file(dir->filePath("in.sav"), patterned(8192, 13)));

    WorkbenchDriver bench;
    QStringList labels;
    QObject::connect(bench.page->readRomThread, &JobThread::pass_started, [&](const QString &l) { labels << l; });
    QObject::connect(bench.page->readRamThread, &JobThread::pass_started, [&](const QString &l) { labels << l; });
    QObject::connect(bench.page->writeRamThread, &JobThread::pass_started, [&](const QString &l) { labels << l; });
    QPushButton *pressed = bench.page->writeRamButton;
    QString chosen = dir->filePath("in.sav");
    if (dump) {
        bench.pick(bench.page->setting->romSizeBox, "4 Mb");
        bench.pick(bench.page->setting->passesBox, reads);
        pressed = bench.page->dumpButton;
        chosen = dir->filePath("out.ws");
    } else if (button == "Read RAM") {
        bench.pick(bench.page->setting->ramTypeBox, "SRAM");
        bench.pick(bench.page->setting->ramSizeBox, "256 Kbit");
        pressed = bench.page->readRamButton;
        chosen = dir->filePath("out.sav");
    }
    QVERIFY(bench.run(pressed, chosen));

    EXPECT_OUTCOME(bench, success ? ">Success!" : ">Operation failure.");
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.last(), lastPass);
    if (button == "Write RAM") {
        QCOMPARE(countLines(emu.readLog(), "sram_write"), success ? 1 : 0);
        QVERIFY(!vaultExists());
        emu.stopEmulator();  // writes the save memory back
        QVERIFY(read_file(emu.saveFile()) == save);
        return;
    }
    QCOMPARE(QFileInfo::exists(chosen), success);
    QCOMPARE(QFileInfo::exists(chosen + ".unstable"), !success);
    if (!dump)
        QCOMPARE(vaultExists(), success);
}

QTEST_MAIN(UnstableReadsTest)
#include "unstable_reads_test.moc"
