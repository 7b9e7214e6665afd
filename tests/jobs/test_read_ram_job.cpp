// The save read, driven from the workbench's Read RAM button against the emulator.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

#include "cart_emu.h"
#include "failure_row.h"
#include "read_ram_thread.h"
#include "setting_wsc.h"
#include "workbench_driver.h"
#include "test_images.h"
#include "qtest_start.h"

class ReadRamJobTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { qunsetenv("CARTKIT_DEVICE"); }
    void refusedBeforeReading_data();
    void refusedBeforeReading();
    void readsSaveMemory_data();
    void readsSaveMemory();
    void failuresEndHonestly_data();
    void failuresEndHonestly();
};

void ReadRamJobTest::refusedBeforeReading_data()
{
    QTest::addColumn<QString>("ramType");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("NONE: the size test comes first")
        << "NONE"
        << QStringList{"Error save size.", "Choose the RAM TYPE and RAM SIZE in the settings, or press Info to take "
                                           "them from the cartridge's header, then try again."};
    QTest::newRow("EEP") << "EEP" << QStringList{"Not support."};
}

void ReadRamJobTest::refusedBeforeReading()
{
    QFETCH(QString, ramType);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    CartEmu emu({"--demo"});
    START(emu);
    WorkbenchDriver bench;
    bench.pick(bench.page->setting->ramTypeBox, ramType);
    const QString out = dir.filePath("save.sav");
    QVERIFY(bench.run(bench.page->readRamButton, out));
    QCOMPARE(bench.report.lines, lines);
    QCOMPARE(bench.report.progress, (QList<QPair<int, int>>{{1, 1}}));
    EXPECT_OUTCOME(bench, ">Operation failure.");
    QVERIFY(!QFile::exists(out));
    QCOMPARE(countLines(emu.readLog(), "0xC0001"), 0);
}

void ReadRamJobTest::readsSaveMemory_data()
{
    QTest::addColumn<QString>("ramSize");
    QTest::addColumn<int>("bytes");
    QTest::newRow("64 Kbit: one read, no progress pair") << "64 Kbit" << 8192;
    QTest::newRow("1 Mbit: two banks") << "1 Mbit" << 2 * kBank;
}

void ReadRamJobTest::readsSaveMemory()
{
    QFETCH(QString, ramSize);
    QFETCH(int, bytes);
    QTemporaryDir dir;
    const QByteArray sram = patterned(4 * kBank, 11);
    CartEmu emu = CartEmu::withRomAndSave(dir.path(), patterned(8 * kBank, 1), sram);
    START(emu);

    WorkbenchDriver bench;
    bench.pick(bench.page->setting->ramTypeBox, "SRAM");
    bench.pick(bench.page->setting->ramSizeBox, ramSize);
    const QString out = dir.filePath("save.sav");
    QVERIFY(bench.run(bench.page->readRamButton, out));

    EXPECT_OUTCOME(bench, ">Success!");
    QVERIFY(read_file(out) == sram.left(bytes));
    // Read ten times, the nine later reads to confirm the first.
    const QList<QPair<int, int>> pass = bytes < kBank ? QList<QPair<int, int>>() : bankPairs(bytes);
    QList<QPair<int, int>> pairs;
    for (int read = 0; read < 10; ++read)
        pairs += pass;
    pairs.append({1, 1});
    QCOMPARE(bench.report.progress, pairs);
    QCOMPARE(countLines(emu.readLog(), "0xC0001"), 10 * qMax(1, bytes / kBank));
    QCOMPARE(bench.report.lines.size(), 5);
    QCOMPARE(bench.report.lines[0], QString("Start reading,please wait"));
    QVERIFY(QRegularExpression("^Read finished, time : \\d+ms$").match(bench.report.lines[1]).hasMatch());
    QCOMPARE(bench.report.lines.mid(2, 2), (QStringList{"Reading the save again to confirm it, please wait",
                                                        "Confirmed: all 10 reads of every bank match."}));
    QVERIFY(bench.report.lines[4].startsWith("Vault copy: "));
    // Then the window's size and CRC32 of the file, before the outcome.
    const QByteArray saved = read_file(out);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(saved.constData()), uInt(saved.size())));
    const QStringList console = bench.consoleLines();
    const int last = console.lastIndexOf("Confirmed: all 10 reads of every bank match.");
    QCOMPARE(console.mid(last + 2, 3), (QStringList{QString("Size: %1 bytes").arg(bytes),
                                                    QString("CRC32: %1").arg(crc, 8, 16, QChar('0')), ">Success!"}));
    QCOMPARE(bench.page->readRamThread->result().digest->size, qint64(bytes));
}

void ReadRamJobTest::failuresEndHonestly_data()
{
    FailureRow::addColumns();

    const QStringList cart = {"--sram", "262144"};
    QTest::newRow("output not creatable") << cart << "missing/save.sav" << "Can not create the output file." << -1;
    // The hand-over's init and the reset before its header read (the job uses
    // that session), bank 0 select, its 8 piece reads, bank 1 select: then the
    // drive is gone.
    QTest::newRow("unplugged mid-run") << (cart + QStringList{"--unplug-after", "12"}) << "save.sav"
                                       << "Lost the connection to the device." << kBank;
}

void ReadRamJobTest::failuresEndHonestly()
{
    const auto [emuOptions, output, message, bytesLeft] = FailureRow::fetch();
    QTemporaryDir dir;
    CartEmu emu = CartEmu::withRom(dir.path(), patterned(8 * kBank, 1), emuOptions);
    START(emu);

    WorkbenchDriver bench;
    bench.pick(bench.page->setting->ramTypeBox, "SRAM");
    bench.pick(bench.page->setting->ramSizeBox, "2 Mbit");
    const QString out = QDir::isAbsolutePath(output) ? output : dir.filePath(output);
    QVERIFY(bench.run(bench.page->readRamButton, out));
    QVERIFY2(bench.report.lines.contains(message), qPrintable(bench.report.lines.join('|')));
    QCOMPARE(bench.report.outcomes, QList<int>{0});
    EXPECT_OUTCOME(bench, ">Operation failure.");
    QVERIFY(!QFile::exists(out));
    if (bytesLeft < 0) {
        QVERIFY(!QFile::exists(out + ".part"));
    } else {
        QCOMPARE(QFileInfo(out + ".part").size(), qint64(bytesLeft));
        QVERIFY(!processHoldsOpen(out + ".part"));
        QCOMPARE(bench.closingLines().last(),
                 QString("Incomplete file kept: %1.part (%2 of 4 banks read).").arg(out).arg(bytesLeft / kBank));
    }
    if (output.startsWith("missing/"))
        QCOMPARE(countLines(emu.readLog(), "read_block"), 0);
}

QTEST_MAIN(ReadRamJobTest)
#include "test_read_ram_job.moc"
