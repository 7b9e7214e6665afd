// The real cartkit-cli binary against the emulated device.
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifndef Q_OS_WIN
#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "cli_run.h"

namespace {

constexpr int kSpace = 256 * kBank;

QString hex4(uint16_t value)
{
    return "0x" + QString::number(value, 16).toUpper().rightJustified(4, '0');
}

const Header kSramGame = {0x01, 0x01, 0x23, 0x04, 0x02, 0x02, 0x04, 0x01};  // 512 KiB, 32 KiB SRAM

#ifdef Q_OS_WIN
// Wine 8 delivers no console control event (GenerateConsoleCtrlEvent) to a
// program started without a console, as every program here is.
const char kNoCtrlC[] = "Ctrl-C and the close event cannot be delivered under wine";
// A device that takes no byte: Linux's own, through drive Z:.
const char kFullDevice[] = "Z:/dev/full";
#endif

#ifndef Q_OS_WIN
const char kFullDevice[] = "/dev/full";

// Qt 6 reads every name as UTF-8: a build on it refuses a name that is not,
// where one on Qt 5 keeps its bytes.
constexpr bool kKeepsNamesThatAreNotUtf8 = QT_VERSION_MAJOR < 6;

// The names in dir, as the system has them (no conversion of any byte).
QList<QByteArray> raw_entries(const QString &dir)
{
    QList<QByteArray> names;
    if (DIR *d = ::opendir(QFile::encodeName(dir).constData())) {
        while (const dirent *e = ::readdir(d)) {
            const QByteArray name(e->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(d);
    }
    return names;
}
#endif

}  // namespace

class CliCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        qunsetenv("CARTKIT_DEVICE");
        // The DATs of whoever runs the tests must not add lines to a dump.
        qputenv("XDG_DATA_HOME", QFile::encodeName(noDats_.path()));
    }
    void infoJson_data();
    void infoJson();
    void infoTextShowsChipAndEveryHeaderByte();
    void infoProbesTheSaveChip_data();
    void infoProbesTheSaveChip();
    void infoNeverReportsFromAFailedExchange_data();
    void infoNeverReportsFromAFailedExchange();
    void dumpVerdicts_data();
    void dumpVerdicts();
    void dumpRefusals_data();
    void dumpRefusals();
    void readSave_data();
    void readSave();
    void unstableReadsKeepTheTargetAndTheFirstRead_data();
    void unstableReadsKeepTheTargetAndTheFirstRead();
    void writeSaveBacksUpIntoTheVaultThenWritesAndVerifies();
    void unstableBackupWritesNothing_data();
    void unstableBackupWritesNothing();
    void writeSaveChecksTheCartridgeFirst_data();
    void writeSaveChecksTheCartridgeFirst();
    void vaultSaveOfAnotherGameNeedsForce();
    void signalsStopCleanly_data();
    void signalsStopCleanly();
    void ctrlCStopsTheCallingShellLoop();
    void secondStopEndsTheEraseWait_data();
    void secondStopEndsTheEraseWait();
    void writeSaveFailures_data();
    void writeSaveFailures();
    void flashProgramsWithTheChosenBurnType_data();
    void flashProgramsWithTheChosenBurnType();
    void flashFailures_data();
    void flashFailures();
    void devicesTellsWhyAVolumeWasTaken_data();
    void devicesTellsWhyAVolumeWasTaken();
    void everyCommandReportsNoDevice_data();
    void everyCommandReportsNoDevice();
    void usageErrors_data();
    void usageErrors();
    void quietLeavesResultsOnly();
    void theDeviceIsShownOnce_data();
    void theDeviceIsShownOnce();
    void bundledShortOptions();
    void helpAndVersion();
    void failedWritesToStandardOutputFail();
#ifndef Q_OS_WIN
    void imageToAReaderThatStopsEarly();
#endif
    void fileNamesKeepEveryByte();
#ifndef Q_OS_WIN
    // Windows has no FIFO in its file system, and wine shows Linux's device
    // nodes as ordinary files (the job then refuses to replace one).
    void outputsThatAreNotRegularFilesAreRefused_data();
    void outputsThatAreNotRegularFilesAreRefused();
#endif
    void directoriesGetTheSerialAsName();
    void imagesGoToStandardOutput_data();
    void imagesGoToStandardOutput();
    void failedOutputsNameOnlyWhatIsThere();
    void killedRunsLeftoversGoWithTheNextRun_data();
    void killedRunsLeftoversGoWithTheNextRun();
    void longNamesAndLinks();
    void deviceDirectoryMessages_data();
    void deviceDirectoryMessages();
    void deviceDirectoryOfAnotherUser();
    void filesOnTheReaderAreRefused_data();
    void filesOnTheReaderAreRefused();
#ifndef Q_OS_WIN
    void specialDeviceFilesEndEveryCommandAtOnce_data();
    void specialDeviceFilesEndEveryCommandAtOnce();
    void theVaultFollowsTheXdgRules_data();
    void theVaultFollowsTheXdgRules();
#endif

private:
    QTemporaryDir noDats_;
};

void CliCommandsTest::infoJson_data()
{
    QTest::addColumn<QStringList>("emuOptions");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("flash");
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("detected");
    QTest::addColumn<bool>("blank");

    const QByteArray image = game(8 * kBank, kSramGame);
    const QString header = QString(
                               "{\"publisher\":1,\"publisherCode\":\"BAN\",\"serial\":\"BANC23\",\"colour\":true,"
                               "\"gameId\":35,\"version\":4,\"romSizeCode\":2,\"romBytes\":524288,\"saveTypeCode\":2,"
                               "\"saveKind\":\"SRAM\",\"saveBytes\":32768,\"statedSaveBytes\":32768,\"flags\":4,"
                               "\"mapper\":1,\"checksum\":%1,\"corrected\":[]}")
                               .arg(stored_sum(image));
    const QString blankHeader =
        "{\"publisher\":255,\"publisherCode\":null,\"serial\":null,\"colour\":true,"
        "\"gameId\":255,\"version\":255,\"romSizeCode\":255,\"romBytes\":0,\"saveTypeCode\":255,"
        "\"saveKind\":\"none\",\"saveBytes\":0,\"statedSaveBytes\":0,\"flags\":255,"
        "\"mapper\":255,\"checksum\":65535,\"corrected\":[]}";
    QTest::newRow("mask ROM") << QStringList{"--rom", "@game.ws"} << 0 << "null" << header << true << false;
    QTest::newRow("known flash chip")
        << QStringList{"--flash", "0x20:0xCA", "--flash-image", "@game.ws"} << 0
        << "{\"makerId\":32,\"deviceId\":202,\"known\":true,\"maker\":\"STMicroelectronics\",\"part\":\"M29W320DT\","
           "\"sizeBytes\":4194304,\"speedClass\":1,\"speed\":\"high\"}"
        << header << true << false;
    QTest::newRow("flash chip not in the table")
        << QStringList{"--flash",       "0x20:0x7E", "--flash-size",  "1048576",
                       "--flash-class", "2",         "--flash-image", "@game.ws"}
        << 0
        << "{\"makerId\":32,\"deviceId\":126,\"known\":false,\"maker\":null,\"part\":null,\"sizeBytes\":null,"
           "\"speedClass\":null,\"speed\":\"unknown\"}"
        << header << true << false;
    QTest::newRow("empty slot") << QStringList{} << 1 << "null" << blankHeader << false << false;
    // Code 0 states 128 KiB, and zeros sum to the zero checksum: still no cartridge's header.
    QTest::newRow("slot reading zeros")
        << QStringList{"--rom", "@zeros.ws"} << 1 << "null"
        << "{\"publisher\":0,\"publisherCode\":null,\"serial\":null,\"colour\":false,\"gameId\":0,\"version\":0,"
           "\"romSizeCode\":0,\"romBytes\":131072,\"saveTypeCode\":0,\"saveKind\":\"none\",\"saveBytes\":0,"
           "\"statedSaveBytes\":0,\"flags\":0,\"mapper\":0,\"checksum\":0,\"corrected\":[]}"
        << false << false;
    // An erased flash cartridge is there, only blank: not a failure.
    QTest::newRow("blank flash cartridge")
        << QStringList{"--flash", "0x04:0x0C"} << 0
        << "{\"makerId\":4,\"deviceId\":12,\"known\":true,\"maker\":\"Fujitsu\",\"part\":\"MBM29DL400TC\","
           "\"sizeBytes\":524288,\"speedClass\":0,\"speed\":\"low\"}"
        << blankHeader << false << true;
}

void CliCommandsTest::infoJson()
{
    QFETCH(QStringList, emuOptions);
    QFETCH(int, status);
    QFETCH(QString, flash);
    QFETCH(QString, header);
    QFETCH(bool, detected);
    QFETCH(bool, blank);
    Device device(emuOptions, {{"game.ws", game(8 * kBank, kSramGame)}, {"zeros.ws", QByteArray(2 * kBank, 0)}});
    START(device);

    const Run r = cli(device.mount(), {"info", "--json"});
    EXPECT_STATUS(r, status);
    // Standard output is the one object and nothing else (the scan's FW lines go elsewhere).
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(r.out));
    const QJsonObject o = doc.object();
    QCOMPARE(o.keys(), (QStringList{"blank", "detected", "flash", "header", "probedSaveBytes"}));
    // No save memory answers here: the window reads all 0xFF, or no game declares one.
    QVERIFY(o["probedSaveBytes"].isNull());
    QCOMPARE(o["detected"].toBool(), detected);
    QCOMPARE(o["blank"].toBool(), blank);
    QCOMPARE(QJsonDocument::fromJson(("[" + flash + "]").toUtf8()).array().at(0), o["flash"]);
    QCOMPARE(QJsonValue(QJsonDocument::fromJson(header.toUtf8()).object()), o["header"]);

    // The help names exactly the keys written (with a chip, every key is there).
    if (o["flash"].isObject()) {
        QStringList written = json_keys(o), listed = help_keys(cli(QString(), {"--help"}).out,
                                                               "info --json prints one object with these keys:");
        written.sort();
        listed.sort();
        QCOMPARE(listed, written);
    }
}

