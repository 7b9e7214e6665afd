// cartkit-cli against a cartridge whose contact is dirty in a scripted way:
// one byte whose bit 0 flips on chosen reads. A read that differs even once
// fails, whichever reads come after it, and nothing is overwritten on it.
#include "cli_run.h"

#include <QJsonDocument>
#include <algorithm>

namespace {

constexpr int kSpace = 256 * kBank;
const Header kSramGame = {0x01, 0x01, 0x23, 0x04, 0x02, 0x02, 0x04, 0x01};  // 512 KiB, 32 KiB SRAM
constexpr int kFlakySave = 0x1234;                                          // in the save
constexpr int kFlakyRom = 3 * kBank + 0x456;                                // in the 8-bank image

// The emulator's options for the game, its save and one flaky byte.
QStringList cart_options(const QString &flaky)
{
    return {"--rom", "@game.ws", "--sram", "@cart.sav", "--flaky-bit", flaky};
}

// The emulator's log lines that hold every one of texts.
int count_lines(const QString &log, const QStringList &texts)
{
    QStringList lines = log.split('\n');
    for (const QString &text : texts)
        lines = lines.filter(text);
    return int(lines.size());
}

}  // namespace

class CliReadsTest : public QObject
{
    Q_OBJECT
private slots:
    // A vault of each test's own.
    void init()
    {
        data = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(data->path()));
    }
    void saveReadsNeverOverruled_data();
    void saveReadsNeverOverruled();
    void backupThatDiffersWritesNothing_data();
    void backupThatDiffersWritesNothing();
    void dumpPassesAndTheirReport_data();
    void dumpPassesAndTheirReport();

private:
    bool vaultExists() const { return QFileInfo::exists(data->path() + "/cartkit/saves"); }
    std::unique_ptr<QTemporaryDir> data;
};

void CliReadsTest::saveReadsNeverOverruled_data()
{
    QTest::addColumn<QString>("pattern");  // bit 0 of the flaky byte, read by read
    QTest::addColumn<int>("status");
    QTest::newRow("every read right") << "0" << 0;
    QTest::newRow("first read wrong, all later right") << "1000000000" << 4;
    QTest::newRow("second read wrong") << "0100000000" << 4;
    QTest::newRow("only the tenth read wrong") << "0000000001" << 4;
    QTest::newRow("wrong half the time") << "10" << 4;
}

// Ten reads, all alike, or the save read fails: the file chosen keeps what it
// held and the vault gets nothing.
void CliReadsTest::saveReadsNeverOverruled()
{
    QFETCH(QString, pattern);
    QFETCH(int, status);
    const QByteArray save = noise(32768, 3);
    Device device(cart_options(QString("sram:%1:%2").arg(kFlakySave).arg(pattern)),
                  {{"game.ws", game(8 * kBank, kSramGame)}, {"cart.sav", save}});
    START(device);
    const QString out = device.path("read.sav");
    QVERIFY(write_file(out, "keep me"));

    const Run r = cli(device.mount(), {"read-save", out, "--force"});
    EXPECT_STATUS(r, status);
    QCOMPARE(count_lines(device.log(), {"read_block addr=0x10000 "}), 10);
    if (status == 0) {
        QVERIFY2(r.err.contains("Confirmed: all 10 reads of every bank match.\n"), qPrintable(r.err));
        QCOMPARE(read_file(out), save);
#ifndef Q_OS_WIN  // where no variable moves the vault aside
        QVERIFY(vaultExists());
#endif
        return;
    }
    QVERIFY2(r.err.contains(QString("UNSTABLE: banks 0 read differently (first difference at 0x%1); clean the "
                                    "contacts and read the save again.\n")
                                .arg(QString::number(kFlakySave, 16).toUpper().rightJustified(6, '0'))),
             qPrintable(r.err));
    QCOMPARE(read_file(out), QByteArray("keep me"));
    // The first read is kept as it came, wrong or not.
    QByteArray first = save;
    first[kFlakySave] = char(first[kFlakySave] ^ (pattern[0] == '1' ? 1 : 0));
    QCOMPARE(read_file(out + ".unstable"), first);
#ifndef Q_OS_WIN  // where no variable moves the vault aside
    QVERIFY(!vaultExists());
#endif
}

