// The save read, run with a request against the emulator.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

#include "cart/game_header.h"
#include "cart_emu.h"
#include "failure_row.h"
#include "job_harness.h"
#include "job_test_support.h"
#include "jobs/read_ram_thread.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "test_files.h"
#include "test_images.h"

namespace {

ReadRamRequest save_read(const QString &file, int saveSize, int saveType = RAM_SRAM)
{
    ReadRamRequest request;
    request.fileName = file;
    request.saveSize = saveSize;
    request.saveType = saveType;
    return request;
}

}  // namespace

class ReadRamJobTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        qunsetenv("CARTKIT_DEVICE");
        folders = std::make_unique<PrivateUserFolders>();
    }
    void refusedBeforeReading_data();
    void refusedBeforeReading();
    void readsSaveMemory_data();
    void readsSaveMemory();
    void failuresEndHonestly_data();
    void failuresEndHonestly();

private:
    std::unique_ptr<PrivateUserFolders> folders;
};

void ReadRamJobTest::refusedBeforeReading_data()
{
    QTest::addColumn<int>("saveSize");
    QTest::addColumn<int>("saveType");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("no save: the size test comes first")
        << 0 << int(RAM_NONE)
        << QStringList{"Error save size.", "Choose the RAM TYPE and RAM SIZE in the settings, or press Info to take "
                                           "them from the cartridge's header, then try again."};
    QTest::newRow("EEPROM") << 2048 << int(RAM_EEPROM) << QStringList{"Not support."};
}

void ReadRamJobTest::refusedBeforeReading()
{
    QFETCH(int, saveSize);
    QFETCH(int, saveType);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    CartEmu emu({"--demo"});
    START(emu);
    const QString out = dir.filePath("save.sav");
    ReadRamThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, save_read(out, saveSize, saveType)));
    QCOMPARE(harness.record().lines, lines);
    QCOMPARE(harness.record().progress, (QList<QPair<int, int>>{{1, 1}}));
    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.result().closingLines, QStringList{"No file was written."});
    QVERIFY(!QFile::exists(out));
    QCOMPARE(countLines(emu.readLog(), "0xC0001"), 0);
}

void ReadRamJobTest::readsSaveMemory_data()
{
    QTest::addColumn<int>("bytes");
    QTest::newRow("64 Kbit: one read, no progress pair") << 8192;
    QTest::newRow("1 Mbit: two banks") << 2 * kBank;
}

void ReadRamJobTest::readsSaveMemory()
{
    QFETCH(int, bytes);
    QTemporaryDir dir;
    const QByteArray sram = patterned(4 * kBank, 11);
    CartEmu emu = CartEmu::withRomAndSave(dir.path(), patterned(8 * kBank, 1), sram);
    START(emu);

    const QString out = dir.filePath("save.sav");
    ReadRamRequest request = save_read(out, bytes);
    request.vaultGame = "READ-RAM";
    ReadRamThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, request));
    const JobRecord &record = harness.record();

    QCOMPARE(record.endings, QList<int>{1});
    QVERIFY(read_file(out) == sram.left(bytes));
    QCOMPARE(record.result.writtenFile, out);
    // Read ten times, the nine later reads to confirm the first.
    const QList<QPair<int, int>> pass = bytes < kBank ? QList<QPair<int, int>>() : bankPairs(bytes);
    QList<QPair<int, int>> pairs;
    for (int read = 0; read < 10; ++read)
        pairs += pass;
    pairs.append({1, 1});
    QCOMPARE(record.progress, pairs);
    QCOMPARE(countLines(emu.readLog(), "0xC0001"), 10 * qMax(1, bytes / kBank));
    QCOMPARE(record.lines.size(), 5);
    QCOMPARE(record.lines[0], QString("Start reading,please wait"));
    QVERIFY(QRegularExpression("^Read finished, time : \\d+ms$").match(record.lines[1]).hasMatch());
    QCOMPARE(record.lines.mid(2, 2), (QStringList{"Reading the save again to confirm it, please wait",
                                                  "Confirmed: all 10 reads of every bank match."}));
    QVERIFY(record.lines[4].startsWith("Vault copy: "));
    QCOMPARE(record.phases, (QList<JobPhase>{JobPhase::Preparing, JobPhase::Transferring, JobPhase::Confirming}));
    QCOMPARE(record.passes.size(), 9);
    QCOMPARE(record.passes.last(), QString("Confirming the save, read 10 of 10"));
    QVERIFY(read_file(record.result.vaultFile) == sram.left(bytes));
    // The result's digests are the file's.
    const QByteArray saved = read_file(out);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(saved.constData()), uInt(saved.size())));
    QVERIFY(record.result.digest);
    QCOMPARE(record.result.digest->size, qint64(bytes));
    QCOMPARE(record.result.digest->crc32, crc);
}

void ReadRamJobTest::failuresEndHonestly_data()
{
    FailureRow::addColumns();

    const QStringList cart = {"--sram", "262144"};
    QTest::newRow("output not creatable") << cart << "missing/save.sav"
                                          << "Can not create the output file." << -1;
    // The job's init, bank 0 select, its 8 piece reads, bank 1 select: then
    // the drive is gone.
    QTest::newRow("unplugged mid-run") << (cart + QStringList{"--unplug-after", "11"}) << "save.sav"
                                       << "Lost the connection to the device." << kBank;
}

void ReadRamJobTest::failuresEndHonestly()
{
    const auto [emuOptions, output, message, bytesLeft] = FailureRow::fetch();
    QTemporaryDir dir;
    CartEmu emu = CartEmu::withRom(dir.path(), patterned(8 * kBank, 1), emuOptions);
    START(emu);

    const QString out = QDir::isAbsolutePath(output) ? output : dir.filePath(output);
    ReadRamThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, save_read(out, 4 * kBank)));
    const JobRecord &record = harness.record();
    QVERIFY2(record.lines.contains(message), qPrintable(record.lines.join('|')));
    QCOMPARE(record.endings, QList<int>{0});
    QVERIFY(!QFile::exists(out));
    QVERIFY(record.result.writtenFile.isEmpty());
    if (bytesLeft < 0) {
        QVERIFY(!QFile::exists(out + ".part"));
        QCOMPARE(record.result.closingLines, QStringList{"No file was written."});
    } else {
        QCOMPARE(QFileInfo(out + ".part").size(), qint64(bytesLeft));
        QVERIFY(!processHoldsOpen(out + ".part"));
        QCOMPARE(record.result.partialFile, out + ".part");
        QCOMPARE(record.result.closingLines.last(),
                 QString("Incomplete file kept: %1.part (%2 of 4 banks read).").arg(out).arg(bytesLeft / kBank));
    }
    if (output.startsWith("missing/"))
        QCOMPARE(countLines(emu.readLog(), "read_block"), 0);
}

QTEST_GUILESS_MAIN(ReadRamJobTest)
#include "test_read_ram_job.moc"
