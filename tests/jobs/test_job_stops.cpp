// A run's stop, for each job against the emulator: one that comes before the
// run begins ends it before anything is sent to the device; one is enough;
// and one meant for a run that has ended never ends the next run of the
// same job.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "cart/game_header.h"
#include "cart_emu.h"
#include "job_harness.h"
#include "job_test_support.h"
#include "jobs/read_ram_thread.h"
#include "jobs/read_rom_thread.h"
#include "jobs/write_flash_thread.h"
#include "jobs/write_ram_thread.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "test_files.h"
#include "test_images.h"

namespace {

constexpr int kBanks = 2;  // of every transfer

// The four jobs, kept across runs as the window keeps them.
struct Jobs {
    ReadROMThread dump;
    ReadRamThread saveRead;
    WriteRamThread saveWrite;
    WriteFlashThread flash;
};

// How the stop comes before the run: with the request, or by canceled()
// once the thread is there but before the run begins.
enum class EarlyStop { None, WithRequest, BeforeRunBegins };

// A run of the job named (dump, save read, save write, flash) with file, of
// kBanks banks, its later reads and checks on; stop is its token.
bool run_named(JobHarness &harness, Jobs &jobs, const QString &job, const QString &file, const StopToken &stop,
               EarlyStop early)
{
    if (early == EarlyStop::WithRequest)
        stop.stop();
    const auto go = [&](auto &thread, auto request) {
        request.fileName = file;
        request.stop = stop;
        if (early != EarlyStop::BeforeRunBegins)
            return harness.run(thread, request);
        return harness.runHeldAtStart(thread, request, [&thread] { thread.canceled(); });
    };
    if (job == "dump") {
        ReadRomRequest request;
        request.dumpSize = kBanks * kBank;
        request.passes = 2;
        return go(jobs.dump, request);
    }
    if (job == "save read") {
        ReadRamRequest request;
        request.saveSize = kBanks * kBank;
        request.saveType = RAM_SRAM;
        return go(jobs.saveRead, request);
    }
    if (job == "save write") {
        WriteRamRequest request;
        request.fileSize = kBanks * kBank;
        request.verify = true;
        return go(jobs.saveWrite, request);
    }
    WriteFlashRequest request;
    request.fileSize = kBanks * kBank;
    request.verify = true;
    return go(jobs.flash, request);
}

// The cartridge the job works on: a flash chip for the flash job, else a
// mask ROM with 256 KiB of SRAM.
CartEmu cartridge_for(const QString &job, const QTemporaryDir &dir)
{
    if (job == "flash")
        return CartEmu({"--flash", "0x04:0x0C"});
    return CartEmu::withRom(dir.path(), patterned(8 * kBank, 61), {"--sram", "262144"});
}

bool writes(const QString &job)
{
    return job == "save write" || job == "flash";
}

}  // namespace

class JobStopsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void stopBeforeTheRunBeginsSendsNothing_data();
    void stopBeforeTheRunBeginsSendsNothing();
    void oneStopEndsTheRunAndNoneTheNext_data();
    void oneStopEndsTheRunAndNoneTheNext();

private:
    std::unique_ptr<PrivateUserFolders> folders;
};

void JobStopsTest::init()
{
    qunsetenv("CARTKIT_DEVICE");
    folders = std::make_unique<PrivateUserFolders>();
}

void JobStopsTest::stopBeforeTheRunBeginsSendsNothing_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<int>("early");
    QTest::addColumn<QStringList>("closing");
    const QStringList dump = {"You stopped the dump. Nothing on the cartridge was changed.", "No file was written."};
    const QStringList saveRead = {"You stopped the save read. Nothing on the cartridge was changed.",
                                  "No file was written."};
    const QStringList saveWrite = {"Nothing was written to the cartridge."};
    const QStringList flash = {"You stopped the flash write before the erase: nothing on the cartridge was changed."};
    const auto rows = [](const char *name, const QString &job, const QStringList &closing) {
        QTest::addRow("%s, with the request", name) << job << int(EarlyStop::WithRequest) << closing;
        QTest::addRow("%s, Cancel before the run begins", name) << job << int(EarlyStop::BeforeRunBegins) << closing;
    };
    rows("dump", "dump", dump);
    rows("save read", "save read", saveRead);
    rows("save write", "save write", saveWrite);
    rows("flash", "flash", flash);
}

