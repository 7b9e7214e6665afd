// export-save and import-save of the real cartkit-cli binary: the file each
// emulator takes, what is refused, and that nothing already there is lost.
#include <QDir>
#include <QtTest>

#include <memory>

#include "cli_run.h"
#include "private_user_folders.h"

namespace {

QByteArray filled(int size, char value)
{
    return QByteArray(size, value);
}

// A read of a code 0x01 cartridge: the game's 8 KiB, then what the rest of the chip holds.
QByteArray chip_read(const QByteArray &upper)
{
    return noise(8192, 3) + upper;
}

}  // namespace

// Each test writes a ROM and a save into a temporary folder, runs the binary on them and compares
// exit status, message and files on disk. The functions ending in _data supply the rows for the
// test of the same name. QtTest calls init() before every row, so a row never finds files that an
// earlier one wrote, and a check such as "no file was written" can rely on an empty start.
class CliEmulatorSavesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void exportsWhatEachEmulatorTakes_data();
    void exportsWhatEachEmulatorTakes();
    void refusesToLoseOrMakeUpBytes_data();
    void refusesToLoseOrMakeUpBytes();
    void replacesAnExistingSaveOnlyWhenForcedAfterKeepingIt();
    void neverReplacesWhatIsNoFile();
    void refusesBadArguments_data();
    void refusesBadArguments();
    void aresGameFolders_data();
    void aresGameFolders();
    void importsTheBytesAsTheyAre();
    void exportsAReadFromTheDevice();

private:
    QString rom(uint8_t saveCode, const QString &name = "game.wsc");
    QString save(const QByteArray &bytes, const QString &name = "in.sav");
    QString mednafenSave(const QString &romPath) const;

    std::unique_ptr<PrivateUserFolders> folders_;
    // Holds the ROMs, the saves and what the commands write, Mednafen's folder included. Replacing
    // it in init() deletes the previous row's files.
    std::unique_ptr<QTemporaryDir> dir_;
};

void CliEmulatorSavesTest::init()
{
    folders_ = std::make_unique<PrivateUserFolders>();
    dir_ = std::make_unique<QTemporaryDir>();
    // Mednafen exports land under the test's own folder instead of the user's real one. The
    // variable has to be set before cli() starts the binary, which inherits it. Nothing here
    // creates mednafen/sav, so a first export has to make the folder itself.
    qputenv("MEDNAFEN_HOME", QFile::encodeName(dir_->filePath("mednafen")));
}

// Writes a two-bank ROM whose sixth header byte is saveCode, the only part that differs between
// calls with different codes. An empty string means the file could not be written. A folder inside
// name is made by the caller beforehand, as aresGameFolders() does.
QString CliEmulatorSavesTest::rom(uint8_t saveCode, const QString &name)
{
    const QString path = dir_->filePath(name);
    if (!write_file(path, game(2 * kBank, {0x01, 0x01, 0x23, 0x00, 0x00, saveCode, 0x04, 0x00})))
        return QString();
    return path;
}

QString CliEmulatorSavesTest::save(const QByteArray &bytes, const QString &name)
{
    const QString path = dir_->filePath(name);
    return write_file(path, bytes) ? path : QString();
}

// Builds the expected name from the ROM's file name without its last suffix and the MD5 of the
// whole ROM file: game.wsc becomes mednafen/sav/game.<md5>.sav. The ROM must already be on disk
// when this is called, because the hash is taken from the file, and changing the ROM changes the
// name.
QString CliEmulatorSavesTest::mednafenSave(const QString &romPath) const
{
    return dir_->filePath("mednafen/sav/" + QFileInfo(romPath).completeBaseName() + "." + md5(read_file(romPath))
                          + ".sav");
}

void CliEmulatorSavesTest::exportsWhatEachEmulatorTakes_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("saveCode");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("fileName");  // "" for Mednafen's name
    // The length of the export, which is always expected to be the first size bytes of input, so
    // size must not exceed the input's length.
    QTest::addColumn<int>("size");
    // 8192 bytes of game data and 24576 of 0xFF. The Mednafen row expects the tail to be dropped
    // and the ares row expects the same input whole.
    const QByteArray read01 = chip_read(filled(24576, char(0xFF)));
    QTest::newRow("mednafen, code 0x01: the stated 8 KiB of a 32 KiB read")
        << "mednafen" << 0x01 << read01 << "" << 8192;
    QTest::newRow("mednafen, code 0x02") << "mednafen" << 0x02 << noise(32768, 4) << "" << 32768;
    QTest::newRow("mednafen, code 0x03") << "mednafen" << 0x03 << noise(131072, 5) << "" << 131072;
    QTest::newRow("mednafen, code 0x04") << "mednafen" << 0x04 << noise(262144, 6) << "" << 262144;
    QTest::newRow("mednafen, code 0x05") << "mednafen" << 0x05 << noise(524288, 7) << "" << 524288;
    // A tail of zeros may be dropped like one of 0xFF: what counts is that all its bytes are
    // alike, not which value they have.
    QTest::newRow("mednafen, a zeroed tail") << "mednafen" << 0x01 << chip_read(filled(24576, 0)) << "" << 8192;
    QTest::newRow("ares, code 0x01: the whole chip") << "ares" << 0x01 << read01 << "game.ram" << 32768;
    // 12345 bytes fit none of the sizes in the rows above, so this passes only while raw leaves
    // the size unchecked.
    QTest::newRow("raw: as it is") << "raw" << 0x02 << noise(12345, 8) << "game.sav" << 12345;
}

