// The jobs' endings for reads that come out differently: a dump or save read
// keeps the chosen file and the first read beside it; a save write's backup
// keeps nothing and writes nothing, also when stopped during its later reads.
// A read that differs even once fails, whichever reads follow it. The jobs run
// through the harness with the requests the window makes.
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "cart_emu.h"
#include "job_harness.h"
#include "job_test_support.h"
#include "jobs/read_ram_thread.h"
#include "jobs/read_rom_thread.h"
#include "jobs/write_ram_thread.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "test_files.h"
#include "test_images.h"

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

// The game's folder in the save vault (the window names it from the header).
const QString kGame = QStringLiteral("UNSTABLE-READS");

// A dump of the whole 4 Mbit game, read as often as reads says (the window's
// "auto": twice, no DAT being loaded).
ReadRomRequest dump_request(const QString &file, int reads = kAutoPasses)
{
    ReadRomRequest request;
    request.fileName = file;
    request.dumpSize = kRomBanks * kBank;
    request.passes = reads;
    request.lookUpDats = true;
    return request;
}

// A save read of 256 Kbit of SRAM, kept in the vault when it is whole.
ReadRamRequest save_read(const QString &file)
{
    ReadRamRequest request;
    request.fileName = file;
    request.saveSize = 32768;
    request.saveType = RAM_SRAM;
    request.vaultGame = kGame;
    return request;
}

// A save write of file, of size bytes, unchecked, with the cartridge's whole
// save (backupSize bytes) kept in the vault first.
WriteRamRequest save_write(const QString &file, int size, int backupSize)
{
    WriteRamRequest request;
    request.fileName = file;
    request.fileSize = size;
    request.backupSize = backupSize;
    request.backupGame = kGame;
    return request;
}

}  // namespace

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
    return CartEmu::withRomAndSave(dir->path(), with_header(patterned(kRomBanks * kBank, 41), kRom4Mb, saveCode), sram,
                                   flaky);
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

    JobHarness harness;
    ReadROMThread dumpJob;
    ReadRamThread readJob;
    QVERIFY(dump ? harness.run(dumpJob, dump_request(out)) : harness.run(readJob, save_read(out)));

    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.result().outcome, JobOutcome::Unstable);
    const QRegularExpression unstable("^UNSTABLE: banks " + banks
                                      + " read differently \\(first difference at 0x([0-9A-F]{6})\\); clean the "
                                        "contacts and "
                                      + (dump ? "dump again" : "read the save again") + ".$");
    const QStringList said = harness.record().lines.filter(unstable);
    QCOMPARE(said.size(), 1);
    const int difference = unstable.match(said.first()).captured(1).toInt(nullptr, 16);
    QVERIFY2(difference >= flakyFrom && difference < flakyFrom + 8, qPrintable(said.first()));
    QCOMPARE(read_file(out), QByteArray("keep me"));
    QCOMPARE(QFileInfo(out + ".unstable").size(), qint64(dump ? kRomBanks * kBank : 32768));
    QCOMPARE(harness.result().closingLines.last(),
             QString("The first read is kept as %1.unstable; %1 was not changed.").arg(out));
    QVERIFY(!vaultExists());
}

// The backup's own ending: the cartridge keeps its save.
void UnstableReadsTest::unstableBackupWritesNothing()
{
    const QByteArray before = patterned(32768, 7);
    CartEmu emu = cart(kSram32K, before, flaky_bytes("sram", 0x2000));
    START(emu);
    QVERIFY(write_file(dir->filePath("in.sav"), patterned(8192, 8)));

    WriteRamThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, save_write(dir->filePath("in.sav"), 8192, 32768)));

    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.result().outcome, JobOutcome::Unstable);
    QCOMPARE(harness.record()
                 .lines
                 .filter(QRegularExpression("^UNSTABLE: the backup's reads of banks 0 differed \\(first "
                                            "difference at 0x00200[0-7]\\); the save on the cartridge was not "
                                            "changed and no backup was kept.$"))
                 .size(),
             1);
    QCOMPARE(harness.result().closingLines, QStringList{"Clean the contacts and write the save again."});
    QVERIFY(harness.result().backupFile.isEmpty());
    QCOMPARE(countLines(emu.readLog(), "sram_write"), 0);
    QVERIFY(!vaultExists());
    emu.stopEmulator();  // writes the save memory back
    QVERIFY(read_file(emu.saveFile()) == before);
}

