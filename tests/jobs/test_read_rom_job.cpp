// The ROM dump, driven from the workbench's Dump button against the emulator.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "emu_fixture.h"
#include "read_rom_thread.h"
#include "setting_wsc.h"
#include "workbench_driver.h"

namespace {
constexpr int kBank = 65536;
}

class ReadRomJobTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { qunsetenv("CARTKIT_DEVICE"); }
    void dumpGivesTopBanks_data();
    void dumpGivesTopBanks();
    void cancelKeepsBanksReadAndNextRunWorks();
    void failuresEndHonestly_data();
    void failuresEndHonestly();
    void closingWindowStopsDump();
};

void ReadRomJobTest::dumpGivesTopBanks_data()
{
    QTest::addColumn<int>("romBanks");
    QTest::addColumn<QString>("romSize");
    QTest::addColumn<int>("dumpBanks");
    QTest::newRow("4 Mb of a 512 KiB ROM") << 8 << "4 Mb" << 8;
    QTest::newRow("4 Mb of a 2 MiB ROM: its last 8 banks") << 32 << "4 Mb" << 8;
    QTest::newRow("128 Mb from bank 0") << 256 << "128 Mb" << 256;
}

void ReadRomJobTest::dumpGivesTopBanks()
{
    QFETCH(int, romBanks);
    QFETCH(QString, romSize);
    QFETCH(int, dumpBanks);
    QTemporaryDir dir;
    const QByteArray rom = patterned(romBanks * kBank, 7);
    QVERIFY(writeFile(dir.filePath("cart.ws"), rom));
    EmuFixture emu({"--rom", dir.filePath("cart.ws").toStdString()});
    std::string why;
    QVERIFY2(emu.start(&why), why.c_str());
    emu.exportDevice();

    WorkbenchDriver bench;
    bench.pick(bench.page->setting->romSizeBox, romSize);
    const QString out = dir.filePath("dump.ws");
    QVERIFY(writeFile(out, "an older dump"));  // replaced whole
    QVERIFY(bench.run(bench.page->dumpButton, out));

    QCOMPARE(bench.outcomeLine(), QString(">Success!"));
    QCOMPARE(bench.report.outcomes, QList<int>{1});
    QCOMPARE(QDir(dir.path()).entryList({"dump.ws*"}, QDir::Files | QDir::Hidden), QStringList{"dump.ws"});
    const QByteArray dumped = readFile(out);
    QCOMPARE(dumped.size(), dumpBanks * kBank);
    QVERIFY(dumped == rom.right(dumpBanks * kBank));
    QList<QPair<int, int>> pairs = bankPairs(dumpBanks * kBank);
    pairs.append({1, 1});
    QCOMPARE(bench.report.progress, pairs);
    QCOMPARE(bench.report.lines.size(), 2);
    QCOMPARE(bench.report.lines[0], QString("Start dumping,please wait"));
    QVERIFY(QRegularExpression("^Dump finished, time : \\d+S$").match(bench.report.lines[1]).hasMatch());
    QVERIFY(bench.consoleLines().contains(out));
}

void ReadRomJobTest::cancelKeepsBanksReadAndNextRunWorks()
{
    QTemporaryDir dir;
    const QByteArray rom = patterned(8 * kBank, 3);
    QVERIFY(writeFile(dir.filePath("cart.ws"), rom));
    // Every bank select takes 150 ms, so Cancel lands while bank 3 is read.
    EmuFixture emu({"--rom", dir.filePath("cart.ws").toStdString(), "--command-delay-ms", "150"});
    std::string why;
    QVERIFY2(emu.start(&why), why.c_str());
    emu.exportDevice();

    WorkbenchDriver bench;
    bench.onProgress = [&](int ile, int) {
        if (ile == 2 * kBank)
            bench.page->cancelButton->click();
    };
    const QString out = dir.filePath("dump.ws");
    QVERIFY(bench.run(bench.page->dumpButton, out));
    QCOMPARE(bench.outcomeLine(), QString(">Operation failure."));
    QCOMPARE(bench.report.lines, (QStringList{"Start dumping,please wait",
                                              "Incomplete file kept: " + out + ".part (3 of 8 banks read)."}));
    QCOMPARE(bench.report.progress.last(), qMakePair(1, 1));
    QVERIFY(!QFile::exists(out));
    QCOMPARE(readFile(out + ".part"), rom.left(3 * kBank));
    const JobResult &result = bench.page->readRomThread->result();
    QCOMPARE(result.outcome, JobOutcome::Cancelled);
    QCOMPARE(result.banksDone, 3);
    QCOMPARE(result.partialFile, out + ".part");

    bench.onProgress = nullptr;
    QVERIFY(bench.run(bench.page->dumpButton, out));
    QCOMPARE(bench.outcomeLine(), QString(">Success!"));
    QVERIFY(readFile(out) == rom);
}