void CliCommandsTest::infoTextShowsChipAndEveryHeaderByte()
{
    Device device({"--flash", "0x01:0x7E", "--flash-image", "@game.ws"}, {{"game.ws", game(8 * kBank, kSramGame)}});
    START(device);
    const Run r = cli(device.mount(), {"info"});
    EXPECT_STATUS(r, 0);
    const QStringList expected = {
        "Flash chip:  AMD Am29LV640M (MirrorBit) (maker 0x01, device 0x7E), 8 MiB, fast speed",
        "Game header:",
        "  publisher:  0x01 (BAN)",
        "  colour:     yes (0x01)",
        "  game id:    0x23",
        "  version:    0x04",
        "  ROM size:   512 KiB (code 0x02)",
        "  save:       SRAM, 32768 bytes (code 0x02)",
        "  flags:      0x04",
        "  mapper:     0x01",
        "  checksum:   " + hex4(stored_sum(game(8 * kBank, kSramGame))),
        "  serial:     BANC23",
        "Save chip: size cannot be told by reading",
    };
    QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts), expected);

    Device blank({"--flash", "0x04:0x0C"});
    START(blank);
    const Run b = cli(blank.mount(), {"info"});
    EXPECT_STATUS(b, 0);
    QVERIFY2(b.out.endsWith("The cartridge is blank: its flash chip answers and its header is all 0xFF, so it "
                            "holds no game. 'cartkit-cli flash' writes one to it.\n"),
             qPrintable(b.out));

    // A slot whose every data line reads low shows its header, then fails.
    Device zeros({"--rom", "@zeros.ws"}, {{"zeros.ws", QByteArray(2 * kBank, 0)}});
    START(zeros);
    const Run z = cli(zeros.mount(), {"info"});
    EXPECT_STATUS(z, 1);
    QVERIFY2(z.out.contains("  ROM size:   128 KiB (code 0x00)\n"), qPrintable(z.out));
    QVERIFY2(z.err.contains("The slot cannot be read: every byte of the cartridge header reads 0x00, as when a dirty "
                            "contact pulls every data line low. Clean the cartridge's contacts and reseat it.\n"),
             qPrintable(z.err));
}

void CliCommandsTest::infoProbesTheSaveChip_data()
{
    QTest::addColumn<int>("saveCode");
    QTest::addColumn<QByteArray>("sram");  // empty: none fitted
    QTest::addColumn<QString>("line");     // empty: no line
    QTest::addColumn<QJsonValue>("probed");

    QTest::newRow("8 KiB chip under a 32 KiB header")
        << 0x02 << noise(8192, 3) << "Save chip: 8 KiB found by reading (the header says 32 KiB)" << QJsonValue(8192);
    // Code 0x01 states 8 KiB; the chip is the 32 KiB the program uses for it.
    QTest::newRow("32 KiB chip under code 0x01")
        << 0x01 << noise(32768, 4) << "Save chip: 32 KiB found by reading, as the header says" << QJsonValue(32768);
    QTest::newRow("zeroed save") << 0x02 << QByteArray(32768, '\0') << "Save chip: size cannot be told by reading"
                                 << QJsonValue();
    // 128 KiB declared and fitted: the first bank's window holds no repeat.
    QTest::newRow("chip larger than the window")
        << 0x03 << noise(131072, 5) << "Save chip: size cannot be told by reading" << QJsonValue();
    QTest::newRow("no save declared") << 0x00 << noise(8192, 6) << QString() << QJsonValue();
}

// The save chip's size comes from reading alone: the save memory is the same
// after info as before, whatever it tells.
void CliCommandsTest::infoProbesTheSaveChip()
{
    QFETCH(int, saveCode);
    QFETCH(QByteArray, sram);
    QFETCH(QString, line);
    QFETCH(QJsonValue, probed);
    const Header h = {0x01, 0x01, 0x23, 0x04, 0x02, uint8_t(saveCode), 0x04, 0x01};
    Device device({"--rom", "@game.ws", "--sram", "@save.sav"}, {{"game.ws", game(8 * kBank, h)}, {"save.sav", sram}});
    START(device);

    const Run text = cli(device.mount(), {"info"});
    EXPECT_STATUS(text, 0);
    const QStringList lines = text.out.split('\n').filter("Save chip:");
    QCOMPARE(lines, line.isEmpty() ? QStringList() : QStringList{line});
    const Run json = cli(device.mount(), {"info", "--json"});
    EXPECT_STATUS(json, 0);
    QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).object()["probedSaveBytes"], probed);
    const QString log = device.log();
    QVERIFY(!log.contains("sram_write") && !log.contains("write_bus addr=0x1"));
}

void CliCommandsTest::dumpVerdicts_data()
{
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<QStringList>("extraEmu");
    QTest::addColumn<QStringList>("dumpArgs");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("verdict");

    const QByteArray rom = game(8 * kBank, kSramGame);
    QTest::newRow("good, size from the header") << rom << QStringList() << QStringList() << 0 << rom << "OK";

    // Bit 0 of byte 1000 of the game reads inverted.
    QByteArray bad = rom;
    bad[1000] = char(bad[1000] ^ 1);
    const uint16_t computed = uint16_t(stored_sum(rom) + ((rom[1000] & 1) ? -1 : 1));
    QTest::newRow("stuck bit")
        << rom << QStringList{"--stuck-bit", QString("rom:%1").arg(kSpace - 8 * kBank + 1000)} << QStringList() << 4
        << bad << QString("MISMATCH (stored %1, computed %2)").arg(hex4(stored_sum(rom)), hex4(computed));

    const QByteArray big = game(16 * kBank, {0, 0, 0, 0, 0x03, 0, 0, 0});  // 1 MiB
    QTest::newRow("short") << big << QStringList() << QStringList{"--size", "4Mb"} << 0 << big.right(8 * kBank)
                           << "not checked (the dump is smaller than the header's ROM size: 524288 of 1048576 bytes)";

    // A 256 KiB game is mirrored below itself; the dump's top 256 KiB is the game.
    const QByteArray small = game(4 * kBank, {0, 0, 0, 0, 0x01, 0, 0, 0});
    QTest::newRow("larger than the game")
        << small << QStringList() << QStringList{"--size", "524288"} << 0 << small + small << "OK";
    // Past the ROM its header states, no mirror of it: no overdump to name.
    const QByteArray notMirrored = noise(4 * kBank, 77) + small;
    QTest::newRow("larger than the game, not a mirror")
        << notMirrored << QStringList() << QStringList{"--size", "524288"} << 0 << notMirrored << "OK";

    // Zeros sum to the zero they store: no proof of a game.
    const QByteArray zeros(2 * kBank, 0);
    QTest::newRow("slot reading zeros, size given")
        << zeros << QStringList() << QStringList{"--size", "4Mb"} << 0 << QByteArray(8 * kBank, 0)
        << "not checked (not a cartridge image: every byte of its header is 0x00)";
}

void CliCommandsTest::dumpVerdicts()
{
    QFETCH(QByteArray, rom);
    QFETCH(QStringList, extraEmu);
    QFETCH(QStringList, dumpArgs);
    QFETCH(int, status);
    QFETCH(QByteArray, expected);
    QFETCH(QString, verdict);
    Device device(QStringList{"--rom", "@game.ws"} + extraEmu, {{"game.ws", rom}});
    START(device);

    const QString out = device.path("dump.ws");
    const Run r = cli(device.mount(), QStringList{"dump", out} + dumpArgs);
    EXPECT_STATUS(r, status);
    QVERIFY(read_file(out) == expected);
    QVERIFY2(r.out.contains(QString("Size:   %1 bytes\n").arg(expected.size())), qPrintable(r.out));
    QVERIFY2(r.out.contains("SHA-1:  " + sha1(expected) + "\n"), qPrintable(r.out));
    QVERIFY2(r.out.contains("Header checksum: " + verdict + "\n"), qPrintable(r.out));
    // A stuck bit reads the same every time: stable, only wrong.
    QVERIFY2(r.err.contains("Confirmed: a second read of every bank matches.\n"), qPrintable(r.err));
    // A size past the ROM a game's header states says at the end what the rest holds.
    const int stated = 128 * 1024 << int(uint8_t(rom[rom.size() - 6]));
    const bool game = rom.right(10) != QByteArray(10, '\0');
    QString last;
    if (game && expected.size() > stated)
        last = expected.left(stated) == expected.mid(stated)
                   ? QString("Overdump: the image repeats every %1 KiB: the ROM is %1 KiB; the rest are mirrors.\n")
                         .arg(stated / 1024)
                   : QString("The header states %1 bytes; the dump holds %2, and what lies past the ROM does not "
                             "repeat it.\n")
                         .arg(stated)
                         .arg(expected.size());
    QVERIFY2(last.isEmpty() ? !r.out.contains("past the ROM") && !r.out.contains("Overdump") : r.out.endsWith(last),
             qPrintable(r.out));
}

void CliCommandsTest::dumpRefusals_data()
{
    QTest::addColumn<QStringList>("emuOptions");
    QTest::addColumn<QStringList>("extraArgs");
    QTest::addColumn<bool>("fileThere");  // dump.ws exists before the run
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty slot, size auto")
        << QStringList() << QStringList() << false << 1 << "The cartridge header states no ROM size (code 0xFF)";
    QTest::newRow("slot reading zeros, size auto") << QStringList{"--rom", "@zeros.ws"} << QStringList() << false << 1
                                                   << "The slot cannot be read: every byte of the cartridge header "
                                                      "reads 0x00";
    QTest::newRow("existing file") << QStringList{"--rom", "@game.ws"} << QStringList() << true << 1
                                   << "already exists: give --force to overwrite it.";
    QTest::newRow("bad size") << QStringList{"--rom", "@game.ws"} << QStringList{"--size", "100000"} << false << 2
                              << "not a whole number of 64 KiB banks";
}

