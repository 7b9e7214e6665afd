// The workbench's logic without a window: a view of the test's own answers
// every question and file dialog, on a plain QCoreApplication, so what the
// controller asks, in what order, and what an answer makes of it are seen
// with no widget at all.
#include <QDir>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "cart_emu.h"
#include "device/device_session.h"
#include "device/discovery.h"
#include "jobs/read_ram_thread.h"
#include "jobs/read_rom_thread.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "test_files.h"
#include "test_images.h"
#include "ui/workbench_controller.h"
#include "ui/workbench_view.h"

namespace {

constexpr uint8_t kRom4Mb = 0x02;
constexpr uint8_t kSram32K = 0x02;
constexpr uint8_t kEeprom2K = 0x20;

// Answers the questions queued, then 0 (the safe answer); gives file to
// every file dialog; remembers all it was shown and asked.
class ScriptedView : public WorkbenchView
{
public:
    QList<int> answers;
    QStringList questions;
    QStringList fileCaptions;
    QString file;
    QStringList lines;
    TransferSettings settings;
    int sizesShown = 0;
    std::optional<GameInfo> game;
    int busy = 0;
    QString folder;             // every folder dialog's answer
    QStringList folderStarts;   // where each began
    QStringList backupFolders;  // shown at a backup's end

    int ask(const QString &text, const QStringList &, int, int) override
    {
        questions << text;
        return answers.isEmpty() ? 0 : answers.takeFirst();
    }
    QString chooseFile(bool, const QString &, const QString &caption, const QString &, const std::string &) override
    {
        fileCaptions << caption;
        return file;
    }
    QString chooseFolder(const QString &, const QString &dir) override
    {
        folderStarts << dir;
        return folder;
    }
    void showBackupFolder(const QString &shown) override { backupFolders << shown; }
    void info(QString text) override { lines << text; }
    void showLiteral(const QString &text) override { lines << text; }
    TransferSettings transferSettings() override { return settings; }
    void showCartridgeSizes(const GameInfo *shown) override
    {
        ++sizesShown;
        game = shown ? std::optional<GameInfo>(*shown) : std::nullopt;
    }
    void enterBusyState() override { ++busy; }
};

// A 4 Mb mask ROM game with this save type. Bytes that vary, as a game's do:
// a flat fill would read like a flash chip's ids.
QByteArray game_rom(uint8_t saveCode)
{
    QByteArray rom(8 * kBank, Qt::Uninitialized);
    quint32 state = 12345;
    for (char &byte : rom) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    put_header_fields(rom, {0x01, 0x01, 0x23, 0x04, kRom4Mb, saveCode, 0x04, 0x01});
    return rom;
}

// The game with 32 KiB of SRAM on the board; options add faults.
CartEmu game_cart(const QTemporaryDir &dir, uint8_t saveCode, const QByteArray &save = QByteArray(32768, 0),
                  const QStringList &options = {})
{
    return CartEmu::withRomAndSave(dir.path(), game_rom(saveCode), save, options);
}

bool device_free()
{
    DeviceSession session;
    return session.open() == DeviceTaken::Ready;
}

}  // namespace

class WorkbenchControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { folders = std::make_unique<PrivateUserFolders>(); }
    void refusedBeforeAnyFile_data();
    void refusedBeforeAnyFile();
    void infoGivesTheViewTheGame();
    void dumpEndsWithItsLinesAndLetsTheDeviceGo();
    void backupRunsBothReadsIntoOneFolder_data();
    void backupRunsBothReadsIntoOneFolder();

private:
    std::unique_ptr<PrivateUserFolders> folders;
};

void WorkbenchControllerTest::refusedBeforeAnyFile_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("flashOptions");  // empty: a mask ROM game
    QTest::addColumn<int>("saveCode");
    QTest::addColumn<QString>("question");  // how the one question begins; empty: none asked
    QTest::addColumn<QString>("lastLine");
    const QString notWritten = "You chose not to write: nothing was sent to the cartridge.";
    QTest::newRow("FLASH, unknown chip kept")
        << "flash" << QStringList{"--flash", "0x20:0x7E", "--flash-size", "524288", "--flash-class", "2"}
        << int(kSram32K) << "The flash chip (maker 32, device 126) is not a known one"
        << "The flash chip is not a known one, so its size is unknown. It was not erased.";
    QTest::newRow("FLASH, mask ROM") << "flash" << QStringList() << int(kSram32K) << QString()
                                     << "Nothing on the cartridge was changed.";
    QTest::newRow("Write RAM, EEPROM game")
        << "write ram" << QStringList() << int(kEeprom2K) << "The cartridge saves to EEPROM (2048 bytes" << notWritten;
    QTest::newRow("Write RAM, no save") << "write ram" << QStringList() << 0
                                        << "The cartridge header declares no save memory" << notWritten;
}

void WorkbenchControllerTest::refusedBeforeAnyFile()
{
    QFETCH(QString, button);
    QFETCH(QStringList, flashOptions);
    QFETCH(int, saveCode);
    QFETCH(QString, question);
    QFETCH(QString, lastLine);
    QTemporaryDir dir;
    CartEmu emu = flashOptions.isEmpty() ? game_cart(dir, uint8_t(saveCode)) : CartEmu(flashOptions);
    START(emu);
    ScriptedView view;
    view.file = dir.filePath("file");
    WorkbenchController controller(view);

    if (button == "flash")
        controller.writeFlash();
    else
        controller.writeRam();

    QCOMPARE(view.questions.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty())
        QVERIFY2(view.questions.first().startsWith(question), qPrintable(view.questions.first()));
    QCOMPARE(view.lines.last(), lastLine);
    QCOMPARE(view.fileCaptions, QStringList());
    QCOMPARE(view.busy, 0);
    QVERIFY(!controller.jobRunning());
    // Refused: the hand-over let the device go.
    QVERIFY(device_free());
}