// Cancel as the backup's second read begins: it stops after that read's
// first bank, keeps no backup it could not confirm, and writes nothing.
void UnstableReadsTest::stopInTheBackupsSecondReadWritesNothing()
{
    const QByteArray before = patterned(2 * kBank, 9);
    CartEmu emu = cart(kSram1Mbit, before, {});
    START(emu);
    QVERIFY(write_file(dir->filePath("in.sav"), patterned(2 * kBank, 10)));

    WriteRamThread job;
    JobHarness harness;
    harness.stopAt({JobPhase::Confirming, 0});
    QVERIFY(harness.run(job, save_write(dir->filePath("in.sav"), 2 * kBank, 2 * kBank)));

    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.result().outcome, JobOutcome::Cancelled);
    QCOMPARE(harness.result().closingLines,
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

    ReadRamThread job;
    JobHarness harness;
    harness.stopAt({JobPhase::Confirming, 0});
    QVERIFY(harness.run(job, save_read(out)));

    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.result().outcome, JobOutcome::Cancelled);
    QCOMPARE(harness.result().passes, 2);  // the read under way ended first
    QCOMPARE(
        harness.result().closingLines,
        (QStringList{"You stopped the save read. Nothing on the cartridge was changed.",
                     QString("Not confirmed: the whole first read is kept as %1.part; %1 was not changed.").arg(out)}));
    QCOMPARE(read_file(out), QByteArray("keep me"));
    QVERIFY(!vaultExists());
}

void UnstableReadsTest::noReadIsOverruled_data()
{
    QTest::addColumn<QString>("job");      // Dump, Read RAM or Write RAM
    QTest::addColumn<int>("reads");        // a dump's reads
    QTest::addColumn<QString>("pattern");  // bit 0 of the flaky byte, read by read
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("lastPass");  // the last read's label, for the bar
    QTest::newRow("save read, all ten alike") << "Read RAM" << 0 << "0" << true << "Confirming the save, read 10 of 10";
    QTest::newRow("save read, first read wrong")
        << "Read RAM" << 0 << "1000000000" << false << "Confirming the save, read 10 of 10";
    QTest::newRow("save read, only the tenth wrong")
        << "Read RAM" << 0 << "0000000001" << false << "Confirming the save, read 10 of 10";
    QTest::newRow("backup, first read wrong")
        << "Write RAM" << 0 << "1000000000" << false << "Confirming the backup, read 10 of 10";
    QTest::newRow("backup, only the tenth wrong")
        << "Write RAM" << 0 << "0000000001" << false << "Confirming the backup, read 10 of 10";
    QTest::newRow("dump, three reads, third wrong")
        << "Dump" << 3 << "001" << false << "Confirming the dump, read 3 of 3";
    QTest::newRow("dump, three reads alike") << "Dump" << 3 << "0" << true << "Confirming the dump, read 3 of 3";
}

// Against one byte that reads wrong on chosen reads: every read is made (the
// last read's label says so), and one wrong read fails the whole, however many
// right ones come after it. Nothing unstable reaches the vault, and a backup
// that differed sends no save write.
void UnstableReadsTest::noReadIsOverruled()
{
    QFETCH(QString, job);
    QFETCH(int, reads);
    QFETCH(QString, pattern);
    QFETCH(bool, success);
    QFETCH(QString, lastPass);
    const bool dump = job == "Dump";
    const int flaky = dump ? (256 - kRomBanks + 2) * kBank + 0x77 : 0x777;
    const QByteArray save = patterned(32768, 12);
    CartEmu emu = cart(kSram32K, save,
                       {"--flaky-bit", QStringLiteral("%1:%2:%3").arg(dump ? "rom" : "sram").arg(flaky).arg(pattern)});
    START(emu);
    QVERIFY(write_file(dir->filePath("in.sav"), patterned(8192, 13)));

    JobHarness harness;
    ReadROMThread dumpJob;
    ReadRamThread readJob;
    WriteRamThread writeJob;
    QString chosen = dir->filePath("in.sav");
    if (dump) {
        chosen = dir->filePath("out.ws");
        QVERIFY(harness.run(dumpJob, dump_request(chosen, reads)));
    } else if (job == "Read RAM") {
        chosen = dir->filePath("out.sav");
        QVERIFY(harness.run(readJob, save_read(chosen)));
    } else {
        QVERIFY(harness.run(writeJob, save_write(chosen, 8192, 32768)));
    }

    QCOMPARE(harness.record().endings, QList<int>{success ? 1 : 0});
    const QStringList &labels = harness.record().passes;
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.last(), lastPass);
    if (job == "Write RAM") {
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
#include "test_unstable_reads.moc"
