// The flash write, driven from the workbench's FLASH button against the emulator.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "cart_emu.h"
#include "setting_wsc.h"
#include "workbench_driver.h"
#include "write_flash_thread.h"
#include "test_images.h"
#include "qtest_start.h"

namespace {

using Pairs = QList<QPair<int, int>>;

// The pairs sent after the erase poll (whose time pairs vary run to run).
Pairs withoutErasePolls(const Pairs &pairs, int eraseLimit = 80000)
{
    Pairs kept;
    for (const auto &pair : pairs)
        if (pair.second != eraseLimit)
            kept.append(pair);
    return kept;
}

const char *const kEraseCommand = "write_bus addr=0x20AAA len=2 value=0x0080";

const QString kStopAfterErase = "The flash write will stop when the erase ends, since stopping now would leave the "
                                "chip partly erased. Stop again to stop waiting now.";

} // namespace

class WriteFlashJobTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { qunsetenv("CARTKIT_DEVICE"); }
    void programsTopBanksAndReadsBack_data();
    void programsTopBanksAndReadsBack();
    void builderFollowsBurnTypeAndSpeed_data();
    void builderFollowsBurnTypeAndSpeed();
    void eraseCompleteAtFirstPoll();
    void timeLimits_data();
    void timeLimits();
    void mismatchFails();
    void refusedImagesLeaveChipUnerased_data();
    void refusedImagesLeaveChipUnerased();
    void inputGoneBeforeErase();
    void inputReplacedDuringTheEraseChangesNothing();
    void cancel_data();
    void cancel();
    void endingsUpToTheEraseSayWhatItLeft_data();
    void endingsUpToTheEraseSayWhatItLeft();
    void stopDuringTheErase_data();
    void stopDuringTheErase();
};

void WriteFlashJobTest::programsTopBanksAndReadsBack_data()
{
    QTest::addColumn<QStringList>("chip");
    QTest::addColumn<int>("banks");
    QTest::addColumn<QString>("romSize");
    QTest::newRow("4 MiB image on a 4 MiB chip") << QStringList{"--flash", "0x20:0xCA"} << 64 << "32 Mb";
    QTest::newRow("16 MiB image from bank 0")
        << QStringList{"--flash", "0x20:0x99", "--flash-size", "16777216", "--flash-class", "0"} << 256 << "128 Mb";
}

void WriteFlashJobTest::programsTopBanksAndReadsBack()
{
    QFETCH(QStringList, chip);
    QFETCH(int, banks);
    QFETCH(QString, romSize);
    QTemporaryDir dir;
    CartEmu emu(chip);
    START(emu);
    const QByteArray image = patterned(banks * kBank, 21);
    QVERIFY(write_file(dir.filePath("game.wsc"), image));

    WorkbenchDriver bench;
    bench.asker->answers = {1};  // "Erase and flash": the 16 MiB chip is not in the table
    bench.page->setting->verifyBox->setChecked(true);
    QVERIFY(bench.run(bench.page->flashButton, dir.filePath("game.wsc")));
    EXPECT_OUTCOME(bench, ">Success!");
    Pairs expected = {{0, 1}, {1, 1}, {0, 1}};
    expected += bankPairs(banks * kBank);
    expected.append({0, 1});
    expected += bankPairs(banks * kBank);
    expected.append({1, 1});
    QCOMPARE(withoutErasePolls(bench.report.progress), expected);
    QCOMPARE(bench.report.lines.size(), 5);
    QCOMPARE(bench.report.lines[0], QString("Eraseing rewriteable cartridge, please wait."));
    QVERIFY(QRegularExpression("^Eraseing finished, time : \\d+S$").match(bench.report.lines[1]).hasMatch());
    QCOMPARE(bench.report.lines[2], QString("Start flashing,please wait"));
    QVERIFY(QRegularExpression("^Flashing finished, time : \\d+S$").match(bench.report.lines[3]).hasMatch());
    QCOMPARE(bench.report.lines[4], QString("Start checking,please wait"));

    // Read it back through a dump of the top banks.
    bench.pick(bench.page->setting->romSizeBox, romSize);
    QVERIFY(bench.run(bench.page->dumpButton, dir.filePath("back.wsc")));
    EXPECT_OUTCOME(bench, ">Success!");
    QVERIFY(read_file(dir.filePath("back.wsc")) == image);
}

