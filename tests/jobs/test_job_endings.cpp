// Every way each job can end, run through the harness against the emulator:
// the last lines it leaves say what state the cartridge and the files are
// in, and its result says the same as data.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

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

// Several rows depend on this count: the "1 of 8 banks read" pattern, the size code in kGame's
// header, and the flash chip, which a normal image of 8 banks fills exactly.
constexpr int kBanks = 8;
const QByteArray kGame = with_header(patterned(kBanks * kBank, 51), 0x02, 0x02);  // 4 Mbit, 32 KiB SRAM
const QByteArray kSave = patterned(32768, 52);
const QStringList kFlashChip = {"--flash", "0x04:0x0C"};  // 512 KiB, in the table

}  // namespace

// One test function drives all four jobs. A row names the job, the emulated cartridge and a
// variant of the request, and the test checks the outcome, the closing lines and the cartridge
// change together.
class JobEndingsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void everyEndingSaysWhatItLeft_data();
    void everyEndingSaysWhatItLeft();

private:
    // Replaced by init() before every row, so that files kept in the user's folders by one run,
    // such as a save backup, do not carry over to the next.
    std::unique_ptr<PrivateUserFolders> folders;
};

void JobEndingsTest::init()
{
    // Rows without a device set this variable, and the environment outlives the row. Left set, it
    // would point later rows at a folder that is gone.
    qunsetenv("CARTKIT_DEVICE");
    folders = std::make_unique<PrivateUserFolders>();
}

void JobEndingsTest::everyEndingSaysWhatItLeft_data()
{
    QTest::addColumn<QString>("job");            // dump, save read, save write, flash
    QTest::addColumn<QStringList>("cartridge");  // the emulator's options; "none": no device
    QTest::addColumn<QString>("variant");        // what the row changes in the request
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("closing");  // patterns of the closing lines; OUT is the file
    QTest::addColumn<int>("changed");          // the CartridgeChange the result tells
    // The temporary folder does not exist yet when the rows are built, so @rom and @sram stand for
    // paths that the test fills in.
    const QStringList rom = {"--rom", "@rom", "--sram", "@sram"};
    const QStringList none = {"none"};
    // The closing lines are matched as regular expressions, so full stops are escaped, and the
    // anchors make the pattern cover the whole line.
    const QString noFile = "^No file was written\\.$";
    const QString notWritten = "^Nothing was written to the cartridge\\.$";
    const QString unchanged = "^Nothing on the cartridge was changed\\.$";
    // Only a writer past its first write command changes the cartridge.
    auto row = [](const char *name, const QString &job, const QStringList &cartridge, const QString &variant,
                  JobOutcome outcome, const QStringList &closing, CartridgeChange changed = CartridgeChange::None) {
        QTest::newRow(name) << job << cartridge << variant << int(outcome) << closing << int(changed);
    };

    row("dump, no device", "dump", none, "", JobOutcome::NoDevice, {noFile});
    row("dump, output cannot be made", "dump", rom, "missing folder", JobOutcome::OutputFile, {noFile});
    // The init, then two bank selects: the second bank's data is gone.
    row("dump, gone in the second bank", "dump", rom + QStringList{"--unplug-after", "3"}, "", JobOutcome::DeviceLost,
        {"^Incomplete file kept: OUT\\.part \\(1 of 8 banks read\\)\\.$"});
    row("dump, reads differently", "dump", rom + QStringList{"--flaky-bit", QString("rom:%1:01").arg(250 * kBank)}, "",
        JobOutcome::Unstable, {"^The first read is kept as OUT\\.unstable; OUT was not changed\\.$"});
    // The stop comes once the first read is complete, so the whole image exists but is
    // unconfirmed. It stays under the .part name, and OUT itself is left alone.
    row("dump, stopped in its second read", "dump", rom, "stop when confirming", JobOutcome::Cancelled,
        {"^You stopped the dump\\. Nothing on the cartridge was changed\\.$",
         "^Not confirmed: the whole first read is kept as OUT\\.part; OUT was not changed\\.$"});

    row("save read, no save size", "save read", rom, "no size", JobOutcome::SizeRefused, {noFile});
    // The request still carries a size of 32768, so the size test passes and the save type alone
    // is refused.
    row("save read, EEPROM", "save read", rom, "EEPROM", JobOutcome::NotSupported, {noFile});
    row("save read, no device", "save read", none, "", JobOutcome::NoDevice, {noFile});
    // A file system of 16 KiB: the save does not fit, nor does any copy of it.
    row("save read, disk full", "save read", rom, "small disk", JobOutcome::OutputFile, {noFile});
    row("save read, reads differently", "save read", rom + QStringList{"--flaky-bit", "sram:300:0000000001"}, "",
        JobOutcome::Unstable, {"^The first read is kept as OUT\\.unstable; OUT was not changed\\.$"});

    row("save write, empty file", "save write", rom, "empty file", JobOutcome::SizeRefused, {notWritten});
    row("save write, no device", "save write", none, "", JobOutcome::NoDevice, {notWritten});
    row("save write, file gone", "save write", rom, "file gone", JobOutcome::InputFile, {notWritten});
    // The backup is read before anything is written. When its reads disagree the write is not
    // begun, so the cartridge counts as unchanged.
    row("save write, backup reads differently", "save write", rom + QStringList{"--flaky-bit", "sram:300:1000000000"},
        "", JobOutcome::Unstable, {"^Clean the contacts and write the save again\\.$"});
    // The init, the backup's ten reads (a select, 4 piece reads each), the
    // write (a select, the frames), the check's select: its read is gone.
    row("save write, gone in its check", "save write", rom + QStringList{"--unplug-after", "54"}, "verify",
        JobOutcome::DeviceLost,
        {"^The save was written, but its check failed at 0x000000: the backup is at .+-backup-[0-9a-f]{8}\\.sav\\.$"},
        CartridgeChange::Whole);

    row("flash, no device", "flash", none, "", JobOutcome::NoDevice, {unchanged});
    row("flash, mask ROM", "flash", rom, "", JobOutcome::NoFlashChip, {unchanged});
    // 16 x 65536 = 1048576 bytes against a chip of 524288.
    row("flash, image larger than the chip", "flash", kFlashChip, "16 banks", JobOutcome::ImageTooLarge,
        {"^The image \\(1048576 bytes\\) is larger than the flash chip \\(524288 bytes\\): nothing on the cartridge "
         "was changed\\.$"});
    row("flash, chip outside the table", "flash", {"--flash", "0x20:0x7E", "--flash-size", "524288"}, "",
        JobOutcome::UnknownChip, {unchanged});
    // The erase had been started when the time ran out, so the contents are uncertain and the
    // change is Partial.
    row("flash, erase never ends", "flash", kFlashChip + QStringList{"--erase-never"}, "short erase limit",
        JobOutcome::EraseTimeout, {"^The chip may be partly erased\\.$"}, CartridgeChange::Partial);
    row("flash, stopped before the erase", "flash", kFlashChip, "stop at once", JobOutcome::Cancelled,
        {"^You stopped the flash write before the erase: nothing on the cartridge was changed\\.$"});
}

