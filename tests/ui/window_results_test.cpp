// What the window shows of a job's run, driven from its buttons against the
// emulator: what a dump or a save read delivered (digests, DAT lines) before
// the outcome, and the names it shows, escaped.
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

#include "cart_emu.h"
#include "jobs/read_rom_thread.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "test_images.h"
#include "ui/setting_wsc.h"
#include "workbench_driver.h"

namespace {

// A 512 KiB game whose header states its size (code 2) and, when good, the
// checksum of its bytes; when not, one byte changed after it was summed.
QByteArray game_image(bool goodChecksum)
{
    QByteArray image = patterned(8 * kBank, 21);
    put_rom_size(image, 2);
    if (!goodChecksum)
        image[1000] = char(image[1000] ^ 0x40);
    return image;
}

QString hex4(quint16 value)
{
    return QString::number(value, 16).toUpper().rightJustified(4, '0');
}

// The digest lines for a file, computed here from its bytes alone.
QStringList expected_digest_lines(const QByteArray &file)
{
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(file.constData()), uInt(file.size())));
    const quint16 computed = header_sum(file);
    const quint16 stored = stored_sum(file);
    return {QString("Size: %1 bytes").arg(file.size()), QString("CRC32: %1").arg(crc, 8, 16, QChar('0')),
            "SHA-1: " + QCryptographicHash::hash(file, QCryptographicHash::Sha1).toHex(),
            "SHA-256: " + QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex(),
            "Header checksum: "
                + (stored == computed
                       ? QString("OK")
                       : QString("MISMATCH (stored 0x%1, computed 0x%2)").arg(hex4(stored), hex4(computed)))};
}

// The console lines between the job's last line and the outcome line.
QStringList lines_after(const QStringList &console, const QString &jobLinePrefix)
{
    int from = -1;
    for (int i = 0; i < console.size(); ++i)
        if (console[i].startsWith(jobLinePrefix))
            from = i + 1;
    const int to = console.indexOf(">Success!", from);
    return from < 0 || to < 0 ? QStringList{"(no such lines)"} : console.mid(from, to - from);
}

}  // namespace

class WindowResultsTest : public QObject
{
    Q_OBJECT
private slots:
    // Installed DATs of the user's never count here.
    void init()
    {
        qunsetenv("CARTKIT_DEVICE");
        folders = std::make_unique<PrivateUserFolders>();
    }
    void windowShowsWhatWasDumped_data();
    void windowShowsWhatWasDumped();
    void windowShowsWhatWasRead();
    void namesShowTheirControlCharacters();

private:
    std::unique_ptr<PrivateUserFolders> folders;
};

void WindowResultsTest::windowShowsWhatWasDumped_data()
{
    QTest::addColumn<bool>("goodChecksum");
    QTest::addColumn<QStringList>("dats");  // installed: "match", "broken", "huge" (past the limit)
    QTest::newRow("good checksum, no DAT") << true << QStringList();
    QTest::newRow("bad checksum, no DAT") << false << QStringList();
    QTest::newRow("a DAT that knows it") << true << QStringList{"match"};
    QTest::newRow("a broken DAT beside it") << true << QStringList{"broken", "match"};
    QTest::newRow("only a broken DAT") << true << QStringList{"broken"};
    QTest::newRow("a DAT past the limit beside it") << true << QStringList{"huge", "match"};
}