void WriteFlashJobTest::builderFollowsBurnTypeAndSpeed_data()
{
    QTest::addColumn<QString>("burnType");
    QTest::addColumn<QStringList>("chip");
    QTest::addColumn<QString>("frames");
    QTest::addColumn<int>("sectorsPerBank");
    const QStringList slow = {"--flash", "0x04:0x0C"};
    const QStringList high = {"--flash", "0x20:0xCA"};
    const QStringList fast = {"--flash", "0x01:0x7E"};
    const QStringList unknownFast = {"--flash", "0x20:0x7E", "--flash-size", "524288", "--flash-class", "2"};
    QTest::newRow("STABLE, fast chip") << "STABLE" << fast << "flash_stable" << 132;
    QTest::newRow("FAST, low-speed chip") << "FAST" << slow << "flash_stable" << 132;
    QTest::newRow("FAST, high-speed chip") << "FAST" << high << "flash_high" << 132;
    QTest::newRow("FAST, fast chip") << "FAST" << fast << "flash_fast" << 137;
    QTest::newRow("FAST, chip outside the table") << "FAST" << unknownFast << "flash_stable" << 132;
}

void WriteFlashJobTest::builderFollowsBurnTypeAndSpeed()
{
    QFETCH(QString, burnType);
    QFETCH(QStringList, chip);
    QFETCH(QString, frames);
    QFETCH(int, sectorsPerBank);
    QTemporaryDir dir;
    CartEmu emu(chip);
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 4)));

    WorkbenchDriver bench;
    bench.asker->answers = {1};  // "Erase and flash" for a chip outside the table
    bench.pick(bench.page->setting->burnTypeBox, burnType);
    bench.page->setting->verifyBox->setChecked(true);
    QVERIFY(bench.run(bench.page->flashButton, dir.filePath("game.wsc")));
    EXPECT_OUTCOME(bench, ">Success!");  // the data landed: verified
    const std::string log = emu.readLog();
    QCOMPARE(countLines(log, ("OK " + frames + " ").toUtf8().constData()), 8 * sectorsPerBank);
    QCOMPARE(countLines(log, "flash_"), 8 * sectorsPerBank);
    QCOMPARE(countLines(log, "refused"), 0);
}

void WriteFlashJobTest::eraseCompleteAtFirstPoll()
{
    QTemporaryDir dir;
    CartEmu emu({"--flash", "0x04:0x0C", "--erase-ms", "0"});
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(kBank, 4)));

    WorkbenchDriver bench;
    QVERIFY(bench.run(bench.page->flashButton, dir.filePath("game.wsc")));
    QCOMPARE(bench.report.progress, (Pairs{{0, 1}, {1, 1}, {0, 1}, {kBank, kBank}, {1, 1}}));
    QCOMPARE(countLines(emu.readLog(), "read_word"), 1);
    EXPECT_OUTCOME(bench, ">Success!");
}

void WriteFlashJobTest::timeLimits_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<int>("eraseLimitMs");
    QTest::addColumn<int>("bankLimitMs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("banksProgrammed");
    QTest::addColumn<QString>("state");
    QTest::newRow("erase never finishes") << QStringList{"--erase-never"} << 300 << 5000
                                          << "Time out. connection is not good." << 0
                                          << "The chip may be partly erased.";
    QTest::newRow("slow bank") << QStringList{"--command-delay-ms", "60", "--erase-ms", "0"} << 80000 << 30
                               << "Time out! Please try stable burn/flash mode!" << 1
                               << "The chip was erased and now holds 1 of the 8 banks of the image.";
}

void WriteFlashJobTest::timeLimits()
{
    QFETCH(QStringList, fault);
    QFETCH(int, eraseLimitMs);
    QFETCH(int, bankLimitMs);
    QFETCH(QString, message);
    QFETCH(int, banksProgrammed);
    QFETCH(QString, state);
    QTemporaryDir dir;
    CartEmu emu(QStringList{"--flash", "0x04:0x0C"} + fault);
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 4)));

    WorkbenchDriver bench;
    bench.page->writeFlashThread->eraseLimitMs = eraseLimitMs;
    bench.page->writeFlashThread->bankLimitMs = bankLimitMs;
    QVERIFY(bench.run(bench.page->flashButton, dir.filePath("game.wsc")));
    QCOMPARE(bench.report.lines.last(), message);
    QCOMPARE(bench.report.outcomes, QList<int>{0});
    QCOMPARE(bench.closingLines(), QStringList{state});
    QCOMPARE(countLines(emu.readLog(), "flash_stable"), banksProgrammed * 132);
    const JobResult &result = bench.page->writeFlashThread->result();
    QCOMPARE(result.outcome, eraseLimitMs < 80000 ? JobOutcome::EraseTimeout : JobOutcome::BankTimeout);
    QCOMPARE(result.banksDone, banksProgrammed);
    if (eraseLimitMs < 80000) {  // the poll showed its time against the limit it gave up at
        const auto last = bench.report.progress[bench.report.progress.size() - 2];
        QCOMPARE(last.second, eraseLimitMs);
        QVERIFY(last.first >= eraseLimitMs);
        // At most 200 polls a second: the gaps between all polls but the
        // last lie within the limit, each at least 5 ms long.
        const int polls = countLines(emu.readLog(), "read_word");
        QVERIFY2(polls <= eraseLimitMs / 5 + 2, qPrintable(QString("%1 polls in %2 ms").arg(polls).arg(eraseLimitMs)));
    }
}

