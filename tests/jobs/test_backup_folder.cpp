// A backup's folder: the names it takes from a DAT's game, which must open
// on every file system, and that it never writes into a folder already there.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "jobs/backup_folder.h"

class BackupFolderTest : public QObject
{
    Q_OBJECT
private slots:
    void namesSafeEverywhere_data();
    void namesSafeEverywhere();
    void neverIntoAFolderThatIsThere();
    void stagingGoesWithWhatIsLeft();
};

void BackupFolderTest::namesSafeEverywhere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("as it is") << "Klonoa - Moonlight Museum (Japan)"
                              << "Klonoa - Moonlight Museum (Japan)";
    QTest::newRow("Windows' forbidden characters") << "a<b>c:d\"e/f\\g|h?i*j"
                                                   << "a_b_c_d_e_f_g_h_i_j";
    QTest::newRow("control characters") << QString("tab\there\nnewline\x7F") << "tab_here_newline_";
    QTest::newRow("trailing dots and spaces") << "Game ... . "
                                              << "Game";
    QTest::newRow("leading spaces") << "  Game"
                                    << "Game";
    QTest::newRow("a device name") << "CON"
                                   << "CON_";
    QTest::newRow("a device name in lower case") << "nul"
                                                 << "nul_";
    QTest::newRow("a device name with an extension") << "com1.txt"
                                                     << "com1_.txt";
    QTest::newRow("a device name's start is no device") << "CONSOLE"
                                                        << "CONSOLE";
    QTest::newRow("only dots") << "..."
                               << "";
    QTest::newRow("Japanese kept whole") << QString::fromUtf8("ワンダースワン") << QString::fromUtf8("ワンダースワン");
    // 3 bytes each in UTF-8: 50 of them fill 150 bytes, the 51st is cut.
    QTest::newRow("long, cut at a character") << QString(51, QChar(0x30EF)) << QString(50, QChar(0x30EF));
    // 4 bytes each: 37 fit in 150, and no half of a pair is left.
    QTest::newRow("long, never half a surrogate pair")
        << QString::fromUtf8("\xF0\x9F\x8E\xAE").repeated(40) << QString::fromUtf8("\xF0\x9F\x8E\xAE").repeated(37);
    QTest::newRow("cut before a trailing space") << QString(149, 'a') + " b" << QString(149, 'a');
}

void BackupFolderTest::namesSafeEverywhere()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(safe_file_name(name), safe);
    QVERIFY(safe_file_name(name).toUtf8().size() <= kMaxBackupNameBytes);
}

// The first free "NAME (n)" is made; what was there is left as it was.
void BackupFolderTest::neverIntoAFolderThatIsThere()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("Game"));
    QVERIFY(QDir(dir.path()).mkdir("Game (2)"));
    BackupStaging staging(dir.path());
    QVERIFY(staging.ok());
    QFile rom(staging.file("rom"));
    QVERIFY(rom.open(QIODevice::WriteOnly) && rom.write("ROM") == 3);
    rom.close();

    const PlacedBackup placed = place_backup(dir.path(), "Game", {{staging.file("rom"), "Game.wsc"}});
    QVERIFY(placed.ok());
    QCOMPARE(placed.copy, 3);
    QCOMPARE(placed.folder, dir.filePath("Game (3)"));
    QCOMPARE(placed.placed, QStringList{dir.filePath("Game (3)/Game.wsc")});
    QVERIFY(QDir(dir.filePath("Game")).isEmpty());
    QVERIFY(QDir(dir.filePath("Game (2)")).isEmpty());
    QVERIFY(!QFile::exists(staging.file("rom")));
}

// A backup that ends before its folder is made leaves nothing in DIR.
void BackupFolderTest::stagingGoesWithWhatIsLeft()
{
    QTemporaryDir dir;
    const QString backups = dir.filePath("backups");
    {
        BackupStaging staging(backups);
        QVERIFY(staging.ok());
        QFile part(staging.file("rom"));
        QVERIFY(part.open(QIODevice::WriteOnly) && part.write("half") == 4);
    }
    QCOMPARE(QDir(backups).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(BackupFolderTest)
#include "test_backup_folder.moc"