void JobStopsTest::stopBeforeTheRunBeginsSendsNothing()
{
    QFETCH(QString, job);
    QFETCH(int, early);
    QFETCH(QStringList, closing);
    QTemporaryDir dir;
    CartEmu emu = cartridge_for(job, dir);
    START(emu);
    const QString file = dir.filePath("image.bin");
    if (writes(job))
        QVERIFY(write_file(file, patterned(kBanks * kBank, 62)));

    Jobs jobs;
    JobHarness harness;
    QVERIFY(run_named(harness, jobs, job, file, StopToken(), EarlyStop(early)));
    const JobRecord &record = harness.record();
    QCOMPARE(record.result.outcome, JobOutcome::Cancelled);
    QCOMPARE(record.result.closingLines, closing);
    QCOMPARE(record.phases, QList<JobPhase>{JobPhase::Preparing});
    QCOMPARE(record.endings, QList<int>{0});
    QCOMPARE(record.result.cartridge, CartridgeChange::None);
    QVERIFY(record.result.writtenFile.isEmpty());
    // Not even the device's init: the run never looked for it.
    QCOMPARE(countLines(emu.readLog(), "OK "), 0);
    if (!writes(job)) {
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(file + ".part"));
    }
}

void JobStopsTest::oneStopEndsTheRunAndNoneTheNext_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<int>("cartridge");  // the first run's CartridgeChange
    QTest::newRow("dump") << "dump" << int(CartridgeChange::None);
    QTest::newRow("save read") << "save read" << int(CartridgeChange::None);
    QTest::newRow("save write") << "save write" << int(CartridgeChange::Partial);
    QTest::newRow("flash") << "flash" << int(CartridgeChange::Partial);
}

// One Cancel after the first bank ends the run right there; Cancel again
// once it has ended reaches that run's token only, and the next run of the
// same job, with a request of its own, goes to its end.
void JobStopsTest::oneStopEndsTheRunAndNoneTheNext()
{
    QFETCH(QString, job);
    QFETCH(int, cartridge);
    QTemporaryDir dir;
    CartEmu emu = cartridge_for(job, dir);
    START(emu);
    const QString file = dir.filePath("image.bin");
    if (writes(job))
        QVERIFY(write_file(file, patterned(kBanks * kBank, 63)));

    Jobs jobs;
    JobHarness stopped;
    stopped.stopAt({JobPhase::Transferring, 1});
    QVERIFY(run_named(stopped, jobs, job, file, StopToken(), EarlyStop::None));
    QCOMPARE(stopped.result().outcome, JobOutcome::Cancelled);
    QCOMPARE(stopped.result().banksDone, 1);
    QCOMPARE(int(stopped.result().cartridge), cartridge);
    for (JobThread *ended :
         std::initializer_list<JobThread *>{&jobs.dump, &jobs.saveRead, &jobs.saveWrite, &jobs.flash})
        ended->canceled();

    JobHarness next;
    QVERIFY(run_named(next, jobs, job, file, StopToken(), EarlyStop::None));
    QVERIFY2(next.result().success(), qPrintable(next.record().lines.join('\n')));
    QCOMPARE(next.result().banksDone, kBanks);
    QCOMPARE(next.result().cartridge, writes(job) ? CartridgeChange::Whole : CartridgeChange::None);
    QCOMPARE(next.result().writtenFile, writes(job) ? QString() : file);
    QCOMPARE(next.record().endings, QList<int>{1});
}

QTEST_GUILESS_MAIN(JobStopsTest)
#include "test_job_stops.moc"
