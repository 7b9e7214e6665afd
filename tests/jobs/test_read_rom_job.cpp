// The ROM dump, run with a request against the emulator.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "cart_emu.h"
#include "failure_row.h"
#include "job_harness.h"
#include "job_test_support.h"
#include "jobs/read_passes.h"
#include "jobs/read_rom_thread.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "test_files.h"
#include "test_images.h"

namespace {

// A dump of the top banks of the bank space, judged by no DAT: read twice.
ReadRomRequest dump_request(const QString &file, int banks)
{
    ReadRomRequest request;
    request.fileName = file;
    request.dumpSize = banks * kBank;
    return request;
}

}  // namespace

class ReadRomJobTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        qunsetenv("CARTKIT_DEVICE");
        folders = std::make_unique<PrivateUserFolders>();
    }
    void dumpGivesTopBanks_data();
    void dumpGivesTopBanks();
    void cancelKeepsBanksReadAndNextRunWorks();
    void cancelDuringTheSecondReadKeepsTheFirstReadUnconfirmed();
    void failuresEndHonestly_data();
    void failuresEndHonestly();
    void leftoversOfAKilledWriterAreRemoved();

private:
    std::unique_ptr<PrivateUserFolders> folders;
};

void ReadRomJobTest::dumpGivesTopBanks_data()
{
    QTest::addColumn<int>("romBanks");
    QTest::addColumn<int>("dumpBanks");
    QTest::newRow("4 Mb of a 512 KiB ROM") << 8 << 8;
    QTest::newRow("4 Mb of a 2 MiB ROM: its last 8 banks") << 32 << 8;
    QTest::newRow("128 Mb from bank 0") << 256 << 256;
}

void ReadRomJobTest::dumpGivesTopBanks()
{
    QFETCH(int, romBanks);
    QFETCH(int, dumpBanks);
    QTemporaryDir dir;
    const QByteArray rom = patterned(romBanks * kBank, 7);
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);

    const QString out = dir.filePath("dump.ws");
    QVERIFY(write_file(out, "an older dump"));  // replaced whole
    ReadROMThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, dump_request(out, dumpBanks)));
    const JobRecord &record = harness.record();

    QCOMPARE(record.endings, QList<int>{1});
    QCOMPARE(record.result.writtenFile, out);
    QCOMPARE(QDir(dir.path()).entryList({"dump.ws*"}, QDir::Files | QDir::Hidden), QStringList{"dump.ws"});
    const QByteArray dumped = read_file(out);
    QCOMPARE(dumped.size(), dumpBanks * kBank);
    QVERIFY(dumped == rom.right(dumpBanks * kBank));
    // With no DAT to vouch for it, every bank is read a second time.
    const QList<QPair<int, int>> pass = bankPairs(dumpBanks * kBank);
    QCOMPARE(record.progress, (pass + pass + QList<QPair<int, int>>{{1, 1}}));
    QCOMPARE(record.passes, QStringList{"Confirming the dump, read 2 of 2"});
    QCOMPARE(countLines(emu.readLog(), "write_io addr=0xC0002"), 2 * dumpBanks);
    QCOMPARE(record.lines.size(), 4);
    QCOMPARE(record.lines[0], QString("Start dumping,please wait"));
    QVERIFY(QRegularExpression("^Dump finished, time : \\d+S$").match(record.lines[1]).hasMatch());
    QCOMPARE(record.lines.mid(2), (QStringList{"Reading every bank again to confirm the dump, please wait",
                                               "Confirmed: a second read of every bank matches."}));
    QCOMPARE(record.result.passes, 2);
    QVERIFY(record.result.digest);
    QCOMPARE(record.result.digest->size, qint64(dumpBanks) * kBank);
}

void ReadRomJobTest::cancelKeepsBanksReadAndNextRunWorks()
{
    QTemporaryDir dir;
    const QByteArray rom = patterned(8 * kBank, 3);
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);

    // Cancel as the third bank is reported: the job checks its stop right after.
    ReadROMThread job;
    JobHarness stopped;
    stopped.stopAt({JobPhase::Transferring, 3});
    const QString out = dir.filePath("dump.ws");
    QVERIFY(stopped.run(job, dump_request(out, 8)));
    QCOMPARE(stopped.record().endings, QList<int>{0});
    QCOMPARE(stopped.record().lines, QStringList{"Start dumping,please wait"});
    // The user's stop, then the incomplete file, last.
    QCOMPARE(stopped.result().closingLines,
             (QStringList{"You stopped the dump. Nothing on the cartridge was changed.",
                          "Incomplete file kept: " + out + ".part (3 of 8 banks read)."}));
    QCOMPARE(stopped.record().progress.last(), qMakePair(1, 1));
    QVERIFY(!QFile::exists(out));
    QCOMPARE(read_file(out + ".part"), rom.left(3 * kBank));
    const JobResult &result = stopped.result();
    QCOMPARE(result.outcome, JobOutcome::Cancelled);
    QCOMPARE(result.banksDone, 3);
    QCOMPARE(result.partialFile, out + ".part");

    // A later dump to the same name that succeeds removes the stale part.
    JobHarness next;
    QVERIFY(next.run(job, dump_request(out, 8)));
    QCOMPARE(next.record().endings, QList<int>{1});
    QVERIFY(read_file(out) == rom);
    QVERIFY(!QFile::exists(out + ".part"));
    QVERIFY(next.record().lines.contains("Removed " + out + ".part, an incomplete copy from an earlier run."));
    QCOMPARE(next.result().removedPartialFile, out + ".part");
}

