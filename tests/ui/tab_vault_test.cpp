// The save vault's page: its list against `cartkit-cli saves`, writing a save
// back through Write RAM against the emulator, its folder, and the export and
// import for emulators against cartkit-cli export-save and import-save.
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "cart_emu.h"
#include "jobs/save_vault.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "run_program.h"
#include "test_images.h"
#include "ui/tab_dialog.h"
#include "ui/tab_vault.h"
#include "ui/tab_wsc.h"
#include "workbench_driver.h"

namespace {

// These tests click through the vault page and compare what it shows and writes with what
// cartkit-cli, run as a child process, does with the same input. Each test starts with fresh
// private user folders, puts saves into the vault with keep_in_vault(), and then works a page,
// alone or inside the full window. Questions and file dialogs are answered from lists filled
// before the click. Write-back tests run against a cartridge emulator, whose log and save file
// show what really reached the cartridge.
constexpr uint8_t kRom4Mb = 0x02;
constexpr uint8_t kSram32K = 0x02;
// The game with_header() writes.
const QString kGame = QStringLiteral("BANC23-v4");

// Year and month are fixed, so the day and time alone decide the order of saves within a game.
QDateTime at(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, 0));
}

// The list as the page shows it: one line per save, "game|time|kind|size|CRC32|path".
QStringList shown_list(const TabVault &vault)
{
    // The tree has two levels, games above and their saves below. A top-level item without
    // children adds no row. The path is not a column: it is read from the tooltip of column 0.
    QStringList rows;
    for (int g = 0; g < vault.saveTree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *game = vault.saveTree->topLevelItem(g);
        for (int s = 0; s < game->childCount(); ++s) {
            const QTreeWidgetItem *save = game->child(s);
            rows << QStringList{game->text(0), save->text(0), save->text(1),
                                save->text(2), save->text(3), save->toolTip(0)}
                        .join('|');
        }
    }
    return rows;
}

// The defaults describe a failed run, so a program that never starts cannot pass for one that
// ended with status 0.
struct CliRun {
    bool ended = false;
    int status = -1;
    QByteArray out;
};

CliRun cli(const QStringList &args)
{
    CliRun run;
    QProcess process;
    start_program(process, CARTKIT_CLI, args);
    // A crash also ends the process, so the exit status is checked too: the exit code means
    // something only after a normal exit. The wait is limited to 60 seconds.
    run.ended = wait_for_end(process, 60000) && process.exitStatus() == QProcess::NormalExit;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    return run;
}

// Every file under folder, by name, with its bytes.
QMap<QString, QByteArray> files_in(const QString &folder)
{
    // The map is sorted by name, so two folders compare equal exactly when they hold the same file
    // names with the same bytes. Subfolders are not entered.
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        files[name] = read_file(QDir(folder).filePath(name));
    return files;
}

// ran tells a failed command from a vault without saves, since both leave rows empty.
struct CliList {
    bool ran = false;
    QString folder;
    QStringList rows;  // as shown_list() words them
};

CliList cli_list()
{
    CliList list;
    const CliRun run = cli({"saves", "--json"});
    if (!run.ended || run.status != 0)
        return list;
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    list.ran = true;
    list.folder = o["folder"].toString();
    // Rows keep the order in which the command prints them, so comparing them with shown_list()
    // checks the sorting as well as the contents.
    for (const QJsonValue &v : o["saves"].toArray()) {
        const QJsonObject s = v.toObject();
        // JSON gives the size as a bare number. It is worded here as the page shows it, for
        // example "8192 bytes".
        list.rows << QStringList{s["game"].toString(),  s["time"].toString(),
                                 s["kind"].toString(),  QString("%1 bytes").arg(s["size"].toInt()),
                                 s["crc32"].toString(), s["path"].toString()}
                         .join('|');
    }
    return list;
}

// The save item of path, or null.
QTreeWidgetItem *item_of(const TabVault &vault, const QString &path)
{
    // The path in the tooltip identifies a save. Tests look the item up again after the list has
    // been read anew instead of holding on to the earlier pointer.
    for (int g = 0; g < vault.saveTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *game = vault.saveTree->topLevelItem(g);
        for (int s = 0; s < game->childCount(); ++s)
            if (game->child(s)->toolTip(0) == path)
                return game->child(s);
    }
    return nullptr;
}