void CliCommandsTest::dumpRefusals()
{
    QFETCH(QStringList, emuOptions);
    QFETCH(QStringList, extraArgs);
    QFETCH(bool, fileThere);
    QFETCH(int, status);
    QFETCH(QString, message);
    Device device(emuOptions, {{"game.ws", game(8 * kBank, kSramGame)}, {"zeros.ws", QByteArray(2 * kBank, 0)}});
    START(device);
    const QString out = device.path("dump.ws");
    if (fileThere)
        QVERIFY(write_file(out, "keep me"));

    const Run r = cli(device.mount(), QStringList{"dump", out} + extraArgs);
    EXPECT_STATUS(r, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(QFileInfo::exists(out), fileThere);
    if (fileThere) {
        QCOMPARE(read_file(out), QByteArray("keep me"));
        const Run forced = cli(device.mount(), {"dump", out, "--force"});
        EXPECT_STATUS(forced, 0);
        QVERIFY(read_file(out) == game(8 * kBank, kSramGame));
    }
}

void CliCommandsTest::readSave_data()
{
    QTest::addColumn<uint8_t>("saveCode");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("bytes");  // of the 32 KiB save expected in the file; -1: no file
    QTest::addColumn<QString>("message");
    QTest::newRow("SRAM from the header") << uint8_t(0x02) << QStringList() << 0 << 32768 << "";
    QTest::newRow("size given, header says none") << uint8_t(0x00) << QStringList{"--size", "8192"} << 0 << 8192 << "";
    QTest::newRow("no save memory") << uint8_t(0x00) << QStringList() << 1 << -1
                                    << "The cartridge header declares no save memory (save type code 0x00)";
    QTest::newRow("EEPROM") << uint8_t(0x20) << QStringList() << 1 << -1
                            << "The cartridge saves to EEPROM (2048 bytes, save type code 0x20), which cannot be read";
}

void CliCommandsTest::readSave()
{
    QFETCH(uint8_t, saveCode);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(int, bytes);
    QFETCH(QString, message);
    Header h = kSramGame;
    h.saveCode = saveCode;
    const QByteArray save = noise(32768, 5);
    Device device({"--rom", "@game.ws", "--sram", "@save.sav"}, {{"game.ws", game(8 * kBank, h)}, {"save.sav", save}});
    START(device);

    const QString out = device.path("read.sav");
    // Left by an earlier read that failed: stale once a read succeeds.
    QVERIFY(write_file(out + ".part", "an earlier, incomplete read"));
    const Run r = cli(device.mount(), QStringList{"read-save", out} + args);
    EXPECT_STATUS(r, status);
    if (bytes < 0) {
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(QFileInfo::exists(out + ".part"));
    } else {
        QVERIFY(read_file(out) == save.left(bytes));
        QVERIFY2(r.out.contains("SHA-1:  " + sha1(save.left(bytes))), qPrintable(r.out));
        QVERIFY(!QFileInfo::exists(out + ".part"));
        QVERIFY2(r.err.contains("read.sav.part, an incomplete copy from an earlier run."), qPrintable(r.err));
    }
}

void CliCommandsTest::unstableReadsKeepTheTargetAndTheFirstRead_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<bool>("rom");          // flaky bytes in the ROM, else in the save
    QTest::addColumn<QList<int>>("flaky");  // file offsets of the first of eight flaky bytes each
    QTest::addColumn<QString>("banks");
    // A dump of the 8-bank game; eight bytes in a row, so that a second read
    // all but surely differs.
    QTest::newRow("dump") << QStringList{"dump"} << true << QList<int>{0x312A4, 7 * kBank + 0x100} << "3, 7";
    QTest::newRow("save read") << QStringList{"read-save"} << false << QList<int>{0x1000} << "0";
}

// A read that comes out differently the second time fails: the chosen name
// keeps what it held, the first read is kept beside it, and nothing goes into
// the save vault.
void CliCommandsTest::unstableReadsKeepTheTargetAndTheFirstRead()
{
    QFETCH(QStringList, command);
    QFETCH(bool, rom);
    QFETCH(QList<int>, flaky);
    QFETCH(QString, banks);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QByteArray game8 = game(8 * kBank, kSramGame);
    const QByteArray save = noise(32768, 9);
    QStringList options{"--rom", "@game.ws", "--sram", "@save.sav"};
    for (int first : flaky)
        for (int i = 0; i < 8; ++i)
            options << "--flaky-bit"
                    << (rom ? QString("rom:%1").arg(kSpace - 8 * kBank + first + i)
                            : QString("sram:%1").arg(first + i));
    Device device(options, {{"game.ws", game8}, {"save.sav", save}});
    START(device);
    const QString out = device.path("read.bin");
    QVERIFY(write_file(out, "keep me"));

    // A dump's report says which banks were unstable.
    const QString report = device.path("report.json");
    const QStringList reportOption = rom ? QStringList{"--report", report} : QStringList{};
    const Run r = cli(device.mount(), command + QStringList{out, "--force"} + reportOption);
    EXPECT_STATUS(r, 4);
    QCOMPARE(read_file(out), QByteArray("keep me"));
    const QRegularExpressionMatch line = QRegularExpression(
                                             "UNSTABLE: banks " + banks
                                             + " read differently \\(first difference at 0x([0-9A-F]{6})\\); "
                                               "clean the contacts and "
                                             + (rom ? "dump again" : "read the save again") + ".\n")
                                             .match(r.err);
    QVERIFY2(line.hasMatch(), qPrintable(r.err));
    const int difference = line.captured(1).toInt(nullptr, 16);
    QVERIFY2(difference >= flaky.first() && difference < flaky.first() + 8, qPrintable(line.captured(1)));
    QVERIFY2(r.err.endsWith("The first read is kept as " + out + ".unstable; " + out + " was not changed.\n"),
             qPrintable(r.err));
    // The first read, whole: the image but for bit 0 of the flaky bytes.
    const QByteArray image = rom ? game8 : save;
    const QByteArray kept = read_file(out + ".unstable");
    QCOMPARE(kept.size(), image.size());
    for (int i = 0; i < image.size(); ++i) {
        const bool isFlaky = std::any_of(flaky.begin(), flaky.end(), [i](int f) { return i >= f && i < f + 8; });
        if ((kept[i] ^ image[i]) != 0 && !((kept[i] ^ image[i]) == 1 && isFlaky))
            QFAIL(qPrintable(QString("byte %1 of the kept read is wrong").arg(i)));
    }
    if (rom) {
        const QJsonObject image =
            QJsonDocument::fromJson(read_file(report)).object()["images"].toArray().at(0).toObject();
        QCOMPARE(image["passes"].toInt(), 2);
        QCOMPARE(image["unstableBanks"].toArray(), (QJsonArray{3, 7}));
        QCOMPARE(image["file"].toString(), out + ".unstable");
        QCOMPARE(image["sha1"].toString(), QString(QCryptographicHash::hash(kept, QCryptographicHash::Sha1).toHex()));
    }
#ifndef Q_OS_WIN  // where no variable moves the vault aside
    QVERIFY(!QFileInfo::exists(data.path() + "/cartkit/saves"));
#endif
}

// The backup goes into the save vault, in the game's folder, before anything
// is written; saves read go there too, each image once; 'saves' lists them.
void CliCommandsTest::writeSaveBacksUpIntoTheVaultThenWritesAndVerifies()
{
#ifdef Q_OS_WIN
    QSKIP("on Windows the vault is the user's own %LOCALAPPDATA%\\cartkit\\saves, and no variable moves it for a "
          "child process");
#endif
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString vault = data.path() + "/cartkit/saves/BANC23-v4";
    const QByteArray before = noise(32768, 7);
    const QByteArray after = noise(8192, 8);
    Device device({"--rom", "@game.ws", "--sram", "@cart.sav"},
                  {{"game.ws", game(8 * kBank, kSramGame)}, {"cart.sav", before}});
    START(device);
    QDir saves(device.path("saves"));
    QVERIFY(saves.mkpath("."));
    const QString file = saves.filePath("new.sav");
    QVERIFY(write_file(file, after));

    const Run r = cli(device.mount(), {"write-save", file});
    EXPECT_STATUS(r, 0);
    QCOMPARE(saves.entryList(QDir::Files), QStringList{"new.sav"});
    const QStringList kept = QDir(vault).entryList(QDir::Files);
    QCOMPARE(kept.size(), 1);
    // The header's 32 KiB, not only the 8 KiB written.
    QVERIFY2(QRegularExpression("^\\d{8}-\\d{6}-backup-[0-9a-f]{8}\\.sav$").match(kept.first()).hasMatch(),
             qPrintable(kept.first()));
    const QString backup = vault + "/" + kept.first();
    QVERIFY2(r.out.contains("Backup: " + backup + "\n"), qPrintable(describe(r)));
    QVERIFY(read_file(backup) == before);
    QVERIFY2(r.out.contains("Written: 8192 bytes, verified"), qPrintable(r.out));
    // Read whole, ten times to confirm it, before the first save frame went out.
    int readBeforeWriting = 0;
    for (const QString &line : device.log().split('\n')) {
        if (line.contains("sram_write"))
            break;
        readBeforeWriting +=
            QRegularExpression("read_block addr=0x1[0-9A-F]{4} len=(\\d+)").match(line).captured(1).toInt();
    }
    QCOMPARE(readBeforeWriting, 10 * 32768);

    // Two reads of the same save: one copy.
    QString readCrc;
    for (const QString &name : QStringList{"check.sav", "again.sav"}) {
        const Run readBack = cli(device.mount(), {"read-save", device.path(name)});
        EXPECT_STATUS(readBack, 0);
        QVERIFY(read_file(device.path(name)) == after + before.mid(8192));
        readCrc = QRegularExpression("CRC32:  ([0-9a-f]{8})").match(readBack.out).captured(1);
    }
    QCOMPARE(QDir(vault).entryList(QDir::Files).size(), 2);

    // Without a backup nothing new appears, beside the file or in the vault.
    const Run again = cli(device.mount(), {"write-save", file, "--no-backup", "--no-verify"});
    EXPECT_STATUS(again, 0);
    QCOMPARE(saves.entryList(QDir::Files).size(), 1);
    QCOMPARE(QDir(vault).entryList(QDir::Files).size(), 2);
    QVERIFY2(again.out.contains("Written: 8192 bytes, not verified") && !again.out.contains("Backup:"),
             qPrintable(again.out));

    const Run list = cli(QString(), {"saves", "--json"});
    EXPECT_STATUS(list, 0);
    const QJsonObject o = QJsonDocument::fromJson(list.out.toUtf8()).object();
    QCOMPARE(o["folder"].toString(), data.path() + "/cartkit/saves");
    const QJsonArray listed = o["saves"].toArray();
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed[0].toObject()["kind"].toString(), QString("backup"));
    QCOMPARE(listed[0].toObject()["path"].toString(), backup);
    QCOMPARE(listed[0].toObject()["size"].toInt(), 32768);
    QCOMPARE(listed[1].toObject()["kind"].toString(), QString("read"));
    QCOMPARE(listed[1].toObject()["game"].toString(), QString("BANC23-v4"));
    QCOMPARE(listed[1].toObject()["crc32"].toString(), readCrc);

    // A backup that cannot be kept writes nothing.
    QDir(data.path() + "/cartkit").removeRecursively();
    QVERIFY(write_file(data.path() + "/cartkit", "in the way"));
    const int writesBefore = device.log().count("sram_write");
    const Run refused = cli(device.mount(), {"write-save", file, "--no-verify"});
    EXPECT_STATUS(refused, 1);
    QVERIFY2(refused.err.contains("The backup could not be kept in the save vault"), qPrintable(refused.err));
    QVERIFY2(refused.err.endsWith("The backup failed.\nNothing was written to the cartridge.\n"),
             qPrintable(refused.err));
    QCOMPARE(device.log().count("sram_write"), writesBefore);
}

void CliCommandsTest::unstableBackupWritesNothing_data()
{
    QTest::addColumn<QStringList>("quiet");
    QTest::newRow("with notes") << QStringList();
    // Then the job's failure line is the one shown: it must be the backup's own.
    QTest::newRow("quiet") << QStringList{"-q"};
}

