// The window and a second user of the device: while the window's job holds
// it, a second window and the real command-line binary are refused; while the
// command line holds it, the window refuses before its file dialog. The
// device is the emulator.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "cart_emu.h"
#include "jobs/read_rom_thread.h"
#include "qtest_start.h"
#include "run_program.h"
#include "test_images.h"
#include "ui/setting_wsc.h"
#include "workbench_driver.h"

namespace {

QProcess *startCli(const CartEmu &emu, const QStringList &args)
{
    auto *cli = new QProcess;
    start_program(*cli, CARTKIT_CLI, QStringList{"--device", QString::fromStdString(emu.mountPoint())} + args);
    return cli;
}

}  // namespace

class WindowDeviceUseTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { qunsetenv("CARTKIT_DEVICE"); }
    void secondUseIsRefusedWhileAJobHoldsTheDevice();
    void jobIsRefusedWhileAnotherProgramHoldsTheDevice();
};

// The dump holds the device: the CLI's info and a second window's Info are
// refused before either sends a command, and the dump comes out byte-exact.
void WindowDeviceUseTest::secondUseIsRefusedWhileAJobHoldsTheDevice()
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
void WindowDeviceUseTest::jobIsRefusedWhileAnotherProgramHoldsTheDevice()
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

QTEST_MAIN(WindowDeviceUseTest)
#include "window_device_use_test.moc"
