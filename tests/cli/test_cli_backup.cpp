// cartkit-cli backup against the emulator: the folder it makes and every
// file in it, compared with the emulator's own ROM and save; what a dirty
// contact or an unreadable save leaves; a second backup beside the first.
#include "cli_run.h"
#include "private_user_folders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <zlib.h>

#ifndef Q_OS_WIN
#include <csignal>
#endif

Q_DECLARE_METATYPE(Header)

namespace {

const Header kSramGame = {0x01, 0x01, 0x23, 0x04, 0x02, 0x02, 0x04, 0x01};    // Color, 512 KiB, 32 KiB SRAM
const Header kMonoGame = {0x01, 0x00, 0x42, 0x00, 0x02, 0x00, 0x04, 0x00};    // mono, 512 KiB, no save
const Header kEepromGame = {0x01, 0x01, 0x24, 0x00, 0x02, 0x20, 0x04, 0x00};  // Color, 512 KiB, 2 KiB EEPROM
const Header kCode01Game = {0x01, 0x01, 0x26, 0x00, 0x02, 0x01, 0x04, 0x00};  // Color, 512 KiB, code 0x01: 32 KiB read
const Header kLargeSaveGame = {0x01, 0x01, 0x25, 0x00, 0x02, 0x03, 0x04, 0x00};  // Color, 512 KiB, 128 KiB SRAM
constexpr int kRomBytes = 8 * kBank;
constexpr int kSaveBytes = 32768;

// A clrmamepro DAT listing image as game.
QByteArray dat_listing(const QString &gameName, const QByteArray &image)
{
    const uLong crc32 = ::crc32(0L, reinterpret_cast<const Bytef *>(image.constData()), uInt(image.size()));
    const QString crc = QString::number(quint32(crc32), 16).rightJustified(8, '0');
    return QString("clrmamepro (\n\tname \"Test\"\n\tversion 1\n)\n\ngame (\n\tname \"%1\"\n\trom ( name \"x.wsc\" "
                   "size %2 crc %3 sha1 %4 )\n)\n")
        .arg(gameName)
        .arg(image.size())
        .arg(crc, sha1(image))
        .toUtf8();
}

// The names in folder, sorted; hidden ones too (a staging folder left behind).
QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    return names;
}

}  // namespace

class CliBackupTest : public QObject
{
    Q_OBJECT
private slots:
    // A vault, a DAT folder and a documents folder of each test's own.
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", QFile::encodeName(home->path()));
        qputenv("MEDNAFEN_HOME", QFile::encodeName(home->filePath("mednafen")));
        // Fresh for each row: a DAT added by one row must not name the next one's game.
        folders.reset();
        folders = std::make_unique<PrivateUserFolders>();
    }
    void folderOfTheBackup_data();
    void folderOfTheBackup();
    void secondBackupBesideTheFirst();
#ifndef Q_OS_WIN  // where a program started without a console gets no Ctrl-C
    void ctrlCKeepsWhatIsWhole_data();
    void ctrlCKeepsWhatIsWhole();
#endif

private:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<PrivateUserFolders> folders;
};