// A backup whose later reads differ from its first cannot be trusted: it is
// not kept, and the save it would stand for is not overwritten.
void CliCommandsTest::unstableBackupWritesNothing()
{
    QFETCH(QStringList, quiet);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QByteArray save = noise(32768, 13);
    QStringList options{"--rom", "@game.ws", "--sram", "@cart.sav"};
    for (int i = 0; i < 8; ++i)
        options << "--flaky-bit" << QString("sram:%1").arg(0x2000 + i);
    Device device(options, {{"game.ws", game(8 * kBank, kSramGame)}, {"cart.sav", save}, {"new.sav", noise(8192, 14)}});
    START(device);

    const Run r = cli(device.mount(), QStringList{"write-save", device.path("new.sav")} + quiet);
    EXPECT_STATUS(r, 4);
    QVERIFY2(QRegularExpression("UNSTABLE: the backup's reads of banks 0 differed \\(first difference at "
                                "0x00200[0-7]\\); the save on the cartridge was not changed and no backup was "
                                "kept.\n")
                 .match(r.err)
                 .hasMatch(),
             qPrintable(r.err));
    QVERIFY2(r.err.endsWith("Clean the contacts and write the save again.\n"), qPrintable(r.err));
    QVERIFY2(!r.out.contains("Backup:"), qPrintable(r.out));
    const QString log = device.log();
    QVERIFY(!log.contains("sram_write") && !log.contains("write_bus addr=0x1"));
#ifndef Q_OS_WIN  // where no variable moves the vault aside
    QVERIFY(!QFileInfo::exists(data.path() + "/cartkit/saves"));
#endif
    device.emu->stop();  // writes the save memory back
    QCOMPARE(read_file(device.path("cart.sav")), save);
}

void CliCommandsTest::writeSaveFailures_data()
{
    QTest::addColumn<QStringList>("extraEmu");
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("written");  // save frames reached the device
    QTest::newRow("stuck bit found by verification") << QStringList{"--stuck-bit", "sram:300"} << 32768 << 4
                                                     << "Verification failed: the cartridge differs from the file in "
                                                        "the bank(s) at byte offset 0."
                                                     << true;
    QTest::newRow("part of a bank above 64 KiB")
        << QStringList() << kBank + 1 << 1 << "holds 65537 bytes: a save must hold 1 to 65536 bytes" << false;
    QTest::newRow("empty file") << QStringList() << 0 << 1 << "holds 0 bytes" << false;
    // A bank more than the largest save a header states (4 Mbit) was taken
    // until the command line and the jobs shared one limit.
    QTest::newRow("a bank above the largest save") << QStringList() << 9 * kBank << 1
                                                   << "holds 589824 bytes: a save must hold 1 to 65536 bytes, or whole "
                                                      "64 KiB banks up to 524288 bytes."
                                                   << false;
}

void CliCommandsTest::writeSaveFailures()
{
    QFETCH(QStringList, extraEmu);
    QFETCH(int, fileSize);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, written);
    Device device(QStringList{"--rom", "@game.ws", "--sram", "32768"} + extraEmu,
                  {{"game.ws", game(8 * kBank, kSramGame)}, {"new.sav", noise(fileSize, 9)}});
    START(device);
    const Run r = cli(device.mount(), {"write-save", device.path("new.sav"), "--no-backup"});
    EXPECT_STATUS(r, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(device.log().contains("sram_write"), written);
}

void CliCommandsTest::flashProgramsWithTheChosenBurnType_data()
{
    QTest::addColumn<QStringList>("flashArgs");
    QTest::addColumn<QString>("frames");
    QTest::newRow("stable by default") << QStringList() << "flash_stable";
    QTest::newRow("fast on a high-speed chip") << QStringList{"--fast"} << "flash_high";
}

void CliCommandsTest::flashProgramsWithTheChosenBurnType()
{
    QFETCH(QStringList, flashArgs);
    QFETCH(QString, frames);
    const QByteArray image = game(8 * kBank, kSramGame, 3);
    Device device({"--flash", "0x20:0xCA"}, {{"game.ws", image}});
    START(device);

    const Run r = cli(device.mount(), QStringList{"flash", device.path("game.ws")} + flashArgs);
    EXPECT_STATUS(r, 0);
    QVERIFY2(r.out.contains("Flashed: 524288 bytes, verified"), qPrintable(r.out));
    const QString log = device.log();
    QVERIFY(log.contains(frames));
    QCOMPARE(log.contains("flash_stable"), frames == "flash_stable");

    const Run dump = cli(device.mount(), {"dump", device.path("back.ws")});
    EXPECT_STATUS(dump, 0);
    QVERIFY(read_file(device.path("back.ws")) == image);
}

void CliCommandsTest::infoNeverReportsFromAFailedExchange_data()
{
    QTest::addColumn<int>("writable");
    QTest::addColumn<QString>("message");
    // After init: bank select, reset, two unlock cycles, autoselect, the reset
    // that ends it, then the header read's reset.
    for (int n = 1; n <= 6; ++n)
        QTest::newRow(qPrintable(QString("command %1 unwritten").arg(n + 1)))
            << n << "Lost the connection to the device.";
    QTest::newRow("command 8 unwritten") << 7 << "The cartridge header could not be read from the device.";
    // Then the save bank's selection and the pieces of its window.
    QTest::newRow("command 9 unwritten") << 8 << "The save memory could not be read from the device.";
    QTest::newRow("command 12 unwritten") << 11 << "The save memory could not be read from the device.";
}

// A command that did not reach the device makes everything read after it
// worthless: no report, and a failure.
void CliCommandsTest::infoNeverReportsFromAFailedExchange()
{
    QFETCH(int, writable);
    QFETCH(QString, message);
    Device device({"--flash", "0x20:0xCA", "--flash-image", "@game.ws", "--commands-writable",
                   QString::number(writable)},
                  {{"game.ws", game(8 * kBank, kSramGame)}});
    START(device);
    const Run r = cli(device.mount(), {"info", "--json"});
    EXPECT_STATUS(r, 1);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

void CliCommandsTest::flashFailures_data()
{
    QTest::addColumn<QStringList>("emuOptions");
    QTest::addColumn<int>("imageBanks");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("erased");
    QTest::addColumn<QStringList>("extra");
    QTest::newRow("mask ROM") << QStringList{"--rom", "@game.ws"} << 8 << 1
                              << "Can not flash rewriteable wsc cartridge.\nNothing on the cartridge was changed.\n"
                              << false << QStringList();
    QTest::newRow("image larger than the chip") << QStringList{"--demo"} << 16 << 1
                                                << "The image (1048576 bytes) is larger than the flash chip (524288 "
                                                   "bytes): nothing on the cartridge was changed.\n"
                                                << false << QStringList();
    QTest::newRow("stuck bit found by verification")
        << QStringList{"--flash", "0x20:0xCA", "--stuck-bit", QString("rom:%1").arg(kSpace - 2 * kBank + 5)} << 8 << 4
        << "Verification failed: the cartridge differs from the file in the bank(s) at byte offset 393216." << true
        << QStringList();
    // Quiet keeps the job's lines back; its failure line is the one shown.
    QTest::newRow("stuck bit found by verification, quiet")
        << QStringList{"--flash", "0x20:0xCA", "--stuck-bit", QString("rom:%1").arg(kSpace - 2 * kBank + 5)} << 8 << 4
        << "Verification failed: the cartridge differs from the file in the bank(s) at byte offset 393216." << true
        << QStringList{"-q"};
    const QStringList unknown = {"--flash", "0x20:0x7E", "--flash-size", "524288"};
    QTest::newRow("chip outside the table") << unknown << 16 << 1
                                            << "The flash chip (maker 0x20, device 0x7E) is not a known one: its size "
                                               "is unknown, so the image may not fit. Give --force"
                                            << false << QStringList();
    // Twice the chip: the second half lands on the first, and no bank reads back.
    QTest::newRow("chip outside the table, --force")
        << unknown << 16 << 4 << "The chip was erased and now holds 0 of the 16 banks" << true
        << QStringList{"--force"};
}

void CliCommandsTest::flashFailures()
{
    QFETCH(QStringList, emuOptions);
    QFETCH(int, imageBanks);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, erased);
    QFETCH(QStringList, extra);
    Device device(emuOptions,
                  {{"game.ws", game(8 * kBank, kSramGame)}, {"image.ws", game(imageBanks * kBank, kSramGame, 4)}});
    START(device);
    const Run r = cli(device.mount(), QStringList{"flash", device.path("image.ws")} + extra);
    EXPECT_STATUS(r, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A differing bank's line always names its offset.
    QVERIFY2(!r.err.contains("Check error, bolock  :\n"), qPrintable(r.err));
    // 0x80 opens the chip-erase sequence.
    QCOMPARE(device.log().contains("write_bus addr=0x20AAA len=2 value=0x0080"), erased);
}

void CliCommandsTest::devicesTellsWhyAVolumeWasTaken_data()
{
    QTest::addColumn<QStringList>("emuOptions");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("verdict");
    // The id without the NUL padding after it.
    QTest::newRow("the device") << QStringList{"--demo"} << 0 << "  firmware id: \"WSC-EMU FW 1.00\"\n"
                                << "taken: this is the device";
    QTest::newRow("wrong firmware id") << QStringList{"--demo", "--firmware-id", "KD\\FW"} << 3
                                       << "  firmware id: \"KD\\FW\"\n"
                                       << "skipped: the firmware id does not begin with \"WSC\"";
}

void CliCommandsTest::devicesTellsWhyAVolumeWasTaken()
{
    QFETCH(QStringList, emuOptions);
    QFETCH(int, status);
    QFETCH(QString, firmware);
    QFETCH(QString, verdict);
    Device device(emuOptions);
    START(device);
    const Run r = cli(device.mount(), {"devices"});
    EXPECT_STATUS(r, status);
    QVERIFY2(r.out.startsWith(device.mount() + "\n"), qPrintable(r.out));
    QVERIFY2(r.out.contains(firmware), qPrintable(r.out));
    QVERIFY2(r.out.contains("  verdict:     " + verdict + "\n"), qPrintable(r.out));
}

void CliCommandsTest::everyCommandReportsNoDevice_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("devices") << QStringList{"devices"};
    QTest::newRow("info") << QStringList{"info"};
    QTest::newRow("dump") << QStringList{"dump", "@out.ws", "--size", "4Mb"};
    QTest::newRow("read-save") << QStringList{"read-save", "@out.sav", "--size", "8192"};
    QTest::newRow("write-save") << QStringList{"write-save", "@in.sav"};
    QTest::newRow("flash") << QStringList{"flash", "@in.ws"};
}

void CliCommandsTest::everyCommandReportsNoDevice()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QVERIFY(write_file(dir.filePath("in.sav"), noise(8192, 1)));
    QVERIFY(write_file(dir.filePath("in.ws"), noise(kBank, 1)));
    QVERIFY(QDir(dir.path()).mkdir("nothing"));
    for (QString &a : args)
        if (a.startsWith('@'))
            a = dir.filePath(a.mid(1));
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);

    // CARTKIT_DEVICE set through the environment this time: a directory with no device in it.
    qputenv("CARTKIT_DEVICE", QFile::encodeName(dir.filePath("nothing")));
    const Run r = cli(QString(), args);
    EXPECT_STATUS(r, 3);
    QVERIFY2(r.err.contains("No device found"), qPrintable(r.err));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
}

void CliCommandsTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList() << "No command given.";
    QTest::newRow("unknown command") << QStringList{"erase"} << "Unknown command 'erase'.";
    QTest::newRow("missing file") << QStringList{"flash"} << "'flash' needs a FILE.";
    QTest::newRow("option of another command") << QStringList{"info", "--fast"} << "'info' takes no --fast.";
    QTest::newRow("unknown ROM size") << QStringList{"dump", "x.ws", "--size", "3Mb"} << "'3Mb' is not a ROM size";
    QTest::newRow("passes above the most") << QStringList{"dump", "x.ws", "--passes", "17"}
                                           << "'17' is not a number of passes: give auto or a number from 1 to 16.";
    QTest::newRow("passes none") << QStringList{"dump", "x.ws", "--passes", "0"}
                                 << "'0' is not a number of passes: give auto or a number from 1 to 16.";
}

void CliCommandsTest::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const Run r = cli(dir.path(), args, dir.path());
    EXPECT_STATUS(r, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void CliCommandsTest::theDeviceIsShownOnce_data()
{
    QTest::addColumn<QStringList>("emuOptions");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    // The command reads the header before its job takes the device again.
    QTest::newRow("dump") << QStringList{"--demo"} << QStringList{"dump", "@out.ws"} << 0;
    QTest::newRow("read-save") << QStringList{"--demo"} << QStringList{"read-save", "@out.sav"} << 0;
    QTest::newRow("write-save") << QStringList{"--demo"} << QStringList{"write-save", "@new.sav"} << 0;
    QTest::newRow("flash") << QStringList{"--demo"} << QStringList{"flash", "@game.ws"} << 0;
    QTest::newRow("info") << QStringList{"--demo"} << QStringList{"info"} << 0;
    // No job comes to run: the command's own look is the one shown.
    QTest::newRow("dump refused before its job") << QStringList() << QStringList{"dump", "@out.ws"} << 1;
}

// One scan's "FW:" line and one initialisation per command, however many
// times it and its job use the device.
void CliCommandsTest::theDeviceIsShownOnce()
{
    QFETCH(QStringList, emuOptions);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    Device device(emuOptions, {{"game.ws", game(8 * kBank, kSramGame)}, {"new.sav", noise(32768, 3)}});
    START(device);
    for (QString &a : args)
        if (a.startsWith('@'))
            a = device.path(a.mid(1));
    const Run r = cli(device.mount(), args);
    EXPECT_STATUS(r, status);
    QVERIFY2(r.err.count("FW:WSC-EMU FW 1.00\n") == 1, qPrintable(r.err));
    QVERIFY2(status == 0 || r.err.startsWith("FW:"), qPrintable(r.err));
    QCOMPARE(device.log().split('\n').count("OK init"), 1);
}

void CliCommandsTest::quietLeavesResultsOnly()
{
    Device device({"--demo"});
    START(device);
    const Run r = cli(device.mount(), {"--quiet", "dump", device.path("demo.ws")});
    EXPECT_STATUS(r, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts).size(), 7);
    QVERIFY2(r.out.endsWith("Header checksum: OK\n"), qPrintable(r.out));
}

void CliCommandsTest::writeSaveChecksTheCartridgeFirst_data()
{
    QTest::addColumn<bool>("emptySlot");
    QTest::addColumn<uint8_t>("saveCode");
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty slot") << true << uint8_t(0) << 8192
                                << "The cartridge header states no ROM size (code 0xFF): is the slot empty?";
    QTest::newRow("EEPROM") << false << uint8_t(0x20) << 2048
                            << "The cartridge saves to EEPROM (2048 bytes, save type code 0x20): only SRAM saves "
                               "can be written.";
    QTest::newRow("no save") << false << uint8_t(0x00) << 8192
                             << "The cartridge header declares no save memory (save type code 0x00).";
    QTest::newRow("file larger than the SRAM")
        << false << uint8_t(0x02) << 65536
        << "new.sav holds 65536 bytes, more than the 32768 bytes of SRAM the header declares: the rest would wrap "
           "around and overwrite the start of the save.";
}

void CliCommandsTest::writeSaveChecksTheCartridgeFirst()
{
    QFETCH(bool, emptySlot);
    QFETCH(uint8_t, saveCode);
    QFETCH(int, fileSize);
    QFETCH(QString, message);
    Header h = kSramGame;
    h.saveCode = saveCode;
    Device device(emptySlot ? QStringList() : QStringList{"--rom", "@game.ws", "--sram", "32768"},
                  {{"game.ws", game(8 * kBank, h)}, {"new.sav", noise(fileSize, 13)}});
    START(device);
    QDir dir(device.dir.path());

    const Run refused = cli(device.mount(), {"write-save", device.path("new.sav")});
    EXPECT_STATUS(refused, 1);
    QVERIFY2(refused.err.contains(message + " Give --force to write anyway.\nNothing was written to the cartridge."),
             qPrintable(refused.err));
    const QString log = device.log();
    QVERIFY(!log.contains("sram_write") && !log.contains("write_bus addr=0x1"));
    QVERIFY(!device.log().contains("0xC0001"));  // not even the backup began

    const Run forced = cli(device.mount(),
                           {"write-save", device.path("new.sav"), "--force", "--no-verify", "--no-backup"});
    EXPECT_STATUS(forced, 0);
    QVERIFY2(forced.err.contains(message), qPrintable(forced.err));
    QVERIFY(device.log().contains("sram_write"));
}

// A save the vault kept for another game, written by its path: refused as
// the window's question refuses it, unless forced.
void CliCommandsTest::vaultSaveOfAnotherGameNeedsForce()
{
#ifdef Q_OS_WIN
    QSKIP("on Windows the vault is the user's own %LOCALAPPDATA%\\cartkit\\saves, and no variable moves it for a "
          "program the test starts");
#else
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString other = data.path() + "/cartkit/saves/BANC99-v1";
    QVERIFY(QDir().mkpath(other));
    const QString kept = other + "/20260101-000000-read-00000000.sav";
    QVERIFY(write_file(kept, noise(8192, 31)));
    Device device({"--rom", "@game.ws", "--sram", "32768"}, {{"game.ws", game(8 * kBank, kSramGame)}});
    START(device);

    const Run refused = cli(device.mount(), {"write-save", kept});
    EXPECT_STATUS(refused, 1);
    QVERIFY2(refused.err.contains(kept
                                  + " was kept in the save vault for BANC99-v1, but the cartridge in the slot is "
                                    "BANC23-v4, a different game or version: it may not read this save, or may "
                                    "damage it. Give --force to write anyway.\n"),
             qPrintable(refused.err));
    QVERIFY(!device.log().contains("0xC0001"));  // not even the backup began

    const Run forced = cli(device.mount(), {"write-save", kept, "--force", "--no-verify"});
    EXPECT_STATUS(forced, 0);
    QVERIFY(device.log().contains("sram_write"));
#endif
}

void CliCommandsTest::signalsStopCleanly_data()
{
#ifdef Q_OS_WIN
    QSKIP(kNoCtrlC);
#else
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("sig");
    const QStringList phases = {"info, identifying the chip",     "dump, between banks",
                                "read-save, shorter than a bank", "write-save, backing up a small save",
                                "flash, checking the chip first", "flash, erasing"};
    const QList<QPair<int, const char *>> stops = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    for (const QString &phase : phases)
        for (const auto &sig : stops)
            QTest::newRow(qPrintable(phase + " / " + sig.second)) << phase << sig.first;
#endif
}

// A stop request never ends the process in the middle of an exchange: the
// command stops at the next safe point, closes its files, leaves the chip
// reading its array, and only then dies of the same signal.
void CliCommandsTest::signalsStopCleanly()
{
#ifndef Q_OS_WIN
    QFETCH(QString, phase);
    QFETCH(int, sig);
    const QByteArray image = game(8 * kBank, kSramGame);                   // 512 KiB, 32 KiB SRAM
    const QByteArray big = game(16 * kBank, {0, 0, 0, 0, 0x03, 0, 0, 0});  // 1 MiB
    const QByteArray save = noise(32768, 11);
    QStringList emu;
    QStringList args;
    QString when;  // the log line after which the next command is held
    const QString out = "out.bin";
    if (phase.startsWith("info")) {
        // Held before the autoselect command, after the second unlock cycle.
        emu = QStringList{"--flash", "0x20:0xCA", "--flash-image", "@game.ws"};
        args = QStringList{"info"};
        when = "addr=0x20555 len=2 value=0x0055";
    } else if (phase.startsWith("dump")) {
        emu = QStringList{"--rom", "@big.ws"};
        args = QStringList{"dump", "@" + out};
        when = "write_io addr=0xC0002 len=2 value=0x00F1";  // the second bank
    } else if (phase.startsWith("read-save")) {
        emu = QStringList{"--rom", "@game.ws", "--sram", "@save.sav"};
        args = QStringList{"read-save", "@" + out};
        when = "write_io addr=0xC0001";
    } else if (phase.startsWith("write-save")) {
        emu = QStringList{"--rom", "@game.ws", "--sram", "@save.sav"};
        args = QStringList{"write-save", "@new.sav"};
        when = "write_io addr=0xC0001";
    } else {
        emu = QStringList{"--flash", "0x20:0xCA"};
        args = QStringList{"flash", "@game.ws"};
        // The command's own look at the chip, before its job; or the erase command.
        when = phase.contains("checking") ? "addr=0x20555 len=2 value=0x0055" : "value=0x0010";
    }
    Device device(
        emu + QStringList{"--hold-while", "@gate", "--hold-after", when},
        {{"game.ws", image}, {"big.ws", big}, {"save.sav", save}, {"new.sav", noise(32768, 12)}, {"gate", "shut"}});
    START(device);
    for (QString &a : args)
        if (a.startsWith('@'))
            a = device.path(a.mid(1));

    // The signal arrives while the command is held; only then does it run.
    QProcess *p = start_cli(device.mount(), args);
    QVERIFY(p->waitForStarted());
    QVERIFY2(wait_for_log(device, "HELD"), qPrintable(device.log()));
    ::kill(pid_t(p->processId()), sig);
    QVERIFY(QFile::remove(device.path("gate")));
    const Run r = finish(p);
    QVERIFY2(r.status == -1 && r.signal == sig, qPrintable(describe(r)));

    const QString log = device.log();
    if (phase.startsWith("info")) {
        // The chip was put back into read mode: a dump reads the game, not the id pattern.
        const Run dump = cli(device.mount(), {"dump", device.path("after.ws"), "--size", "4Mb"});
        QVERIFY(read_file(device.path("after.ws")) == image);
        EXPECT_STATUS(dump, 0);
        QVERIFY2(r.err.contains("Interrupted."), qPrintable(r.err));
    } else if (phase.startsWith("dump")) {
        QVERIFY2(r.err.contains("The dump was interrupted."), qPrintable(r.err));
        // The banks read so far, under the name or beside it marked as partial.
        const QString path = device.path(out);
        const QByteArray kept = read_file(QFileInfo::exists(path + ".part") ? path + ".part" : path);
        QVERIFY(kept.size() >= kBank && kept.size() < big.size());
        QCOMPARE(kept.size() % kBank, 0);
        QVERIFY(kept == big.left(kept.size()));
    } else if (phase.startsWith("read-save")) {
        QVERIFY2(r.err.contains("Reading the save was interrupted."), qPrintable(r.err));
        // A save read within one bank cannot stop half-way; what is there is whole.
        const QString path = device.path(out);
        QVERIFY(!QFileInfo::exists(path) || read_file(path) == save);
    } else if (phase.startsWith("write-save")) {
        QVERIFY2(r.err.contains(" was interrupted.\n")
                     && r.err.count("nothing was written to the cartridge.", Qt::CaseInsensitive) == 1,
                 qPrintable(r.err));
        QVERIFY(!log.contains("sram_write"));
    } else if (phase.contains("checking")) {
        // The job never began, and the last line says what that left.
        QVERIFY2(r.err.endsWith("Flashing was interrupted.\nYou stopped the flash write before the erase: nothing on "
                                "the cartridge was changed.\n"),
                 qPrintable(r.err));
        QVERIFY(!log.contains("value=0x0010"));
    } else {
        QVERIFY2(r.err.contains("Flashing was interrupted."), qPrintable(r.err));
        // Stopped after the first bank, not at the end of the image.
        QCOMPARE(log.count("write_io addr=0xC0002 len=2 value=0x00F9"), 0);
    }
#endif
}