void ReadRomJobTest::failuresEndHonestly_data()
{
    QTest::addColumn<QStringList>("emuOptions");  // empty: no device at all
    QTest::addColumn<QString>("output");          // relative to a fresh directory
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("bytesLeft");  // in "<output>.part"; -1: none may exist

    const QStringList rom = {"--rom", "@cart"};
    QTest::newRow("no device") << QStringList() << "dump.ws" << "Can not found WSC Driver." << -1;
    QTest::newRow("output not creatable") << rom << "missing/dump.ws" << "Can not create the output file." << -1;
    QTest::newRow("output not a regular file") << rom << "/dev/full" << "Can not create the output file." << -1;
    // init, bank 248 select and read, bank 249 select: then the drive is gone.
    QTest::newRow("unplugged mid-run") << (rom + QStringList{"--unplug-after", "3"}) << "dump.ws"
                                       << "Lost the connection to the device." << kBank;
    // A file system of 160 KiB: the third bank does not fit.
    QTest::newRow("disk full") << rom << "@small/dump.ws" << "Can not write the output file. Is the disk full?"
                               << 2 * kBank;
}

void ReadRomJobTest::failuresEndHonestly()
{
    QFETCH(QStringList, emuOptions);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QFETCH(int, bytesLeft);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("cart.ws"), patterned(8 * kBank, 1)));
    std::vector<std::string> options;
    for (const QString &option : emuOptions)
        options.push_back(option == "@cart" ? dir.filePath("cart.ws").toStdString() : option.toStdString());
    EmuFixture emu(options);
    if (!emuOptions.isEmpty()) {
        std::string why;
        QVERIFY2(emu.start(&why), why.c_str());
        emu.exportDevice();
    }

    const bool smallDisk = output.startsWith("@small/");
    if (smallDisk) {
        QVERIFY(QDir(dir.path()).mkdir("small"));
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=160k", "tmpfs", dir.filePath("small")}) != 0)
            QSKIP("a small file system cannot be mounted here");
    }
    struct Unmount {
        QString path;
        ~Unmount()
        {
            if (!path.isEmpty())
                QProcess::execute("umount", {path});
        }
    } unmount{smallDisk ? dir.filePath("small") : QString()};
    const QString out = output.startsWith('/') ? output : dir.filePath(smallDisk ? output.mid(1) : output);
    // An older file under the name, which every failure must leave as it was.
    const bool old = !out.startsWith("/dev/") && QFileInfo(out).absoluteDir().exists();
    if (old)
        QVERIFY(writeFile(out, "an older dump"));

    WorkbenchDriver bench;
    QVERIFY(bench.run(bench.page->dumpButton, out));
    QVERIFY2(bench.report.lines.contains(message), qPrintable(bench.report.lines.join('|')));
    QCOMPARE(bench.report.outcomes, QList<int>{0});
    QCOMPARE(bench.report.progress.last(), qMakePair(1, 1));
    QCOMPARE(bench.outcomeLine(), QString(">Operation failure."));
    QVERIFY(bench.page->dumpButton->isEnabled());
    if (old)
        QCOMPARE(readFile(out), QByteArray("an older dump"));
    const QString part = out + ".part";
    if (bytesLeft < 0) {
        QVERIFY(!QFile::exists(part));
        QCOMPARE(bench.page->readRomThread->result().partialFile, QString());
    } else {
        QVERIFY(readFile(part) == patterned(8 * kBank, 1).left(bytesLeft));
        QCOMPARE(bench.report.lines.last(),
                 QString("Incomplete file kept: %1 (%2 of 8 banks read).").arg(part).arg(bytesLeft / kBank));
    }
    if (old) {  // no temporary file behind
        const QFileInfo name(out);
        QStringList expected{name.fileName()};
        if (bytesLeft >= 0)
            expected << name.fileName() + ".part";
        QCOMPARE(QDir(name.absolutePath()).entryList({name.fileName() + "*"}, QDir::Files | QDir::Hidden), expected);
    }
    if (output.startsWith("missing/"))  // nothing read once the file was refused
        QCOMPARE(countLines(emu.readLog(), "write_io"), 0);
}

void ReadRomJobTest::closingWindowStopsDump()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("cart.ws"), patterned(8 * kBank, 5)));
    EmuFixture emu({"--rom", dir.filePath("cart.ws").toStdString(), "--command-delay-ms", "100"});
    std::string why;
    QVERIFY2(emu.start(&why), why.c_str());
    emu.exportDevice();

    WorkbenchDriver bench;
    bench.pick(bench.page->setting->romSizeBox, "128 Mb");
    bool started = false;
    bench.onProgress = [&](int, int) { started = true; };
    const QString out = dir.filePath("dump.ws");
    bench.chooser->answer = out;
    bench.page->dumpButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(started, 30000);
    bench.destroyPage();  // what closing the window does to the page

    QVERIFY(!QFile::exists(out));
    const qint64 size = QFileInfo(out + ".part").size();
    QVERIFY(size > 0);
    QVERIFY(size < 256 * kBank);
    QCOMPARE(size % kBank, 0);
    QVERIFY(!processHoldsOpen(out + ".part"));
}

QTEST_MAIN(ReadRomJobTest)
#include "test_read_rom_job.moc"
