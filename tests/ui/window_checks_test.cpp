// What the window checks before a transfer: the device before any file
// dialog, the cartridge's header before a dump or a save write (with the
// user's answer to each question), the backup in the save vault before a
// save write, the vault's copies of the saves read, and the files chosen
// (never a FIFO or a device, no dialog starting on the reader's own drive).
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include "cart_emu.h"
#include "device/device_session.h"
#include "jobs/read_rom_thread.h"
#include "jobs/write_ram_thread.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "test_images.h"
#include "ui/remembered_folders.h"
#include "ui/setting_wsc.h"
#include "workbench_driver.h"

namespace {

constexpr uint8_t kRom4Mb = 0x02;
constexpr uint8_t kRom8Mb = 0x03;
constexpr uint8_t kSram32K = 0x02;
constexpr uint8_t kEeprom2K = 0x20;
constexpr uint8_t kNoSave = 0x00;
// The game with_header() writes.
const QString kGameFolder = QStringLiteral("BANC23-v4");

QByteArray rom_with_header(int banks, uint8_t romCode, uint8_t saveCode)
{
    return with_header(patterned(banks * kBank, 41), romCode, saveCode);
}

quint32 crc_of(const QByteArray &bytes)
{
    return quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// A cartridge with this ROM and SRAM; empty rom: an empty slot.
CartEmu cart(const QTemporaryDir &dir, const QByteArray &rom, const QByteArray &sram)
{
    return rom.isEmpty() ? CartEmu() : CartEmu::withRomAndSave(dir.path(), rom, sram);
}

// The bytes of save memory read before the first save frame was written.
int sram_read_before_writing(const std::string &log)
{
    int bytes = 0;
    const QRegularExpression read("read_block addr=0x1[0-9A-F]{4} len=(\\d+)");
    for (const QString &line : QString::fromStdString(log).split('\n')) {
        if (line.contains("sram_write"))
            break;
        bytes += read.match(line).captured(1).toInt();
    }
    return bytes;
}

}  // namespace

class WindowChecksTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void deviceComesBeforeTheFile_data();
    void deviceComesBeforeTheFile();
    void writeRamAsksFirst_data();
    void writeRamAsksFirst();
    void backupKeptBeforeTheFirstWrite();
    void savesReadAreKeptOnceAndFoldersRemembered();
    void dumpAsksFirst_data();
    void dumpAsksFirst();
    void refusalsThatNeedNoFileComeFirst_data();
    void refusalsThatNeedNoFileComeFirst();
    void eachRunStartsItsBarAtZero();
    void dumpPastTheRomNamesTheOverdump();
    void vaultSaveOfAnotherGameAsksFirst();
    void dialogsStartOutsideTheReader();
#ifndef Q_OS_WIN
    // Windows has no FIFO in its file system.
    void specialFilesAreRefused_data();
    void specialFilesAreRefused();
#endif

    void flashAsksAboutAChipOutsideTheTable_data();
    void flashAsksAboutAChipOutsideTheTable();

private:
    static QPushButton *button(const WorkbenchDriver &bench, const QString &name);
    QString vaultFolder() const
    {
        return dataRoot() + "/cartkit/saves/" + kGameFolder;
    }
    // The per-user data folder the vault goes in.
    QString dataRoot() const
    {
        return folders->dataRoot();
    }
    // A vault and remembered folders of each test's own.
    std::unique_ptr<PrivateUserFolders> folders;
};

void WindowChecksTest::init()
{
    qunsetenv("CARTKIT_DEVICE");
    folders = std::make_unique<PrivateUserFolders>();
}

void WindowChecksTest::flashAsksAboutAChipOutsideTheTable_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("lines");  // the job's, when it ran
    // The safe answer keeps the chip as it is, before any file is asked for,
    // and no job runs.
    QTest::newRow("not agreed to") << 0 << QStringList();
    // Agreed to: the job runs and refuses the image by its size.
    QTest::newRow("agreed to, image above 16 MiB")
        << 1
        << QStringList{"Error file size.",
                       QString("A ROM file must hold whole 64 KiB banks, from 64 KiB up to 16 MiB; this one has %1 "
                               "bytes. Choose a complete ROM image.")
                           .arg(257 * kBank)};
}