void CliEmulatorSavesTest::exportsWhatEachEmulatorTakes()
{
    QFETCH(QString, target);
    QFETCH(int, saveCode);
    QFETCH(QByteArray, input);
    QFETCH(QString, fileName);
    QFETCH(int, size);
    const QString romPath = rom(uint8_t(saveCode));
    const QString savePath = save(input);
    QVERIFY(!romPath.isEmpty() && !savePath.isEmpty());

    const Run r = cli("", {"export-save", savePath, "--rom", romPath, "--for", target});
    EXPECT_STATUS(r, 0);
    // Without --output, the ares and raw files go beside the ROM and take its base name: the save
    // is called in.sav, yet the export is game.ram or game.sav.
    const QString written = fileName.isEmpty() ? mednafenSave(romPath) : dir_->filePath(fileName);
    QCOMPARE(read_file(written), input.left(size));
    QVERIFY2(r.out.contains(QString("Exported: %1 bytes to %2").arg(size).arg(written)), qPrintable(r.out));
    // Nothing stood at the target before, so there was nothing to keep.
    QVERIFY2(!r.out.contains("Backup:"), qPrintable(r.out));
}

void CliEmulatorSavesTest::refusesToLoseOrMakeUpBytes_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QByteArray>("forced");  // what --force writes
    QByteArray upper = filled(24576, char(0xFF));
    // Offset 20000 of the tail is offset 28192 of the read. This single byte is enough to make the
    // tail more than filler, so dropping it needs --force.
    upper[20000] = 0x00;  // one byte the game may keep
    const QByteArray kept = chip_read(upper);
    QTest::newRow("a tail that is not all one value")
        << "mednafen" << kept
        << "in.sav holds 32768 bytes; mednafen takes 8192 bytes for this game, and the 24576 bytes past them are "
           "not all one value"
        << kept.left(8192);
    const QByteArray small = noise(8192, 9);
    // The opposite case: 8192 bytes are 24576 short of the 32768 that ares takes. The forced file
    // is the save followed by that many bytes of 0xFF, so the save's own bytes stay at the start.
    QTest::newRow("a smaller save")
        << "ares" << small
        << "in.sav holds 8192 bytes; ares takes 32768 bytes for this game. Give --force to pad it with 24576 bytes "
           "of 0xFF"
        << small + filled(24576, char(0xFF));
}

void CliEmulatorSavesTest::refusesToLoseOrMakeUpBytes()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, input);
    QFETCH(QString, refusal);
    QFETCH(QByteArray, forced);
    const QString romPath = rom(0x01);
    const QString savePath = save(input);
    const QString written = target == "mednafen" ? mednafenSave(romPath) : dir_->filePath("game.ram");

    const Run refused = cli("", {"export-save", savePath, "--rom", romPath, "--for", target});
    EXPECT_STATUS(refused, 1);
    QVERIFY2(refused.err.contains(refusal), qPrintable(refused.err));
    // Checked before the forced run, since that one writes the same path and would hide a file
    // left behind by the refusal.
    QVERIFY(!QFileInfo::exists(written));

    const Run r = cli("", {"export-save", savePath, "--rom", romPath, "--for", target, "--force"});
    EXPECT_STATUS(r, 0);
    QCOMPARE(read_file(written), forced);
}

