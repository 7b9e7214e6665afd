// Nothing lost, nothing corrupted: one user of the device at a time, device
// loss noticed at once, a cancel honoured right after the erase, and the
// result each job leaves for the front ends. Jobs run from the workbench, a
// second user is the real command-line binary, the device is the emulator.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>


#include "channel.h"
#include "device_session.h"
#include "cart_emu.h"
#include "read_ram_thread.h"
#include "read_rom_thread.h"
#include "setting_wsc.h"
#include "workbench_driver.h"
#include "write_flash_thread.h"
#include "write_ram_thread.h"
#include "test_images.h"
#include "qtest_start.h"
#include "run_program.h"

namespace {

QProcess *startCli(const CartEmu &emu, const QStringList &args)
{
    auto *cli = new QProcess;
    start_program(*cli, CARTKIT_CLI, QStringList{"--device", QString::fromStdString(emu.mountPoint())} + args);
    return cli;
}

// Where a fault is placed, in commands sent before it, from the emulator's
// log. The window's hand-over sends its init and the reset before its header
// read; its job works on that session and sends no init of its own.
constexpr int kHandOverCommands = 2;
constexpr int kBankCommands = 2;          // a save bank written: its select and its frames
constexpr int kSaveBankReadCommands = 9;  // a select and 8 piece reads
constexpr int kSaveBackupCommands = 10 * 4 * kSaveBankReadCommands;  // a 256 KiB save read ten times

QStringList unplug_after(int commands)
{
    return {"--unplug-after", QString::number(commands)};
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class DeviceSafetyTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { qunsetenv("CARTKIT_DEVICE"); }
    void secondUseIsRefusedWhileAJobHoldsTheDevice();
    void aSessionServesTheOneRunItWasGivenTo();
    void jobIsRefusedWhileAnotherProgramHoldsTheDevice();
    void unwritableCommandFileNeverGivesAStaleReply();
    void eraseWaitEndsWhenTheDeviceGoes_data();
    void eraseWaitEndsWhenTheDeviceGoes();
    void cancelDuringEraseStopsBeforeTheFirstBank();
    void saveWriteStoppedPartWaySaysHowFarItGot();
    void saveWriteLostInItsCheckSaysTheSaveWasWritten();
};

// The dump holds the device: the CLI's info and a second window's Info are
// refused before either sends a command, and the dump comes out byte-exact.
void DeviceSafetyTest::secondUseIsRefusedWhileAJobHoldsTheDevice()
{
    QTemporaryDir dir;
    const QByteArray rom = patterned(8 * kBank, 31);
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);

    WorkbenchDriver bench;
    WorkbenchDriver other;
    bool tried = false;
    QString cliError;
    int cliStatus = -1;
    // The dump waits at its second bank while both try.
    bench.pauseAtProgress([&](int ile, int) {
        if (ile != 2 * kBank || tried)
            return;
        tried = true;
        other.page->infoButton->click();
        QProcess *cli = startCli(emu, {"info"});
        const bool ended = wait_for_end(*cli, 30000) && cli->error() != QProcess::FailedToStart;
        cliStatus = ended && cli->exitStatus() == QProcess::NormalExit ? cli->exitCode() : -1;
        cliError = QString::fromLocal8Bit(cli->readAllStandardError());
        delete cli;
    });
    const QString out = dir.filePath("dump.ws");
    QVERIFY(bench.run(bench.page->dumpButton, out));

    QVERIFY(tried);
    QCOMPARE(cliStatus, 1);
    QVERIFY2(cliError.contains("The device is in use by another program"), qPrintable(cliError));
    QVERIFY(other.consoleLines().contains("The device is in use by another program."));
    // The dump's hand-over's (its init, and the reset before its header read),
    // which its job uses, and no other command.
    QCOMPARE(countLines(emu.readLog(), "OK init"), 1);
    QCOMPARE(countLines(emu.readLog(), "write_bus"), 1);
    QCOMPARE(bench.page->readRomThread->result().outcome, JobOutcome::Success);
    QVERIFY(read_file(out) == rom);
}

// A command-line dump holds the device: a job from the window is refused and
// sends nothing; once that program is killed, its lock is gone with it.
// A run given a session works on it and initialises nothing itself; the
// job's next run, given none, opens one of its own, and lets the device go
// when it ends.
void DeviceSafetyTest::aSessionServesTheOneRunItWasGivenTo()
{
    QTemporaryDir dir;
    const QByteArray rom = patterned(8 * kBank, 38);
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);
    ReadROMThread job;
    ReadRomRequest request;
    request.dumpSize = 8 * kBank;
    request.passes = 1;
    {
        DeviceSession given;
        QCOMPARE(given.open(), DeviceTaken::Ready);
        request.fileName = dir.filePath("given.ws");
        request.session = &given;
        job.start(request);
        QVERIFY(job.wait(60000));
        QCOMPARE(job.result().outcome, JobOutcome::Success);
        QCOMPARE(countLines(emu.readLog(), "OK init"), 1);
    }
    request.fileName = dir.filePath("own.ws");
    request.session = nullptr;
    job.start(request);
    QVERIFY(job.wait(60000));
    QCOMPARE(job.result().outcome, JobOutcome::Success);
    QCOMPARE(countLines(emu.readLog(), "OK init"), 2);
    QVERIFY(read_file(dir.filePath("given.ws")) == rom && read_file(dir.filePath("own.ws")) == rom);
    DeviceSession after;
    QCOMPARE(after.open(), DeviceTaken::Ready);
}