void WriteFlashJobTest::mismatchFails()
{
    QTemporaryDir dir;
    // A 512 KiB chip holds banks 248 to 255; the stuck bit is in the image's third bank.
    CartEmu emu({"--flash", "0x04:0x0C", "--stuck-bit", "rom:" + QString::number(250 * kBank + 5)});
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 4)));

    WorkbenchDriver bench;
    bench.page->setting->verifyBox->setChecked(true);
    QVERIFY(bench.run(bench.page->flashButton, dir.filePath("game.wsc")));
    QCOMPARE(bench.report.lines.filter("Check error"), QStringList{"Check error, bolock  :131072"});
    QCOMPARE(bench.page->writeFlashThread->result().outcome, JobOutcome::VerifyMismatch);
    QCOMPARE(bench.page->writeFlashThread->result().mismatchOffsets, std::vector<int>{131072});
    QCOMPARE(bench.report.progress.count({8 * kBank, 8 * kBank}), 2);  // the check went on to the end
    QCOMPARE(bench.report.outcomes, QList<int>{0});
    EXPECT_OUTCOME(bench, ">Operation failure.");
}

void WriteFlashJobTest::refusedImagesLeaveChipUnerased_data()
{
    QTest::addColumn<QStringList>("chip");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("answer");    // to the question about a chip outside the table
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("asked");
    const QStringList slow = {"--flash", "0x04:0x0C"};
    const QStringList big = {"--flash", "0x20:0x99", "--flash-size", "16777216"};
    const QStringList unknown = {"--flash", "0x20:0x7E", "--flash-size", "524288"};
    QTest::addColumn<bool>("advised");  // the size line is followed by what a ROM file must be
    QTest::newRow("empty") << slow << 0 << 0 << "Error file size." << false << true;
    QTest::newRow("shorter than a bank") << slow << 1000 << 0 << "Error file size." << false << true;
    QTest::newRow("not whole banks") << slow << kBank + 1 << 0 << "Error file size." << false << true;
    // Agreed to erase the chip outside the table, so that the size speaks.
    QTest::newRow("above 16 MiB") << big << 257 * kBank << 1 << "Error file size." << true << true;
    QTest::newRow("larger than the chip") << slow << 16 * kBank << 0 << "The image is larger than the flash chip."
                                          << false << false;
    // Its size is unknown: the question's safe answer keeps it as it is,
    // before any file is asked for, and no job runs.
    QTest::newRow("chip outside the table, not agreed to")
        << unknown << 16 * kBank << 0
        << "The flash chip is not a known one, so its size is unknown. It was not erased." << true << false;
}

void WriteFlashJobTest::refusedImagesLeaveChipUnerased()
{
    QFETCH(QStringList, chip);
    QFETCH(int, size);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, asked);
    QFETCH(bool, advised);
    QTemporaryDir dir;
    CartEmu emu(chip);
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(size, 4)));

    WorkbenchDriver bench;
    bench.asker->answers = {answer};
    const bool declined = asked && answer == 0;
    QCOMPARE(bench.press(bench.page->flashButton, dir.filePath("game.wsc")), !declined);
    if (declined) {
        QCOMPARE(bench.consoleLines().last(), message);
        QVERIFY(bench.chooser->captions.isEmpty());  // no file was asked for
    } else {
        QVERIFY(bench.waitForOutcome());
        QStringList expected{message};
        if (advised)
            expected << QString("A ROM file must hold whole 64 KiB banks, from 64 KiB up to 16 MiB; this one has %1 "
                                "bytes. Choose a complete ROM image.")
                            .arg(size);
        QCOMPARE(bench.report.lines, expected);
        EXPECT_OUTCOME(bench, ">Operation failure.");
    }
    QCOMPARE(bench.asker->questions.size(), asked ? 1 : 0);
    if (asked) {
        // No is the default, also for Esc.
        const PresetAsker::Question &q = bench.asker->questions.first();
        QCOMPARE(q.buttons.size(), 2);
        QCOMPARE(q.defaultButton, 0);
        QCOMPARE(q.escapeButton, 0);
    }
    const std::string log = emu.readLog();
    QCOMPARE(countLines(log, kEraseCommand), 0);
    QCOMPARE(countLines(log, "flash_"), 0);
}