void ReadRomJobTest::cancelDuringTheSecondReadKeepsTheFirstReadUnconfirmed()
{
    QTemporaryDir dir;
    const QByteArray rom = patterned(8 * kBank, 5);
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);

    // At the third bank of the second read.
    ReadROMThread job;
    JobHarness harness;
    harness.stopAt({JobPhase::Confirming, 3});
    const QString out = dir.filePath("dump.ws");
    QVERIFY(write_file(out, "earlier dump"));
    QVERIFY(harness.run(job, dump_request(out, 8)));
    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.result().closingLines, (QStringList{"You stopped the dump. Nothing on the cartridge was changed.",
                                                         "Not confirmed: the whole first read is kept as " + out
                                                             + ".part; " + out + " was not changed."}));
    QCOMPARE(read_file(out), QByteArray("earlier dump"));
    QVERIFY(read_file(out + ".part") == rom);
    QCOMPARE(harness.result().outcome, JobOutcome::Cancelled);
    QCOMPARE(harness.result().partialFile, out + ".part");
}

void ReadRomJobTest::failuresEndHonestly_data()
{
    FailureRow::addColumns();

    const QStringList none;
    QTest::newRow("output not creatable") << none << "missing/dump.ws"
                                          << "Can not create the output file." << -1;
#ifndef Q_OS_WIN
    // One byte more than a name may hold: said as such, not as a full disk.
    // (Windows refuses so long a path whole, name or not.)
    QTest::newRow("name too long") << none << QString(253, 'n') + ".ws"
                                   << "File name too long" << -1;
#endif
    // The job's init, bank 248 select and read, bank 249 select: then the
    // drive is gone.
    QTest::newRow("unplugged mid-run") << QStringList{"--unplug-after", "3"} << "dump.ws"
                                       << "Lost the connection to the device." << kBank;
    // A file system of 160 KiB: the third bank does not fit.
    QTest::newRow("disk full") << none << "@small/dump.ws"
                               << "Can not write the output file. Is the disk full?" << 2 * kBank;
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

    ReadROMThread job;
    JobHarness harness;
    QVERIFY(harness.run(job, dump_request(out, 8)));
    const JobRecord &record = harness.record();
    QVERIFY2(record.lines.contains(message), qPrintable(record.lines.join('|')));
    QCOMPARE(record.endings, QList<int>{0});
    QCOMPARE(record.progress.last(), qMakePair(1, 1));
    QVERIFY(record.result.writtenFile.isEmpty());
    if (old)
        QCOMPARE(read_file(out), QByteArray("an older dump"));
    const QString part = out + ".part";
    if (bytesLeft < 0) {
        QVERIFY(!QFile::exists(part));
        QCOMPARE(record.result.partialFile, QString());
        QCOMPARE(record.result.closingLines.last(), QString("No file was written."));
    } else {
        QVERIFY(read_file(part) == patterned(8 * kBank, 1).left(bytesLeft));
        QCOMPARE(record.result.partialFile, part);
        QCOMPARE(record.result.closingLines.last(),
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

// A writer killed mid-run leaves its temporary file beside the name; the
// next dump to that name removes it, says so and names it in its result.
// The leftover is made from a run's own temporary file, as a writer that
// is no longer running would have left it.
void ReadRomJobTest::leftoversOfAKilledWriterAreRemoved()
{
    QTemporaryDir dir;
    const QByteArray rom = patterned(8 * kBank, 9);
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);
    const QString out = dir.filePath("dump.ws");

    ReadROMThread job;
    JobHarness first;
    QStringList own;
    QString leftover;
    first.at({JobPhase::Transferring, 1}, [&] {
        own = QDir(dir.path()).entryList({"cartkit-*.tmp"}, QDir::Files | QDir::Hidden);
        // "cartkit-HHHHHHHH-PID-N.tmp": the same name of a process id no system hands out.
        QStringList parts = own.value(0).split('-');
        if (parts.size() != 4)
            return;
        parts[2] = "999999999";
        leftover = dir.filePath(parts.join('-'));
        // Written, not copied from the open file: Windows lets no one read
        // a file the job holds open for writing.
        write_file(leftover, QByteArray(kBank, '\x5A'));
    });
    QVERIFY(first.run(job, dump_request(out, 8)));
    QCOMPARE(own.size(), 1);
    QVERIFY2(!leftover.isEmpty(), qPrintable(own.first()));
    QVERIFY(first.result().success());
    QVERIFY(first.result().removedLeftovers.isEmpty());
    QVERIFY(QFile::exists(leftover));

    JobHarness next;
    QVERIFY(next.run(job, dump_request(out, 8)));
    QVERIFY(next.result().success());
    QCOMPARE(next.result().removedLeftovers, QStringList{leftover});
    QVERIFY(next.record().lines.contains("Removed " + leftover + ", left by an earlier run that was stopped."));
    QVERIFY(!QFile::exists(leftover));
    QVERIFY(read_file(out) == rom);
}

QTEST_GUILESS_MAIN(ReadRomJobTest)
#include "test_read_rom_job.moc"
