// The ROM dump, driven from the workbench's Dump button against the emulator.
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

#include "cart_emu.h"
#include "failure_row.h"
#include "read_rom_thread.h"
#include "setting_wsc.h"
#include "workbench_driver.h"
#include "test_images.h"
#include "private_user_folders.h"
#include "qtest_start.h"

namespace {

// A 512 KiB game whose header states its size (code 2) and, when good, the
// checksum of its bytes; when not, one byte changed after it was summed.
QByteArray game_image(bool goodChecksum)
{
    QByteArray image = patterned(8 * kBank, 21);
    put_rom_size(image, 2);
    if (!goodChecksum)
        image[1000] = char(image[1000] ^ 0x40);
    return image;
}

QString hex4(quint16 value)
{
    return QString::number(value, 16).toUpper().rightJustified(4, '0');
}

// The digest lines for a file, computed here from its bytes alone.
QStringList expected_digest_lines(const QByteArray &file)
{
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(file.constData()), uInt(file.size())));
    const quint16 computed = header_sum(file);
    const quint16 stored = stored_sum(file);
    return {QString("Size: %1 bytes").arg(file.size()), QString("CRC32: %1").arg(crc, 8, 16, QChar('0')),
            "SHA-1: " + QCryptographicHash::hash(file, QCryptographicHash::Sha1).toHex(),
            "SHA-256: " + QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex(),
            "Header checksum: "
                + (stored == computed ? QString("OK")
                                      : QString("MISMATCH (stored 0x%1, computed 0x%2)").arg(hex4(stored), hex4(computed)))};
}

// The console lines between the job's last line and the outcome line.
QStringList lines_after(const QStringList &console, const QString &jobLinePrefix)
{
    int from = -1;
    for (int i = 0; i < console.size(); ++i)
        if (console[i].startsWith(jobLinePrefix))
            from = i + 1;
    const int to = console.indexOf(">Success!", from);
    return from < 0 || to < 0 ? QStringList{"(no such lines)"} : console.mid(from, to - from);
}
}

class ReadRomJobTest : public QObject
{
    Q_OBJECT
private slots:
    // Installed DATs of the user's never count here.
    void init()
    {
        qunsetenv("CARTKIT_DEVICE");
        folders = std::make_unique<PrivateUserFolders>();
    }
    void dumpGivesTopBanks_data();
    void dumpGivesTopBanks();
    void windowShowsWhatWasDumped_data();
    void windowShowsWhatWasDumped();
    void cancelKeepsBanksReadAndNextRunWorks();
    void cancelDuringTheSecondReadKeepsTheFirstReadUnconfirmed();
    void failuresEndHonestly_data();
    void failuresEndHonestly();
    void closingWindowStopsDump();
    void namesShowTheirControlCharacters();

private:
    std::unique_ptr<PrivateUserFolders> folders;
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
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);

    WorkbenchDriver bench;
    bench.pick(bench.page->setting->romSizeBox, romSize);
    const QString out = dir.filePath("dump.ws");
    QVERIFY(write_file(out, "an older dump"));  // replaced whole
    QVERIFY(bench.run(bench.page->dumpButton, out));

    EXPECT_OUTCOME(bench, ">Success!");
    QCOMPARE(bench.report.outcomes, QList<int>{1});
    QCOMPARE(QDir(dir.path()).entryList({"dump.ws*"}, QDir::Files | QDir::Hidden), QStringList{"dump.ws"});
    const QByteArray dumped = read_file(out);
    QCOMPARE(dumped.size(), dumpBanks * kBank);
    QVERIFY(dumped == rom.right(dumpBanks * kBank));
    // With no DAT to vouch for it, every bank is read a second time.
    const QList<QPair<int, int>> pass = bankPairs(dumpBanks * kBank);
    QCOMPARE(bench.report.progress, (pass + pass + QList<QPair<int, int>>{{1, 1}}));
    QCOMPARE(countLines(emu.readLog(), "write_io addr=0xC0002"), 2 * dumpBanks);
    QCOMPARE(bench.report.lines.size(), 4);
    QCOMPARE(bench.report.lines[0], QString("Start dumping,please wait"));
    QVERIFY(QRegularExpression("^Dump finished, time : \\d+S$").match(bench.report.lines[1]).hasMatch());
    QCOMPARE(bench.report.lines.mid(2), (QStringList{"Reading every bank again to confirm the dump, please wait",
                                                     "Confirmed: a second read of every bank matches."}));
    QVERIFY(bench.consoleLines().contains(out));
}