// Stands in for the desktop's file manager: it notes each folder asked for and reports success, so
// no window opens during the test.
class RecordingOpener : public FolderOpener
{
public:
    explicit RecordingOpener(QList<QUrl> *opened) : opened_(opened) {}
    bool open(const QUrl &folder) override
    {
        *opened_ << folder;
        return true;
    }

private:
    // Borrowed from the test, so the list must live for as long as open() can be called.
    QList<QUrl> *opened_;
};

// Repeated calls must give the same bytes: the export test writes one result to disk as the ROM
// and takes the MD5 for the file name from another.
QByteArray cartridge_rom()
{
    return with_header(patterned(8 * kBank, 41), kRom4Mb, kSram32K);
}

// A save whose last bytes are all one value.
QByteArray with_tail(const QByteArray &save, int tail, char value)
{
    return save + QByteArray(tail, value);
}

}  // namespace

class TabVaultTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // saves kept by an earlier one.
    void init()
    {
        // A device set in the surrounding environment must not reach the tests.
        qunsetenv("CARTKIT_DEVICE");
        folders = std::make_unique<PrivateUserFolders>();
    }

    void listIsTheCommandLines()
    {
#ifdef Q_OS_WIN
        QSKIP("on Windows the vault is the user's own %LOCALAPPDATA%\\cartkit\\saves, and no variable moves it for "
              "cartkit-cli, a child process");
#endif
        TabWSC workbench;
        TabVault vault(&workbench);
        QCOMPARE(vault.saveTree->topLevelItemCount(), 1);
        // The notice is itself a top-level item, which is why the count above is 1 and not 0. It
        // is no save, so there is nothing to write back.
        QCOMPARE(vault.saveTree->topLevelItem(0)->text(0), QString("The save vault is empty."));
        QVERIFY(!vault.writeBackButton->isEnabled());

        // Kept out of order: the list is by game, then oldest first.
        QVERIFY(!keep_in_vault(kGame, VaultKind::Read, patterned(32768, 1), at(17, 9, 30)).isEmpty());
        // Sorted, BAN0A-v2 has the 16th and 18th, and BANC23-v4 the 15th, 17th and 19th. Neither
        // the order of keeping nor the dates alone would give that list.
        QVERIFY(!keep_in_vault("BAN0A-v2", VaultKind::Backup, patterned(8192, 2), at(16, 8, 0)).isEmpty());
        QVERIFY(!keep_in_vault(kGame, VaultKind::Backup, patterned(8192, 3), at(15, 23, 59)).isEmpty());
        QVERIFY(!keep_in_vault("BAN0A-v2", VaultKind::Read, patterned(8192, 4), at(18, 12, 1)).isEmpty());
        QVERIFY(!keep_in_vault(kGame, VaultKind::Read, patterned(65536, 5), at(19, 0, 0)).isEmpty());
        // The page was filled before these saves were kept, so it must be told to read the vault
        // again.
        vault.refreshButton->click();

        const CliList cli = cli_list();
        QVERIFY(cli.ran);
        QCOMPARE(cli.rows.size(), 5);
        QCOMPARE(shown_list(vault), cli.rows);
        QCOMPARE(vault.folderLabel->text(), "Folder: " + cli.folder);
        QCOMPARE(vault.saveTree->topLevelItem(0)->text(0), QString("BAN0A-v2"));
        // The 15th was kept third but is the oldest of its game, so it comes first in the second
        // group.
        QCOMPARE(vault.saveTree->topLevelItem(1)->child(0)->text(0), QString("2026-12-15 23:59:00"));
    }

    // A save chosen stays chosen when the list is read again on showing the tab.
    void showingTheTabReadsTheVaultAgain()
    {
        // Kept before the window is built, so the page lists it from the start and it can be
        // chosen.
        const QString first = keep_in_vault(kGame, VaultKind::Read, patterned(8192, 1), at(17, 9, 30));
        TabDialog window(nullptr);
        TabVault *vault = window.vault;
        vault->saveTree->setCurrentItem(item_of(*vault, first));
        QVERIFY(vault->writeBackButton->isEnabled());

        // Kept without the page being told: the save stays out of the list until the tab is shown.
        const QString second = keep_in_vault(kGame, VaultKind::Backup, patterned(8192, 2), at(18, 9, 30));
        QVERIFY(!item_of(*vault, second));
        window.show();
        window.tabWidget->setCurrentWidget(vault);
        QVERIFY(item_of(*vault, second));
        // The item is looked up afresh, since the list has been read again. Current and selected
        // are separate states in a tree widget, so both are checked.
        QCOMPARE(vault->saveTree->currentItem(), item_of(*vault, first));
        QVERIFY(vault->saveTree->currentItem()->isSelected());
    }

    void writeBackOfTheSameGameIsWriteRam()
    {
        QTemporaryDir dir;
        // The save on the cartridge and the one written back use different seeds, 7 and 8, so the
        // final comparisons can tell which is where.
        const QByteArray before = patterned(32768, 7);
        CartEmu emu = CartEmu::withRomAndSave(dir.path(), cartridge_rom(), before);
        START(emu);
        const QByteArray save = patterned(32768, 8);
        // Kept under the name that the cartridge's header gives, so the games match and no
        // question is due.
        const QString kept = keep_in_vault(kGame, VaultKind::Read, save, at(17, 9, 30));

        TabDialog window(nullptr);
        WorkbenchDriver bench(window.workbench);
        TabVault *vault = window.vault;
        window.tabWidget->setCurrentWidget(vault);
        vault->saveTree->setCurrentItem(item_of(*vault, kept));
        vault->writeBackButton->click();
        // The click only starts the job. These two checks run before waitForOutcome(), while the
        // job is still under way.
        QCOMPARE(window.tabWidget->currentWidget(), window.workbench);
        QVERIFY(!vault->writeBackButton->isEnabled());  // while the job runs
        QVERIFY(bench.waitForOutcome());
        EXPECT_OUTCOME(bench, ">Success!");
        // Neither a question nor a file dialog may appear: the game matches and the vault supplies
        // the file.
        QCOMPARE(bench.asker->questions.size(), 0);
        QCOMPARE(bench.chooser->captions, QStringList());
        QVERIFY(bench.consoleLines().contains(kept));  // the intro line names the vault's file

        // The cartridge's save was kept first, and the list shows it.
        const QStringList backups = bench.report.lines.filter("Backup: ");
        QCOMPARE(backups.size(), 1);
        const QString backup = backups.first().mid(QString("Backup: ").size());
        QVERIFY(read_file(backup) == before);
        // The list may catch up a little after the job's outcome, so this check is retried while
        // events are handled. The report has native separators, but the tooltips have forward
        // slashes.
        QTRY_VERIFY(item_of(*vault, QDir::fromNativeSeparators(backup)));
        QVERIFY(vault->writeBackButton->isEnabled());
        // The emulator is stopped first, so its save file can no longer change while it is read.
        emu.stop();
        QVERIFY(read_file(emu.saveFile()) == save);
    }

    void writeBackOfAnotherGameAsksFirst_data()
    {
        QTest::addColumn<bool>("emptySlot");
        QTest::addColumn<QString>("savedFor");
        QTest::addColumn<int>("answer");  // 0 "Do not write", 1 "Write anyway"
        // Compared as the beginning of the question, so a row may give just the part that matters
        // to it.
        QTest::addColumn<QString>("says");
        QTest::newRow("another version, not written")
            << false << "BANC23-v3" << 0
            << "This save was kept for BANC23-v3, but the cartridge in the slot is BANC23-v4, a different game or "
               "version: it may not read this save, or may damage it.\n\nNothing has been sent to the cartridge.";
        QTest::newRow("another game, written")
            << false << "BANC16-v4" << 1
            << "This save was kept for BANC16-v4, but the cartridge in the slot is BANC23-v4";
        // No game to compare: Write RAM's own question.
        QTest::newRow("empty slot, not written")
            << true << "BANC16-v4" << 0 << "The cartridge's header states no ROM size (code 0xFF)";
    }

    void writeBackOfAnotherGameAsksFirst()
    {
        QFETCH(bool, emptySlot);
        QFETCH(QString, savedFor);
        QFETCH(int, answer);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QByteArray before = patterned(32768, 9);
        // Without a ROM the emulator stands for an empty slot, and there is no save file to
        // compare at the end.
        CartEmu emu = emptySlot ? CartEmu() : CartEmu::withRomAndSave(dir.path(), cartridge_rom(), before);
        START(emu);
        const QByteArray save = patterned(32768, 10);
        const QString kept = keep_in_vault(savedFor, VaultKind::Read, save, at(17, 9, 30));

        TabDialog window(nullptr);
        WorkbenchDriver bench(window.workbench);
        // The answer must be in place before the click, because the question is asked and answered
        // while click() runs.
        bench.asker->answers = {answer};
        window.vault->saveTree->setCurrentItem(item_of(*window.vault, kept));
        window.vault->writeBackButton->click();
        QCOMPARE(bench.asker->questions.size(), 1);
        const PresetAsker::Question &q = bench.asker->questions.first();
        QVERIFY2(q.text.startsWith(says), qPrintable(q.text));
        QCOMPARE(q.buttons, (QStringList{"Do not write", "Write anyway"}));
        // Button 0 is "Do not write", so neither Enter nor Escape can start a write.
        QCOMPARE(q.defaultButton, 0);
        QCOMPARE(q.escapeButton, 0);
        // After a refusal no job runs, so there is no outcome to wait for.
        if (answer == 1)
            QVERIFY(bench.waitForOutcome());
        QCOMPARE(window.workbench->cancelButton->isEnabled(), false);

        const std::string log = emu.readLog();
        // Checked both ways: going on must lead to SRAM writes in the log, and refusing must leave
        // none.
        QCOMPARE(countLines(log, "sram_write") > 0, answer == 1);
        if (answer == 0)
            QCOMPARE(countLines(log, "0xC0001"), 0);  // not even a backup began
        if (emptySlot)
            return;
        emu.stop();
        // The file holds the vault's save after "Write anyway", and exactly its earlier bytes
        // after a refusal.
        QVERIFY(read_file(emu.saveFile()) == (answer == 1 ? save : before));
    }

    void openFolderAsksForTheChosenGamesFolder()
    {
        const QString kept = keep_in_vault(kGame, VaultKind::Read, patterned(8192, 1), at(17, 9, 30));
        TabWSC workbench;
        TabVault vault(&workbench);
        QList<QUrl> opened;
        // Replaced before the first click, so that every request lands in the list.
        vault.setFolderOpener(new RecordingOpener(&opened));
        const QString root = folders->dataRoot() + "/cartkit/saves";

        vault.openFolderButton->click();  // nothing chosen: the vault
        // A game's own line is chosen first and one of its saves afterwards. Both must lead to the
        // same game folder, so three clicks give the root once and the game folder twice.
        vault.saveTree->setCurrentItem(vault.saveTree->topLevelItem(0));
        vault.openFolderButton->click();
        vault.saveTree->setCurrentItem(item_of(vault, kept));
        vault.openFolderButton->click();
        QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(root), QUrl::fromLocalFile(root + "/" + kGame),
                                      QUrl::fromLocalFile(root + "/" + kGame)}));
    }

    void exportIsTheCommandLines_data()
    {
        QTest::addColumn<QByteArray>("save");
        QTest::addColumn<bool>("fileThere");  // an older save where the emulator looks
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("questions");  // each one's buttons, joined by '/'
        QTest::addColumn<QString>("ending");         // the message's last line, %1 the target
        const QByteArray save = patterned(32768, 21);
        const QString exported = "Exported: 32768 bytes to %1";
        const QString nothing = nothing_ending();
        QTest::newRow("its size") << save << false << QList<int>{} << QStringList{} << exported;
        // 65536 bytes whose second half is all 0xFF: cutting to the 32768 bytes of SRAM loses no
        // data, so nothing is asked.
        QTest::newRow("a uniform tail left out")
            << with_tail(save, 32768, char(0xFF)) << false << QList<int>{} << QStringList{} << exported;
        // Here the bytes past 32768 hold data, so cutting them off needs the user's consent.
        QTest::newRow("a tail of data, kept")
            << patterned(65536, 22) << false << QList<int>{0} << QStringList{"Do not export/Export anyway"} << nothing;
        QTest::newRow("a tail of data, left out")
            << patterned(65536, 22) << false << QList<int>{1} << QStringList{"Do not export/Export anyway"} << exported;
        // 8192 bytes are less than the SRAM's 32768, so the question offers padding instead of
        // cutting.
        QTest::newRow("smaller, padded") << patterned(8192, 23) << false << QList<int>{1}
                                         << QStringList{"Do not export/Pad and export"} << exported;
        QTest::newRow("a file there, kept")
            << save << true << QList<int>{0} << QStringList{"Do not replace/Replace"} << nothing;
        QTest::newRow("a file there, replaced")
            << save << true << QList<int>{1} << QStringList{"Do not replace/Replace"} << exported;
        // Going on past the size must not replace the file there unasked.
        QTest::newRow("a tail of data left out, the file there kept")
            << patterned(65536, 22) << true << QList<int>{1, 0}
            << QStringList{"Do not export/Export anyway", "Do not replace/Replace"} << nothing;
    }

    // The window's export of a vault save for Mednafen leaves what
    // export-save leaves: given --force where the user went on.
    void exportIsTheCommandLines()
    {
#ifdef Q_OS_WIN
        QSKIP("on Windows the vault is the user's own %LOCALAPPDATA%\\cartkit\\saves, and no variable moves it for "
              "cartkit-cli, a child process");
#endif
        QFETCH(QByteArray, save);
        QFETCH(bool, fileThere);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, questions);
        QFETCH(QString, ending);
        QTemporaryDir dir;
        // Set before the window is built and inherited by the child process, so both sides look
        // for Mednafen in the same place.
        qputenv("MEDNAFEN_HOME", QFile::encodeName(dir.filePath("mednafen")));
        const QString rom = dir.filePath("game.wsc");
        QVERIFY(write_file(rom, cartridge_rom()));
        const QString kept = keep_in_vault(kGame, VaultKind::Read, save, at(17, 9, 30));
        // The name is made of the ROM's base name, the MD5 of its contents in hex, and .sav.
        const QString target = "game." + QCryptographicHash::hash(cartridge_rom(), QCryptographicHash::Md5).toHex()
                               + ".sav";
        const QByteArray older = patterned(32768, 24);
        // Both folders start out the same, with or without the older save, so any later difference
        // comes from the export.
        for (const QString &folder : {QStringLiteral("window"), QStringLiteral("cli")}) {
            QVERIFY(QDir(dir.path()).mkpath(folder));
            if (fileThere)
                QVERIFY(write_file(dir.filePath(folder + "/" + target), older));
        }

        TabDialog window(nullptr);
        WorkbenchDriver bench(window.workbench);
        TabVault *vault = window.vault;
        bench.asker->answers = answers;
        // Used in the order the dialogs open: first the ROM, then the target folder.
        bench.chooser->answers = QStringList{rom, dir.filePath("window")};
        // Found by its stored key, so the test does not depend on the emulator's place in the
        // list.
        vault->emulatorBox->setCurrentIndex(vault->emulatorBox->findData("mednafen"));
        vault->saveTree->setCurrentItem(item_of(*vault, kept));
        vault->exportButton->click();
        // The folder dialog starts where Mednafen looks.
        QCOMPARE(bench.chooser->startFolders.value(1), dir.filePath("mednafen") + "/sav");
        QStringList asked;
        for (const PresetAsker::Question &q : bench.asker->questions) {
            asked << q.buttons.join('/');
            QCOMPARE(q.defaultButton, 0);
            QCOMPARE(q.escapeButton, 0);
        }
        // Compares number, order and wording of the questions at once. For a row without questions
        // both lists are empty.
        QCOMPARE(asked, questions);
        const QStringList message = vault->messageLabel->text().split('\n');
        QCOMPARE(message.last(), ending.arg(QDir::toNativeSeparators(dir.filePath("window/" + target))));

        QStringList args{"export-save", kept, "--rom", rom, "--for", "mednafen", "--output", dir.filePath("cli")};
        // Answers {1} count as going on. {} needed no consent and {1, 0} stopped at the second
        // question, so neither passes --force.
        const bool wentOn = !answers.isEmpty() && !answers.contains(0);
        if (wentOn)
            args << "--force";
        const CliRun run = cli(args);
        QVERIFY(run.ended);
        // The command must report success exactly in the rows where the window writes a file.
        QCOMPARE(run.status == 0, ending != nothing_ending());
        // This holds for refusals too: both folders then keep the older save, or stay empty.
        QCOMPARE(files_in(dir.filePath("window")), files_in(dir.filePath("cli")));
        if (fileThere && wentOn) {  // the older save went into the vault first, and the list shows it
            // The backup is reported on the line just before the last. value() gives an empty text
            // if there is no such line, which fails the check below instead of reading out of
            // range.
            const QString backupLine = message.value(message.size() - 2);
            QVERIFY2(backupLine.startsWith("Backup: "), qPrintable(backupLine));
            const QString backup = QDir::fromNativeSeparators(backupLine.mid(8));
            QVERIFY(backup.startsWith(save_vault_folder() + "/" + kGame + "/"));
            QVERIFY(read_file(backup) == older);
            QVERIFY(item_of(*vault, backup));
        }
        qunsetenv("MEDNAFEN_HOME");
    }

    void importIsTheCommandLines_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("ending");  // %1 the output
        QTest::newRow("smaller than the SRAM") << 8192 << QList<int>{} << 0 << "Imported: 8192 bytes to %1";
        QTest::newRow("larger, refused") << 65536 << QList<int>{0} << 1 << nothing_ending();
        // Unlike an export, the import keeps the full length: all 65536 bytes are written, though
        // the SRAM has 32768.
        QTest::newRow("larger, taken") << 65536 << QList<int>{1} << 1 << "Imported: 65536 bytes to %1";
    }

    void importIsTheCommandLines()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(QString, ending);
        QTemporaryDir dir;
        const QString rom = dir.filePath("game.wsc");
        QVERIFY(write_file(rom, cartridge_rom()));
        const QString emulatorSave = dir.filePath("game.ram");
        QVERIFY(write_file(emulatorSave, patterned(size, 25)));
        QVERIFY(QDir(dir.path()).mkpath("window") && QDir(dir.path()).mkpath("cli"));

        TabDialog window(nullptr);
        WorkbenchDriver bench(window.workbench);
        bench.asker->answers = answers;
        // In the order of the three dialogs: the emulator's save, the ROM it belongs to, and the
        // file to write.
        bench.chooser->answers = QStringList{emulatorSave, rom, dir.filePath("window/game.sav")};
        window.vault->importButton->click();
        QCOMPARE(bench.chooser->captions.size(), 3);
        QCOMPARE(bench.asker->questions.size(), questions);
        if (questions)
            QCOMPARE(bench.asker->questions.first().buttons, (QStringList{"Do not import", "Import anyway"}));
        const QStringList message = window.vault->messageLabel->text().split('\n');
        QCOMPARE(message.last(), ending.arg(QDir::toNativeSeparators(dir.filePath("window/game.sav"))));
        // Only the 8192-byte row gets this remark, as the first line of the message. A short save
        // is taken as it is, without padding or a question.
        if (size < 32768)
            QCOMPARE(message.first(), QString("8192 bytes, less than the 32768 bytes of SRAM: Write RAM writes these "
                                              "and leaves the rest of the SRAM as it is."));

        QStringList args{"import-save", emulatorSave, "--rom", rom, "--output", dir.filePath("cli/game.sav")};
        // Consent in the window corresponds to --force on the command line. The row without a
        // question and the refused one run without it.
        if (answers == QList<int>{1})
            args << "--force";
        // ended is true after a normal exit with any status, so a refusal passes here. The
        // comparison of the folders decides.
        QVERIFY(cli(args).ended);
        QCOMPARE(files_in(dir.filePath("window")), files_in(dir.filePath("cli")));
    }

private:
    // Serves both as the expected message and as the mark by which the export test recognises rows
    // that write nothing.
    static QString nothing_ending()
    {
        return QStringLiteral("Nothing was written.");
    }

    // Held for the length of a test and replaced by init() before the next one.
    std::unique_ptr<PrivateUserFolders> folders;
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TabVaultTest)
#include "tab_vault_test.moc"