// A flash chip outside the table has no known size: the user is asked before
// the file, No being the default, also for Esc.
void WindowChecksTest::flashAsksAboutAChipOutsideTheTable()
{
    QFETCH(int, answer);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    CartEmu emu({"--flash", "0x20:0x99", "--flash-size", "16777216"});
    START(emu);
    QVERIFY(write_file(dir.filePath("game.wsc"), patterned(257 * kBank, 4)));

    WorkbenchDriver bench;
    bench.asker->answers = {answer};
    QCOMPARE(bench.press(bench.page->flashButton, dir.filePath("game.wsc")), answer == 1);
    if (answer == 0) {
        QCOMPARE(bench.consoleLines().last(),
                 QString("The flash chip is not a known one, so its size is unknown. It was not erased."));
        QVERIFY(bench.chooser->captions.isEmpty());  // no file was asked for
    } else {
        QVERIFY(bench.waitForOutcome());
        QCOMPARE(bench.report.lines, lines);
        EXPECT_OUTCOME(bench, ">Operation failure.");
    }
    QCOMPARE(bench.asker->questions.size(), 1);
    const PresetAsker::Question &q = bench.asker->questions.first();
    QVERIFY(q.text.startsWith("The flash chip (maker 32, device 153) is not a known one"));
    QCOMPARE(q.buttons.size(), 2);
    QCOMPARE(q.defaultButton, 0);
    QCOMPARE(q.escapeButton, 0);
    const std::string log = emu.readLog();
    QCOMPARE(countLines(log, "write_bus addr=0x20AAA len=2 value=0x0080"), 0);
    QCOMPARE(countLines(log, "flash_"), 0);
}

void WindowChecksTest::deviceComesBeforeTheFile_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("deviceDirectory");  // CARTKIT_DEVICE's, in the test's folder
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("advice");  // the cause and what to do; %1: the device directory
#ifdef Q_OS_WIN
    // The wine prefix has removable drives labelled WSC with no device files.
    const QString nearest = "A drive that looks like the reader was found, but no firmware id could be read from its "
                            "K-DRIVER.DMP. Unplug the reader, plug it in again and retry.";
#else
    const QString nearest = "No removable drive labelled \"WSC\" was found. Connect the reader, wait until its "
                            "drive is mounted, then try again.";
#endif
    QTest::newRow("no device") << false << QString() << "Can not found WSC Driver." << nearest;
    // The command line's words for it.
    QTest::newRow("empty device directory")
        << false << "empty"
        << "Can not found WSC Driver."
        << "No device found: %1 holds no device files (no K-DRIVER.DMP): is the device mounted there?";
    QTest::newRow("in use") << true << QString() << "The device is in use by another program."
                            << "Nothing was sent to it. Try again when that program has finished with it.";
}

void WindowChecksTest::deviceComesBeforeTheFile()
{
    QFETCH(bool, busy);
    QFETCH(QString, deviceDirectory);
    QFETCH(QString, message);
    QFETCH(QString, advice);
    QTemporaryDir dir;
    if (!deviceDirectory.isEmpty()) {
        QVERIFY(QDir(dir.path()).mkdir(deviceDirectory));
        qputenv("CARTKIT_DEVICE", QFile::encodeName(dir.filePath(deviceDirectory)));
        advice = advice.arg(dir.filePath(deviceDirectory));
    }
    CartEmu emu = cart(dir, rom_with_header(8, kRom4Mb, kSram32K), QByteArray(32768, 0));
    std::unique_ptr<DeviceSession> otherUse;
    if (busy) {
        START(emu);
        // Opened as any use opens it, so that the root is the one the scan finds.
        otherUse = std::make_unique<DeviceSession>();
        QCOMPARE(otherUse->open(), DeviceTaken::Ready);
    }
    const int commandsBefore = countLines(emu.readLog(), "OK ");

    WorkbenchDriver bench;
    for (QPushButton *button :
         {bench.page->dumpButton, bench.page->readRamButton, bench.page->flashButton, bench.page->writeRamButton}) {
        QVERIFY(!bench.press(button, dir.filePath("file")));
        const QStringList lines = bench.consoleLines();
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList{message, advice}));
    }
    QCOMPARE(bench.chooser->captions, QStringList());
    QCOMPARE(bench.asker->questions.size(), 0);
    QCOMPARE(countLines(emu.readLog(), "OK "), commandsBefore);
}