void WindowResultsTest::windowShowsWhatWasDumped()
{
    QFETCH(bool, goodChecksum);
    QFETCH(QStringList, dats);
    QTemporaryDir dir;
    const QByteArray rom = game_image(goodChecksum);
    const QString datFolder = folders->dataRoot() + "/cartkit/dats";
    QDir(datFolder).removeRecursively();
    QVERIFY(QDir().mkpath(datFolder));
    QStringList datLines;
    const QString broken = datFolder + "/broken.dat";
    if (dats.contains("broken")) {
        QVERIFY(write_file(broken, "<?xml version=\"1.0\"?>\n<datafile>\n<game name=\"Cut off"));
        datLines << "DAT skipped: " + broken + ":";  // then the reader's line and reason
    }
    if (dats.contains("huge")) {
        QFile huge(datFolder + "/huge.dat");
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(64 * 1024 * 1024 + 1));  // sparse: nothing is written
        datLines << "DAT skipped: " + huge.fileName()
                        + ": 67108865 bytes, larger than a DAT may be (67108864 bytes): not read";
    }
    if (dats.contains("match")) {
        const QByteArray xml =
            "<?xml version=\"1.0\"?>\n<datafile><header><name>Test Set</name><version>3</version></header>\n"
            "<game name=\"Sample &amp; Game (Japan)\"><rom name=\"sample.ws\" size=\"524288\" crc=\""
            + QByteArray::number(quint32(crc32(0, reinterpret_cast<const Bytef *>(rom.constData()), uInt(rom.size()))),
                                 16)
                  .rightJustified(8, '0')
                  .toUpper()
            + "\" sha1=\"" + QCryptographicHash::hash(rom, QCryptographicHash::Sha1).toHex()
            + "\"/></game>\n</datafile>\n";
        QVERIFY(write_file(datFolder + "/test.xml", xml));
        datLines << "DAT: \"Sample & Game (Japan)\" in Test Set (3)";
    }
    CartEmu emu = CartEmu::withRom(dir.path(), rom);
    START(emu);

    WorkbenchDriver bench;
    bench.pick(bench.page->setting->romSizeBox, "4 Mb");
    const QString out = dir.filePath("dump.ws");
    QVERIFY(bench.run(bench.page->dumpButton, out));
    QCOMPARE(bench.report.outcomes, QList<int>{1});
    QVERIFY(bench.consoleLines().contains(out));  // the hand-over's line names the file

    const QByteArray dumped = read_file(out);
    QVERIFY(dumped == rom);
    // A DAT that lists the dump confirms it, and the cartridge is read once.
    const bool listed = dats.contains("match");
    QCOMPARE(bench.report.lines.last(), listed
                                            ? QString("Confirmed by the DAT: \"Sample & Game (Japan)\" in Test Set (3)")
                                            : QString("Confirmed: a second read of every bank matches."));
    QCOMPARE(countLines(emu.readLog(), "write_io addr=0xC0002"), (listed ? 1 : 2) * 8);
    const QStringList shown = lines_after(bench.consoleLines(), "Confirmed");
    const QStringList digest = expected_digest_lines(dumped);
    QCOMPARE(digest.last().startsWith("Header checksum: OK"), goodChecksum);
    QCOMPARE(shown.mid(0, digest.size()), digest);
    const QStringList rest = shown.mid(digest.size());
    QCOMPARE(rest.size(), datLines.size());
    for (int i = 0; i < rest.size(); ++i)
        QVERIFY2(rest[i].startsWith(datLines[i]), qPrintable(rest[i]));
    EXPECT_OUTCOME(bench, ">Success!");
    QVERIFY(bench.page->readRomThread->result().digest.has_value());
    // The job's own lines stay its own: the verification is the window's.
    QCOMPARE(bench.report.lines.size(), listed ? 3 : 4);
}

// After a save read, the window's size and CRC32 of the file, before the outcome.
void WindowResultsTest::windowShowsWhatWasRead()
{
    QTemporaryDir dir;
    const QByteArray sram = patterned(4 * kBank, 11);
    CartEmu emu = CartEmu::withRomAndSave(dir.path(), patterned(8 * kBank, 1), sram);
    START(emu);

    WorkbenchDriver bench;
    bench.pick(bench.page->setting->ramTypeBox, "SRAM");
    bench.pick(bench.page->setting->ramSizeBox, "1 Mbit");
    const QString out = dir.filePath("save.sav");
    QVERIFY(bench.run(bench.page->readRamButton, out));

    EXPECT_OUTCOME(bench, ">Success!");
    const QByteArray saved = read_file(out);
    QVERIFY(saved == sram.left(2 * kBank));
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(saved.constData()), uInt(saved.size())));
    const QStringList console = bench.consoleLines();
    const int last = console.lastIndexOf("Confirmed: all 10 reads of every bank match.");
    QVERIFY(last >= 0);
    QVERIFY(console.value(last + 1).startsWith("Vault copy: "));
    QCOMPARE(console.mid(last + 2, 3), (QStringList{QString("Size: %1 bytes").arg(saved.size()),
                                                    QString("CRC32: %1").arg(crc, 8, 16, QChar('0')), ">Success!"}));
}

// A name is shown as text with its control characters escaped, so that it
// cannot break a line: in the intro and in the line of the part kept.
void WindowResultsTest::namesShowTheirControlCharacters()
{
#ifdef Q_OS_WIN
    QSKIP("Windows file names hold no control character");
#else
    QTemporaryDir dir;
    // The hand-over's init and the reset before its header read (the job
    // uses that session), bank 248 select and read, bank 249 select: then
    // the drive is gone.
    CartEmu emu = CartEmu::withRom(dir.path(), patterned(8 * kBank, 5), {"--unplug-after", "4"});
    START(emu);

    WorkbenchDriver bench;
    QVERIFY(bench.run(bench.page->dumpButton, dir.filePath("du\x1bmp\nx.ws")));
    const QString shown = dir.filePath("du\\x1bmp\\x0ax.ws");
    const QStringList lines = bench.consoleLines();
    QVERIFY2(lines.contains(shown), qPrintable(lines.join('|')));
    QVERIFY2(lines.contains("Incomplete file kept: " + shown + ".part (1 of 8 banks read)."),
             qPrintable(lines.join('|')));
    QVERIFY(QFile::exists(dir.filePath("du\x1bmp\nx.ws.part")));
#endif
}

QTEST_MAIN(WindowResultsTest)
#include "window_results_test.moc"