void CliReadsTest::backupThatDiffersWritesNothing_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("first read wrong") << "1000000000";
    QTest::newRow("only the tenth read wrong") << "0000000001";
}

// The backup stands for the only copy of the save: when any of its reads
// differs, no save write command goes out and the vault keeps nothing.
void CliReadsTest::backupThatDiffersWritesNothing()
{
    QFETCH(QString, pattern);
    const QByteArray save = noise(32768, 4);
    Device device(cart_options(QString("sram:%1:%2").arg(kFlakySave).arg(pattern)),
                  {{"game.ws", game(8 * kBank, kSramGame)}, {"cart.sav", save}, {"new.sav", noise(8192, 5)}});
    START(device);

    const Run r = cli(device.mount(), {"write-save", device.path("new.sav")});
    EXPECT_STATUS(r, 4);
    QVERIFY2(r.err.contains("the save on the cartridge was not changed and no backup was kept.\n"), qPrintable(r.err));
    QVERIFY2(!r.out.contains("Backup:"), qPrintable(r.out));
    QCOMPARE(count_lines(device.log(), {"sram_write"}), 0);
#ifndef Q_OS_WIN  // where no variable moves the vault aside
    QVERIFY(!vaultExists());
#endif
    device.emu->stop();  // writes the save memory back
    QCOMPARE(read_file(device.path("cart.sav")), save);
}

void CliReadsTest::dumpPassesAndTheirReport_data()
{
    QTest::addColumn<QString>("passes");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("reads");       // of every bank
    QTest::addColumn<int>("wrongReads");  // of the flaky byte, among them
    QTest::newRow("three reads, all alike") << "3"
                                            << "0" << 3 << 0;
    QTest::newRow("three reads, the third wrong") << "3"
                                                  << "001" << 3 << 1;
    QTest::newRow("sixteen reads, the first wrong") << "16"
                                                    << "1000000000000000" << 16 << 1;
    QTest::newRow("auto: two reads, the second wrong") << "auto"
                                                       << "01" << 2 << 1;
}

// --passes N reads every bank N times; the report says how many, and for an
// unstable dump which byte differed with each value and how often it came.
void CliReadsTest::dumpPassesAndTheirReport()
{
    QFETCH(QString, passes);
    QFETCH(QString, pattern);
    QFETCH(int, reads);
    QFETCH(int, wrongReads);
    const QByteArray image = game(8 * kBank, kSramGame);
    Device device(cart_options(QString("rom:%1:%2").arg(kSpace - 8 * kBank + kFlakyRom).arg(pattern)),
                  {{"game.ws", image}, {"cart.sav", noise(32768, 6)}});
    START(device);
    const QString out = device.path("dump.ws");
    const QString report = device.path("report.json");

    const Run r = cli(device.mount(), {"dump", out, "--passes", passes, "--report", report});
    EXPECT_STATUS(r, wrongReads ? 4 : 0);
    QCOMPARE(count_lines(device.log(), {"write_io addr=0xC0002 ", "value=0x00F8"}), reads);
    const QJsonObject read = QJsonDocument::fromJson(read_file(report)).object()["images"].toArray().at(0).toObject();
    QCOMPARE(read["passes"].toInt(), reads);
    if (!wrongReads) {
        QVERIFY2(r.err.contains("Confirmed: all 3 reads of every bank match.\n"), qPrintable(r.err));
        QCOMPARE(read_file(out), image);
        QCOMPARE(read["differences"].toArray(), QJsonArray());
        return;
    }
    QVERIFY(!QFileInfo::exists(out));
    QCOMPARE(read["unstableBanks"].toArray(), QJsonArray{3});
    const uint8_t right = uint8_t(image[kFlakyRom]);
    const uint8_t wrong = right ^ 1;
    // The values in order: the smaller first.
    QJsonArray values;
    for (uint8_t value : {std::min(right, wrong), std::max(right, wrong)})
        values.append(QJsonObject{{"value", value}, {"reads", value == right ? reads - wrongReads : wrongReads}});
    QCOMPARE(read["differences"].toArray(), (QJsonArray{QJsonObject{{"offset", kFlakyRom}, {"values", values}}}));
}

QTEST_GUILESS_MAIN(CliReadsTest)
#include "test_cli_reads.moc"