void WindowChecksTest::writeRamAsksFirst_data()
{
    QTest::addColumn<bool>("emptySlot");
    QTest::addColumn<uint8_t>("saveCode");
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<QString>("says");
    QTest::addColumn<int>("answer");  // 0 "Do not write", 1 "Write anyway"
    const struct {
        const char *name;
        bool emptySlot;
        uint8_t saveCode;
        int fileSize;
        const char *says;
    } cases[] = {
        {"empty slot", true, kNoSave, 8192, "The cartridge's header states no ROM size (code 0xFF)"},
        {"EEPROM", false, kEeprom2K, 2048,
         "The cartridge saves to EEPROM (2048 bytes, save type code 0x20), not to SRAM"},
        {"no save", false, kNoSave, 8192, "The cartridge header declares no save memory (save type code 0x00)"},
        {"larger than the SRAM", false, kSram32K, 65536,
         "The file holds 65536 bytes, more than the 32 KiB of SRAM that the cartridge's header declares: the SRAM "
         "would wrap round and keep only the file's last 32 KiB."},
    };
    for (const auto &c : cases) {
        for (int answer : {0, 1})
            QTest::newRow(qPrintable(QString("%1, %2").arg(c.name, answer ? "written" : "not written")))
                << c.emptySlot << c.saveCode << c.fileSize << QString(c.says) << answer;
    }
}

void WindowChecksTest::writeRamAsksFirst()
{
    QFETCH(bool, emptySlot);
    QFETCH(uint8_t, saveCode);
    QFETCH(int, fileSize);
    QFETCH(QString, says);
    QFETCH(int, answer);
    QTemporaryDir dir;
    CartEmu emu = cart(dir, emptySlot ? QByteArray() : rom_with_header(8, kRom4Mb, saveCode), patterned(8192, 3));
    START(emu);
    QVERIFY(write_file(dir.filePath("in.sav"), patterned(fileSize, 4)));

    WorkbenchDriver bench;
    bench.asker->answers = {answer};
    const bool started = bench.press(bench.page->writeRamButton, dir.filePath("in.sav"));
    QCOMPARE(started, answer == 1);
    QCOMPARE(bench.asker->questions.size(), 1);
    const PresetAsker::Question &q = bench.asker->questions.first();
    QVERIFY2(q.text.contains(says), qPrintable(q.text));
    QCOMPARE(q.buttons, (QStringList{"Do not write", "Write anyway"}));
    QCOMPARE(q.defaultButton, 0);
    QCOMPARE(q.escapeButton, 0);
    // The header's questions come before the file dialog; the size's after it.
    const bool sizeQuestion = saveCode == kSram32K;
    QCOMPARE(bench.chooser->captions.size(), answer == 1 || sizeQuestion ? 1 : 0);

    if (started)
        QVERIFY(bench.waitForOutcome());
    const std::string log = emu.readLog();
    QCOMPARE(countLines(log, "sram_write") > 0, answer == 1);
    if (answer == 0) {
        QCOMPARE(bench.consoleLines().last(), QString("You chose not to write: nothing was sent to the cartridge."));
        QCOMPARE(countLines(log, "0xC0001"), 0);  // not even a backup began
        QVERIFY(!QDir(dataRoot() + "/cartkit/saves").exists());
    }
}