void CliCommandsTest::ctrlCStopsTheCallingShellLoop()
{
#ifdef Q_OS_WIN
    QSKIP(kNoCtrlC);
#else
    const QByteArray rom = game(16 * kBank, {0, 0, 0, 0, 0x03, 0, 0, 0});
    // The first dump is held after selecting its second bank.
    Device device({"--rom", "@game.ws", "--hold-while", "@gate", "--hold-after",
                   "write_io addr=0xC0002 len=2 value=0x00F1"},
                  {{"game.ws", rom}, {"gate", "shut"}});
    START(device);
    // Ctrl-C in a terminal reaches the whole foreground process group: the
    // shell as well as the command. bash goes on with its loop unless the
    // command died of the signal.
    QProcess shell;
    shell.start("setsid",
                {"bash", "-c",
                 "for i in 1 2; do \"$0\" --device \"$1\" dump \"$2$i.ws\" || echo \"went on after $?\" >&2; done",
                 CARTKIT_CLI, device.mount(), device.path("dump")});
    QVERIFY(shell.waitForStarted());
    QVERIFY2(wait_for_log(device, "HELD"), qPrintable(device.log()));
    ::kill(-pid_t(shell.processId()), SIGINT);
    QVERIFY(QFile::remove(device.path("gate")));
    QVERIFY(shell.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(shell.readAllStandardError());
    QVERIFY2(shell.exitStatus() == QProcess::CrashExit && shell.exitCode() == SIGINT, qPrintable(err));
    QVERIFY2(!err.contains("went on"), qPrintable(err));
    QVERIFY(!QFileInfo::exists(device.path("dump2.ws")));
#endif
}

void CliCommandsTest::secondStopEndsTheEraseWait_data()
{
#ifdef Q_OS_WIN
    QSKIP(kNoCtrlC);
#else
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("Ctrl-C twice") << SIGINT << SIGINT;
    QTest::newRow("SIGTERM, then Ctrl-C") << SIGTERM << SIGINT;
    QTest::newRow("SIGHUP, then SIGTERM") << SIGHUP << SIGTERM;
#endif
}

// The first request during an erase that never ends says at once that the
// flash stops when the erase ends and how to stop waiting; the second ends
// the wait, says what that leaves, and the process dies of the first signal.
void CliCommandsTest::secondStopEndsTheEraseWait()
{
#ifndef Q_OS_WIN
    QFETCH(int, first);
    QFETCH(int, second);
    // Held at the erase's first poll, so that the first request comes during the erase.
    Device device({"--flash", "0x20:0xCA", "--erase-never", "--hold-while", "@gate", "--hold-after", "value=0x0010"},
                  {{"game.ws", game(8 * kBank, kSramGame)}, {"gate", "shut"}});
    START(device);
    QProcess *p = start_cli(device.mount(), {"flash", device.path("game.ws")});
    QVERIFY(p->waitForStarted());
    QVERIFY2(wait_for_log(device, "HELD"), qPrintable(device.log()));
    const pid_t pid = pid_t(p->processId());
    ::kill(pid, first);
    QVERIFY(QFile::remove(device.path("gate")));
    const QString answer = "The flash write will stop when the erase ends, since stopping now would leave the chip "
                           "partly erased. Stop again to stop waiting now.\n";
    QString seen;
    QElapsedTimer waited;
    waited.start();
    while (!seen.contains(answer) && p->state() == QProcess::Running && waited.elapsed() < 30000) {
        p->waitForReadyRead(50);
        seen += QString::fromLocal8Bit(p->readAllStandardError());
    }
    ::kill(pid, second);
    const Run r = finish(p);
    const QString err = seen + r.err;
    QVERIFY2(r.status == -1 && r.signal == first, qPrintable(describe(r) + "\nearlier stderr:\n" + seen));
    QCOMPARE(err.count(answer), 1);
    // The job's line stands for the command's own, which speaks of banks.
    QVERIFY2(!err.contains("current bank"), qPrintable(err));
    QVERIFY2(err.endsWith("Flashing was interrupted.\nYou stopped waiting, but the erase was started and did not "
                          "finish: the chip may be partly erased and still busy; unplug the device before the next "
                          "try.\n"),
             qPrintable(err));
    QVERIFY(!device.log().contains("flash_"));
#endif
}

void CliCommandsTest::bundledShortOptions()
{
    Device device({"--demo"});
    START(device);
    const QString out = device.path("demo.ws");
    QVERIFY(write_file(out, "old"));
    const Run r = cli(device.mount(), {"dump", out, "-qf"});
    EXPECT_STATUS(r, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(QFileInfo(out).size(), qint64(8 * kBank));
}

void CliCommandsTest::helpAndVersion()
{
    const Run help = cli(QString(), {"--help"});
    EXPECT_STATUS(help, 0);
    for (const QString command :
         {"devices", "info", "dump", "read-save", "write-save", "flash", "verify", "dat add", "dat list", "dat remove"})
        QVERIFY2(help.out.contains("\n  " + command + " ") || help.out.contains("\n  " + command + "\n"),
                 qPrintable(command));

        // The DAT folder as this system names it, and only that.
#ifdef Q_OS_WIN
    const QString datFolder = "%LOCALAPPDATA%\\cartkit\\dats", otherSystem = "$XDG_DATA_HOME";
#else
    const QString datFolder = "$XDG_DATA_HOME/cartkit/dats", otherSystem = "%LOCALAPPDATA%";
#endif
    QVERIFY2(help.out.contains(datFolder) && !help.out.contains(otherSystem), qPrintable(help.out));

    const Run dumpHelp = cli(QString(), {"dump", "--help"});
    EXPECT_STATUS(dumpHelp, 0);
    QVERIFY2(dumpHelp.out.startsWith("Usage: cartkit-cli [global options] dump FILE [--size SIZE] "
                                     "[--passes auto|1|N] [--force] [--report REPORT]\n"),
             qPrintable(dumpHelp.out));
    QVERIFY(dumpHelp.out.contains("--size SIZE") && !dumpHelp.out.contains("--no-backup"));

    const Run version = cli(QString(), {"--version"});
    EXPECT_STATUS(version, 0);
    QVERIFY2(QRegularExpression("^cartkit-cli \\d+\\.\\d+\\.\\d+\n$").match(version.out).hasMatch(),
             qPrintable(version.out));
}

void CliCommandsTest::failedWritesToStandardOutputFail()
{
    Device device({"--demo"});
    START(device);
    for (const QStringList &args : {QStringList{"info"}, QStringList{"--help"}}) {
        auto *p = new QProcess;
        p->setStandardOutputFile(kFullDevice);
        p->start(CARTKIT_CLI, QStringList{"--device", device.mount()} + args);
        const Run r = finish(p);
        EXPECT_STATUS(r, 1);
    }
}

#ifndef Q_OS_WIN
// A reader that stops early (head -c) has the image cut short: the line says
// how many bytes it was given, which is more than it read and less than all.
void CliCommandsTest::imageToAReaderThatStopsEarly()
{
    Device device({"--demo"});
    START(device);
    QProcess shell;
    shell.start("bash", {"-c",
                         "\"$0\" --device \"$1\" dump - 2>\"$2\" | head -c 300000 >/dev/null; "
                         "exit \"${PIPESTATUS[0]}\"",
                         CARTKIT_CLI, device.mount(), device.path("err.txt")});
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(read_file(device.path("err.txt")));
    const QRegularExpressionMatch sent =
        QRegularExpression("Standard output received (\\d+) of the 524288 bytes of the image: it is incomplete.\n")
            .match(err);
    QVERIFY2(sent.hasMatch(), qPrintable(err));
    QVERIFY2(sent.captured(1).toInt() >= 300000 && sent.captured(1).toInt() < 524288, qPrintable(err));
}
#endif

#ifdef Q_OS_WIN
// A name in Japanese and Chinese has no form in a Western code page: it must
// reach the system as UTF-16 and be shown as it is.
void CliCommandsTest::fileNamesKeepEveryByte()
{
    const QByteArray save = noise(32768, 12);
    Device device({"--rom", "@game.ws", "--sram", "@cart.sav"},
                  {{"game.ws", game(8 * kBank, kSramGame)}, {"cart.sav", save}});
    START(device);
    const QString name = QString::fromUtf8("\xe3\x82\xbb\xe3\x83\xbc\xe3\x83\x96\xe5\xad\x98\xe6\xa1\xa3.sav");
    const Run read = cli(device.mount(), {"read-save", device.path(name)});
    EXPECT_STATUS(read, 0);
    QVERIFY(QDir(device.dir.path()).entryList(QDir::Files).contains(name));
    QVERIFY(read_file(device.path(name)) == save);
    const Run written = cli(device.mount(), {"write-save", device.path(name), "--no-backup"});
    EXPECT_STATUS(written, 0);
    QVERIFY2(read.out.contains("File:   " + device.dir.path() + "/" + name + "\n"), qPrintable(read.out));
    QVERIFY2(written.out.contains("Written: 32768 bytes, verified"), qPrintable(describe(written)));
}
#else
void CliCommandsTest::fileNamesKeepEveryByte()
{
    const QByteArray save = noise(32768, 12);
    Device device({"--rom", "@game.ws", "--sram", "@cart.sav"},
                  {{"game.ws", game(8 * kBank, kSramGame)}, {"cart.sav", save}});
    START(device);
    // The name goes through the shell, so that no conversion of the test's own touches it.
    QProcess shell;
    shell.start("sh", {"-c",
                       "name=\"$2/$(printf 'sa\\377ve\\nx.sav')\"; \"$0\" --device \"$1\" read-save \"$name\" && "
                       "\"$0\" --device \"$1\" write-save \"$name\" --no-backup",
                       CARTKIT_CLI, device.mount(), device.dir.path()});
    QVERIFY(shell.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(shell.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(shell.readAllStandardError());
    if (!kKeepsNamesThatAreNotUtf8) {
        // Refused by the name as given, before a file of any name was made.
        QCOMPARE(shell.exitCode(), 2);
        QVERIFY2(err.contains("cartkit-cli: '" + device.dir.path() + "/sa\\xffve\\x0ax.sav' is not UTF-8"),
                 qPrintable(err));
        for (const QByteArray &entry : raw_entries(device.dir.path()))
            QVERIFY2(!entry.endsWith("x.sav"), entry.constData());
        return;
    }
    QVERIFY2(shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0, qPrintable(out + err));
    QVERIFY(raw_entries(device.dir.path()).contains(QByteArray("sa\xffve\nx.sav")));
    QFile file;
    const QByteArray raw = QFile::encodeName(device.dir.path()) + "/sa\xffve\nx.sav";
    const int fd = ::open(raw.constData(), O_RDONLY);
    QVERIFY(fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QVERIFY(file.readAll() == save);
    ::unlink(raw.constData());  // a name the test's own directory removal could not spell
    // One result, one line: the byte that is not UTF-8 and the line break escaped.
    QVERIFY2(out.contains("File:   " + device.dir.path() + "/sa\\xffve\\x0ax.sav\n"), qPrintable(out));
    QVERIFY2(out.contains("Written: 32768 bytes, verified"), qPrintable(out + err));
}
#endif

#ifndef Q_OS_WIN
void CliCommandsTest::outputsThatAreNotRegularFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("device") << "device";
}

void CliCommandsTest::outputsThatAreNotRegularFilesAreRefused()
{
    QFETCH(QString, kind);
    Device device({"--demo"});
    START(device);
    QString out = device.path("out");
    if (kind == "device")
        out = kFullDevice;
    else
        QCOMPARE(::mkfifo(QFile::encodeName(out).constData(), 0600), 0);
    for (const QString command : {"dump", "read-save"}) {
        // --force too: it replaces files, never anything else.
        const Run r = finish(start_cli(device.mount(), {command, out, "--force"}), 20000);
        EXPECT_STATUS(r, 1);
        QVERIFY2(r.err.contains(out + " is not a regular file"), qPrintable(r.err));
    }
    QVERIFY(!device.log().contains("init"));
}
#endif

// A directory gets the file named from the cartridge's serial, checked as a
// name the user gave: an existing one is not overwritten without --force.
// The save type code 0x01 reads the 32 KiB the cartridges carry.
void CliCommandsTest::directoriesGetTheSerialAsName()
{
    Header h = kSramGame;
    h.saveCode = 0x01;
    const QByteArray image = game(8 * kBank, h);
    const QByteArray save = noise(32768, 6);
    Device device({"--rom", "@game.ws", "--sram", "@save.sav"}, {{"game.ws", image}, {"save.sav", save}});
    START(device);
    const QString dir = device.path("images");
    QVERIFY(QDir().mkpath(dir));

    const Run dump = cli(device.mount(), {"dump", dir});
    EXPECT_STATUS(dump, 0);
    QVERIFY(read_file(dir + "/BANC23.wsc") == image);
    const Run read = cli(device.mount(), {"read-save", dir});
    EXPECT_STATUS(read, 0);
    QVERIFY(read_file(dir + "/BANC23.sav") == save);

    const Run again = cli(device.mount(), {"read-save", dir});
    EXPECT_STATUS(again, 1);
    QVERIFY2(again.err.contains("BANC23.sav already exists: give --force to overwrite it."), qPrintable(again.err));
    QVERIFY(read_file(dir + "/BANC23.sav") == save);

    Device empty(QStringList{});
    START(empty);
    const Run none = cli(empty.mount(), {"dump", dir, "--size", "4Mb"});
    EXPECT_STATUS(none, 1);
    QVERIFY2(none.err.contains("The cartridge's header names no game, so no file name can be made in"),
             qPrintable(none.err));
    QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 2);
}

void CliCommandsTest::imagesGoToStandardOutput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("bytes");
    QTest::newRow("dump") << QStringList{"dump", "-"} << 8 * kBank;
    QTest::newRow("read-save") << QStringList{"read-save", "-", "--size", "8192"} << 8192;
}

void CliCommandsTest::imagesGoToStandardOutput()
{
    QFETCH(QStringList, args);
    QFETCH(int, bytes);
    const QByteArray image = game(8 * kBank, kSramGame);
    const QByteArray save = noise(32768, 14);
    Device device({"--rom", "@game.ws", "--sram", "@save.sav"}, {{"game.ws", image}, {"save.sav", save}});
    START(device);
    const QStringList before = QDir(device.dir.path()).entryList(QDir::Files);
    const Run r = cli(device.mount(), args, device.dir.path());
    EXPECT_STATUS(r, 0);
    const QByteArray expected = args.first() == "dump" ? image : save.left(bytes);
    QVERIFY(r.rawOut == expected);
    QVERIFY2(r.err.contains("File:   -\n") && r.err.contains("SHA-1:  " + sha1(expected) + "\n"), qPrintable(r.err));
    QCOMPARE(QDir(device.dir.path()).entryList(QDir::Files), before);
}

// A failed read names only files that are there, escaped; standard output
// gets nothing of an image that is not whole, and the run says so.
void CliCommandsTest::failedOutputsNameOnlyWhatIsThere()
{
    // init, then the bank selects: the second bank's reply is lost.
    Device device({"--rom", "@game.ws", "--unplug-after", "3"}, {{"game.ws", game(8 * kBank, kSramGame)}});
    START(device);
    const Run piped = cli(device.mount(), {"dump", "-", "--size", "4Mb"}, device.dir.path());
    EXPECT_STATUS(piped, 1);
    QVERIFY(piped.rawOut.isEmpty());
    QVERIFY2(piped.err.contains("Nothing was written to standard output.") && !piped.err.contains(".part"),
             qPrintable(piped.err));
#ifndef Q_OS_WIN
    Device again({"--rom", "@game.ws", "--unplug-after", "3"}, {{"game.ws", game(8 * kBank, kSramGame)}});
    START(again);
    QProcess shell;
    // A line break in the name and, where the build keeps such names, a byte
    // that is not UTF-8: as printf writes it, as the run shows it, as it is.
    const char *const name[3] = {"du\\377mp\\nx.ws", "du\\xffmp\\x0ax.ws", "du\xffmp\nx.ws"};
    const char *const utf8Name[3] = {"du\\nmp x.ws", "du\\x0amp x.ws", "du\nmp x.ws"};
    const char *const *const odd = kKeepsNamesThatAreNotUtf8 ? name : utf8Name;
    // What was kept is said once, even under -q.
    shell.start("sh", {"-c", QString("\"$0\" -q --device \"$1\" dump \"$2/$(printf '%1')\" --size 4Mb").arg(odd[0]),
                       CARTKIT_CLI, again.mount(), again.dir.path()});
    QVERIFY(shell.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(shell.readAllStandardError());
    QCOMPARE(shell.exitCode(), 1);
    const QString part = again.dir.path() + "/" + odd[1] + ".part";
    QVERIFY2(err.count(part) == 1 && err.contains("Incomplete file kept: " + part + " (1 of 8 banks read).\n"),
             qPrintable(err));
    const QByteArray raw = QByteArray(odd[2]) + ".part";
    QVERIFY(raw_entries(again.dir.path()).contains(raw));
    ::unlink((QFile::encodeName(again.dir.path()) + "/" + raw).constData());
#endif
}

void CliCommandsTest::killedRunsLeftoversGoWithTheNextRun_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("file") << "dump.ws";
    QTest::newRow("standard output") << "-";
}

// SIGKILL leaves the temporary file (no cleanup code runs); the next run to
// the same target removes it and says so.
void CliCommandsTest::killedRunsLeftoversGoWithTheNextRun()
{
#ifdef Q_OS_WIN
    QSKIP("no SIGKILL");
#else
    QFETCH(QString, target);
    const QByteArray image = game(8 * kBank, kSramGame);
    // Held after selecting the second bank: the output has been made by then.
    Device device({"--rom", "@game.ws", "--hold-while", "@gate", "--hold-after",
                   "write_io addr=0xC0002 len=2 value=0x00F9"},
                  {{"game.ws", image}, {"gate", "shut"}});
    START(device);
    QTemporaryDir temporary;  // where "-" keeps its image until it is whole
    const QString out = target == "-" ? target : device.path(target);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", temporary.path());
    auto *p = new QProcess;
    p->setProcessEnvironment(environment);
    p->setWorkingDirectory(device.dir.path());
    p->start(CARTKIT_CLI, {"--device", device.mount(), "dump", out, "--size", "4Mb"});
    QVERIFY(p->waitForStarted());
    QVERIFY2(wait_for_log(device, "HELD"), qPrintable(device.log()));
    ::kill(pid_t(p->processId()), SIGKILL);
    // A process killed inside a device request ends once the request does.
    QVERIFY(QFile::remove(device.path("gate")));
    finish(p);
    const QString where = target == "-" ? temporary.path() : device.dir.path();
    const QStringList left = QDir(where).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).filter("cartkit-");
    QCOMPARE(left.size(), 1);

    QProcess next;
    next.setProcessEnvironment(environment);
    next.setWorkingDirectory(device.dir.path());
    next.start(CARTKIT_CLI, {"--device", device.mount(), "dump", out, "--size", "4Mb", "--force"});
    QVERIFY(next.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(next.readAllStandardError());
    QCOMPARE(next.exitCode(), 0);
    QVERIFY2(err.contains("Removed " + where + "/" + left.first() + ", left by an earlier run that was stopped."),
             qPrintable(err));
    QVERIFY((target == "-" ? next.readAllStandardOutput() : read_file(out)) == image);
    QCOMPARE(QDir(where).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).filter("cartkit-"), QStringList());
#endif
}

// A name as long as the file system takes works (the temporary name is short);
// a longer one is refused as such. A link counts as an output that exists.
void CliCommandsTest::longNamesAndLinks()
{
#ifdef Q_OS_WIN
    QSKIP("Windows refuses a path this long whole, and the links are Linux's");
#else
    const QByteArray image = game(8 * kBank, kSramGame);
    Device device({"--rom", "@game.ws"}, {{"game.ws", image}});
    START(device);
    const QString longest = device.path(QString(252, 'n') + ".ws");
    Run r = cli(device.mount(), {"dump", longest});
    EXPECT_STATUS(r, 0);
    QVERIFY(read_file(longest) == image);
    r = cli(device.mount(), {"dump", device.path(QString(253, 'n') + ".ws")});
    EXPECT_STATUS(r, 1);
    QVERIFY2(r.err.contains("File name too long") && !r.err.contains("disk full"), qPrintable(r.err));
    const QString link = device.path("link.ws");
    const QString target = device.path("target.ws");
    QVERIFY(QFile::link(target, link));  // dangling
    r = cli(device.mount(), {"dump", link});
    EXPECT_STATUS(r, 1);
    QVERIFY2(r.err.contains("already exists: give --force"), qPrintable(r.err));
    // With --force the link is replaced by the image, and what it named is left alone.
    r = cli(device.mount(), {"dump", link, "--force"});
    EXPECT_STATUS(r, 0);
    QVERIFY(!QFileInfo(link).isSymLink() && read_file(link) == image);
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QDir(device.dir.path()).entryList(QDir::Files).filter(".tmp"), QStringList());
#endif
}

