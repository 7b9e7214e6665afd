// The main window around a running job, against the emulator: Esc never
// closes it, closing asks first and waits for the stopped job, Cancel's two
// steps during the erase, the page's end stops a dump, and a job started
// right after the previous run's last report is not lost.
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include "cart_emu.h"
#include "jobs/read_rom_thread.h"
#include "jobs/write_flash_thread.h"
#include "qtest_start.h"
#include "test_images.h"
#include "ui/console_view.h"
#include "ui/setting_wsc.h"
#include "ui/tab_dialog.h"
#include "workbench_driver.h"

namespace {

// Answers the close question as told and remembers what it was asked.
class PresetAnswer : public CloseQuestion
{
public:
    explicit PresetAnswer(bool stop) : stop_(stop) {}
    QStringList texts;
    bool stopAndClose(QWidget *, const QString &, const QString &text) override
    {
        texts << text;
        return stop_;
    }

private:
    bool stop_;
};

// Notes, when the window hides, whether every job's run() had returned by then.
class HideWatcher : public QObject
{
public:
    explicit HideWatcher(TabDialog *window) : window_(window) { window->installEventFilter(this); }
    bool hidden = false;
    bool jobsEndedFirst = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Hide) {
            hidden = true;
            jobsEndedFirst = true;
            for (QThread *job : window_->workbench->jobs())
                jobsEndedFirst = jobsEndedFirst && !job->isRunning();
        }
        return false;
    }

private:
    TabDialog *window_;
};

void pressEscape(TabDialog &window)
{
    QWidget *target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, Qt::Key_Escape);
}

}  // namespace

class WindowJobTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { qunsetenv("CARTKIT_DEVICE"); }

    void escapeNeverCloses()
    {
        QTemporaryDir dir;
        const QByteArray rom = patterned(8 * kBank, 7);
        CartEmu emu = CartEmu::withRom(dir.path(), rom, {"--command-delay-ms", "50"});
        START(emu);

        TabDialog window(nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        pressEscape(window);
        QVERIFY(window.isVisible());

        WorkbenchDriver bench(window.workbench);
        bool escaped = false;
        bench.onProgress = [&](int, int) {
            if (!escaped) {
                escaped = true;
                pressEscape(window);
            }
        };
        QVERIFY(bench.run(window.workbench->dumpButton, dir.filePath("dump.ws")));
        QVERIFY(escaped);
        QVERIFY(window.isVisible());
        QCOMPARE(bench.report.outcomes, QList<int>{1});
        QVERIFY(read_file(dir.filePath("dump.ws")) == rom);

        // The window still closes the usual way, without a question when idle.
        auto *answer = new PresetAnswer(true);
        window.setCloseQuestion(answer);
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        QVERIFY(answer->texts.isEmpty());
    }

    void closeDuringJob_data()
    {
        QTest::addColumn<bool>("flash");
        QTest::addColumn<bool>("stop");
        QTest::newRow("dump, stop") << false << true;
        QTest::newRow("dump, keep going") << false << false;
        // Closed during the erase, which a stop lets end.
        QTest::newRow("flash, stop") << true << true;
    }

    void closeDuringJob()
    {
        QFETCH(bool, flash);
        QFETCH(bool, stop);
        QTemporaryDir dir;
        // The dump's cartridge, or the flash write's image.
        const QByteArray rom = patterned(8 * kBank, 9);
        CartEmu emu = flash ? CartEmu({"--flash", "0x04:0x0C", "--erase-ms", "1500"})
                            : CartEmu::withRom(dir.path(), rom, {"--command-delay-ms", "100"});
        START(emu);
        if (flash)
            QVERIFY(write_file(dir.filePath("game.wsc"), rom));

        TabDialog window(nullptr);
        auto *answer = new PresetAnswer(stop);
        window.setCloseQuestion(answer);
        HideWatcher watcher(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TabWSC *page = window.workbench;
        WorkbenchDriver bench(page);
        bool running = false;
        bench.onProgress = [&](int, int) { running = true; };
        bench.chooser->answer = dir.filePath(flash ? "game.wsc" : "dump.ws");
        (flash ? page->flashButton : page->dumpButton)->click();
        QTRY_VERIFY_WITH_TIMEOUT(running, 30000);

        QVERIFY(!window.close());
        QCOMPARE(answer->texts.size(), 1);
        QCOMPARE(answer->texts[0].contains("partly written"), flash);
        QVERIFY(window.isVisible());

        if (!stop) {
            QVERIFY(bench.waitForOutcome());
            QCOMPARE(bench.report.outcomes, QList<int>{1});
            QVERIFY(window.isVisible());
            QVERIFY(read_file(dir.filePath("dump.ws")) == rom);
            return;
        }
        QVERIFY(page->console->toPlainText().contains("Stopping the transfer."));
        // Only the erase's wait has a second step, which Cancel then offers.
        QCOMPARE(page->cancelButton->isEnabled(), flash);
        QCOMPARE(page->cancelButton->text(), QString(flash ? "Stop waiting" : "Cancel"));
        // A second close while stopping asks nothing and changes nothing.
        QVERIFY(!window.close());
        QCOMPARE(answer->texts.size(), 1);

        QTRY_VERIFY_WITH_TIMEOUT(watcher.hidden, 60000);
        QVERIFY(watcher.jobsEndedFirst);
        QCOMPARE(bench.report.outcomes, QList<int>{0});
        EXPECT_OUTCOME(bench, ">Operation failure.");
        if (flash) {  // stopped after the erase, before the whole image went in
            QVERIFY(bench.report.lines.contains("Eraseing rewriteable cartridge, please wait."));
            QVERIFY(countLines(emu.readLog(), "flash_stable") < 8 * 132);
        }
    }

    void stopBeforeErase_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("Cancel") << false;
        QTest::newRow("stop from the close question") << true;
    }

    // The flash job is held as it starts (before identifying the chip) until
    // the stop has been asked for: the erase must then never be sent.
    void stopBeforeErase()
    {
        QFETCH(bool, byClosing);
        QTemporaryDir dir;
        QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 5)));
        CartEmu emu({"--flash", "0x04:0x0C"});
        START(emu);

        TabDialog window(nullptr);
        window.setCloseQuestion(new PresetAnswer(true));
        HideWatcher watcher(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TabWSC *page = window.workbench;
        WorkbenchDriver bench(page);
        PhaseHold preparing(page->writeFlashThread, JobPhase::Preparing);

        bench.chooser->answer = dir.filePath("game.wsc");
        page->flashButton->click();
        QVERIFY(preparing.reached());
        if (byClosing)
            QVERIFY(!window.close());
        else
            page->cancelButton->click();
        QCOMPARE(page->progressBar->format(), QString("Stopping…"));
        preparing.release();

        if (byClosing)
            QTRY_VERIFY_WITH_TIMEOUT(watcher.hidden, 30000);
        else
            QVERIFY(bench.waitForOutcome());
        QTRY_COMPARE_WITH_TIMEOUT(bench.report.outcomes, QList<int>{0}, 30000);
        const std::string log = emu.readLog();
        QCOMPARE(countLines(log, "write_bus addr=0x20AAA len=2 value=0x0080"), 0);
        QCOMPARE(countLines(log, "flash_"), 0);
        QVERIFY(!bench.report.lines.contains("Eraseing rewriteable cartridge, please wait."));
        // The outcome, then why: the user's stop and the cartridge untouched.
        const QStringList lines = bench.consoleLines();
        const int outcome = lines.lastIndexOf(">Operation failure.");
        QVERIFY(outcome >= 0);
        QCOMPARE(lines.value(outcome + 1),
                 QString("You stopped the flash write before the erase: nothing on the cartridge was changed."));
        QCOMPARE(page->progressBar->format(), QString("%p%"));
    }

    void cancelOffersToStopWaitingDuringTheErase_data()
    {
        QTest::addColumn<QStringList>("erase");
        QTest::addColumn<bool>("stopTwice");
        QTest::addColumn<int>("polls");
        QTest::addColumn<bool>("erased");
        QTest::addColumn<QString>("state");
        // The gate holds the erase until the second poll has been answered.
        QTest::newRow("a stop waits for the erase")
            << QStringList{"--erase-gate", "@gate", "--erase-ms", "0"} << false << 3 << true
            << "You stopped the flash write: the chip was erased and now holds 0 of the 8 banks of the image.";
        // No poll follows the second stop: the wait ends at once.
        QTest::newRow("a second stop ends the wait")
            << QStringList{"--erase-never"} << true << 2 << false
            << "You stopped waiting, but the erase was started and did not finish: the chip may be partly erased and "
               "still busy; unplug the device before the next try.";
    }

    // During the erase Cancel's first press lets the erase end, and Cancel
    // then offers to stop waiting, which its second press does; once the run
    // has ended it is a spent Cancel again.
    void cancelOffersToStopWaitingDuringTheErase()
    {
        QFETCH(QStringList, erase);
        QFETCH(bool, stopTwice);
        QFETCH(int, polls);
        QFETCH(bool, erased);
        QFETCH(QString, state);
        QTemporaryDir dir;
        const QString gate = dir.filePath("gate");
        QVERIFY(write_file(gate, "shut"));
        erase.replaceInStrings("@gate", gate);
        CartEmu emu(QStringList{"--flash", "0x04:0x0C"} + erase);
        START(emu);
        QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 4)));

        WorkbenchDriver bench;
        // Short of the 80 s, so that a wait nothing ends fails soon.
        const int limit = 30000;
        bench.page->writeFlashThread->eraseLimitMs = limit;
        QPushButton *cancel = bench.page->cancelButton;
        int poll = 0;
        QString offered;
        QString offeredTip;
        bool offerEnabled = false;
        bench.pauseAtProgress([&](int, int max) {
            if (max != limit)
                return;
            if (++poll == 1) {
                cancel->click();
                offered = cancel->text();
                offeredTip = cancel->toolTip();
                offerEnabled = cancel->isEnabled();
            } else if (poll == 2 && stopTwice) {
                cancel->click();
            } else if (poll == 2) {
                QVERIFY(QFile::remove(gate));
            }
        });
        QVERIFY(bench.run(bench.page->flashButton, dir.filePath("game.wsc")));
        QCOMPARE(offered, QString("Stop waiting"));
        QVERIFY(offerEnabled);
        QVERIFY(offeredTip.contains("partly erased"));
        QCOMPARE(countLines(emu.readLog(), "read_word"), polls);
        QCOMPARE(bench.report.outcomes, QList<int>{0});
        EXPECT_OUTCOME(bench, ">Operation failure.");
        QCOMPARE(bench.closingLines(), QStringList{state});
        QCOMPARE(bench.page->writeFlashThread->result().chipErased, erased);
        QCOMPARE(cancel->text(), QString("Cancel"));
        QVERIFY(!cancel->isEnabled());
    }

    // A Cancel while programming is spent at once: only the erase's wait has a
    // second step to offer.
    void cancelWhileProgrammingOffersNothingMore()
    {
        QTemporaryDir dir;
        CartEmu emu({"--flash", "0x04:0x0C", "--erase-ms", "0"});
        START(emu);
        QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 4)));

        WorkbenchDriver bench;
        QString text;
        bool enabled = true;
        int phase = 0;  // counts the (0, 1) markers: erase, programming
        bench.pauseAtProgress([&](int ile, int max) {
            if (ile == 0 && max == 1)
                ++phase;
            else if (ile == 2 * kBank && phase == 2 && text.isEmpty()) {
                bench.page->cancelButton->click();
                text = bench.page->cancelButton->text();
                enabled = bench.page->cancelButton->isEnabled();
            }
        });
        QVERIFY(bench.run(bench.page->flashButton, dir.filePath("game.wsc")));
        EXPECT_OUTCOME(bench, ">Operation failure.");
        QCOMPARE(text, QString("Cancel"));
        QVERIFY(!enabled);
        QCOMPARE(bench.closingLines(),
                 QStringList{"You stopped the flash write: the chip was erased and now holds 2 of "
                             "the 8 banks of the image."});
    }

    // Closing the window during a dump: the page's end stops the job, which
    // keeps what it read as the incomplete file and closes it.
    void closingWindowStopsDump()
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

    // The job's thread is held just after its last report until the page has
    // reacted to it by starting the same job again.
    void restartRightAfterLastReport()
    {
        QTemporaryDir dir;
        const QByteArray rom = patterned(8 * kBank, 11);
        CartEmu emu = CartEmu::withRom(dir.path(), rom);
        START(emu);

        WorkbenchDriver bench;
        ReadROMThread *job = bench.page->readRomThread;
        QSemaphore restarted;
        bool first = true;
        QObject::connect(
            job, &ReadROMThread::error, bench.page,
            [&](int) {
                if (!first)
                    return;
                first = false;
                bench.chooser->answer = dir.filePath("second.ws");
                bench.page->dumpButton->click();
                restarted.release();
            },
            Qt::QueuedConnection);
        bool held = false;
        QObject::connect(
            job, &ReadROMThread::error, job,
            [&](int) {
                if (!held) {
                    held = true;
                    restarted.tryAcquire(1, 1000);
                }
            },
            Qt::DirectConnection);

        bench.chooser->answer = dir.filePath("first.ws");
        bench.page->dumpButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(bench.report.outcomes.size(), 2, 30000);
        QCOMPARE(bench.report.outcomes, (QList<int>{1, 1}));
        QVERIFY(job->wait(30000));
        QVERIFY(read_file(dir.filePath("first.ws")) == rom);
        QVERIFY(read_file(dir.filePath("second.ws")) == rom);
        QVERIFY(bench.page->dumpButton->isEnabled());
    }
};

QTEST_MAIN(WindowJobTest)
#include "window_job_test.moc"