void WindowChecksTest::backupKeptBeforeTheFirstWrite()
{
    QTemporaryDir dir;
    const QByteArray before = patterned(32768, 5);
    CartEmu emu = cart(dir, rom_with_header(8, kRom4Mb, kSram32K), before);
    START(emu);
    const QByteArray save = patterned(8192, 6);
    QVERIFY(write_file(dir.filePath("in.sav"), save));

    WorkbenchDriver bench;
    QVERIFY(bench.run(bench.page->writeRamButton, dir.filePath("in.sav")));
    EXPECT_OUTCOME(bench, ">Success!");
    QCOMPARE(bench.asker->questions.size(), 0);

    // The header's 32 KiB, not only the 8 KiB about to be written.
    const QStringList kept = QDir(vaultFolder()).entryList(QDir::Files);
    QCOMPARE(kept.size(), 1);
    QVERIFY2(QRegularExpression("^\\d{8}-\\d{6}-backup-" + QString("%1").arg(crc_of(before), 8, 16, QChar('0'))
                                + "\\.sav$")
                 .match(kept.first())
                 .hasMatch(),
             qPrintable(kept.first()));
    const QString backup = QDir(vaultFolder()).filePath(kept.first());
    QVERIFY(read_file(backup) == before);
    QCOMPARE(bench.report.lines.mid(0, 4),
             (QStringList{"Backing up the current save, please wait",
                          "Reading the save again to confirm the backup, please wait",
                          "Backup: " + QDir::toNativeSeparators(backup), "Start writing,please wait"}));
    QCOMPARE(bench.page->writeRamThread->result().backupFile, backup);
    // Read whole, ten times, before the first write command.
    QCOMPARE(sram_read_before_writing(emu.readLog()), 10 * 32768);

    emu.stop();  // writes the save memory back
    const QByteArray after = read_file(emu.saveFile());
    QVERIFY(after.left(8192) == save);
}

// A save read is copied into the vault, but not twice when nothing changed;
// a backup identical to the newest copy is that copy. The file dialogs start
// where a file of their kind was chosen last, also in a new window.
void WindowChecksTest::savesReadAreKeptOnceAndFoldersRemembered()
{
    QTemporaryDir dir;
    const QByteArray save = patterned(32768, 9);
    CartEmu emu = cart(dir, rom_with_header(8, kRom4Mb, kSram32K), save);
    START(emu);
    QVERIFY(QDir(dir.path()).mkpath("saves"));
    const QString savesDir = dir.filePath("saves");

    QString copy;
    {
        WorkbenchDriver bench;
        bench.page->infoButton->click();  // RAM TYPE and SIZE from the header
        for (const QString &name : QStringList{"one.sav", "two.sav"}) {
            QVERIFY(bench.run(bench.page->readRamButton, savesDir + "/" + name));
            EXPECT_OUTCOME(bench, ">Success!");
            const QStringList vaultLines = bench.report.lines.filter("Vault copy: ");
            QCOMPARE(vaultLines.size(), 1);
            if (copy.isEmpty())
                copy = vaultLines.first();
            QCOMPARE(vaultLines.first(), copy);
        }
        // The save dialog offers the game's serial as the name, in the folder used last.
        QCOMPARE(bench.chooser->startFolders, (QStringList{"./BANC23.sav", savesDir + "/BANC23.sav"}));

        // The cartridge still holds what was read: its backup is that copy.
        QVERIFY(write_file(dir.filePath("new.sav"), patterned(32768, 10)));
        QVERIFY(bench.run(bench.page->writeRamButton, dir.filePath("new.sav")));
        EXPECT_OUTCOME(bench, ">Success!");
        QVERIFY(bench.report.lines.contains("Backup: " + copy.mid(QString("Vault copy: ").size())));
    }
    const QStringList kept = QDir(vaultFolder()).entryList(QDir::Files);
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept.first().contains("-read-"));
    QVERIFY(read_file(QDir(vaultFolder()).filePath(kept.first())) == save);

    // A new window: the save dialogs start in the save folder used last, the
    // ROM dialogs where the user is.
    WorkbenchDriver again;
    again.page->infoButton->click();
    QVERIFY(again.run(again.page->readRamButton, savesDir + "/three.sav"));
    QVERIFY(again.run(again.page->dumpButton, dir.filePath("game.ws")));
    QCOMPARE(again.chooser->startFolders, (QStringList{dir.path() + "/BANC23.sav", "./BANC23.wsc"}));
    QCOMPARE(QDir(vaultFolder()).entryList(QDir::Files).size(), 2);  // the newly written save
}