void WorkbenchControllerTest::infoGivesTheViewTheGame()
{
    QTemporaryDir dir;
    {
        CartEmu emu = game_cart(dir, kSram32K);
        START(emu);
        ScriptedView view;
        WorkbenchController(view).showInfo();
        QCOMPARE(view.sizesShown, 1);
        QVERIFY(view.game);
        QCOMPARE(view.game->romBytes, 8 * kBank);
        QCOMPARE(view.game->ramBytes, 32768);
        QCOMPARE(view.game->ramKind, RAM_SRAM);
        QVERIFY(view.lines.contains("\r\n--Game information--"));
        QCOMPARE(view.lines.last(), QStringLiteral("<hr><br>"));
    }
    // An empty slot: the panel goes back to its start-up sizes.
    CartEmu empty;
    START(empty);
    ScriptedView view;
    WorkbenchController(view).showInfo();
    QCOMPARE(view.sizesShown, 1);
    QVERIFY(!view.game);
    QVERIFY(!view.lines.contains("\r\n--Game information--"));
}

void WorkbenchControllerTest::dumpEndsWithItsLinesAndLetsTheDeviceGo()
{
    QTemporaryDir dir;
    CartEmu emu = game_cart(dir, kSram32K);
    START(emu);
    ScriptedView view;
    view.file = dir.filePath("game.ws");
    view.settings.romSize = 8 * kBank;
    WorkbenchController controller(view);
    int ending = -1;
    QEventLoop loop;
    connect(controller.readRomThread, &ReadROMThread::error, &loop, [&](int err) {
        ending = err;
        controller.finishRun(err);
        loop.quit();
    });

    controller.readRom();
    QCOMPARE(view.questions, QStringList());  // the header's size is ROM SIZE's
    QCOMPARE(view.busy, 1);
    // Held by the hand-over until the run's end has been shown.
    QVERIFY(!device_free());
    loop.exec();

    QCOMPARE(ending, 1);
    const int success = view.lines.indexOf(">Success!");
    QVERIFY2(success > 0, qPrintable(view.lines.join('\n')));
    QCOMPARE(view.lines.mid(success + 1), QStringList{"<hr><br>"});
    // The digests come before the verdict.
    QCOMPARE(view.lines.mid(0, success).filter(QRegularExpression("^CRC32: ")).size(), 1);
    QCOMPARE(QFileInfo(view.file).size(), qint64(8 * kBank));
    QVERIFY(device_free());
}

void WorkbenchControllerTest::backupRunsBothReadsIntoOneFolder_data()
{
    QTest::addColumn<QStringList>("faults");  // the emulator's
    QTest::addColumn<QStringList>("files");   // in the backup's folder
    QTest::addColumn<QStringList>("ending");  // the lines before the separator
    QTest::newRow("everything read") << QStringList() << QStringList{"BANC23-v4.json", "BANC23-v4.sav", "BANC23-v4.wsc"}
                                     << QStringList{">Success!"};
    QTest::newRow("an unstable save") << QStringList{"--flaky-bit", "sram:4660:01"}
                                      << QStringList{"BANC23-v4.json", "BANC23-v4.wsc"}
                                      << QStringList{"The save is not in the backup: it read differently between its "
                                                     "reads. The ROM and the report are.",
                                                     ">Operation failure."};
}

// Back up cartridge: a folder asked for where the backups go, the ROM's read
// and then the save's, each started when the one before has ended, and the
// files of both in one new folder that the view is given to open.
void WorkbenchControllerTest::backupRunsBothReadsIntoOneFolder()
{
    QFETCH(QStringList, faults);
    QFETCH(QStringList, files);
    QFETCH(QStringList, ending);
    QTemporaryDir dir;
#ifndef Q_OS_WIN  // where the documents folder follows HOME
    // The dialog's start, the documents folder's backups, is made: in a home of the test's own.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dir.path()));
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
#endif
    const std::vector<uint8_t> bytes = noise_bytes(32768, 7);
    const QByteArray save(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    CartEmu emu = game_cart(dir, kSram32K, save, faults);
    START(emu);
    ScriptedView view;
    view.folder = dir.filePath("backups");
    WorkbenchController controller(view);
    QEventLoop loop;
    for (JobThread *job : std::initializer_list<JobThread *>{controller.readRomThread, controller.readRamThread})
        connect(job, &JobThread::error, &loop, [&](int err) {
            controller.finishRun(err);
            if (!controller.jobRunning())
                loop.quit();
        });

    controller.backUp();
    QCOMPARE(view.folderStarts.size(), 1);
#ifndef Q_OS_WIN
    QCOMPARE(view.folderStarts.first(), dir.filePath("Documents/cartkit"));
    QVERIFY(QFileInfo(view.folderStarts.first()).isDir());
#endif
    loop.exec();

    QCOMPARE(view.busy, 2);  // the ROM's read, then the save's
    const QString folder = view.folder + "/BANC23-v4";
    QCOMPARE(view.backupFolders, QStringList{folder});
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), files);
    QCOMPARE(read_file(folder + "/BANC23-v4.wsc"), game_rom(kSram32K));
    if (files.contains("BANC23-v4.sav"))
        QCOMPARE(read_file(folder + "/BANC23-v4.sav"), save);
    const int separator = view.lines.lastIndexOf("<hr><br>");
    QCOMPARE(view.lines.mid(separator - ending.size(), ending.size()), ending);
    QVERIFY(device_free());
}

QTEST_GUILESS_MAIN(WorkbenchControllerTest)
#include "workbench_controller_test.moc"