void CliBackupTest::folderOfTheBackup_data()
{
    QTest::addColumn<Header>("header");
    QTest::addColumn<QString>("flaky");     // the emulator's --flaky-bit, or none
    QTest::addColumn<QString>("datGame");   // a DAT listing the image under this game, or none
    QTest::addColumn<QString>("emulator");  // --for
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("name");  // the folder's and its files'; empty: no folder at all
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("line");  // on standard error or output
    const QString mednafenFile = "BANC23-v4.%1.sav";
    QTest::newRow("SRAM game, with its Mednafen file")
        << kSramGame << ""
        << ""
        << "mednafen" << 0 << "BANC23-v4"
        << QStringList{"BANC23-v4.wsc", "BANC23-v4.sav", "BANC23-v4.json", mednafenFile}
        << "File:   BANC23-v4.%1.sav (for mednafen)\nSize:   32768 bytes\n";
    QTest::newRow("mono game without save memory")
        << kMonoGame << ""
        << ""
        << "mednafen" << 0 << "BAN42-v0" << QStringList{"BAN42-v0.ws", "BAN42-v0.json"} << "Backup: ";
    QTest::newRow("EEPROM save: the ROM and the report kept")
        << kEepromGame << ""
        << ""
        << "mednafen" << 1 << "BANC24-v0" << QStringList{"BANC24-v0.wsc", "BANC24-v0.json"}
        << "The save is not in the backup: the cartridge saves to EEPROM (2048 bytes), which cannot be read";
    QTest::newRow("unstable save: the ROM and the report kept")
        << kSramGame << "sram:4660:1000000000"
        << ""
        << "mednafen" << 4 << "BANC23-v4" << QStringList{"BANC23-v4.wsc", "BANC23-v4.json"}
        << "The save is not in the backup: it read differently between its reads. The ROM and the report are.";
    QTest::newRow("unstable ROM: nothing kept")
        << kSramGame << "rom:200000:01"
        << ""
        << "mednafen" << 4 << "" << QStringList() << "Nothing was backed up: no folder was made.";
    QTest::newRow("named by the DAT, made safe")
        << kSramGame << ""
        << "Game: Part 2? <Rev A>. "
        << "mednafen" << 0 << "Game_ Part 2_ _Rev A_"
        << QStringList{"Game_ Part 2_ _Rev A_.wsc", "Game_ Part 2_ _Rev A_.sav", "Game_ Part 2_ _Rev A_.json",
                       "Game_ Part 2_ _Rev A_.%1.sav"}
        << "Confirmed by the DAT: \"Game: Part 2? <Rev A>. \"";
    QTest::newRow("ares: NAME.ram beside NAME.wsc")
        << kSramGame << ""
        << ""
        << "ares" << 0 << "BANC23-v4"
        << QStringList{"BANC23-v4.wsc", "BANC23-v4.sav", "BANC23-v4.json", "BANC23-v4.ram"}
        << "File:   BANC23-v4.ram (for ares)\nSize:   32768 bytes\n";
    QTest::newRow("Mednafen refuses the save: NAME.sav stays")
        << kCode01Game << ""
        << ""
        << "mednafen" << 0 << "BANC26-v0" << QStringList{"BANC26-v0.wsc", "BANC26-v0.sav", "BANC26-v0.json"}
        << "No mednafen file was made: mednafen takes 8192 bytes for this game, and the 24576 bytes of the save "
           "past them are not all one value";
}

// Every file the backup makes holds what the cartridge holds; a backup that
// cannot be whole keeps what is whole and says what is missing.
void CliBackupTest::folderOfTheBackup()
{
    QFETCH(Header, header);
    QFETCH(QString, flaky);
    QFETCH(QString, datGame);
    QFETCH(QString, emulator);
    QFETCH(int, status);
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    QFETCH(QString, line);
    const QByteArray rom = game(kRomBytes, header);
    const QByteArray save = noise(kSaveBytes, 3);
    QStringList options{"--rom", "@game.ws"};
    if (header.saveCode == 0x01 || header.saveCode == 0x02)
        options << "--sram"
                << "@cart.sav";
    if (!flaky.isEmpty())
        options << "--flaky-bit" << flaky;
    Device device(options, {{"game.ws", rom}, {"cart.sav", save}});
    START(device);
    if (!datGame.isEmpty()) {
        QVERIFY(write_file(home->filePath("test.dat"), dat_listing(datGame, rom)));
        EXPECT_STATUS(cli(QString(), {"dat", "add", home->filePath("test.dat")}), 0);
    }
    const QString dir = home->filePath("backups");

    const Run r = cli(device.mount(), {"backup", dir, "--for", emulator});
    EXPECT_STATUS(r, status);
    QVERIFY2((r.out + r.err).contains(line.contains("%1") ? line.arg(md5(rom)) : line), qPrintable(describe(r)));
    // One device session for the whole backup: both reads share its one initialisation.
    QCOMPARE(device.log().count(QRegularExpression("^OK init$", QRegularExpression::MultilineOption)), 1);
    if (name.isEmpty()) {
        QCOMPARE(entries(dir), QStringList());
        return;
    }
    QCOMPARE(entries(dir), QStringList{name});
    const QString folder = dir + "/" + name;
    for (QString &file : files)
        file = file.contains("%1") ? file.arg(md5(rom)) : file;
    files.sort();
    QCOMPARE(entries(folder), files);
    QCOMPARE(read_file(folder + "/" + files.filter(QRegularExpression("\\.wsc?$")).value(0)), rom);
    for (const QString &file : files.filter(QRegularExpression("\\.(sav|ram)$")))
        QCOMPARE(read_file(folder + "/" + file), save);

    const QJsonObject report = QJsonDocument::fromJson(read_file(folder + "/" + name + ".json")).object();
    QCOMPARE(report["command"].toString(), QString("backup"));
    const QJsonObject image = report["images"].toArray().at(0).toObject();
    QCOMPARE(image["sha1"].toString(), sha1(rom));
    QCOMPARE(image["passes"].toInt(), datGame.isEmpty() ? 2 : 1);
    const QJsonValue saveFacts = report["save"];
    if (files.contains(name + ".sav")) {
        QCOMPARE(saveFacts["file"].toString(), name + ".sav");
        QCOMPARE(saveFacts["size"].toInt(), kSaveBytes);
        QCOMPARE(saveFacts["passes"].toInt(), 10);
        QCOMPARE(saveFacts["sha1"].toString(), sha1(save));
        QVERIFY2(r.out.contains(QString("File:   %1.sav\nSize:   %2 bytes\n").arg(name).arg(kSaveBytes)),
                 qPrintable(r.out));
    } else {
        QVERIFY(saveFacts.isNull());
    }
}

