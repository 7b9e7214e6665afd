// Nothing lost, nothing corrupted: one user of the device at a time, no file
// on the reader's own drive, device loss noticed at once, and what each job's
// result says it left. The jobs run
// through the harness with the requests the window makes; a second user is
// the real command-line binary, the device is the emulator.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "cart_emu.h"
#include "device/channel.h"
#include "device/device_session.h"
#include "job_harness.h"
#include "job_test_support.h"
#include "jobs/read_ram_thread.h"
#include "jobs/read_rom_thread.h"
#include "jobs/write_flash_thread.h"
#include "jobs/write_ram_thread.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "run_program.h"
#include "test_files.h"
#include "test_images.h"

namespace {

// Where the faults below strike, counted in the emulator's commands of the
// job alone (its log, one "OK" line each).

// The save read's init, its bank select and its first piece read: the next
// command, the second piece's read, can no longer open CMD.CMD for writing.
constexpr int kCommandFileShutAtTheSecondPiece = 3;
// The flash write's init, the chip's identification (6 commands) and the
// erase (8), then two polls of its status: the device goes at the third.
constexpr int kUnplugAtTheThirdErasePoll = 17;
// The save write's init, the backup read ten times (4 banks, a bank select
// and 8 piece reads each), banks 0 and 1 written (a select and the frames
// each): the device goes at bank 2's select.
constexpr int kUnplugAtTheThirdBankWritten = 365;
// As above, then banks 2 and 3 written, bank 0 read back (a select, 8 piece
// reads) and bank 1 selected: the device goes at bank 1's first piece read.
constexpr int kUnplugInTheCheckOfBank1 = 379;

QProcess *startCli(const CartEmu &emu, const QStringList &args)
{
    auto *cli = new QProcess;
    start_program(*cli, CARTKIT_CLI, QStringList{"--device", QString::fromStdString(emu.mountPoint())} + args);
    return cli;
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

ReadRomRequest dump_request(const QString &file, int banks)
{
    ReadRomRequest request;
    request.fileName = file;
    request.dumpSize = banks * kBank;
    request.passes = 1;
    return request;
}

// A save read of 256 Kbit of SRAM, as the window asks for it.
ReadRamRequest save_read(const QString &file)
{
    ReadRamRequest request;
    request.fileName = file;
    request.saveSize = 32768;
    request.saveType = RAM_SRAM;
    request.vaultGame = "DEVICE-SAFETY";
    return request;
}

// A write of a save of four banks, as the window asks for it: the whole save
// kept in the vault first.
WriteRamRequest save_write(const QString &file, bool verify)
{
    WriteRamRequest request;
    request.fileName = file;
    request.fileSize = 4 * kBank;
    request.verify = verify;
    request.backupSize = 4 * kBank;
    request.backupGame = "DEVICE-SAFETY";
    return request;
}

// Runs the job named as the window's buttons are ("Dump", "Read RAM",
// "FLASH", "Write RAM") on file, with the request the window makes for it.
bool run_job(JobHarness &harness, const QString &job, const QString &file)
{
    const int fileSize = int(QFileInfo(file).size());
    if (job == "Dump") {
        ReadROMThread dump;
        return harness.run(dump, dump_request(file, 8));
    }
    if (job == "Read RAM") {
        ReadRamThread read;
        return harness.run(read, save_read(file));
    }
    if (job == "FLASH") {
        WriteFlashRequest request;
        request.fileName = file;
        request.fileSize = fileSize;
        WriteFlashThread flash;
        return harness.run(flash, request);
    }
    WriteRamRequest request = save_write(file, false);
    request.fileSize = fileSize;
    request.backupSize = std::max(fileSize, 4 * kBank);
    WriteRamThread write;
    return harness.run(write, request);
}

// A cartridge of 8 banks whose header declares 256 KiB of SRAM, which it has.
CartEmu saveCart(const QTemporaryDir &dir, quint32 seed, int unplugAfter)
{
    return CartEmu::withRom(dir.path(), with_header(patterned(8 * kBank, seed), 0x02, 0x04),
                            {"--sram", "262144", "--unplug-after", QString::number(unplugAfter)});
}

}  // namespace

class DeviceSafetyTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        qunsetenv("CARTKIT_DEVICE");
        folders = std::make_unique<PrivateUserFolders>();
    }
    void secondProgramIsRefusedWhileAJobHoldsTheDevice();
    void jobIsRefusedWhileAnotherProgramHoldsTheDevice();
    void aSessionServesTheRunItWasGivenTo();
    void unwritableCommandFileNeverGivesAStaleReply();
    void filesOnTheReaderAreRefused_data();
    void filesOnTheReaderAreRefused();
    void eraseWaitEndsWhenTheDeviceGoes_data();
    void eraseWaitEndsWhenTheDeviceGoes();
    void saveWriteStoppedPartWaySaysHowFarItGot();
    void saveWriteLostInItsCheckSaysTheSaveWasWritten();

