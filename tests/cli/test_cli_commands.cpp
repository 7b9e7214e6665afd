// The real cartkit-cli binary against the emulated device.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include "emu_fixture.h"

namespace {

constexpr int kBank = 65536;
constexpr int kSpace = 256 * kBank;

struct Header {
    uint8_t publisher, colour, gameId, version, romCode, saveCode, flags, mapper;
};

// Bytes that differ from bank to bank, the same for the same seed.
QByteArray noise(int size, int seed)
{
    QByteArray bytes(size, '\0');
    uint32_t x = 0x85EBCA6Bu * uint32_t(seed);
    for (char &b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = char(x >> 24);
    }
    return bytes;
}

// A ROM image of romBytes ending in header h and a correct checksum.
QByteArray game(int romBytes, const Header &h, int seed = 1)
{
    QByteArray image = noise(romBytes, seed);
    const uint8_t bytes[8] = {h.publisher, h.colour, h.gameId, h.version, h.romCode, h.saveCode, h.flags, h.mapper};
    for (int i = 0; i < 8; ++i)
        image[romBytes - 10 + i] = char(bytes[i]);
    uint16_t sum = 0;
    for (int i = 0; i < romBytes - 2; ++i)
        sum = uint16_t(sum + uint8_t(image[i]));
    image[romBytes - 2] = char(sum & 0xFF);
    image[romBytes - 1] = char(sum >> 8);
    return image;
}

uint16_t stored_sum(const QByteArray &image)
{
    return uint16_t(uint8_t(image[image.size() - 2]) | uint8_t(image[image.size() - 1]) << 8);
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

QString hex4(uint16_t value)
{
    return "0x" + QString::number(value, 16).toUpper().rightJustified(4, '0');
}

const Header kSramGame = {0x01, 0x01, 0x23, 0x04, 0x02, 0x02, 0x04, 0x01};  // 512 KiB, 32 KiB SRAM

struct Run {
    int status = -1;
    QString out;
    QString err;
};

// An emulator on a fresh directory; "@name" options become files written there.
class Device
{
public:
    Device(const QStringList &options, const QMap<QString, QByteArray> &files = {})
    {
        std::vector<std::string> args;
        for (const QString &o : options)
            args.push_back(o.startsWith('@') ? dir.filePath(o.mid(1)).toStdString() : o.toStdString());
        for (auto it = files.begin(); it != files.end(); ++it)
            written = written && write_file(dir.filePath(it.key()), it.value());
        emu = std::make_unique<EmuFixture>(args);
    }
    bool start(std::string *why) { return written && emu->start(why); }
    QString mount() const { return QString::fromStdString(emu->mountPoint()); }
    QString log() const { return QString::fromStdString(emu->readLog()); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<EmuFixture> emu;

private:
    bool written = true;
};

QProcess *start_cli(const QString &mount, const QStringList &args, const QString &workDir = QString())
{
    auto *p = new QProcess;
    if (!workDir.isEmpty())
        p->setWorkingDirectory(workDir);
    QStringList all;
    if (!mount.isEmpty())
        all << "--device" << mount;
    p->start(CARTKIT_CLI, all + args);
    return p;
}

Run finish(QProcess *p)
{
    Run r;
    if (p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit)
        r.status = p->exitCode();
    r.out = QString::fromLocal8Bit(p->readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p->readAllStandardError());
    delete p;
    return r;
}

Run cli(const QString &mount, const QStringList &args, const QString &workDir = QString())
{
    return finish(start_cli(mount, args, workDir));
}

QString describe(const Run &r)
{
    return QString("status %1\nstdout:\n%2\nstderr:\n%3").arg(r.status).arg(r.out, r.err);
}

#define START(device)                                  \
    do {                                               \
        std::string why_;                              \
        QVERIFY2((device).start(&why_), why_.c_str()); \
    } while (0)

#define EXPECT_STATUS(run, expected) QVERIFY2((run).status == (expected), qPrintable(describe(run)))

} // namespace

class CliCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { qunsetenv("CARTKIT_DEVICE"); }
    void infoJson_data();
    void infoJson();
    void infoTextShowsChipAndEveryHeaderByte();
    void dumpVerdicts_data();
    void dumpVerdicts();
    void dumpRefusals_data();
    void dumpRefusals();
    void ctrlCStopsDumpAfterTheBankInProgress();
    void readSave_data();
    void readSave();
    void writeSaveBacksUpThenWritesAndVerifies();
    void ctrlCDuringTheBackupWritesNothing();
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
};

void CliCommandsTest::infoJson_data()
{
    QTest::addColumn<QStringList>("emuOptions");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("flash");
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("detected");

    const QByteArray image = game(8 * kBank, kSramGame);
    const QString header = QString("{\"publisher\":1,\"colour\":true,\"gameId\":35,\"version\":4,\"romSizeCode\":2,"
                                   "\"romBytes\":524288,\"saveTypeCode\":2,\"saveKind\":\"SRAM\",\"saveBytes\":32768,"
                                   "\"flags\":4,\"mapper\":1,\"checksum\":%1}")
                               .arg(stored_sum(image));
    QTest::newRow("mask ROM") << QStringList{"--rom", "@game.ws"} << 0 << "null" << header << true;
    QTest::newRow("known flash chip")
        << QStringList{"--flash", "0x20:0xCA", "--flash-image", "@game.ws"} << 0
        << "{\"makerId\":32,\"deviceId\":202,\"known\":true,\"sizeBytes\":4194304,\"speedClass\":1,\"speed\":\"high\"}"
        << header << true;
    QTest::newRow("flash chip not in the table")
        << QStringList{"--flash", "0x20:0x7E", "--flash-size", "1048576", "--flash-class", "2", "--flash-image", "@game.ws"}
        << 0 << "{\"makerId\":32,\"deviceId\":126,\"known\":false,\"sizeBytes\":null,\"speedClass\":null,\"speed\":\"unknown\"}"
        << header << true;
    QTest::newRow("empty slot") << QStringList{} << 1 << "null"
                                << "{\"publisher\":255,\"colour\":true,\"gameId\":255,\"version\":255,\"romSizeCode\":255,"
                                   "\"romBytes\":0,\"saveTypeCode\":255,\"saveKind\":\"none\",\"saveBytes\":0,"
                                   "\"flags\":255,\"mapper\":255,\"checksum\":65535}"
                                << false;
}

void CliCommandsTest::infoJson()
{
    QFETCH(QStringList, emuOptions);
    QFETCH(int, status);
    QFETCH(QString, flash);
    QFETCH(QString, header);
    QFETCH(bool, detected);
    Device device(emuOptions, {{"game.ws", game(8 * kBank, kSramGame)}});
    START(device);

    const Run r = cli(device.mount(), {"info", "--json"});
    EXPECT_STATUS(r, status);
    // Standard output is the one object and nothing else (the scan's FW lines go elsewhere).
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(r.out));
    const QJsonObject o = doc.object();
    QCOMPARE(o.keys(), (QStringList{"detected", "flash", "header"}));
    QCOMPARE(o["detected"].toBool(), detected);
    QCOMPARE(QJsonDocument::fromJson(("[" + flash + "]").toUtf8()).array().at(0), o["flash"]);
    QCOMPARE(QJsonValue(QJsonDocument::fromJson(header.toUtf8()).object()), o["header"]);
}