void WindowChecksTest::dumpAsksFirst_data()
{
    QTest::addColumn<QString>("slot");  // "game", "empty" or "zeros" (every data line low)
    QTest::addColumn<bool>("infoFirst");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("bytes");  // dumped; -1: no file dialog, no dump
    QTest::newRow("header size") << "game" << false << 0 << 16 * kBank;
    QTest::newRow("ROM SIZE box") << "game" << false << 1 << 8 * kBank;
    QTest::newRow("cancel") << "game" << false << 2 << -1;
    QTest::newRow("after Info nothing is asked") << "game" << true << -1 << 16 * kBank;
    QTest::newRow("empty slot, not dumped") << "empty" << false << 0 << -1;
    QTest::newRow("empty slot, dumped anyway") << "empty" << false << 1 << 8 * kBank;
    // Its header states 128 KiB; the question is the empty slot's all the same.
    QTest::newRow("slot reading zeros, not dumped") << "zeros" << false << 0 << -1;
    QTest::newRow("slot reading zeros, after Info still asked") << "zeros" << true << 0 << -1;
}

void WindowChecksTest::dumpAsksFirst()
{
    QFETCH(QString, slot);
    QFETCH(bool, infoFirst);
    QFETCH(int, answer);
    QFETCH(int, bytes);
    QTemporaryDir dir;
    const bool emptySlot = slot == "empty";
    const bool zeros = slot == "zeros";
    const QByteArray rom = zeros ? QByteArray(2 * kBank, 0) : rom_with_header(16, kRom8Mb, kSram32K);
    CartEmu emu = cart(dir, emptySlot ? QByteArray() : rom, QByteArray(32768, 0));
    START(emu);

    WorkbenchDriver bench;
    if (infoFirst)
        bench.page->infoButton->click();
    const int bankSelects = countLines(emu.readLog(), "0xC0002");  // Info's own, if any
    bench.asker->answers = {answer};
    const QString out = dir.filePath("dump.ws");
    const bool started = bench.press(bench.page->dumpButton, out);
    QCOMPARE(started, bytes >= 0);
    QCOMPARE(bench.chooser->captions.size(), bytes >= 0 ? 1 : 0);
    if (infoFirst && !zeros) {
        QCOMPARE(bench.asker->questions.size(), 0);
    } else {
        QCOMPARE(bench.asker->questions.size(), 1);
        const PresetAsker::Question &q = bench.asker->questions.first();
        QCOMPARE(q.defaultButton, 0);
        if (zeros) {
            QCOMPARE(q.text, QString("The slot cannot be read: every byte of the cartridge's header reads 0x00, as "
                                     "when a dirty contact pulls every data line low. Clean the cartridge's contacts, "
                                     "reseat it and try again.\n\nA dump would read 4 Mb of whatever the bus shows, "
                                     "not a game."));
            QCOMPARE(q.buttons, (QStringList{"Do not dump", "Dump anyway"}));
            QCOMPARE(q.escapeButton, 0);
        } else if (emptySlot) {
            QVERIFY2(q.text.startsWith("The cartridge's header states no ROM size (code 0xFF)"), qPrintable(q.text));
            QCOMPARE(q.buttons, (QStringList{"Do not dump", "Dump anyway"}));
            QCOMPARE(q.escapeButton, 0);
        } else {
            QCOMPARE(q.text, QString("The cartridge's header states 8 Mb; ROM SIZE is set to 4 Mb\n\n"
                                     "Which size should be dumped?"));
            QCOMPARE(q.buttons, (QStringList{"Dump 8 Mb", "Dump 4 Mb", "Cancel"}));
            QCOMPARE(q.escapeButton, 2);
        }
    }
    if (!started) {
        QCOMPARE(bench.consoleLines().last(), QString("You chose not to dump: nothing was read from the cartridge."));
        QCOMPARE(countLines(emu.readLog(), "0xC0002"), bankSelects);
        QVERIFY(!QFile::exists(out));
        return;
    }
    QVERIFY(bench.waitForOutcome());
    EXPECT_OUTCOME(bench, ">Success!");
    const QByteArray dumped = read_file(out);
    QCOMPARE(dumped.size(), bytes);
    if (!emptySlot && !zeros)
        QVERIFY(dumped == rom.right(bytes));
}

void WindowChecksTest::refusalsThatNeedNoFileComeFirst_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("lastLines");
    QTest::newRow("Read RAM before Info: no save size")
        << "Read RAM"
        << QStringList{"Error save size.",
                       "Choose the RAM TYPE and RAM SIZE in the settings, or press Info to take them from the "
                       "cartridge's header, then try again.",
                       ">Operation failure."};
    QTest::newRow("FLASH on a mask ROM") << "FLASH"
                                         << QStringList{"Can not flash rewriteable wsc cartridge.",
                                                        "Nothing on the cartridge was changed."};
}