void WriteFlashJobTest::inputGoneBeforeErase()
{
    QTemporaryDir dir;
    CartEmu emu({"--flash", "0x04:0x0C"});
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(kBank, 4)));

    // The job as the hand-over left it, for an image of two banks that has
    // shrunk since.
    WorkbenchDriver bench;
    WriteFlashThread *job = bench.page->writeFlashThread;
    job->fileName = dir.filePath("game.wsc");
    job->fileSize = 2 * kBank;
    job->start();
    QVERIFY(bench.waitForOutcome());
    QCOMPARE(bench.report.lines, QStringList{"Can not read the input file."});
    QCOMPARE(bench.report.outcomes, QList<int>{0});
    QCOMPARE(countLines(emu.readLog(), kEraseCommand), 0);
}

// The image is opened before the erase and held: replacing the file by its
// name once the erase is under way (the erase waits for the test) programs
// the image that was opened, and deleting the name too.
void WriteFlashJobTest::inputReplacedDuringTheEraseChangesNothing()
{
    QTemporaryDir dir;
    const QString gate = dir.filePath("erase-gate");
    QVERIFY(write_file(gate, "shut"));
    CartEmu emu({"--flash", "0x04:0x0C", "--erase-gate", gate});
    START(emu);
    const QString image = dir.filePath("game.wsc");
    const QByteArray opened = patterned(8 * kBank, 40);
    QVERIFY(write_file(image, opened));

    WorkbenchDriver bench;  // no verification
    bool replaced = false;
    bench.onProgress = [&](int ile, int max) {
        if (replaced || ile != 0 || max != 1)  // (0, 1): the erase commands are out
            return;
        replaced = true;
        QVERIFY(QFile::remove(image));
        QVERIFY(write_file(dir.filePath("other.wsc"), patterned(8 * kBank, 41)));
#ifdef Q_OS_WIN
        // Windows keeps a removed file's name until its last handle closes:
        // nothing can take that name while the job holds the file.
        QVERIFY(!QFile::rename(dir.filePath("other.wsc"), image));
#else
        QVERIFY(QFile::rename(dir.filePath("other.wsc"), image));
#endif
        QVERIFY(QFile::remove(gate));
    };
    QVERIFY(bench.run(bench.page->flashButton, image));
    QVERIFY(replaced);
    EXPECT_OUTCOME(bench, ">Success!");

    bench.onProgress = nullptr;
    bench.pick(bench.page->setting->romSizeBox, "4 Mb");
    QVERIFY(bench.run(bench.page->dumpButton, dir.filePath("chip.wsc")));
    QVERIFY(read_file(dir.filePath("chip.wsc")) == opened);
}

void WriteFlashJobTest::cancel_data()
{
    QTest::addColumn<bool>("whileChecking");
    QTest::newRow("while programming") << false;
    QTest::newRow("while checking") << true;
}

void WriteFlashJobTest::cancel()
{
    QFETCH(bool, whileChecking);
    QTemporaryDir dir;
    CartEmu emu({"--flash", "0x04:0x0C", "--erase-ms", "0"});
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(8 * kBank, 4)));

    WorkbenchDriver bench;
    bench.page->setting->verifyBox->setChecked(true);
    // Cancel as the second bank of the pass is reported: the job checks the
    // stop flag right after.
    int phase = 0;  // counts the (0, 1) markers: erase, programming, checking
    bench.pauseAtProgress([&](int ile, int max) {
        if (ile == 0 && max == 1)
            ++phase;
        else if (ile == 2 * kBank && phase == (whileChecking ? 3 : 2)) {
            bench.page->cancelButton->click();
            // Only the erase's wait has a second step.
            QCOMPARE(bench.page->cancelButton->text(), QString("Cancel"));
            QVERIFY(!bench.page->cancelButton->isEnabled());
        }
    });
    QVERIFY(bench.run(bench.page->flashButton, dir.filePath("game.wsc")));
    QCOMPARE(bench.report.outcomes, QList<int>{0});
    EXPECT_OUTCOME(bench, ">Operation failure.");
    QCOMPARE(bench.report.lines.contains("Start checking,please wait"), whileChecking);
    QCOMPARE(bench.closingLines(),
             QStringList{whileChecking ? QString("You stopped it: the whole image was programmed, but not checked.")
                                       : QString("You stopped the flash write: the chip was erased and now holds 2 "
                                                 "of the 8 banks of the image.")});
    QCOMPARE(countLines(emu.readLog(), "flash_stable"), (whileChecking ? 8 : 2) * 132);
}