void DeviceSafetyTest::jobIsRefusedWhileAnotherProgramHoldsTheDevice()
{
    QTemporaryDir dir;
    const QByteArray rom = patterned(64 * kBank, 32);
    // The CLI's first command waits at this gate, with the device held, until
    // the window's job has been refused.
    const QString gate = dir.filePath("gate");
    QVERIFY(write_file(gate, "held"));
    CartEmu emu = CartEmu::withRom(dir.path(), rom, {"--hold-while", gate});
    START(emu);

    QProcess *holder = startCli(emu, {"dump", dir.filePath("cli.ws"), "--size", "32Mb"});
    QVERIFY(holder->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(countLines(emu.readLog(), "HELD") == 1, 30000);

    WorkbenchDriver bench;
    bench.pick(bench.page->setting->ramTypeBox, "SRAM");
    // Refused before the file dialog, with the reason and what to do.
    QVERIFY(!bench.press(bench.page->readRamButton, dir.filePath("save.sav")));
    QCOMPARE(bench.consoleLines().mid(bench.consoleLines().size() - 2),
             (QStringList{"The device is in use by another program.",
                          "Nothing was sent to it. Try again when that program has finished with it."}));
    QCOMPARE(bench.chooser->captions, QStringList());
    QCOMPARE(countLines(emu.readLog(), "OK "), 0);  // the held command has not run yet
    QVERIFY(!QFile::exists(dir.filePath("save.sav")));

    // Killed while its command is held, it ends once the emulator lets go.
    holder->kill();
    QVERIFY(QFile::remove(gate));
    QVERIFY(wait_for_end(*holder, 30000));
    delete holder;
    QVERIFY(bench.run(bench.page->dumpButton, dir.filePath("dump.ws")));
    QCOMPARE(bench.page->readRomThread->result().outcome, JobOutcome::Success);
    QVERIFY(read_file(dir.filePath("dump.ws")) == rom.right(8 * kBank));
}

// CMD.CMD cannot be opened for writing from the 5th command on (the
// hand-over's init and the reset before its header read, which the job's run
// uses, bank select, piece 0 ran): the pieces after the first must not be read
// as copies of its reply. The old file stays, nothing half-read is left.
void DeviceSafetyTest::unwritableCommandFileNeverGivesAStaleReply()
{
    QTemporaryDir dir;
    CartEmu emu = CartEmu::withRomAndSave(dir.path(), patterned(8 * kBank, 33), patterned(32768, 33),
                                          {"--commands-writable", QString::number(kHandOverCommands + 2)});
    START(emu);
    const QString out = dir.filePath("save.sav");
    QVERIFY(write_file(out, "an older save"));

    WorkbenchDriver bench;
    bench.pick(bench.page->setting->ramTypeBox, "SRAM");
    bench.pick(bench.page->setting->ramSizeBox, "256 Kbit");
    QVERIFY(bench.run(bench.page->readRamButton, out));
    QCOMPARE(bench.report.lines.last(), QString("Lost the connection to the device."));
    const JobResult &result = bench.page->readRamThread->result();
    QCOMPARE(result.outcome, JobOutcome::DeviceLost);
    QCOMPARE(result.banksDone, 0);
    QVERIFY(result.partialFile.isEmpty());
    QCOMPARE(read_file(out), QByteArray("an older save"));
    QCOMPARE(entries(dir.path()), (QStringList{"cart.ws", "save.sav", "sram.bin"}));
}

void DeviceSafetyTest::eraseWaitEndsWhenTheDeviceGoes_data()
{
    QTest::addColumn<bool>("unmount");
    // The hand-over's init and the window's chip check (identification, 6);
    // on that session the job's identification (6) and erase (8), then two
    // polls: the third fails.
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
    const int identification = 6, erase = 8, polls = 2;
    if (!unmount)
        options << unplug_after(1 + identification + identification + erase + polls);
    CartEmu emu(options);
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 34)));

    WorkbenchDriver bench;
    bench.page->writeFlashThread->eraseLimitMs = 600000;
    if (unmount) {
        // On the job's thread: the first read of the erase status is the moment.
        bench.page->deviceSeams().beforeCommandFile = [&](const uint8_t *sectors, int) {
            if (sectors[1] == 0x0A && sectors[2] == 0x05 && emu.pid() > 0)
                emu.stopEmulator();
        };
    }
    QElapsedTimer clock;
    clock.start();
    const bool ended = bench.run(bench.page->flashButton, dir.filePath("game.wsc"), 60000);
    QVERIFY(ended);
    QVERIFY(clock.elapsed() < 60000);
    QVERIFY(bench.report.lines.contains("Lost the connection to the device."));
    QCOMPARE(bench.closingLines(), QStringList{"The chip may be partly erased."});
    const JobResult &result = bench.page->writeFlashThread->result();
    QCOMPARE(result.outcome, JobOutcome::DeviceLost);
    QCOMPARE(result.phase, JobPhase::Erasing);
    QVERIFY(!result.chipErased);
    if (unmount) {
        QVERIFY(!emu.isMounted());
        QVERIFY(QDir(QString::fromStdString(emu.mountPoint())).isEmpty());
    }
}