void CliEmulatorSavesTest::replacesAnExistingSaveOnlyWhenForcedAfterKeepingIt()
{
    const QString romPath = rom(0x02);
    // Both saves have the 32768 bytes that code 0x02 calls for, so the size gives no reason to
    // refuse and only the existing file can. Their contents differ, which lets the later
    // comparisons tell which one is on disk.
    const QByteArray old = noise(32768, 10);
    const QByteArray fresh = noise(32768, 11);
    const QString target = mednafenSave(romPath);
    QVERIFY(QDir().mkpath(QFileInfo(target).path()) && write_file(target, old));
    const QString savePath = save(fresh);

    const Run refused = cli("", {"export-save", savePath, "--rom", romPath, "--for", "mednafen"});
    EXPECT_STATUS(refused, 1);
    QVERIFY2(refused.err.contains(target + " already exists: give --force"), qPrintable(refused.err));
    QCOMPARE(read_file(target), old);
    QVERIFY2(!refused.out.contains("Backup:"), qPrintable(refused.out));

    const Run r = cli("", {"export-save", savePath, "--rom", romPath, "--for", "mednafen", "--force"});
    EXPECT_STATUS(r, 0);
    QCOMPARE(read_file(target), fresh);
    // Kept in the vault first, in the game's folder (on Windows the user's
    // own vault, which no variable moves aside).
    const QRegularExpressionMatch kept = QRegularExpression("Backup: ([^\n]+)\n").match(r.out);
    QVERIFY2(kept.hasMatch(), qPrintable(r.out));
    // The path may be printed with backslashes on Windows, while the checks below look for forward
    // slashes.
    const QString backup = QDir::fromNativeSeparators(kept.captured(1));
    QCOMPARE(read_file(backup), old);
    QVERIFY2(backup.contains("/cartkit/saves/BANC23-v0/"), qPrintable(backup));
#ifndef Q_OS_WIN
    QVERIFY2(backup.startsWith(folders_->dataRoot() + "/"), qPrintable(backup));
#endif

    // The same save again: nothing to replace, nothing more kept.
    const Run again = cli("", {"export-save", savePath, "--rom", romPath, "--for", "mednafen", "--force"});
    EXPECT_STATUS(again, 0);
    QVERIFY2(again.out.contains("already holds this save: nothing was written"), qPrintable(again.out));
    QVERIFY2(!again.out.contains("Backup:"), qPrintable(again.out));
}

void CliEmulatorSavesTest::neverReplacesWhatIsNoFile()
{
    const QString romPath = rom(0x02);
    // A folder takes the very name that a raw export of game.wsc would use. --force allows a file
    // to be replaced, but not this.
    QVERIFY(QDir().mkpath(dir_->filePath("game.sav")));
    const Run r = cli("", {"export-save", save(noise(100, 1)), "--rom", romPath, "--for", "raw", "--force"});
    EXPECT_STATUS(r, 1);
    QVERIFY2(r.err.contains("game.sav is not a regular file."), qPrintable(r.err));
    QVERIFY(QFileInfo(dir_->filePath("game.sav")).isDir());
}

void CliEmulatorSavesTest::refusesBadArguments_data()
{
    // Status 2 stands for a command line that is wrong in itself, status 1 for one that is well
    // formed but whose files or folders do not allow the export.
    QTest::addColumn<QStringList>("args");  // @ROM: a code 0x02 ROM, @EEPROM: a code 0x10 one, @SAVE: a save
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown emulator") << QStringList{"export-save", "@SAVE", "--rom", "@ROM", "--for", "nes"} << 2
                                      << "--for takes mednafen, ares, raw, not 'nes'.";
    QTest::newRow("no emulator") << QStringList{"export-save", "@SAVE", "--rom", "@ROM"} << 2
                                 << "'export-save' needs --for mednafen|ares|raw.";
    QTest::newRow("no ROM") << QStringList{"export-save", "@SAVE", "--for", "ares"} << 2
                            << "'export-save' needs --rom ROM.";
    QTest::newRow("import without output")
        << QStringList{"import-save", "@SAVE", "--rom", "@ROM"} << 2 << "'import-save' needs --output SAVE.";
    // The save type is checked even for raw, which otherwise takes a save as it is.
    QTest::newRow("EEPROM game") << QStringList{"export-save", "@SAVE", "--rom", "@EEPROM", "--for", "raw"} << 1
                                 << "declares no SRAM save (save type code 0x10).";
    QTest::newRow("ROM missing") << QStringList{"export-save", "@SAVE", "--rom", "none.wsc", "--for", "raw"} << 1
                                 << "none.wsc cannot be read as a ROM image.";
    QTest::newRow("save missing") << QStringList{"export-save", "none.sav", "--rom", "@ROM", "--for", "raw"} << 1
                                  << "none.sav does not exist.";
    // For Mednafen, --output names the folder and the file name is still derived from the ROM. The
    // expected text stops after "game." because the MD5 follows there.
    QTest::newRow("folder missing") << QStringList{"export-save", "@SAVE",    "--rom",    "@ROM",
                                                   "--for",       "mednafen", "--output", "nowhere"}
                                    << 1 << "The folder of nowhere/game.";
}