void WriteFlashJobTest::endingsUpToTheEraseSayWhatItLeft_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<int>("imageBanks");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("eraseSent");
    const QString unchanged = "Nothing on the cartridge was changed.";
    QTest::newRow("image larger than the chip")
        << QStringList() << 16
        << "The image (1048576 bytes) is larger than the flash chip (524288 bytes): nothing on the cartridge was "
           "changed."
        << false;
    // The commands before each moment, from the emulator's log: the
    // hand-over's init and its chip identification, the job's own
    // identification on the hand-over's session, then for the erase bank 0,
    // reset and two unlock cycles before the erase setup, which two more
    // unlock cycles follow before the chip erase.
    const int identification = 6;  // bank select, reset, two unlock cycles, autoselect, reset
    const int beforeTheJobsIdentification = 1 + identification;
    const int beforeTheEraseSetup = beforeTheJobsIdentification + identification + 4;
    const int beforeTheChipErase = beforeTheEraseSetup + 3;
    const auto unplugAfter = [](int commands) { return QStringList{"--unplug-after", QString::number(commands)}; };
    QTest::newRow("gone in the job's identification")
        << unplugAfter(beforeTheJobsIdentification + 2) << 8 << unchanged << false;
    QTest::newRow("gone before the erase setup")
        << unplugAfter(beforeTheEraseSetup) << 8
        << "The erase command was not sent: nothing on the cartridge was changed." << false;
    QTest::newRow("gone as the chip erase is sent")
        << unplugAfter(beforeTheChipErase) << 8 << "The chip may be partly erased." << true;
    QTest::newRow("gone after the chip erase") << unplugAfter(beforeTheChipErase + 1) << 8
                                               << "The chip may be partly erased." << true;
}

// Up to the erase nothing is changed, and every ending says so; once the
// erase command is out, the chip may be partly erased.
void WriteFlashJobTest::endingsUpToTheEraseSayWhatItLeft()
{
    QFETCH(QStringList, fault);
    QFETCH(int, imageBanks);
    QFETCH(QString, state);
    QFETCH(bool, eraseSent);
    QTemporaryDir dir;
    CartEmu emu(QStringList{"--flash", "0x04:0x0C"} + fault);
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(imageBanks * kBank, 4)));

    WorkbenchDriver bench;
    QVERIFY(bench.run(bench.page->flashButton, dir.filePath("game.wsc")));
    EXPECT_OUTCOME(bench, ">Operation failure.");
    QCOMPARE(bench.closingLines(), QStringList{state});
    QCOMPARE(countLines(emu.readLog(), kEraseCommand), eraseSent ? 1 : 0);
    QCOMPARE(countLines(emu.readLog(), "flash_"), 0);
}

void WriteFlashJobTest::stopDuringTheErase_data()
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

// A stop during the erase lets it end, and says so at once; Cancel then
// offers to stop waiting, which ends the wait whatever the chip is doing.
void WriteFlashJobTest::stopDuringTheErase()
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
    QCOMPARE(bench.report.lines.count(kStopAfterErase), 1);
    QCOMPARE(countLines(emu.readLog(), "read_word"), polls);
    QCOMPARE(bench.report.outcomes, QList<int>{0});
    EXPECT_OUTCOME(bench, ">Operation failure.");
    QCOMPARE(bench.closingLines(), QStringList{state});
    const JobResult &result = bench.page->writeFlashThread->result();
    QCOMPARE(result.outcome, JobOutcome::Cancelled);
    QCOMPARE(result.chipErased, erased);
    QCOMPARE(countLines(emu.readLog(), "flash_"), 0);
    QCOMPARE(cancel->text(), QString("Cancel"));
    QVERIFY(!cancel->isEnabled());
}

QTEST_MAIN(WriteFlashJobTest)
#include "test_write_flash_job.moc"