void DeviceSafetyTest::cancelDuringEraseStopsBeforeTheFirstBank()
{
    QTemporaryDir dir;
    CartEmu emu({"--flash", "0x04:0x0C", "--erase-ms", "400"});
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 35)));

    WorkbenchDriver bench;
    bench.pauseAtProgress([&](int ile, int max) {
        if (ile == 0 && max == 1)  // the erase commands are out
            bench.page->cancelButton->click();
    });
    QVERIFY(bench.run(bench.page->flashButton, dir.filePath("game.wsc")));
    QCOMPARE(bench.report.outcomes, QList<int>{0});
    QCOMPARE(countLines(emu.readLog(), "flash_"), 0);
    QCOMPARE(countLines(emu.readLog(), "OK key"), 0);
    QCOMPARE(bench.closingLines(),
             QStringList{"You stopped the flash write: the chip was erased and now holds 0 of the 8 banks of the image."});
    const JobResult &result = bench.page->writeFlashThread->result();
    QCOMPARE(result.outcome, JobOutcome::Cancelled);
    QVERIFY(result.chipErased);
    QCOMPARE(result.banksDone, 0);
}

void DeviceSafetyTest::saveWriteStoppedPartWaySaysHowFarItGot()
{
    QTemporaryDir dir;
    // The hand-over, the backup, banks 0 and 1 written: then gone.
    CartEmu emu = CartEmu::withRom(dir.path(), with_header(patterned(8 * kBank, 36), 0x02, 0x04),
                                   QStringList{"--sram", "262144"}
                                       + unplug_after(kHandOverCommands + kSaveBackupCommands + 2 * kBankCommands));
    START(emu);
    QVERIFY(write_file(dir.filePath("save.sav"), patterned(4 * kBank, 36)));

    WorkbenchDriver bench;
    QVERIFY(bench.run(bench.page->writeRamButton, dir.filePath("save.sav")));
    QCOMPARE(bench.report.lines.last(), QString("Lost the connection to the device."));
    QCOMPARE(bench.closingLines(), QStringList{"2 of 4 banks of the save were written."});
    const JobResult &result = bench.page->writeRamThread->result();
    QCOMPARE(result.outcome, JobOutcome::DeviceLost);
    QCOMPARE(result.banksDone, 2);
    QCOMPARE(result.banksTotal, 4);
}

// Gone during the check: every bank was written, so the line says so and
// where the backup is, and that the check failed at bank 1.
void DeviceSafetyTest::saveWriteLostInItsCheckSaysTheSaveWasWritten()
{
    QTemporaryDir dir;
    // The hand-over, the backup, all four banks written, bank 0 read back and
    // bank 1 selected: then gone.
    const int checkCommands = kSaveBankReadCommands + 1;
    CartEmu emu = CartEmu::withRom(dir.path(), with_header(patterned(8 * kBank, 37), 0x02, 0x04),
                                   QStringList{"--sram", "262144"}
                                       + unplug_after(kHandOverCommands + kSaveBackupCommands + 4 * kBankCommands
                                                      + checkCommands));
    START(emu);
    QVERIFY(write_file(dir.filePath("save.sav"), patterned(4 * kBank, 37)));

    WorkbenchDriver bench;
    bench.page->setting->verifyBox->setChecked(true);
    QVERIFY(bench.run(bench.page->writeRamButton, dir.filePath("save.sav")));
    const JobResult &result = bench.page->writeRamThread->result();
    QCOMPARE(result.outcome, JobOutcome::DeviceLost);
    QCOMPARE(result.phase, JobPhase::Checking);
    QCOMPARE(result.banksDone, 4);
    QCOMPARE(bench.closingLines(), QStringList{"The save was written, but its check failed at 0x010000: the backup is "
                                               "at " + QDir::toNativeSeparators(result.backupFile) + "."});
}

QTEST_MAIN(DeviceSafetyTest)
#include "test_device_safety.moc"