void JobEndingsTest::everyEndingSaysWhatItLeft()
{
    QFETCH(QString, job);
    QFETCH(QStringList, cartridge);
    QFETCH(QString, variant);
    QFETCH(int, outcome);
    QFETCH(QStringList, closing);
    QFETCH(int, changed);
    QTemporaryDir dir;
    QVERIFY(write_file(dir.filePath("rom"), kGame) && write_file(dir.filePath("sram"), kSave));
    // Only the markers are replaced; the other options pass through as the row gave them.
    cartridge.replaceInStrings("@rom", dir.filePath("rom")).replaceInStrings("@sram", dir.filePath("sram"));
    std::unique_ptr<CartEmu> emu;
    // No emulator is made for these rows, so emu stays null and the log checks at the end are
    // skipped.
    if (cartridge == QStringList{"none"}) {
        qputenv("CARTKIT_DEVICE", QFile::encodeName(dir.path()));  // a folder without the device's files
    } else {
        emu = std::make_unique<CartEmu>(cartridge);
        START(*emu);
    }
    // The "missing" folder is deliberately not created, which makes opening the output fail.
    QString out = dir.filePath(variant == "missing folder" ? "missing/out.bin" : "out.bin");
    // Unmounts on every way out, including the early return of a failed check. It is declared
    // after dir and so destroyed before it, which frees the mount before the temporary folder is
    // removed.
    struct Unmount {
        QString path;
        ~Unmount()
        {
            if (!path.isEmpty())
                QProcess::execute("umount", {path});
        }
    } unmount;
    if (variant == "small disk") {
        QVERIFY(QDir(dir.path()).mkdir("small"));
        // Mounting usually needs special rights, so the row is skipped where it fails. The path is
        // stored only after success, so a failed mount is never unmounted.
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=16k", "tmpfs", dir.filePath("small")}) != 0)
            QSKIP("a small file system cannot be mounted here");
        unmount.path = dir.filePath("small");
        out = dir.filePath("small/out.bin");
    }

    // A stop given with the request, before the thread starts, or as the
    // later reads begin.
    JobHarness harness;
    if (variant == "stop when confirming")
        harness.stopAt({JobPhase::Confirming});
    // Fills in what all four request types share. A stop made here is already in the request when
    // the thread starts.
    const auto common = [&](JobRequest &request) {
        request.fileName = out;
        if (variant == "stop at once")
            request.stop.stop();
    };
    bool ended = false;
    if (job == "dump") {
        ReadRomRequest request;
        common(request);
        request.dumpSize = kBanks * kBank;
        ReadROMThread dump;
        ended = harness.run(dump, request);
    } else if (job == "save read") {
        ReadRamRequest request;
        common(request);
        // Zero is the save size that the job must refuse; every other row asks for the full 32
        // KiB.
        request.saveSize = variant == "no size" ? 0 : 32768;
        request.saveType = variant == "EEPROM" ? RAM_EEPROM : RAM_SRAM;
        ReadRamThread saveRead;
        ended = harness.run(saveRead, request);
    } else if (job == "save write") {
        // The file to be written has 8 KiB while the backup below takes all 32 KiB, so the backup
        // covers more than the write touches.
        QVERIFY(write_file(out, variant == "empty file" ? QByteArray() : patterned(8192, 53)));
        WriteRamRequest request;
        common(request);
        request.fileSize = variant == "empty file" ? 0 : 8192;
        request.verify = variant == "verify";
        request.backupSize = 32768;
        request.backupGame = "ENDINGS";
        // Removed only now, with the request still stating 8192 bytes, so the run gets past the
        // size test and fails on opening the file.
        if (variant == "file gone")
            QVERIFY(QFile::remove(out));
        WriteRamThread saveWrite;
        ended = harness.run(saveWrite, request);
    } else {
        const int banks = variant == "16 banks" ? 16 : kBanks;
        QVERIFY(write_file(out, patterned(banks * kBank, 54)));
        WriteFlashRequest request;
        common(request);
        request.fileSize = banks * kBank;
        WriteFlashThread flash;
        // A short limit lets the erase that never ends time out quickly; it has to be set before
        // the run starts.
        if (variant == "short erase limit")
            flash.eraseLimitMs = 300;
        ended = harness.run(flash, request);
    }
    // This only says that the run came to an end in the harness. How it ended is read from the
    // result below.
    QVERIFY(ended);
    const JobResult &result = harness.result();
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(int(result.cartridge), changed);
    // No row here ends in success, so none may name a finished file.
    QVERIFY(result.writtenFile.isEmpty());
    const QStringList lines = result.closingLines;
    // The counts must agree before the loop uses one index for both lists.
    QVERIFY2(lines.size() == closing.size(), qPrintable(lines.join('\n')));
    for (int i = 0; i < closing.size(); ++i) {
        // The path is escaped so that its dots match only dots: out.bin goes in as out\.bin. The
        // rest of the row's pattern keeps its meaning as an expression.
        const QString pattern = QString(closing[i]).replace("OUT", QRegularExpression::escape(out));
        QVERIFY2(QRegularExpression(pattern).match(lines[i]).hasMatch(), qPrintable(lines[i] + "\n~ " + pattern));
    }
    // A save write that ended while still preparing must have sent no SRAM write, whatever its
    // closing lines say.
    if (emu && job == "save write" && result.phase == JobPhase::Preparing)
        QCOMPARE(countLines(emu->readLog(), "sram_write"), 0);
    // Of the flash rows with an emulator, only the erase timeout may show this bus write; the
    // others must end before it.
    if (emu && job == "flash" && result.outcome != JobOutcome::EraseTimeout)
        QCOMPARE(countLines(emu->readLog(), "write_bus addr=0x20AAA len=2 value=0x0080"), 0);
}

QTEST_GUILESS_MAIN(JobEndingsTest)
#include "test_job_endings.moc"
