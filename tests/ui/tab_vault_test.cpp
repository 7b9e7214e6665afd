// The save vault's page: its list against `cartkit-cli saves`, writing a save
// back through Write RAM against the emulator, and its folder.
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
#include "private_user_folders.h"
#include "run_program.h"
#include "save_vault.h"
#include "tab_dialog.h"
#include "tab_vault.h"
#include "tab_wsc.h"
#include "test_images.h"
#include "workbench_driver.h"
#include "qtest_start.h"

namespace {

constexpr uint8_t kRom4Mb = 0x02;
constexpr uint8_t kSram32K = 0x02;
// The game with_header() writes.
const QString kGame = QStringLiteral("BANC23-v4");

QDateTime at(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, 0));
}

// The list as the page shows it: one line per save, "game|time|kind|size|CRC32|path".
QStringList shown_list(const TabVault &vault)
{
    QStringList rows;
    for (int g = 0; g < vault.saveTree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *game = vault.saveTree->topLevelItem(g);
        for (int s = 0; s < game->childCount(); ++s) {
            const QTreeWidgetItem *save = game->child(s);
            rows << QStringList{game->text(0), save->text(0), save->text(1), save->text(2), save->text(3),
                                save->toolTip(0)}
                        .join('|');
        }
    }
    return rows;
}

struct CliList {
    bool ran = false;
    QString folder;
    QStringList rows;  // as shown_list() words them
};

CliList cli_list()
{
    CliList list;
    QProcess cli;
    start_program(cli, CARTKIT_CLI, {"saves", "--json"});
    if (!wait_for_end(cli, 60000) || cli.exitCode() != 0)
        return list;
    const QJsonObject o = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    list.ran = true;
    list.folder = o["folder"].toString();
    for (const QJsonValue &v : o["saves"].toArray()) {
        const QJsonObject s = v.toObject();
        list.rows << QStringList{s["game"].toString(), s["time"].toString(), s["kind"].toString(),
                                 QString("%1 bytes").arg(s["size"].toInt()), s["crc32"].toString(),
                                 s["path"].toString()}
                         .join('|');
    }
    return list;
}

// The save item of path, or null.
QTreeWidgetItem *item_of(const TabVault &vault, const QString &path)
{
    for (int g = 0; g < vault.saveTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *game = vault.saveTree->topLevelItem(g);
        for (int s = 0; s < game->childCount(); ++s)
            if (game->child(s)->toolTip(0) == QDir::toNativeSeparators(path))
                return game->child(s);
    }
    return nullptr;
}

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
    QList<QUrl> *opened_;
};

QByteArray cartridge_rom()
{
    return with_header(patterned(8 * kBank, 41), kRom4Mb, kSram32K);
}

} // namespace

class TabVaultTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        qunsetenv("CARTKIT_DEVICE");
        folders = std::make_unique<PrivateUserFolders>();
    }

    void listIsTheCommandLines()
    {
        TabWSC workbench;
        TabVault vault(&workbench);
        QCOMPARE(vault.saveTree->topLevelItemCount(), 1);
        QCOMPARE(vault.saveTree->topLevelItem(0)->text(0), QString("The save vault is empty."));
        QVERIFY(!vault.writeBackButton->isEnabled());

        // Kept out of order: the list is by game, then oldest first.
        QVERIFY(!keep_in_vault(kGame, VaultKind::Read, patterned(32768, 1), at(17, 9, 30)).isEmpty());
        QVERIFY(!keep_in_vault("BAN0A-v2", VaultKind::Backup, patterned(8192, 2), at(16, 8, 0)).isEmpty());
        QVERIFY(!keep_in_vault(kGame, VaultKind::Backup, patterned(8192, 3), at(15, 23, 59)).isEmpty());
        QVERIFY(!keep_in_vault("BAN0A-v2", VaultKind::Read, patterned(8192, 4), at(18, 12, 1)).isEmpty());
        QVERIFY(!keep_in_vault(kGame, VaultKind::Read, patterned(65536, 5), at(19, 0, 0)).isEmpty());
        vault.refreshButton->click();

        const CliList cli = cli_list();
        QVERIFY(cli.ran);
        QCOMPARE(cli.rows.size(), 5);
        QCOMPARE(shown_list(vault), cli.rows);
        QCOMPARE(vault.folderLabel->text(), "Folder: " + cli.folder);
        QCOMPARE(vault.saveTree->topLevelItem(0)->text(0), QString("BAN0A-v2"));
        QCOMPARE(vault.saveTree->topLevelItem(1)->child(0)->text(0), QString("2026-12-15 23:59:00"));
    }

    // A save chosen stays chosen when the list is read again on showing the tab.
    void showingTheTabReadsTheVaultAgain()
    {
        const QString first = keep_in_vault(kGame, VaultKind::Read, patterned(8192, 1), at(17, 9, 30));
        TabDialog window(nullptr);
        TabVault *vault = window.vault;
        vault->saveTree->setCurrentItem(item_of(*vault, first));
        QVERIFY(vault->writeBackButton->isEnabled());

        const QString second = keep_in_vault(kGame, VaultKind::Backup, patterned(8192, 2), at(18, 9, 30));
        QVERIFY(!item_of(*vault, second));
        window.show();
        window.tabWidget->setCurrentWidget(vault);
        QVERIFY(item_of(*vault, second));
        QCOMPARE(vault->saveTree->currentItem(), item_of(*vault, first));
        QVERIFY(vault->saveTree->currentItem()->isSelected());
    }

    void writeBackOfTheSameGameIsWriteRam()
    {
        QTemporaryDir dir;
        const QByteArray before = patterned(32768, 7);
        CartEmu emu = CartEmu::withRomAndSave(dir.path(), cartridge_rom(), before);
        START(emu);
        const QByteArray save = patterned(32768, 8);
        const QString kept = keep_in_vault(kGame, VaultKind::Read, save, at(17, 9, 30));

        TabDialog window(nullptr);
        WorkbenchDriver bench(window.workbench);
        TabVault *vault = window.vault;
        window.tabWidget->setCurrentWidget(vault);
        vault->saveTree->setCurrentItem(item_of(*vault, kept));
        vault->writeBackButton->click();
        QCOMPARE(window.tabWidget->currentWidget(), window.workbench);
        QVERIFY(!vault->writeBackButton->isEnabled());  // while the job runs
        QVERIFY(bench.waitForOutcome());
        EXPECT_OUTCOME(bench, ">Success!");
        QCOMPARE(bench.asker->questions.size(), 0);
        QCOMPARE(bench.chooser->captions, QStringList());
        QVERIFY(bench.consoleLines().contains(QDir::toNativeSeparators(kept)));

        // The cartridge's save was kept first, and the list shows it.
        const QStringList backups = bench.report.lines.filter("Backup: ");
        QCOMPARE(backups.size(), 1);
        const QString backup = backups.first().mid(QString("Backup: ").size());
        QVERIFY(read_file(backup) == before);
        QTRY_VERIFY(item_of(*vault, QDir::fromNativeSeparators(backup)));
        QVERIFY(vault->writeBackButton->isEnabled());
        emu.stop();
        QVERIFY(read_file(emu.saveFile()) == save);
    }

    void writeBackOfAnotherGameAsksFirst_data()
    {
        QTest::addColumn<bool>("emptySlot");
        QTest::addColumn<QString>("savedFor");
        QTest::addColumn<int>("answer");  // 0 "Do not write", 1 "Write anyway"
        QTest::addColumn<QString>("says");
        QTest::newRow("another version, not written")
            << false << "BANC23-v3" << 0
            << "This save was kept for BANC23-v3, but the cartridge in the slot is BANC23-v4, a different game or "
               "version: it may not read this save, or may damage it.\n\nNothing has been sent to the cartridge.";
        QTest::newRow("another game, written")
            << false << "BANC16-v4" << 1 << "This save was kept for BANC16-v4, but the cartridge in the slot is BANC23-v4";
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
        CartEmu emu = emptySlot ? CartEmu() : CartEmu::withRomAndSave(dir.path(), cartridge_rom(), before);
        START(emu);
        const QByteArray save = patterned(32768, 10);
        const QString kept = keep_in_vault(savedFor, VaultKind::Read, save, at(17, 9, 30));

        TabDialog window(nullptr);
        WorkbenchDriver bench(window.workbench);
        bench.asker->answers = {answer};
        window.vault->saveTree->setCurrentItem(item_of(*window.vault, kept));
        window.vault->writeBackButton->click();
        QCOMPARE(bench.asker->questions.size(), 1);
        const PresetAsker::Question &q = bench.asker->questions.first();
        QVERIFY2(q.text.startsWith(says), qPrintable(q.text));
        QCOMPARE(q.buttons, (QStringList{"Do not write", "Write anyway"}));
        QCOMPARE(q.defaultButton, 0);
        QCOMPARE(q.escapeButton, 0);
        if (answer == 1)
            QVERIFY(bench.waitForOutcome());
        QCOMPARE(window.workbench->cancelButton->isEnabled(), false);

        const std::string log = emu.readLog();
        QCOMPARE(countLines(log, "sram_write") > 0, answer == 1);
        if (answer == 0)
            QCOMPARE(countLines(log, "0xC0001"), 0);  // not even a backup began
        if (emptySlot)
            return;
        emu.stop();
        QVERIFY(read_file(emu.saveFile()) == (answer == 1 ? save : before));
    }

    void openFolderAsksForTheChosenGamesFolder()
    {
        const QString kept = keep_in_vault(kGame, VaultKind::Read, patterned(8192, 1), at(17, 9, 30));
        TabWSC workbench;
        TabVault vault(&workbench);
        QList<QUrl> opened;
        vault.setFolderOpener(new RecordingOpener(&opened));
        const QString root = folders->dataRoot() + "/cartkit/saves";

        vault.openFolderButton->click();  // nothing chosen: the vault
        vault.saveTree->setCurrentItem(vault.saveTree->topLevelItem(0));
        vault.openFolderButton->click();
        vault.saveTree->setCurrentItem(item_of(vault, kept));
        vault.openFolderButton->click();
        QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(root), QUrl::fromLocalFile(root + "/" + kGame),
                                      QUrl::fromLocalFile(root + "/" + kGame)}));
    }

private:
    std::unique_ptr<PrivateUserFolders> folders;
};

QTEST_MAIN(TabVaultTest)
#include "tab_vault_test.moc"