void ReadRomJobTest::cancelKeepsBanksReadAndNextRunWorks()
{
    QTemporaryDir dir;
    const QByteArray rom = patterned(8 * kBank, 3);
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);

    WorkbenchDriver bench;
    // Cancel as the third bank is reported: the job checks the stop flag right after.
    bool cancel = true;
    bench.pauseAtProgress([&](int ile, int) {
        if (ile == 3 * kBank && cancel)
            bench.page->cancelButton->click();
    });
    const QString out = dir.filePath("dump.ws");
    QVERIFY(bench.run(bench.page->dumpButton, out));
    EXPECT_OUTCOME(bench, ">Operation failure.");
    QCOMPARE(bench.report.lines, QStringList{"Start dumping,please wait"});
    // After the outcome: the user's stop, then the incomplete file, last.
    QCOMPARE(bench.closingLines(), (QStringList{"You stopped the dump. Nothing on the cartridge was changed.",
                                                "Incomplete file kept: " + out + ".part (3 of 8 banks read)."}));
    QCOMPARE(bench.report.progress.last(), qMakePair(1, 1));
    QVERIFY(!QFile::exists(out));
    QCOMPARE(read_file(out + ".part"), rom.left(3 * kBank));
    const JobResult &result = bench.page->readRomThread->result();
    QCOMPARE(result.outcome, JobOutcome::Cancelled);
    QCOMPARE(result.banksDone, 3);
    QCOMPARE(result.partialFile, out + ".part");

    // A later dump to the same name that succeeds removes the stale part.
    cancel = false;
    QVERIFY(bench.run(bench.page->dumpButton, out));
    EXPECT_OUTCOME(bench, ">Success!");
    QVERIFY(read_file(out) == rom);
    QVERIFY(!QFile::exists(out + ".part"));
    QVERIFY(bench.report.lines.contains("Removed " + out + ".part, an incomplete copy from an earlier run."));
    QCOMPARE(bench.page->readRomThread->result().removedPartialFile, out + ".part");
}

void ReadRomJobTest::cancelDuringTheSecondReadKeepsTheFirstReadUnconfirmed()
{
    QTemporaryDir dir;
    const QByteArray rom = patterned(8 * kBank, 5);
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);

    WorkbenchDriver bench;
    // The third bank is reported twice: in the first read and in the second.
    int thirdBankReports = 0;
    bench.pauseAtProgress([&](int ile, int) {
        if (ile == 3 * kBank && ++thirdBankReports == 2)
            bench.page->cancelButton->click();
    });
    const QString out = dir.filePath("dump.ws");
    QVERIFY(write_file(out, "earlier dump"));
    QVERIFY(bench.run(bench.page->dumpButton, out));
    EXPECT_OUTCOME(bench, ">Operation failure.");
    QCOMPARE(bench.closingLines(),
             (QStringList{"You stopped the dump. Nothing on the cartridge was changed.",
                          "Not confirmed: the whole first read is kept as " + out + ".part; " + out
                              + " was not changed."}));
    QCOMPARE(read_file(out), QByteArray("earlier dump"));
    QVERIFY(read_file(out + ".part") == rom);
    QCOMPARE(bench.page->readRomThread->result().outcome, JobOutcome::Cancelled);
}

void ReadRomJobTest::failuresEndHonestly_data()
{
    FailureRow::addColumns();

    const QStringList none;
    QTest::newRow("output not creatable") << none << "missing/dump.ws" << "Can not create the output file." << -1;
#ifndef Q_OS_WIN
    // One byte more than a name may hold: said as such, not as a full disk.
    // (Windows refuses so long a path whole, name or not.)
    QTest::newRow("name too long") << none << QString(253, 'n') + ".ws" << "File name too long" << -1;
#endif
    // The hand-over's init and the reset before its header read (the job
    // uses that session), bank 248 select and read, bank 249 select: then
    // the drive is gone.
    QTest::newRow("unplugged mid-run") << QStringList{"--unplug-after", "4"} << "dump.ws"
                                       << "Lost the connection to the device." << kBank;
    // A file system of 160 KiB: the third bank does not fit.
    QTest::newRow("disk full") << none << "@small/dump.ws" << "Can not write the output file. Is the disk full?"
                               << 2 * kBank;
}

