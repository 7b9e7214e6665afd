// The save vault's names and its two promises: nothing in it is ever
// overwritten, and the same save is not kept twice in a row.
#include <QFile>
#include <QtTest>

#include "jobs/save_vault.h"
#include "private_user_folders.h"

Q_DECLARE_METATYPE(HeaderFields)

namespace {

HeaderFields fields(uint8_t publisher, uint8_t colour, uint8_t gameId, uint8_t version)
{
    HeaderFields h{};
    h.publisherId = publisher;
    h.colorFlag = colour;
    h.gameId = gameId;
    h.version = version;
    h.romSizeCode = 0x02;
    h.saveTypeCode = 0x01;
    return h;
}

HeaderFields filled(uint8_t byte)
{
    HeaderFields h;
    h.publisherId = h.colorFlag = h.gameId = h.version = h.romSizeCode = h.saveTypeCode = h.flags = h.mapper = byte;
    h.checksum = uint16_t(byte << 8 | byte);
    return h;
}

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class SaveVaultTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { folders_ = std::make_unique<PrivateUserFolders>(); }
    void gameNames_data();
    void gameNames();
    void keepsEachSaveOnceAndOverwritesNothing();

private:
    std::unique_ptr<PrivateUserFolders> folders_;
};

void SaveVaultTest::gameNames_data()
{
    QTest::addColumn<HeaderFields>("header");
    QTest::addColumn<QString>("name");
    QTest::newRow("Bandai Color game") << fields(0x01, 0x01, 0x16, 0) << "BANC16-v0";
    QTest::newRow("mono game") << fields(0x01, 0x00, 0x0A, 2) << "BAN0A-v2";
    QTest::newRow("publisher without a code") << fields(0xE7, 0x01, 0x01, 10) << "E7C01-v10";
    QTest::newRow("empty slot") << filled(0xFF) << "unknown";
    QTest::newRow("all zero") << filled(0x00) << "unknown";
}

void SaveVaultTest::gameNames()
{
    QFETCH(HeaderFields, header);
    QFETCH(QString, name);
    QCOMPARE(vault_game_name(header), name);
}

void SaveVaultTest::keepsEachSaveOnceAndOverwritesNothing()
{
    const QDateTime when(QDate(2026, 12, 16), QTime(13, 40, 5));
    const QByteArray first(8192, 'a');
    const QByteArray second(8192, 'b');

    const QString kept = keep_in_vault("BANC16-v0", VaultKind::Backup, first, when);
    QCOMPARE(QFileInfo(kept).fileName().left(23), QString("20261216-134005-backup-"));
    QVERIFY(kept.startsWith(save_vault_folder() + "/BANC16-v0/"));
    QCOMPARE(file_bytes(kept), first);

    // The same bytes again, even as another kind: the newest file stands for them.
    QCOMPARE(keep_in_vault("BANC16-v0", VaultKind::Read, first, when.addSecs(60)), kept);

    const QString other = keep_in_vault("BANC16-v0", VaultKind::Backup, second, when.addSecs(1));
    QVERIFY(!other.isEmpty() && other != kept);
    QCOMPARE(file_bytes(other), second);

    // Only the newest counts: the first save back again is kept anew, and
    // under a name of its own although its time, kind and CRC32 are taken.
    const QString again = keep_in_vault("BANC16-v0", VaultKind::Backup, first, when);
    QCOMPARE(QFileInfo(again).fileName(), QFileInfo(kept).completeBaseName() + "-2.sav");
    QCOMPARE(file_bytes(again), first);
    QCOMPARE(file_bytes(kept), first);

    const std::vector<VaultEntry> entries = vault_entries();
    QCOMPARE(int(entries.size()), 3);
    QStringList paths;
    for (const VaultEntry &e : entries) {
        paths << e.path;
        QCOMPARE(e.game, QString("BANC16-v0"));
        QCOMPARE(e.kind, QString("backup"));
        QCOMPARE(e.size, qint64(8192));
    }
    QCOMPARE(paths.last(), other);  // oldest first
    QVERIFY(paths.contains(kept) && paths.contains(again));
    QCOMPARE(entries.back().time, when.addSecs(1));
}

QTEST_GUILESS_MAIN(SaveVaultTest)
#include "test_save_vault.moc"