private:
    std::unique_ptr<PrivateUserFolders> folders;
};

// The dump holds the device: the command line's info is refused before it
// sends a command, and the dump comes out byte-exact.
void DeviceSafetyTest::secondProgramIsRefusedWhileAJobHoldsTheDevice()
{
    QTemporaryDir dir;
    const QByteArray rom = patterned(8 * kBank, 31);
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);

    bool tried = false;
    QString cliError;
    int cliStatus = -1;
    JobHarness harness;
    // The dump waits at its second bank while the other program tries.
    harness.at({JobPhase::Transferring, 2}, [&] {
        tried = true;
        std::unique_ptr<QProcess> cli(startCli(emu, {"info"}));
        const bool ended = wait_for_end(*cli, 30000) && cli->error() != QProcess::FailedToStart;
        cliStatus = ended && cli->exitStatus() == QProcess::NormalExit ? cli->exitCode() : -1;
        cliError = QString::fromLocal8Bit(cli->readAllStandardError());
    });
    ReadROMThread dump;
    const QString out = dir.filePath("dump.ws");
    QVERIFY(harness.run(dump, dump_request(out, 8)));

    QVERIFY(tried);
    QCOMPARE(cliStatus, 1);
    QVERIFY2(cliError.contains("The device is in use by another program"), qPrintable(cliError));
    // The dump's init and its reads, and no command of the other program.
    QCOMPARE(countLines(emu.readLog(), "OK init"), 1);
    QCOMPARE(countLines(emu.readLog(), "write_bus"), 0);
    QCOMPARE(harness.result().outcome, JobOutcome::Success);
    QVERIFY(read_file(out) == rom);
}

// A command-line dump holds the device: a save read is refused and sends
// nothing; once that program is killed, its lock is gone with it.
// A run given a session works on it and initialises nothing itself; the
// job's next run, given none, opens one of its own, and lets the device go
// when it ends.
void DeviceSafetyTest::aSessionServesTheRunItWasGivenTo()
{
    QTemporaryDir dir;
    const QByteArray rom = patterned(8 * kBank, 38);
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);
    ReadROMThread job;
    {
        DeviceSession given;
        QCOMPARE(given.open(), DeviceTaken::Ready);
        ReadRomRequest request = dump_request(dir.filePath("given.ws"), 8);
        request.session = &given;
        JobHarness harness;
        QVERIFY(harness.run(job, request));
        QCOMPARE(harness.result().outcome, JobOutcome::Success);
        QCOMPARE(countLines(emu.readLog(), "OK init"), 1);
    }
    JobHarness own;
    QVERIFY(own.run(job, dump_request(dir.filePath("own.ws"), 8)));
    QCOMPARE(own.result().outcome, JobOutcome::Success);
    QCOMPARE(countLines(emu.readLog(), "OK init"), 2);
    QVERIFY(read_file(dir.filePath("given.ws")) == rom && read_file(dir.filePath("own.ws")) == rom);
    DeviceSession after;
    QCOMPARE(after.open(), DeviceTaken::Ready);
}