void ReadRomJobTest::failuresEndHonestly()
{
    const auto [emuOptions, output, message, bytesLeft] = FailureRow::fetch();
    QTemporaryDir dir;
    CartEmu emu = CartEmu::withRom(dir.path(), patterned(8 * kBank, 1), emuOptions);
    START(emu);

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
    const QString out = QDir::isAbsolutePath(output) ? output : dir.filePath(smallDisk ? output.mid(1) : output);
    // An older file under the name, which every failure must leave as it was.
    const bool old = QFileInfo(out).absoluteDir().exists() && QFileInfo(out).fileName().size() < 256;
    if (old)
        QVERIFY(write_file(out, "an older dump"));

    WorkbenchDriver bench;
    QVERIFY(bench.run(bench.page->dumpButton, out));
    QVERIFY2(bench.report.lines.contains(message), qPrintable(bench.report.lines.join('|')));
    QCOMPARE(bench.report.outcomes, QList<int>{0});
    QCOMPARE(bench.report.progress.last(), qMakePair(1, 1));
    EXPECT_OUTCOME(bench, ">Operation failure.");
    QVERIFY(bench.page->dumpButton->isEnabled());
    if (old)
        QCOMPARE(read_file(out), QByteArray("an older dump"));
    const QString part = out + ".part";
    if (bytesLeft < 0) {
        QVERIFY(!QFile::exists(part));
        QCOMPARE(bench.page->readRomThread->result().partialFile, QString());
    } else {
        QVERIFY(read_file(part) == patterned(8 * kBank, 1).left(bytesLeft));
        QCOMPARE(bench.closingLines().last(),
                 QString("Incomplete file kept: %1 (%2 of 8 banks read).").arg(part).arg(bytesLeft / kBank));
    }
    if (old) {  // no temporary file behind
        const QFileInfo name(out);
        QStringList expected{name.fileName()};
        if (bytesLeft >= 0)
            expected << name.fileName() + ".part";
        QCOMPARE(QDir(name.absolutePath()).entryList({name.fileName() + "*"}, QDir::Files | QDir::Hidden), expected);
    }
    if (QFileInfo(out).absoluteDir().exists())
        QCOMPARE(QFileInfo(out).absoluteDir().entryList({"cartkit-*"}, QDir::Files | QDir::Hidden), QStringList());
    if (output.startsWith("missing/"))  // nothing read once the file was refused
        QCOMPARE(countLines(emu.readLog(), "write_io"), 0);
}

// A name is shown as text with its control characters escaped, so that it
// cannot break a line: in the intro and in the line of the part kept.
void ReadRomJobTest::namesShowTheirControlCharacters()
{
#ifdef Q_OS_WIN
    QSKIP("Windows file names hold no control character");
#else
    QTemporaryDir dir;
    // The hand-over's init and the reset before its header read (the job
    // uses that session), bank 248 select and read, bank 249 select: then
    // the drive is gone.
    CartEmu emu = CartEmu::withRom(dir.path(), patterned(8 * kBank, 5), {"--unplug-after", "4"});
    START(emu);

    WorkbenchDriver bench;
    QVERIFY(bench.run(bench.page->dumpButton, dir.filePath("du\x1bmp\nx.ws")));
    const QString shown = dir.filePath("du\\x1bmp\\x0ax.ws");
    const QStringList lines = bench.consoleLines();
    QVERIFY2(lines.contains(shown), qPrintable(lines.join('|')));
    QVERIFY2(lines.contains("Incomplete file kept: " + shown + ".part (1 of 8 banks read)."), qPrintable(lines.join('|')));
    QVERIFY(QFile::exists(dir.filePath("du\x1bmp\nx.ws.part")));
#endif
}