// What can be told without a file is told before the file dialog: a panel
// without a save size, a cartridge without a flash chip.
void WindowChecksTest::refusalsThatNeedNoFileComeFirst()
{
    QFETCH(QString, button);
    QFETCH(QStringList, lastLines);
    QTemporaryDir dir;
    CartEmu emu = cart(dir, rom_with_header(8, kRom4Mb, kSram32K), patterned(32768, 3));
    START(emu);
    QVERIFY(write_file(dir.filePath("game.ws"), patterned(8 * kBank, 5)));

    WorkbenchDriver bench;
    const bool readRam = button == "Read RAM";
    QCOMPARE(bench.press(readRam ? bench.page->readRamButton : bench.page->flashButton, dir.filePath("game.ws")),
             readRam);
    if (readRam)
        QVERIFY(bench.waitForOutcome());
    QVERIFY(bench.chooser->captions.isEmpty());
    // Up to the outcome, when a job ran.
    const QStringList console = bench.consoleLines();
    const int end = readRam ? int(console.lastIndexOf(">Operation failure.")) + 1 : int(console.size());
    QVERIFY2(console.mid(end - lastLines.size(), lastLines.size()) == lastLines, qPrintable(console.join('\n')));
    QCOMPARE(countLines(emu.readLog(), "0xC0001"), 0);
    QCOMPARE(countLines(emu.readLog(), "flash_"), 0);
}

// A run's bar starts empty, not at the last run's 100 %.
void WindowChecksTest::eachRunStartsItsBarAtZero()
{
    QTemporaryDir dir;
    CartEmu emu = cart(dir, rom_with_header(8, kRom4Mb, kSram32K), patterned(32768, 3));
    START(emu);
    WorkbenchDriver bench;
    QVERIFY(bench.run(bench.page->dumpButton, dir.filePath("first.ws")));
    QCOMPARE(bench.page->progressBar->value(), bench.page->progressBar->maximum());

    PhaseHold starting(bench.page->readRomThread, JobPhase::Transferring);
    QVERIFY(bench.press(bench.page->dumpButton, dir.filePath("second.ws")));
    QVERIFY(starting.reached());
    QCoreApplication::processEvents();
    QCOMPARE(bench.page->progressBar->value(), 0);
    starting.release();
    QVERIFY(bench.waitForOutcome());
}

// A dump of the box's 8 Mb of a 4 Mb game: the console says the rest mirrors the ROM.
void WindowChecksTest::dumpPastTheRomNamesTheOverdump()
{
    QTemporaryDir dir;
    CartEmu emu = cart(dir, rom_with_header(8, kRom4Mb, kSram32K), patterned(32768, 3));
    START(emu);
    WorkbenchDriver bench;
    bench.pick(bench.page->setting->romSizeBox, "8 Mb");
    bench.asker->answers = {1};  // the box's size
    QVERIFY(bench.run(bench.page->dumpButton, dir.filePath("over.ws")));
    EXPECT_OUTCOME(bench, ">Success!");
    QCOMPARE(QFileInfo(dir.filePath("over.ws")).size(), qint64(16 * kBank));
    QVERIFY2(bench.consoleLines().contains(
                 "Overdump: the image repeats every 512 KiB: the ROM is 512 KiB; the rest are mirrors."),
             qPrintable(bench.consoleLines().join('\n')));
}