void DeviceSafetyTest::jobIsRefusedWhileAnotherProgramHoldsTheDevice()
{
    QTemporaryDir dir;
    const QByteArray rom = patterned(64 * kBank, 32);
    // The command line's first command waits at this gate, with the device
    // held, until the job has been refused.
    const QString gate = dir.filePath("gate");
    QVERIFY(write_file(gate, "held"));
    CartEmu emu = CartEmu::withRom(dir.path(), rom, {"--hold-while", gate});
    START(emu);

    std::unique_ptr<QProcess> holder(startCli(emu, {"dump", dir.filePath("cli.ws"), "--size", "32Mb"}));
    QVERIFY(holder->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(countLines(emu.readLog(), "HELD") == 1, 30000);

    ReadRamThread read;
    JobHarness harness;
    QVERIFY(harness.run(read, save_read(dir.filePath("save.sav"))));
    QCOMPARE(harness.record().lines,
             (QStringList{"The device is in use by another program.",
                          "Nothing was sent to it. Try again when that program has finished with it."}));
    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.result().outcome, JobOutcome::DeviceBusy);
    QCOMPARE(harness.result().closingLines, QStringList{"No file was written."});
    QCOMPARE(countLines(emu.readLog(), "OK "), 0);  // the held command has not run yet
    QVERIFY(!QFile::exists(dir.filePath("save.sav")));

    // Killed while its command is held, it ends once the emulator lets go.
    holder->kill();
    QVERIFY(QFile::remove(gate));
    QVERIFY(wait_for_end(*holder, 30000));
    holder.reset();
    ReadROMThread dump;
    QVERIFY(harness.run(dump, dump_request(dir.filePath("dump.ws"), 8)));
    QCOMPARE(harness.result().outcome, JobOutcome::Success);
    QVERIFY(read_file(dir.filePath("dump.ws")) == rom.right(8 * kBank));
}

// CMD.CMD cannot be opened for writing after the first piece's read: the
// pieces after the first must not be read as copies of its reply. The old
// file stays, nothing half-read is left.
void DeviceSafetyTest::unwritableCommandFileNeverGivesAStaleReply()
{
    QTemporaryDir dir;
    CartEmu emu = CartEmu::withRomAndSave(dir.path(), patterned(8 * kBank, 33), patterned(32768, 33),
                                          {"--commands-writable", QString::number(kCommandFileShutAtTheSecondPiece)});
    START(emu);
    const QString out = dir.filePath("save.sav");
    QVERIFY(write_file(out, "an older save"));

    ReadRamThread read;
    JobHarness harness;
    QVERIFY(harness.run(read, save_read(out)));
    QCOMPARE(harness.record().lines.last(), QString("Lost the connection to the device."));
    const JobResult &result = harness.result();
    QCOMPARE(result.outcome, JobOutcome::DeviceLost);
    QCOMPARE(result.banksDone, 0);
    QVERIFY(result.partialFile.isEmpty());
    QCOMPARE(read_file(out), QByteArray("an older save"));
    QCOMPARE(entries(dir.path()), (QStringList{"cart.ws", "save.sav", "sram.bin"}));
}

void DeviceSafetyTest::filesOnTheReaderAreRefused_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("file");  // in the device's mount
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("says");
    const QString input = " is on the cartridge reader itself; copy it to your computer first.";
    const QString output = " is on the cartridge reader itself; choose a file on your computer.";
    QTest::newRow("Dump") << "Dump"
                          << "game.ws" << int(JobOutcome::OutputOnDevice) << output;
    QTest::newRow("Read RAM") << "Read RAM"
                              << "game.sav" << int(JobOutcome::OutputOnDevice) << output;
    QTest::newRow("FLASH") << "FLASH"
                           << "DUMP.ROM" << int(JobOutcome::InputOnDevice) << input;
    QTest::newRow("Write RAM") << "Write RAM"
                               << "K-DRIVER.DMP" << int(JobOutcome::InputOnDevice) << input;
}

// Every job's file on the reader's own drive, which the window's dialogs
// offer like any other: refused once the device is found, before the
// cartridge changes.
void DeviceSafetyTest::filesOnTheReaderAreRefused()
{
    QFETCH(QString, job);
    QFETCH(QString, file);
    QFETCH(int, outcome);
    QFETCH(QString, says);
    // A flash cartridge with a save: every job gets as far as its file.
    CartEmu emu({"--demo"});
    START(emu);
    const QString chosen = QString::fromStdString(emu.mountPoint()) + "/" + file;

    JobHarness harness;
    QVERIFY(run_job(harness, job, chosen));
    QCOMPARE(harness.record().endings, QList<int>{0});
    QCOMPARE(harness.result().outcome, JobOutcome(outcome));
    QVERIFY2(harness.record().lines.contains(chosen + says), qPrintable(harness.record().lines.join('\n')));
    const std::string log = emu.readLog();
    QCOMPARE(countLines(log, "write_bus addr=0x20AAA len=2 value=0x0080"), 0);  // the erase
    QCOMPARE(countLines(log, "sram_write"), 0);
    QCOMPARE(countLines(log, "0xC0001"), 0);  // not even a backup began
}