void CliCommandsTest::deviceDirectoryMessages_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("message");
    QTest::newRow("not there") << "missing"
                               << "the device directory %1 does not exist.";
    QTest::newRow("no device files") << "empty"
                                     << "%1 holds no device files (no K-DRIVER.DMP)";
    QTest::newRow("firmware id") << "emulator"
                                 << "the firmware id in %1/K-DRIVER.DMP cannot be read or does not "
                                    "begin with \"WSC\"";
}

void CliCommandsTest::deviceDirectoryMessages()
{
    QFETCH(QString, where);
    QFETCH(QString, message);
    Device device({"--demo", "--firmware-id", "KD FW"});
    START(device);
    QString dir = device.mount();
    if (where == "missing")
        dir = device.path("missing");
    else if (where == "empty")
        QVERIFY(QDir().mkpath(dir = device.path("empty")));
    for (const QStringList &args : {QStringList{"info"}, QStringList{"dump", device.path("x.ws"), "--size", "4Mb"}}) {
        const Run r = cli(dir, args);
        EXPECT_STATUS(r, 3);
        QVERIFY2(r.err.contains("No device found: " + message.arg(dir)), qPrintable(r.err));
        QVERIFY(!r.err.contains("removable"));
    }
}

// A FUSE mount without allow_other, seen by another user: the real reason,
// not "does not exist".
void CliCommandsTest::deviceDirectoryOfAnotherUser()
{
#ifdef Q_OS_WIN
    QSKIP("a question of Linux's permissions");
#else
    if (::geteuid() != 0)
        QSKIP("only root can run the CLI as another user");
    const QStringList asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups", CARTKIT_CLI};
    QProcess probe;
    probe.start("setpriv", asNobody + QStringList{"--version"});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        QSKIP("the CLI cannot be started as another user from this folder");
    Device device({"--demo"});
    START(device);
    QProcess p;
    p.start("setpriv", asNobody + QStringList{"--device", device.mount(), "info"});
    QVERIFY(p.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 3, qPrintable(err));
    QVERIFY2(err.contains("cannot be read by this user (permission denied): run as the user who mounted it, or "
                          "mount it with allow_other."),
             qPrintable(err));
#endif
}