// Write RAM given a save the vault kept for another game asks as the Saves
// tab does; the safe answer sends nothing.
void WindowChecksTest::vaultSaveOfAnotherGameAsksFirst()
{
    QTemporaryDir dir;
    const QByteArray before = patterned(32768, 3);
    CartEmu emu = cart(dir, rom_with_header(8, kRom4Mb, kSram32K), before);
    START(emu);
    const QString other = dataRoot() + "/cartkit/saves/BANC99-v1";
    QVERIFY(QDir().mkpath(other));
    const QString kept = other + "/20260101-000000-read-00000000.sav";
    QVERIFY(write_file(kept, patterned(8192, 4)));

    WorkbenchDriver bench;
    bench.asker->answers = {0};
    QVERIFY(!bench.press(bench.page->writeRamButton, kept));
    QCOMPARE(bench.asker->questions.size(), 1);
    QVERIFY2(bench.asker->questions.first().text.startsWith("This save was kept for BANC99-v1, but the cartridge in "
                                                            "the slot is "
                                                            + kGameFolder),
             qPrintable(bench.asker->questions.first().text));
    QCOMPARE(bench.asker->questions.first().defaultButton, 0);
    QCOMPARE(bench.consoleLines().last(), QString("You chose not to write: nothing was sent to the cartridge."));
    QCOMPARE(countLines(emu.readLog(), "0xC0001"), 0);
}

QPushButton *WindowChecksTest::button(const WorkbenchDriver &bench, const QString &name)
{
    const QMap<QString, QPushButton *> buttons = {{"Dump", bench.page->dumpButton},
                                                  {"Read RAM", bench.page->readRamButton},
                                                  {"FLASH", bench.page->flashButton},
                                                  {"Write RAM", bench.page->writeRamButton}};
    return buttons.value(name);
}

// A folder remembered on the reader's drive is not where a dialog starts.
void WindowChecksTest::dialogsStartOutsideTheReader()
{
    QTemporaryDir dir;
    CartEmu emu({"--demo"});
    START(emu);
    const QString mount = QString::fromStdString(emu.mountPoint());
    remember_folder("rom", mount + "/DUMP.ROM");
    remember_folder("save", mount + "/K-DRIVER.DMP");

    WorkbenchDriver bench;
    QVERIFY(!bench.press(bench.page->flashButton, QString()));  // the dialog cancelled
    QVERIFY(!bench.press(bench.page->writeRamButton, QString()));
    QCOMPARE(bench.chooser->startFolders, (QStringList{QDir::homePath(), QDir::homePath()}));
}

#ifndef Q_OS_WIN
// The command line's rule in the window: no FIFO, socket, device or
// directory as an input or an output. A FIFO would hold the job, and Cancel
// with it; the others neither give an image nor take one.
void WindowChecksTest::specialFilesAreRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");  // "@" stands for a FIFO of the test's
    QTest::addColumn<QString>("says");
    const QString special = " is not a regular file (a FIFO, a device or a socket): choose a file to ";
    QTest::newRow("Dump to a FIFO") << "Dump"
                                    << "@" << special + "write.";
    QTest::newRow("Dump to a device") << "Dump" << kDeviceNode << special + "write.";
    QTest::newRow("Read RAM to a FIFO") << "Read RAM"
                                        << "@" << special + "write.";
    QTest::newRow("Read RAM to a device") << "Read RAM" << kDeviceNode << special + "write.";
    QTest::newRow("FLASH from a FIFO") << "FLASH"
                                       << "@" << special + "read.";
    QTest::newRow("FLASH from a directory") << "FLASH"
                                            << "/"
                                            << " is not a regular file (a directory): choose a "
                                               "file to read.";
    QTest::newRow("Write RAM from a FIFO") << "Write RAM"
                                           << "@" << special + "read.";
    QTest::newRow("Write RAM from a device") << "Write RAM"
                                             << "/dev/zero" << special + "read.";
}

void WindowChecksTest::specialFilesAreRefused()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(QString, says);
    QTemporaryDir dir;
    CartEmu emu({"--demo"});
    START(emu);
    if (file == "@") {
        file = dir.filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    }

    WorkbenchDriver bench;
    // A save size, which the save read checks before its file.
    bench.pick(bench.page->setting->ramTypeBox, "SRAM");
    bench.pick(bench.page->setting->ramSizeBox, "256 Kbit");
    QVERIFY(!bench.press(WindowChecksTest::button(bench, button), file));
    QCOMPARE(bench.consoleLines().last(), file + says);
    QCOMPARE(bench.asker->questions.size(), 0);
    QVERIFY(bench.page->flashButton->isEnabled());
    QCOMPARE(countLines(emu.readLog(), "0xC0001"), 0);
}
#endif

QTEST_MAIN(WindowChecksTest)
#include "window_checks_test.moc"