// A backup never writes into a folder that is there: the second goes into
// "NAME (2)", and the first stays as it was. Without DIR, both go into the
// documents folder.
void CliBackupTest::secondBackupBesideTheFirst()
{
    const QByteArray rom = game(kRomBytes, kMonoGame);
    Device device({"--rom", "@game.ws"}, {{"game.ws", rom}});
    START(device);
#ifdef Q_OS_WIN
    // Windows' documents folder is the user's own, and nothing points it
    // elsewhere: there the backups go into a folder of the test's.
    const QString dir = home->filePath("backups");
    const QStringList backup{"backup", dir};
#else
    const QString dir = home->filePath("Documents/cartkit");
    const QStringList backup{"backup"};
#endif

    const Run first = cli(device.mount(), backup);
    EXPECT_STATUS(first, 0);
    QVERIFY(write_file(dir + "/BAN42-v0/notes.txt", "mine"));
    const Run r = cli(device.mount(), backup);
    EXPECT_STATUS(r, 0);
    QVERIFY2(r.out.contains("BAN42-v0 already exists: this backup is in "
                            + QDir::toNativeSeparators(dir + "/BAN42-v0 (2)") + ".\n"),
             qPrintable(r.out));
    QCOMPARE(entries(dir), (QStringList{"BAN42-v0", "BAN42-v0 (2)"}));
    QCOMPARE(entries(dir + "/BAN42-v0"), (QStringList{"BAN42-v0.json", "BAN42-v0.ws", "notes.txt"}));
    QCOMPARE(read_file(dir + "/BAN42-v0 (2)/BAN42-v0.ws"), rom);
}

#ifndef Q_OS_WIN
void CliBackupTest::ctrlCKeepsWhatIsWhole_data()
{
    QTest::addColumn<QString>("heldAfter");  // the emulator's log line the Ctrl-C comes after
    QTest::addColumn<QStringList>("files");  // in the backup's folder; none: no folder
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("during the ROM's read") << "write_io addr=0xC0002 len=2 value=0x00F9" << QStringList()
                                           << "Nothing was backed up: no folder was made.\n";
    // The save's second bank: the size probe before the ROM reads within the first.
    QTest::newRow("during the save's read")
        << "write_io addr=0xC0001 len=2 value=0x0001" << QStringList{"BANC25-v0.json", "BANC25-v0.wsc"}
        << "The save is not in the backup: its read was interrupted. The ROM and the report are.\n";
}

// A stop ends the backup at the next safe point: what was read whole and
// confirmed is kept in the folder, nothing else, and the last line says so.
void CliBackupTest::ctrlCKeepsWhatIsWhole()
{
    QFETCH(QString, heldAfter);
    QFETCH(QStringList, files);
    QFETCH(QString, lastLine);
    const QByteArray rom = game(kRomBytes, kLargeSaveGame);
    Device device({"--rom", "@game.ws", "--sram", "@cart.sav", "--hold-while", "@gate", "--hold-after", heldAfter},
                  {{"game.ws", rom}, {"cart.sav", noise(4 * kSaveBytes, 5)}, {"gate", "shut"}});
    START(device);
    const QString dir = home->filePath("backups");

    QProcess *p = start_cli(device.mount(), {"backup", dir});
    QVERIFY(p->waitForStarted());
    QVERIFY2(wait_for_log(device, "HELD"), qPrintable(device.log()));
    ::kill(pid_t(p->processId()), SIGINT);
    QVERIFY(QFile::remove(device.path("gate")));
    const Run r = finish(p);
    QVERIFY2(r.status == -1 && r.signal == SIGINT, qPrintable(describe(r)));
    QVERIFY2(r.err.endsWith(lastLine), qPrintable(r.err));
    if (files.isEmpty()) {
        QCOMPARE(entries(dir), QStringList());
        return;
    }
    QCOMPARE(entries(dir), QStringList{"BANC25-v0"});
    QCOMPARE(entries(dir + "/BANC25-v0"), files);
    QCOMPARE(read_file(dir + "/BANC25-v0/BANC25-v0.wsc"), rom);
}
#endif

QTEST_GUILESS_MAIN(CliBackupTest)
#include "test_cli_backup.moc"