void CliCommandsTest::infoTextShowsChipAndEveryHeaderByte()
{
    Device device({"--flash", "0x01:0x7E", "--flash-image", "@game.ws"}, {{"game.ws", game(8 * kBank, kSramGame)}});
    START(device);
    const Run r = cli(device.mount(), {"info"});
    EXPECT_STATUS(r, 0);
    const QStringList expected = {
        "Flash chip:  maker 0x01, device 0x7E, 8 MiB, fast speed",
        "Game header:",
        "  publisher:  0x01",
        "  colour:     yes (0x01)",
        "  game id:    0x23",
        "  version:    0x04",
        "  ROM size:   512 KiB (code 0x02)",
        "  save:       SRAM, 32768 bytes (code 0x02)",
        "  flags:      0x04",
        "  mapper:     0x01",
        "  checksum:   " + hex4(stored_sum(game(8 * kBank, kSramGame))),
    };
    QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts), expected);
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
    QTest::newRow("stuck bit") << rom << QStringList{"--stuck-bit", QString("rom:%1").arg(kSpace - 8 * kBank + 1000)}
                               << QStringList() << 4 << bad
                               << QString("MISMATCH (stored %1, computed %2)").arg(hex4(stored_sum(rom)), hex4(computed));

    const QByteArray big = game(16 * kBank, {0, 0, 0, 0, 0x03, 0, 0, 0});  // 1 MiB
    QTest::newRow("short") << big << QStringList() << QStringList{"--size", "4Mb"} << 0 << big.right(8 * kBank)
                           << "not checked (the dump is smaller than the header's ROM size: 524288 of 1048576 bytes)";

    // A 256 KiB game is mirrored below itself; the dump's top 256 KiB is the game.
    const QByteArray small = game(4 * kBank, {0, 0, 0, 0, 0x01, 0, 0, 0});
    QTest::newRow("larger than the game") << small << QStringList() << QStringList{"--size", "524288"} << 0
                                          << small + small << "OK";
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
}