// A file on the reader's own volume, however it is named, is neither read
// nor written: its DUMP.ROM shows the cartridge that a flash erases first.
// In args and shown, %M is the device's mount and @ the test's folder.
void CliCommandsTest::filesOnTheReaderAreRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("link");  // made at @link, naming %M/DUMP.ROM; "bind": @bound mounts %M again
    const QString input = " is on the cartridge reader itself; copy it to your computer first.";
    const QString output = " is on the cartridge reader itself; choose a file on your computer.";
    QTest::newRow("flash its DUMP.ROM") << QStringList{"flash", "%M/DUMP.ROM"} << "%M/DUMP.ROM" + input << "";
    QTest::newRow("flash through ..") << QStringList{"flash", "%M/../%N/DUMP.ROM"} << "%M/../%N/DUMP.ROM" + input << "";
    QTest::newRow("write-save its status file")
        << QStringList{"write-save", "%M/K-DRIVER.DMP"} << "%M/K-DRIVER.DMP" + input << "";
    QTest::newRow("dump into it") << QStringList{"dump", "%M/game.ws", "--size", "4Mb"} << "%M/game.ws" + output << "";
    QTest::newRow("read-save into it") << QStringList{"read-save", "%M/game.sav", "--size", "8192"}
                                       << "%M/game.sav" + output << "";
    QTest::newRow("the dump's report into it")
        << QStringList{"dump", "@game.ws", "--size", "4Mb", "--report", "%M/report.json"} << "%M/report.json" + output
        << "";
#ifndef Q_OS_WIN
    QTest::newRow("flash through a link") << QStringList{"flash", "@link"} << "@link" + input << "link";
    QTest::newRow("flash through a bind mount")
        << QStringList{"flash", "@bound/DUMP.ROM"} << "@bound/DUMP.ROM" + input << "bind";
#endif
}

void CliCommandsTest::filesOnTheReaderAreRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, shown);
    QFETCH(QString, link);
    Device device({"--demo"});
    START(device);
    const auto expand = [&](QString text) {
        return text.replace("%M", device.mount())
            .replace("%N", QFileInfo(device.mount()).fileName())
            .replace("@", device.dir.path() + "/");
    };
#ifndef Q_OS_WIN
    if (link == "link")
        QVERIFY(QFile::link(device.mount() + "/DUMP.ROM", device.path("link")));
    if (link == "bind") {
        QVERIFY(QDir().mkpath(device.path("bound")));
        QProcess mount;
        mount.start("mount", {"--bind", device.mount(), device.path("bound")});
        if (!mount.waitForFinished(30000) || mount.exitCode() != 0)
            QSKIP("no bind mount here");
    }
    const QString bound = device.path("bound");
    const auto unbind = qScopeGuard([&] {
        if (link == "bind")
            QProcess::execute("umount", {"-l", bound});
    });
#endif
    for (QString &a : args)
        a = expand(a);
    const Run r = cli(device.mount(), args);
    EXPECT_STATUS(r, 1);
    QVERIFY2(r.err.contains(expand(shown)), qPrintable(describe(r)));
    // Refused before anything that changes the cartridge: no erase (0x80
    // opens it), no save written, no report or image made.
    QVERIFY2(!device.log().contains("write_bus addr=0x20AAA len=2 value=0x0080"), qPrintable(device.log()));
    QVERIFY(!device.log().contains("sram_write"));
    QVERIFY(!QFileInfo::exists(device.path("game.ws")));
}

#ifndef Q_OS_WIN
// A FIFO, a socket or a device node in the place of one of the device's
// files would hold every command in its open, deaf to signals: such a
// directory is no device, said at once. Each run is bounded.
void CliCommandsTest::specialDeviceFilesEndEveryCommandAtOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("status file") << "K-DRIVER.DMP";
    QTest::newRow("data file") << "DUMP.ROM";
    QTest::newRow("command file") << "CMD.CMD";
}

void CliCommandsTest::specialDeviceFilesEndEveryCommandAtOnce()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString device = dir.filePath("device");
    QVERIFY(QDir().mkpath(device));
    // Otherwise a device: a status file with the firmware id, a data file.
    QByteArray status(0x8000 + 1024, '\0');
    status.replace(0x8000, 8, "WSC-FAKE");
    QVERIFY(write_file(device + "/K-DRIVER.DMP", status));
    QVERIFY(write_file(device + "/DUMP.ROM", QByteArray(kBank, '\0')));
    QFile::remove(device + "/" + name);
    QCOMPARE(::mkfifo(QFile::encodeName(device + "/" + name).constData(), 0600), 0);
    QVERIFY(write_file(dir.filePath("in.sav"), noise(8192, 1)));
    QVERIFY(write_file(dir.filePath("in.ws"), noise(kBank, 1)));
    const QString message = QString("No device found: %1/%2 is not a regular file (a FIFO, a device or a socket), "
                                    "so %1 is not the device.")
                                .arg(device, name);
    const QList<QStringList> commands = {
        {"devices"},
        {"info"},
        {"dump", dir.filePath("out.ws"), "--size", "4Mb"},
        {"read-save", dir.filePath("out.sav"), "--size", "8192"},
        {"write-save", dir.filePath("in.sav")},
        {"flash", dir.filePath("in.ws")},
    };
    for (const QStringList &args : commands) {
        const Run r = finish(start_cli(device, args), 20000);
        EXPECT_STATUS(r, 3);
        QVERIFY2(r.err.contains(message), qPrintable(describe(r)));
    }
    QVERIFY(!QFileInfo::exists(dir.filePath("out.ws")) && !QFileInfo::exists(dir.filePath("out.sav")));
}

// Where the vault is, as 'saves' shows it. In the columns "@" is the test's
// folder; a null HOME is unset, and "~" in folder the user database's home.
void CliCommandsTest::theVaultFollowsTheXdgRules_data()
{
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("folder");
    QTest::newRow("XDG_DATA_HOME") << "@data"
                                   << "@home"
                                   << "@data/cartkit/saves";
    QTest::newRow("a relative XDG_DATA_HOME is ignored") << "data"
                                                         << "@home"
                                                         << "@home/.local/share/cartkit/saves";
    QTest::newRow("no HOME") << QString() << QString() << "~/.local/share/cartkit/saves";
    QTest::newRow("a relative HOME") << QString() << "home"
                                     << "~/.local/share/cartkit/saves";
}

void CliCommandsTest::theVaultFollowsTheXdgRules()
{
    QFETCH(QString, dataHome);
    QFETCH(QString, home);
    QFETCH(QString, folder);
    QTemporaryDir dir;
    const auto expand = [&](QString text) {
        return text.replace("@", dir.path() + "/").replace("~", QFile::decodeName(::getpwuid(::getuid())->pw_dir));
    };
    const QByteArray ownHome = qgetenv("HOME");
    const auto restore = qScopeGuard([&] { qputenv("HOME", ownHome); });
    for (const auto &[name, value] : {std::pair<const char *, QString>{"XDG_DATA_HOME", dataHome}, {"HOME", home}}) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(expand(value)));
    }
    const Run r = cli(QString(), {"saves"}, dir.path());
    EXPECT_STATUS(r, 0);
    QVERIFY2(r.out.startsWith("Folder: " + expand(folder) + "\n"), qPrintable(describe(r)));
}
#endif

QTEST_GUILESS_MAIN(CliCommandsTest)
#include "test_cli_commands.moc"