void ReadRomJobTest::closingWindowStopsDump()
{
    QTemporaryDir dir;
    CartEmu emu = CartEmu::withRom(dir.path(), patterned(8 * kBank, 5), {"--command-delay-ms", "100"});
    START(emu);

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

void ReadRomJobTest::windowShowsWhatWasDumped_data()
{
    QTest::addColumn<bool>("goodChecksum");
    QTest::addColumn<QStringList>("dats");  // installed: "match", "broken", "huge" (past the limit)
    QTest::newRow("good checksum, no DAT") << true << QStringList();
    QTest::newRow("bad checksum, no DAT") << false << QStringList();
    QTest::newRow("a DAT that knows it") << true << QStringList{"match"};
    QTest::newRow("a broken DAT beside it") << true << QStringList{"broken", "match"};
    QTest::newRow("only a broken DAT") << true << QStringList{"broken"};
    QTest::newRow("a DAT past the limit beside it") << true << QStringList{"huge", "match"};
}

void ReadRomJobTest::windowShowsWhatWasDumped()
{
    QFETCH(bool, goodChecksum);
    QFETCH(QStringList, dats);
    QTemporaryDir dir;
    const QByteArray rom = game_image(goodChecksum);
    const QString datFolder = folders->dataRoot() + "/cartkit/dats";
    QDir(datFolder).removeRecursively();
    QVERIFY(QDir().mkpath(datFolder));
    QStringList datLines;
    const QString broken = datFolder + "/broken.dat";
    if (dats.contains("broken")) {
        QVERIFY(write_file(broken, "<?xml version=\"1.0\"?>\n<datafile>\n<game name=\"Cut off"));
        datLines << "DAT skipped: " + broken + ":";  // then the reader's line and reason
    }
    if (dats.contains("huge")) {
        QFile huge(datFolder + "/huge.dat");
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(64 * 1024 * 1024 + 1));  // sparse: nothing is written
        datLines << "DAT skipped: " + huge.fileName()
                        + ": 67108865 bytes, larger than a DAT may be (67108864 bytes): not read";
    }
    if (dats.contains("match")) {
        const QByteArray xml =
            "<?xml version=\"1.0\"?>\n<datafile><header><name>Test Set</name><version>3</version></header>\n"
            "<game name=\"Sample &amp; Game (Japan)\"><rom name=\"sample.ws\" size=\"524288\" crc=\""
            + QByteArray::number(quint32(crc32(0, reinterpret_cast<const Bytef *>(rom.constData()), uInt(rom.size()))),
                                 16).rightJustified(8, '0').toUpper()
            + "\" sha1=\"" + QCryptographicHash::hash(rom, QCryptographicHash::Sha1).toHex()
            + "\"/></game>\n</datafile>\n";
        QVERIFY(write_file(datFolder + "/test.xml", xml));
        datLines << "DAT: \"Sample & Game (Japan)\" in Test Set (3)";
    }
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);

    WorkbenchDriver bench;
    bench.pick(bench.page->setting->romSizeBox, "4 Mb");
    const QString out = dir.filePath("dump.ws");
    QVERIFY(bench.run(bench.page->dumpButton, out));
    QCOMPARE(bench.report.outcomes, QList<int>{1});

    const QByteArray dumped = read_file(out);
    QVERIFY(dumped == rom);
    // A DAT that lists the dump confirms it, and the cartridge is read once.
    const bool listed = dats.contains("match");
    QCOMPARE(bench.report.lines.last(), listed ? QString("Confirmed by the DAT: \"Sample & Game (Japan)\" in Test Set (3)")
                                               : QString("Confirmed: a second read of every bank matches."));
    QCOMPARE(countLines(emu.readLog(), "write_io addr=0xC0002"), (listed ? 1 : 2) * 8);
    const QStringList shown = lines_after(bench.consoleLines(), "Confirmed");
    const QStringList digest = expected_digest_lines(dumped);
    QCOMPARE(digest.last().startsWith("Header checksum: OK"), goodChecksum);
    QCOMPARE(shown.mid(0, digest.size()), digest);
    const QStringList rest = shown.mid(digest.size());
    QCOMPARE(rest.size(), datLines.size());
    for (int i = 0; i < rest.size(); ++i)
        QVERIFY2(rest[i].startsWith(datLines[i]), qPrintable(rest[i]));
    EXPECT_OUTCOME(bench, ">Success!");
    QVERIFY(bench.page->readRomThread->result().digest.has_value());
    // The job's own lines stay its own: the verification is the window's.
    QCOMPARE(bench.report.lines.size(), listed ? 3 : 4);
}

QTEST_MAIN(ReadRomJobTest)
#include "test_read_rom_job.moc"