void CliCommandsTest::dumpRefusals_data()
{
    QTest::addColumn<QStringList>("emuOptions");
    QTest::addColumn<QStringList>("extraArgs");
    QTest::addColumn<bool>("fileThere");  // dump.ws exists before the run
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty slot, size auto") << QStringList() << QStringList() << false << 1
                                           << "The cartridge header states no ROM size (code 0xFF)";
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
    Device device(emuOptions, {{"game.ws", game(8 * kBank, kSramGame)}});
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

void CliCommandsTest::ctrlCStopsDumpAfterTheBankInProgress()
{
    const QByteArray rom = game(64 * kBank, {0, 0, 0, 0, 0x06, 0, 0, 0});
    // Each bank select takes 100 ms: the whole dump would take over six seconds.
    Device device({"--rom", "@game.ws", "--command-delay-ms", "100"}, {{"game.ws", rom}});
    START(device);
    const QString out = device.path("dump.ws");
    QProcess *p = start_cli(device.mount(), {"dump", out});
    QVERIFY(p->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(device.log().count("write_io") >= 2, 30000);
    ::kill(pid_t(p->processId()), SIGINT);
    const Run r = finish(p);

    EXPECT_STATUS(r, 1);
    QVERIFY2(r.err.contains("Interrupted: stopping after the current bank"), qPrintable(r.err));
    QVERIFY2(r.err.contains("The dump interrupted."), qPrintable(r.err));
    QVERIFY2(r.err.contains(out + ".part is incomplete"), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(out));
    const QByteArray kept = read_file(out + ".part");
    QVERIFY(kept.size() >= kBank && kept.size() < rom.size());
    QCOMPARE(kept.size() % kBank, 0);
    QVERIFY(kept == rom.left(kept.size()));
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
    const Run r = cli(device.mount(), QStringList{"read-save", out} + args);
    EXPECT_STATUS(r, status);
    if (bytes < 0) {
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    } else {
        QVERIFY(read_file(out) == save.left(bytes));
        QVERIFY2(r.out.contains("SHA-1:  " + sha1(save.left(bytes))), qPrintable(r.out));
    }
}

void CliCommandsTest::writeSaveBacksUpThenWritesAndVerifies()
{
    const QByteArray before = noise(32768, 7);
    const QByteArray after = noise(32768, 8);
    Device device({"--rom", "@game.ws", "--sram", "@cart.sav"}, {{"game.ws", game(8 * kBank, kSramGame)}, {"cart.sav", before}});
    START(device);
    QDir saves(device.path("saves"));
    QVERIFY(saves.mkpath("."));
    const QString file = saves.filePath("new.sav");
    QVERIFY(write_file(file, after));

    const Run r = cli(device.mount(), {"write-save", file});
    EXPECT_STATUS(r, 0);
    const QStringList entries = saves.entryList(QDir::Files);
    QCOMPARE(entries.size(), 2);
    const QString backup = saves.filePath(entries.filter(QRegularExpression("^new\\.backup-\\d{8}-\\d{6}\\.sav$")).value(0));
    QVERIFY2(r.out.contains("Backup: " + backup + "\n"), qPrintable(describe(r)));
    QVERIFY(read_file(backup) == before);
    QVERIFY2(r.out.contains("Written: 32768 bytes, verified"), qPrintable(r.out));

    const Run readBack = cli(device.mount(), {"read-save", device.path("check.sav")});
    EXPECT_STATUS(readBack, 0);
    QVERIFY(read_file(device.path("check.sav")) == after);

    // Without a backup nothing new appears beside the file.
    const Run again = cli(device.mount(), {"write-save", file, "--no-backup", "--no-verify"});
    EXPECT_STATUS(again, 0);
    QCOMPARE(saves.entryList(QDir::Files).size(), 2);
    QVERIFY2(again.out.contains("Written: 32768 bytes, not verified") && !again.out.contains("Backup:"),
             qPrintable(again.out));
}

void CliCommandsTest::ctrlCDuringTheBackupWritesNothing()
{
    const int size = 4 * kBank;
    Device device({"--rom", "@game.ws", "--sram", QString::number(size), "--command-delay-ms", "50"},
                  {{"game.ws", game(8 * kBank, kSramGame)}, {"new.sav", noise(size, 2)}});
    START(device);
    QProcess *p = start_cli(device.mount(), {"write-save", device.path("new.sav")});
    QVERIFY(p->waitForStarted());
    QDir dir(device.dir.path());
    auto backupSize = [&] {
        const QStringList found = dir.entryList({"new.backup-*"}, QDir::Files);
        return found.isEmpty() ? 0 : QFileInfo(dir.filePath(found.first())).size();
    };
    QTRY_VERIFY_WITH_TIMEOUT(backupSize() >= kBank, 30000);
    ::kill(pid_t(p->processId()), SIGINT);
    const Run r = finish(p);

    EXPECT_STATUS(r, 1);
    QVERIFY2(r.err.contains("The backup interrupted.\nNothing was written to the cartridge."), qPrintable(r.err));
    QCOMPARE(dir.entryList({"new.backup-*"}, QDir::Files | QDir::Hidden), QStringList());  // a backup is whole or nothing
    QVERIFY(!device.log().contains("sram_write"));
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
    QTest::newRow("part of a bank above 64 KiB") << QStringList() << kBank + 1 << 1
                                                 << "holds 65537 bytes: a save must hold 1 to 65536 bytes" << false;
    QTest::newRow("empty file") << QStringList() << 0 << 1 << "holds 0 bytes" << false;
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

void CliCommandsTest::flashFailures_data()
{
    QTest::addColumn<QStringList>("emuOptions");
    QTest::addColumn<int>("imageBanks");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("erased");
    QTest::newRow("mask ROM") << QStringList{"--rom", "@game.ws"} << 8 << 1 << "No flash chip answers" << false;
    QTest::newRow("image larger than the chip") << QStringList{"--demo"} << 16 << 1
                                                << "The image (1048576 bytes) is larger than the flash chip (524288 bytes)."
                                                << false;
    QTest::newRow("stuck bit found by verification")
        << QStringList{"--flash", "0x20:0xCA", "--stuck-bit", QString("rom:%1").arg(kSpace - 2 * kBank + 5)} << 8 << 4
        << "Verification failed: the cartridge differs from the file in the bank(s) at byte offset 393216." << true;
}

void CliCommandsTest::flashFailures()
{
    QFETCH(QStringList, emuOptions);
    QFETCH(int, imageBanks);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, erased);
    Device device(emuOptions, {{"game.ws", game(8 * kBank, kSramGame)}, {"image.ws", game(imageBanks * kBank, kSramGame, 4)}});
    START(device);
    const Run r = cli(device.mount(), {"flash", device.path("image.ws")});
    EXPECT_STATUS(r, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // 0x80 opens the chip-erase sequence.
    QCOMPARE(device.log().contains("write_bus addr=0x20AAA len=2 value=0x0080"), erased);
}

void CliCommandsTest::devicesTellsWhyAVolumeWasTaken_data()
{
    QTest::addColumn<QStringList>("emuOptions");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("the device") << QStringList{"--demo"} << 0 << "  firmware id: \"WSC" << "taken: this is the device";
    QTest::newRow("wrong firmware id") << QStringList{"--demo", "--firmware-id", "KD\\FW"} << 3
                                       << "  firmware id: \"KD\\\\FW\\x00"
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

void CliCommandsTest::quietLeavesResultsOnly()
{
    Device device({"--demo"});
    START(device);
    const Run r = cli(device.mount(), {"--quiet", "dump", device.path("demo.ws")});
    EXPECT_STATUS(r, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts).size(), 5);
    QVERIFY2(r.out.endsWith("Header checksum: OK\n"), qPrintable(r.out));
}

QTEST_GUILESS_MAIN(CliCommandsTest)
#include "test_cli_commands.moc"