void CliEmulatorSavesTest::refusesBadArguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    // All three files are made for every row, whether its arguments use them or not, so that the
    // count at the end is the same for each.
    const QMap<QString, QString> files{{"@ROM", rom(0x02)},
                                       {"@EEPROM", rom(0x10, "eeprom.wsc")},
                                       {"@SAVE", save(noise(32768, 2))}};
    // An argument that is no placeholder is its own default and stays unchanged.
    for (QString &arg : args)
        arg = files.value(arg, arg);
    const Run r = cli("", args, dir_->path());
    EXPECT_STATUS(r, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // game.wsc, eeprom.wsc and in.sav. A fourth file in this folder would mean that a refused
    // command wrote something.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files).size(), 3);
}

void CliEmulatorSavesTest::aresGameFolders_data()
{
    QTest::addColumn<QString>("given");  // what --rom names, in the game folder "Game.ws"
    QTest::newRow("the folder") << "Game.ws";
    QTest::newRow("its program.rom, as a file dialog gives it") << "Game.ws/program.rom";
}

// A game folder as ares keeps one holds its save as save.ram, however the
// folder is named.
void CliEmulatorSavesTest::aresGameFolders()
{
    QFETCH(QString, given);
    QVERIFY(QDir(dir_->path()).mkdir("Game.ws"));
    QVERIFY(!rom(0x02, "Game.ws/program.rom").isEmpty());
    const QByteArray bytes = noise(32768, 21);
    const Run r = cli("", {"export-save", save(bytes), "--rom", dir_->filePath(given), "--for", "ares"});
    EXPECT_STATUS(r, 0);
    QCOMPARE(read_file(dir_->filePath("Game.ws/save.ram")), bytes);
    // The list must match exactly, so a stray game.ram or Game.ram in the folder fails the test
    // too. The input in.sav does not show up because save() puts it one level higher.
    QCOMPARE(QDir(dir_->filePath("Game.ws")).entryList(QDir::Files), (QStringList{"program.rom", "save.ram"}));
}

void CliEmulatorSavesTest::importsTheBytesAsTheyAre()
{
    const QString romPath = rom(0x01);
    const QByteArray emulator = noise(8192, 12);
    const QString file = save(emulator, "game.ee.sav");
    const QString out = dir_->filePath("cart.sav");

    const Run r = cli("", {"import-save", file, "--rom", romPath, "--output", out});
    EXPECT_STATUS(r, 0);
    QCOMPARE(read_file(out), emulator);  // not padded to the 32 KiB chip
    QVERIFY2(r.err.contains("leaves the rest of the SRAM as it is"), qPrintable(r.err));

    // The second import has different bytes, so the comparison below would notice if it had
    // replaced the first.
    const Run exists = cli("", {"import-save", save(noise(8192, 13), "other.sav"), "--rom", romPath, "--output", out});
    EXPECT_STATUS(exists, 1);
    QVERIFY2(exists.err.contains("already exists: give --force"), qPrintable(exists.err));
    QCOMPARE(read_file(out), emulator);

    const QString large = save(noise(65536, 14), "large.sav");
    // l.sav does not exist yet, so only the size can be the reason for the refusal.
    const Run tooLarge = cli("", {"import-save", large, "--rom", romPath, "--output", dir_->filePath("l.sav")});
    EXPECT_STATUS(tooLarge, 1);
    QVERIFY2(tooLarge.err.contains("large.sav holds 65536 bytes, more than the 32768 bytes of SRAM"),
             qPrintable(tooLarge.err));
    QVERIFY(!QFileInfo::exists(dir_->filePath("l.sav")));
}

// The road a user takes: read the save from the cartridge, export it for Mednafen.
void CliEmulatorSavesTest::exportsAReadFromTheDevice()
{
    const QByteArray chip = chip_read(filled(24576, char(0xFF)));
    // The sixth byte is 0x01 again: the game states 8 KiB although the chip read from the device
    // has 32 KiB.
    const QByteArray image = game(8 * kBank, {0x01, 0x01, 0x23, 0x04, 0x02, 0x01, 0x04, 0x01});
    Device device({"--rom", "@game.ws", "--sram", "@cart.sav"}, {{"game.ws", image}, {"cart.sav", chip}});
    START(device);
    const QString read = dir_->filePath("read.sav");
    EXPECT_STATUS(cli(device.mount(), {"read-save", read}), 0);
    QCOMPARE(read_file(read).size(), 32768);

    // save() writes any bytes, here the ROM. rom() would build a different two-bank image, and the
    // MD5 in Mednafen's file name has to come from the image that was in the device.
    const QString romPath = save(image, "game.ws");
    const Run r = cli("", {"export-save", read, "--rom", romPath, "--for", "mednafen"});
    EXPECT_STATUS(r, 0);
    QCOMPARE(read_file(mednafenSave(romPath)), chip.left(8192));
}

QTEST_GUILESS_MAIN(CliEmulatorSavesTest)
#include "test_cli_emulator_saves.moc"