void DeviceSafetyTest::eraseWaitEndsWhenTheDeviceGoes_data()
{
    QTest::addColumn<bool>("unmount");
    QTest::newRow("unplugged") << false;
    // Unmounted between the device check and the create of the first poll's
    // command: the create lands in the bare directory.
    QTest::newRow("unmounted") << true;
}

// The erase never ends by itself; the device going away must end the wait at
// once (not at the limit), and no command may stay in the bare directory.
void DeviceSafetyTest::eraseWaitEndsWhenTheDeviceGoes()
{
    QFETCH(bool, unmount);
    QTemporaryDir dir;
    QStringList options = {"--flash", "0x04:0x0C", "--erase-never"};
    if (!unmount)
        options << "--unplug-after" << QString::number(kUnplugAtTheThirdErasePoll);
    CartEmu emu(options);
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 34)));

    WriteFlashThread flash;
    // Far beyond the run's guard below: a run that waited for the limit
    // would not end in it.
    flash.eraseLimitMs = 600000;
    WriteFlashRequest request;
    request.fileName = dir.filePath("game.wsc");
    request.fileSize = 8 * kBank;
    request.verify = true;
    // The run is given a session whose seam, on the job's thread, unmounts
    // the device at the first read of the erase status.
    DeviceSession::Seams seams;
    seams.beforeCommandFile = [&](const uint8_t *sectors, int) {
        if (sectors[1] == 0x0A && sectors[2] == 0x05 && emu.pid() > 0)
            emu.stopEmulator();
    };
    DeviceSession watched(print_firmware_line, seams);
    if (unmount) {
        QCOMPARE(watched.open(), DeviceTaken::Ready);
        request.session = &watched;
    }
    JobHarness harness;
    const bool ended = harness.run(flash, request, 60000);
    QVERIFY(ended);
    QVERIFY(harness.record().lines.contains("Lost the connection to the device."));
    QCOMPARE(harness.record().endings, QList<int>{0});
    const JobResult &result = harness.result();
    QCOMPARE(result.closingLines, QStringList{"The chip may be partly erased."});
    QCOMPARE(result.outcome, JobOutcome::DeviceLost);
    QCOMPARE(result.phase, JobPhase::Erasing);
    QVERIFY(!result.chipErased);
    if (unmount) {
        QVERIFY(!emu.isMounted());
        QVERIFY(QDir(QString::fromStdString(emu.mountPoint())).isEmpty());
    }
}

void DeviceSafetyTest::saveWriteStoppedPartWaySaysHowFarItGot()
{
    QTemporaryDir dir;
    CartEmu emu = saveCart(dir, 36, kUnplugAtTheThirdBankWritten);
    START(emu);
    QVERIFY(write_file(dir.filePath("save.sav"), patterned(4 * kBank, 36)));

    WriteRamThread write;
    JobHarness harness;
    QVERIFY(harness.run(write, save_write(dir.filePath("save.sav"), false)));
    QCOMPARE(harness.record().lines.last(), QString("Lost the connection to the device."));
    const JobResult &result = harness.result();
    QCOMPARE(result.closingLines, QStringList{"2 of 4 banks of the save were written."});
    QCOMPARE(result.outcome, JobOutcome::DeviceLost);
    QCOMPARE(result.banksDone, 2);
    QCOMPARE(result.banksTotal, 4);
}

// Gone during the check: every bank was written, so the line says so and
// where the backup is, and that the check failed at bank 1.
void DeviceSafetyTest::saveWriteLostInItsCheckSaysTheSaveWasWritten()
{
    QTemporaryDir dir;
    CartEmu emu = saveCart(dir, 37, kUnplugInTheCheckOfBank1);
    START(emu);
    QVERIFY(write_file(dir.filePath("save.sav"), patterned(4 * kBank, 37)));

    WriteRamThread write;
    JobHarness harness;
    QVERIFY(harness.run(write, save_write(dir.filePath("save.sav"), true)));
    const JobResult &result = harness.result();
    QCOMPARE(result.outcome, JobOutcome::DeviceLost);
    QCOMPARE(result.phase, JobPhase::Checking);
    QCOMPARE(result.banksDone, 4);
    QCOMPARE(result.closingLines, QStringList{"The save was written, but its check failed at 0x010000: the backup is "
                                              "at "
                                              + QDir::toNativeSeparators(result.backupFile) + "."});
}

QTEST_MAIN(DeviceSafetyTest)
#include "test_device_safety.moc"
