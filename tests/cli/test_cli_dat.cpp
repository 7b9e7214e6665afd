// The real cartkit-cli binary with DATs: installing, listing and removing
// them in a temporary data folder, judging images on disk with verify, and
// the line a dump gets from them, against the emulated device.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

#include "cli_run.h"

namespace {

// The eight header bytes handed to game(). The ROM size they state has to stay at 256 KiB, because
// image() builds four banks of 64 KiB and the expected texts spell out 262144 bytes; with another
// size the images would no longer agree with their own headers.
const Header kGame = {0x01, 0x00, 0x42, 0x00, 0x01, 0x00, 0x04, 0x00};  // 256 KiB, no save

// Games of four banks with a correct header checksum, one per seed.
QByteArray image(int seed)
{
    // Tests rebuild an image by calling this again with the same seed instead of keeping the
    // bytes, so equal seeds must give equal bytes. Seeds left out of the installed DATs, such as 4
    // in the verify rows, serve as unknown games.
    return game(4 * kBank, kGame, seed);
}

// Gives the CRC32 as eight upper-case hex digits, padded with zeros on the left: 0xAB12 becomes
// 0000AB12. The DATs are written with this form, while verify and the JSON reports print lower
// case, so expectations for those add toLower().
QString crc_of(const QByteArray &bytes)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()));
    return QString::number(quint32(crc), 16).toUpper().rightJustified(8, '0');
}

// The size and hash lines that follow a file's line, as verify prints them.
QString digest_lines(const QByteArray &bytes)
{
    // The first arg() call takes the lowest marker, %1, and the second fills %2 to %5 in one go.
    // Sizes are in plain decimal without grouping, and the text ends in a newline so that further
    // expected lines can be appended directly.
    return QString("Size:   %1 bytes\nCRC32:  %2\nMD5:    %3\nSHA-1:  %4\nSHA-256: %5\n")
        .arg(bytes.size())
        .arg(crc_of(bytes).toLower(), QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(), sha1(bytes),
             QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// One game of a text DAT, filled by position in braces, so the order of the fields matters to the
// callers. The two flags may be left out: {name, image, "", false, true} is an entry without a
// SHA-1.
struct Entry {
    QString game;
    QByteArray image;
    QString extra;  // more fields of the rom block ("flags baddump")
    // text_dat() then changes one digit of the SHA-1 but keeps size and CRC32 right, which is how
    // a dump that agrees by the weaker hash and fails the stronger one is set up.
    bool wrongSha1 = false;
    bool crcOnly = false;  // no SHA-1: size and CRC32 alone
};

// A clrmamepro text DAT listing the entries' images.
QByteArray text_dat(const QString &name, const QString &version, const QList<Entry> &entries)
{
    // The version goes in without quotes, unlike the name, so it has to be a single word such as
    // 20240101.
    QString s = QString("clrmamepro (\n\tname \"%1\"\n\tversion %2\n)\n").arg(name, version);
    for (const Entry &e : entries) {
        QString sum = sha1(e.image);
        // The replacement digit always differs from the one it replaces and is still a hex digit:
        // a3... becomes 03..., and 03... becomes 13.... The sum therefore stays well formed and is
        // merely wrong.
        if (e.wrongSha1)
            sum[0] = sum[0] == '0' ? '1' : '0';
        // The first arg() call fills both %1 markers, the game and its rom. The calls are chained,
        // so a name holding a marker such as %2 would be filled in by the next one. The closing
        // bracket follows the extra text directly, which is why a caller's text ends with a space.
        s += QString("\ngame (\n\tname \"%1\"\n\trom ( name \"%1.ws\" size %2 crc %3 %4 %5)\n)\n")
                 .arg(e.game)
                 .arg(e.image.size())
                 .arg(crc_of(e.image), e.crcOnly ? QString() : "sha1 " + sum, e.extra);
    }
    return s.toUtf8();
}

// A Logiqx XML DAT of one verified entry.
QByteArray xml_dat(const QString &name, const QString &game, const QByteArray &bytes)
{
    // The version is fixed at 7, hence the "(7)" in the expected messages, and the rom is the
    // game's name with .wsc added. Names are inserted without XML escaping, so they must not
    // contain characters such as & or <.
    return QString("<?xml version=\"1.0\"?>\n<datafile>\n<header><name>%1</name><version>7</version></header>\n"
                   "<game name=\"%2\"><rom name=\"%2.wsc\" size=\"%3\" crc=\"%4\" sha1=\"%5\" status=\"verified\"/>"
                   "</game>\n</datafile>\n")
        .arg(name, game)
        .arg(bytes.size())
        .arg(crc_of(bytes), sha1(bytes))
        .toUtf8();
}

// Broken on its fourth line.
const QByteArray kBrokenXml = "<?xml version=\"1.0\"?>\n<datafile>\n<game name=\"a\">\n</datafile>\n";

// Formats a 16-bit checksum as verify prints it after 0x, so 0x3F gives 003F. The padding does not
// shorten anything: a value above 0xFFFF would come out longer than four digits.
QString hex4(int value)
{
    return QString::number(value, 16).toUpper().rightJustified(4, '0');
}

}  // namespace

// Each test prepares files, runs the program through cli() and checks exit status, output and the
// files left behind. The first argument of cli() is the mount of an emulated device, or an empty
// string where no device is needed. Expected statuses are 0 for success, 4 for an image that is
// not good, 1 for a refusal or an unreadable file and 2 for a report that would overwrite its own
// image.
class CliDatTest : public QObject
{
    Q_OBJECT
private slots:
#ifdef Q_OS_WIN
    // The program finds the DAT folder in Windows' per-user folder, which no
    // variable of a child's environment moves aside; a test must never touch
    // the user's own.
    void initTestCase()
    {
        // A skip in initTestCase() makes Qt Test skip all the test functions of the class, so none
        // of them gets to start the program.
        QSKIP("the DAT folder of a program started by a test cannot be moved aside on Windows");
    }
#endif
    void init();
    void datAddChecksAndCopiesWhole();
    void datListShowsWhatIsLoaded();
    void datRemoveTakesAFileOrADatName();
    void verifyJudgesImages_data();
    void verifyJudgesImages();
    void verifyJsonHasABlockPerImage();
    void verifyJsonOfAnOverdump();
    void verifyRefusesByLength_data();
    void verifyRefusesByLength();
    void strongerHashOfAnotherDatDecides();
    void datsLargerThanTheLimitAreRefused();
    void dumpSaysWhatWasDumped_data();
    void dumpSaysWhatWasDumped();
    void reportsReadBack();

private:
    QString dats() const
    {
        // Must name the same folder the program derives from XDG_DATA_HOME, which init() points at
        // data_. The folder does not exist until install() or a dat add creates it.
        return data_->filePath("cartkit/dats");
    }
    QString work(const QString &name) const
    {
        return work_->filePath(name);
    }
    // Writes a file where the tests keep their inputs and returns its path.
    QString input(const QString &name, const QByteArray &bytes)
    {
        // A failed write comes back as an empty path, since QVERIFY cannot be used in a function
        // that returns a value. The run that is given the empty path then fails its own checks.
        return write_file(work(name), bytes) ? work(name) : QString();
    }
    // Puts a file straight into the DAT folder, as a user dropping it there would.
    bool install(const QString &name, const QByteArray &bytes)
    {
        // Goes round the checks of dat add, which is how a broken DAT can get into the folder at
        // all. mkpath() also succeeds when the folder is already there, so several calls in one
        // test are fine.
        return QDir().mkpath(dats()) && write_file(QDir(dats()).filePath(name), bytes);
    }

    // The data folder and the inputs are kept in separate directories, so an input file is not
    // mistaken for an installed DAT. Replacing either pointer deletes the old directory with its
    // contents.
    std::unique_ptr<QTemporaryDir> data_;
    std::unique_ptr<QTemporaryDir> work_;
};

// Qt Test calls this before each test function and again before each data row, so every row starts
// with no DAT installed and no files left by the row before.
void CliDatTest::init()
{
    data_ = std::make_unique<QTemporaryDir>();
    work_ = std::make_unique<QTemporaryDir>();
    // Set in the test's own environment, which the programs it starts inherit. It has to happen
    // before the first cli() call of a test, or that run would look into the user's own DAT
    // folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data_->path()));
    // A value from the surrounding shell would otherwise reach the started programs and could
    // change what they do.
    qunsetenv("CARTKIT_DEVICE");
}

void CliDatTest::datAddChecksAndCopiesWhole()
{
    const QByteArray text = text_dat("Set A", "1", {{"Alpha", image(1), "", false}});
    const QByteArray xml = xml_dat("Set B", "Beta", image(2));
    const QString textPath = input("a.dat", text);
    const QString xmlPath = input("b.txt", xml);  // a name the folder would not load
    const QString brokenPath = input("broken.xml", kBrokenXml);
    const QString emptyPath = input("empty.dat", "clrmamepro ( name \"none\" )\n");

    // The two bad files stand between and after the good ones, so the run shows that a failure
    // does not stop the files that follow it. The status is still 1 although two DATs were
    // installed.
    Run r = cli(QString(), {"dat", "add", textPath, brokenPath, xmlPath, emptyPath});
    EXPECT_STATUS(r, 1);
    QVERIFY2(r.err.contains("Not added: " + brokenPath + ":4: "), qPrintable(r.err));
    QVERIFY2(r.err.contains("Not added: " + emptyPath + " holds no entry"), qPrintable(r.err));
    QVERIFY2(r.out.contains("Added: Set A (1) (clrmamepro text, 1 entry): " + dats() + "/a.dat\n"), qPrintable(r.out));
    // The format is found from the content, not the name: b.txt holds XML, so it is stored as
    // b.txt.xml, with an extension that the folder loads.
    QVERIFY2(r.out.contains("Added: Set B (7) (Logiqx XML, 1 entry): " + dats() + "/b.txt.xml\n"), qPrintable(r.out));
    // The good ones byte for byte, and nothing else: no half-written or temporary file.
    QCOMPARE(QDir(dats()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.dat", "b.txt.xml"}));
    QCOMPARE(read_file(dats() + "/a.dat"), text);
    QCOMPARE(read_file(dats() + "/b.txt.xml"), xml);

    // The same file again changes nothing; another of the same name needs --force.
    r = cli(QString(), {"dat", "add", textPath});
    EXPECT_STATUS(r, 0);
    QVERIFY2(r.out.startsWith("Already installed: Set A (1)"), qPrintable(r.out));
    // Same file name and DAT name, but version 2 and two entries, so the messages and the bytes on
    // disk both tell which of the two files is installed after each step.
    const QByteArray newer = text_dat("Set A", "2", {{"Alpha", image(1), "", false}, {"Gamma", image(3), "", false}});
    QVERIFY(write_file(textPath, newer));
    r = cli(QString(), {"dat", "add", textPath});
    EXPECT_STATUS(r, 1);
    QVERIFY2(r.err.contains(dats() + "/a.dat already holds a different DAT: give --force to replace it."),
             qPrintable(r.err));
    // The refusal must leave the installed file as it was, so the old text is compared and not
    // just the message.
    QCOMPARE(read_file(dats() + "/a.dat"), text);
    r = cli(QString(), {"dat", "add", "-f", textPath});
    EXPECT_STATUS(r, 0);
    QVERIFY2(r.out.startsWith("Replaced: Set A (2) (clrmamepro text, 2 entries)"), qPrintable(r.out));
    QCOMPARE(read_file(dats() + "/a.dat"), newer);
    // Still the two files from the first run: replacing a.dat left neither a backup nor a
    // temporary file, hidden ones included.
    QCOMPARE(QDir(dats()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void CliDatTest::datListShowsWhatIsLoaded()
{
    Run r = cli(QString(), {"dat", "list"});
    EXPECT_STATUS(r, 0);
    // Nothing has created the folder at this point. Listing a folder that is missing is not an
    // error and prints the same as an empty one.
    QCOMPARE(r.out, "Folder: " + dats() + "\nNo DAT is installed.\n");

    QVERIFY(install("wsc.dat", text_dat("Bandai - WonderSwan Color", "20240101",
                                        {{"A", image(1), "", false}, {"B", image(2), "", false}})));
    // The upper-case extension must be recognised too. This DAT is installed second but expected
    // first in the list, so the order does not follow the time of installation.
    QVERIFY(install("ws.XML", xml_dat("Bandai - WonderSwan", "C", image(3))));
    QVERIFY(install("broken.xml", kBrokenXml));
    QVERIFY(install("notes.txt", "not a DAT, not loaded"));

    r = cli(QString(), {"dat", "list"});
    EXPECT_STATUS(r, 0);
    QCOMPARE(r.out, "Folder: " + dats()
                        + "\n"
                          "ws.XML: Bandai - WonderSwan (7) (Logiqx XML, 1 entry)\n"
                          "wsc.dat: Bandai - WonderSwan Color (20240101) (clrmamepro text, 2 entries)\n");
    // A broken DAT is reported on the error stream with the line where parsing stopped, and the
    // list still succeeds with status 0.
    QVERIFY2(r.err.contains("DAT skipped: " + dats() + "/broken.xml:4: "), qPrintable(r.err));

    r = cli(QString(), {"dat", "list", "--json"});
    EXPECT_STATUS(r, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QCOMPARE(o["folder"].toString(), dats());
    const QJsonArray list = o["dats"].toArray();
    QCOMPARE(list.size(), 2);
    // The whole object is compared, so a missing or an additional key fails as well. A DAT without
    // a description must write the key with null instead of leaving it out.
    QCOMPARE(list[1].toObject(), (QJsonObject{{"file", "wsc.dat"},
                                              {"name", "Bandai - WonderSwan Color"},
                                              {"description", QJsonValue()},
                                              {"version", "20240101"},
                                              {"format", "clrmamepro text"},
                                              {"entries", 2}}));
    // One and not two: notes.txt has an extension that is not loaded, so it is ignored and does
    // not count as skipped.
    QCOMPARE(o["skipped"].toArray().size(), 1);
    QCOMPARE(o["skipped"].toArray()[0].toObject()["file"].toString(), QString("broken.xml"));
}

void CliDatTest::datRemoveTakesAFileOrADatName()
{
    QVERIFY(install("one.dat", text_dat("Twin", "1", {{"A", image(1), "", false}})));
    QVERIFY(install("two.dat", text_dat("Twin", "2", {{"A", image(1), "", false}})));
    QVERIFY(install("other.xml", xml_dat("Other", "C", image(3))));
    QVERIFY(install("broken.xml", kBrokenXml));
    const auto installed = [this] { return QDir(dats()).entryList(QDir::Files); };

    struct Step {
        QString name;
        int status;
        QString message;
        QStringList left;
    };
    // The steps share one folder and depend on their order. Twin is refused while both one.dat and
    // two.dat carry that name; once two.dat has been removed by its file name, Twin means one.dat
    // alone and the same argument succeeds. The lists of what is left are in name order, as
    // entryList() returns them.
    const QList<Step> steps = {
        {"Nothing",
         1,
         "No installed DAT has the file name or DAT name Nothing",
         {"broken.xml", "one.dat", "other.xml", "two.dat"}},
        {"Twin",
         1,
         "Twin is the name of 2 installed DATs (one.dat, two.dat): give the file name",
         {"broken.xml", "one.dat", "other.xml", "two.dat"}},
        {"Other", 0, "Removed: " + dats() + "/other.xml", {"broken.xml", "one.dat", "two.dat"}},
        {"two.dat", 0, "Removed: " + dats() + "/two.dat", {"broken.xml", "one.dat"}},
        {"Twin", 0, "Removed: " + dats() + "/one.dat", {"broken.xml"}},
        // One that cannot be read goes by its file name.
        {"broken.xml", 0, "Removed: " + dats() + "/broken.xml", {}},
    };
    for (const Step &step : steps) {
        const Run r = cli(QString(), {"dat", "remove", step.name});
        EXPECT_STATUS(r, step.status);
        // The two streams are joined, so a step states its message without saying on which stream
        // it is expected.
        QVERIFY2((r.out + r.err).contains(step.message), qPrintable(step.name + ": " + describe(r)));
        QCOMPARE(installed(), step.left);
    }
}

void CliDatTest::verifyJudgesImages_data()
{
    QTest::addColumn<bool>("withDat");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("lines");  // what follows the SHA-1 line; empty: no block

    QByteArray wrongSum = image(9);
    // Changes a single bit far from the header, so the stored checksum stays and the computed one
    // moves by 16. A 16-bit sum cannot come out the same after that.
    wrongSum[100] = char(wrongSum[100] ^ 0x10);
    const QString checksumOk = "Header checksum: OK\n";
    QTest::newRow("DAT match") << true << image(1) << 0
                               << checksumOk + "DAT: \"Alpha (Japan) [!]\" in Test Set (3)\nVerdict: good\n";
    QTest::newRow("bad-dump entry")
        << true << image(2) << 4
        << checksumOk
               + "DAT: \"Beta\" in Test Set (3): BAD DUMP, the DAT lists this image as a known bad dump\n"
                 "Verdict: NOT GOOD\n";
    // The installed entry for this image has an altered SHA-1. Agreement of size and CRC32 must
    // not be enough when the entry also gives a SHA-1 that disagrees.
    QTest::newRow("CRC match, SHA-1 mismatch")
        << true << image(3) << 4
        << checksumOk
               + "DAT: MISMATCH: the size and CRC32 of \"Gamma\" in Test Set (3) agree, but its SHA-1 does "
                 "not: not the known dump\nVerdict: NOT GOOD\n";
    QTest::newRow("no match, header checksum correct")
        << true << image(4) << 4
        << checksumOk + "DAT: no match: no entry of the installed DATs has this size and CRC32\nVerdict: NOT GOOD\n";
    QTest::newRow("no DAT, header checksum correct") << false << image(4) << 0 << checksumOk + "Verdict: good\n";
    // The stored checksum is the last two bytes, low byte first: 0x34 0xF2 reads as 0xF234. The
    // shift binds tighter than the |, and the casts to uint8_t keep bytes above 0x7F from being
    // extended with their sign.
    QTest::newRow("no DAT, header checksum wrong")
        << false << wrongSum << 4
        << QString("Header checksum: MISMATCH (stored 0x%1, computed 0x%2)\nVerdict: NOT GOOD\n")
               .arg(hex4(uint8_t(wrongSum[4 * kBank - 2]) | uint8_t(wrongSum[4 * kBank - 1]) << 8),
                    hex4(header_sum(wrongSum)));
    // Empty bytes tell the test body to write no file at all, so verify gets a path that does not
    // exist.
    QTest::newRow("unreadable") << true << QByteArray() << 1 << QString();

    // The whole file is judged, not the header's top of it.
    const QString larger = "Header size: MISMATCH: the header states 262144 bytes, the file holds 524288\n";
    // Two different games one after the other, so the halves do not repeat and this is no
    // overdump. The header at the end belongs to image(4), and its checksum over the last 262144
    // bytes is correct, yet the size alone makes the file not good.
    QTest::newRow("larger than its header states, no DAT")
        << false << image(7) + image(4) << 4 << checksumOk + larger + "Verdict: NOT GOOD\n";
    // These bytes repeat just as in the overdump rows below, but the DAT lists all 524288 of them
    // by SHA-1. That listing comes first: the file is judged whole and no overdump is reported.
    QTest::newRow("larger, listed whole by its SHA-1")
        << true << image(5) + image(5) << 0
        << checksumOk
               + "Header size: the header states 262144 bytes, the file holds 524288; a DAT lists the whole "
                 "file by its SHA-1\nDAT: \"Delta\" in Test Set (3)\nVerdict: good\n";
    // The counterpart of the row above: an entry that has just a CRC32 is named in the output, but
    // is too weak to outweigh a header that states another size.
    QTest::newRow("larger, listed by CRC32 alone")
        << true << image(8) + image(6) << 4
        << checksumOk + larger + "DAT: \"Epsilon\" in Test Set (3) (CRC32 only)\nVerdict: NOT GOOD\n";
    // The header sits at the end of an image, so the last two banks keep it while the first two
    // are lost. The checksum needs all 262144 bytes and cannot be computed from 131072.
    QTest::newRow("smaller than its header states")
        << false << image(4).right(2 * kBank) << 4
        << "Header checksum: not checked (the dump is smaller than the header's ROM size: 131072 of 262144 bytes)\n"
           "Header size: MISMATCH: the header states 262144 bytes, the file holds 131072\nVerdict: NOT GOOD\n";
    // An overdump: the ROM read again past its end. Its ROM, the first
    // period, is what is judged.
    const QString overdump = "Overdump: the image repeats every 256 KiB: the ROM is 256 KiB; the rest are mirrors.\n"
                             "The ROM, the first 262144 bytes:\n";
    // The whole file's size and hashes come first, added by the test body, and those of the ROM
    // follow. Both copies hold 262144 bytes, so the 524288 bytes are judged as image(4) alone.
    QTest::newRow("overdump, no DAT") << false << image(4) + image(4) << 0
                                      << overdump + digest_lines(image(4)) + checksumOk + "Verdict: good\n";
    // Four copies also repeat every 512 KiB. The shortest period, 256 KiB, has to be found, since
    // the DAT lists that one copy and not two of them together.
    QTest::newRow("overdump four times, its ROM in the DAT")
        << true << image(1) + image(1) + image(1) + image(1) << 0
        << overdump + digest_lines(image(1)) + checksumOk
               + "DAT: \"Alpha (Japan) [!]\" in Test Set (3)\nVerdict: good\n";
    // Zeros state 128 KiB and sum to their zero checksum.
    QTest::newRow("all zeros") << false << QByteArray(2 * kBank, 0) << 4
                               << "Header checksum: not checked (not a cartridge image: every byte of its header is "
                                  "0x00)\nVerdict: NOT GOOD\n";
    // An image filled with one value carries no header, so the checksum is not compared and the
    // verdict is still not good.
    QTest::newRow("all 0xFF") << false << QByteArray(2 * kBank, char(0xFF)) << 4
                              << "Header checksum: not checked (not a cartridge image: every byte of its header is "
                                 "0xFF)\nVerdict: NOT GOOD\n";
}

void CliDatTest::verifyJudgesImages()
{
    QFETCH(bool, withDat);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, lines);
    if (withDat) {
        // The entries match the rows by seed. The images made from seeds 4 and 7 are not listed.
        // Delta lists a doubled image whole, Gamma has the wrong SHA-1 and Epsilon has none.
        QVERIFY(install("test.dat", text_dat("Test Set", "3",
                                             {{"Alpha (Japan) [!]", image(1), "", false},
                                              {"Beta", image(2), "flags baddump ", false},
                                              {"Gamma", image(3), "", true},
                                              {"Delta", image(5) + image(5), "", false},
                                              {"Epsilon", image(8) + image(6), "", false, true}})));
        QVERIFY(install("broken.xml", kBrokenXml));  // skipped with a note; the other still judges
    }
    const QString path = bytes.isEmpty() ? work("missing.ws") : input("image.ws", bytes);

    const Run r = cli(QString(), {"verify", path});
    EXPECT_STATUS(r, status);
    if (lines.isEmpty()) {
        QVERIFY2(r.err.contains(path + " does not exist."), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        return;
    }
    // The output is compared from its first to its last character, so an additional line fails the
    // row too.
    QCOMPARE(r.out, QString("File:   %1\n").arg(path) + digest_lines(bytes) + lines);
    // Checked in both directions: the note must appear when the broken DAT is installed and must
    // be absent when it is not.
    QCOMPARE(r.err.contains("DAT skipped: " + dats() + "/broken.xml:4: "), withDat);
}

void CliDatTest::verifyJsonHasABlockPerImage()
{
    QVERIFY(install("test.xml", xml_dat("Test Set", "Alpha", image(1))));
    const QString good = input("good.ws", image(1));
    const QString unknown = input("unknown.ws", image(5));

    Run r = cli(QString(), {"verify", good, unknown});
    EXPECT_STATUS(r, 4);
    QCOMPARE(r.out.count("File:   "), 2);
    // Text blocks are separated by one empty line and follow the order of the arguments.
    QVERIFY2(r.out.contains("Verdict: good\n\nFile:   " + unknown + "\n"), qPrintable(r.out));

    r = cli(QString(), {"verify", "--json", good, unknown, work("missing.ws")});
    EXPECT_STATUS(r, 1);  // a file that cannot be read outranks one that is not good
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(r.out));
    QCOMPARE(o["datsLoaded"].toInt(), 1);
    const QJsonArray images = o["images"].toArray();
    QCOMPARE(images.size(), 3);
    const QJsonObject first = images[0].toObject();
    QCOMPARE(first["file"].toString(), good);
    QCOMPARE(first["size"].toInt(), 4 * kBank);
    QCOMPARE(first["crc32"].toString(), crc_of(image(1)).toLower());
    QCOMPARE(first["md5"].toString(), QString(QCryptographicHash::hash(image(1), QCryptographicHash::Md5).toHex()));
    QCOMPARE(first["sha1"].toString(), sha1(image(1)));
    QCOMPARE(first["sha256"].toString(),
             QString(QCryptographicHash::hash(image(1), QCryptographicHash::Sha256).toHex()));
    QCOMPARE(first["headerChecksum"].toString(), QString("OK"));
    QCOMPARE(first["good"].toBool(), true);
    QCOMPARE(first["headerRomBytes"].toInt(), 4 * kBank);
    // The comparison covers the object whole. "weaker" has to be there as null even when no second
    // entry disagrees, so a reader of the JSON can rely on the key.
    QCOMPARE(first["dat"].toObject(), (QJsonObject{{"match", "match"},
                                                   {"hash", "sha1"},
                                                   {"game", "Alpha"},
                                                   {"rom", "Alpha.wsc"},
                                                   {"status", "verified"},
                                                   {"badDump", false},
                                                   {"datName", "Test Set"},
                                                   {"datVersion", "7"},
                                                   {"datFile", "test.xml"},
                                                   {"weaker", QJsonValue()}}));
    QCOMPARE(images[1].toObject()["dat"].toObject()["match"].toString(), QString("none"));
    QCOMPARE(images[1].toObject()["good"].toBool(), false);
    // An unreadable file keeps its place in the array with these two keys and nothing else, so the
    // entries still line up with the arguments.
    QCOMPARE(images[2].toObject(), (QJsonObject{{"file", work("missing.ws")}, {"readable", false}}));
}

// An overdump's block is its ROM's, the first period; the whole file's
// digests are beside it, under the keys the help names.
void CliDatTest::verifyJsonOfAnOverdump()
{
    const QByteArray rom = image(11);
    const Run r = cli(QString(), {"verify", "--json", input("over.ws", rom + rom)});
    EXPECT_STATUS(r, 0);
    const QJsonObject block = QJsonDocument::fromJson(r.out.toUtf8()).object()["images"].toArray()[0].toObject();
    QCOMPARE(block["size"].toInt(), rom.size());
    QCOMPARE(block["sha1"].toString(), sha1(rom));
    QCOMPARE(block["good"].toBool(), true);
    const QJsonObject whole = block["wholeFile"].toObject();
    QCOMPARE(whole, (QJsonObject{{"size", 2 * rom.size()},
                                 {"crc32", crc_of(rom + rom).toLower()},
                                 {"md5", QString(QCryptographicHash::hash(rom + rom, QCryptographicHash::Md5).toHex())},
                                 {"sha1", sha1(rom + rom)},
                                 {"sha256",
                                  QString(QCryptographicHash::hash(rom + rom, QCryptographicHash::Sha256).toHex())}}));
    QStringList listed;
    // Takes the dotted keys under this heading of the help and cuts the common prefix, so
    // images.wholeFile.md5 is compared as md5. A key added to the output without its line in the
    // help, or the other way round, fails the test.
    for (const QString &key : help_keys(cli(QString(), {"--help"}).out,
                                        "--report REPORT (dump, verify) writes one JSON object with these keys:"))
        if (key.startsWith("images.wholeFile."))
            listed << key.mid(QString("images.wholeFile.").size());
    QStringList written = whole.keys();
    listed.sort();
    written.sort();
    QCOMPARE(listed, written);
}

void CliDatTest::verifyRefusesByLength_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("status");
    // The largest cartridge's size is read and judged: zeros are no cartridge's.
    QTest::newRow("16 MiB") << qint64(16 * 1024 * 1024) << 4;
    // 16777217 bytes, the smallest size that is refused; together with the row before it this
    // fixes the limit exactly.
    QTest::newRow("a byte more") << qint64(16 * 1024 * 1024 + 1) << 1;
    QTest::newRow("64 GiB") << (qint64(64) << 30) << 1;
}

// A file larger than any cartridge is refused by its size, not read.
void CliDatTest::verifyRefusesByLength()
{
    QFETCH(qint64, size);
    QFETCH(int, status);
    const QString path = work("large.bin");
    QFile f(path);
    // Without sparse files the 64 GiB row could need that much real space, so a failed resize
    // skips the row instead of failing it.
    if (!f.open(QIODevice::WriteOnly) || !f.resize(size))  // sparse: nothing is written
        QSKIP("this file system does not hold a sparse file of that size");
    f.close();

    const Run r = cli(QString(), {"verify", "--json", path});
    EXPECT_STATUS(r, status);
    const QJsonObject image = QJsonDocument::fromJson(r.out.toUtf8()).object()["images"].toArray()[0].toObject();
    const QString refusal = QString("%1 is not read: its %2 bytes are more than the largest cartridge holds (16777216 "
                                    "bytes), so it is not a cartridge image.")
                                .arg(path)
                                .arg(size);
    // A refused file looks in the JSON like one that is missing. The reason is given on the error
    // stream alone, with both the size and the limit.
    if (status == 1) {
        QCOMPARE(image, (QJsonObject{{"file", path}, {"readable", false}}));
        QVERIFY2(r.err.contains(refusal), qPrintable(r.err));
    } else {
        QCOMPARE(image["size"].toDouble(), double(size));
        // The default of true matters: if the key were missing, toBool() would give true and the
        // check would fail instead of passing by accident.
        QCOMPARE(image["good"].toBool(true), false);
        QVERIFY2(!r.err.contains("is not read"), qPrintable(r.err));
    }
}

// One DAT lists the image by its CRC32 alone, another by a SHA-1 that
// disagrees: the SHA-1 decides, and both are named.
void CliDatTest::strongerHashOfAnotherDatDecides()
{
    // Both DATs list the same image(7). The weaker entry is in the file that sorts first, so a
    // search that stopped at its first hit would call the image good.
    QVERIFY(install("a.dat", text_dat("Set A", "1", {{"Zeta (CRC)", image(7), "", false, true}})));
    QVERIFY(install("b.dat", text_dat("Set B", "2", {{"Zeta (SHA-1)", image(7), "", true}})));
    const QString path = input("zeta.ws", image(7));

    Run r = cli(QString(), {"verify", path});
    EXPECT_STATUS(r, 4);
    QVERIFY2(r.out.endsWith("DAT: MISMATCH: the size and CRC32 of \"Zeta (SHA-1)\" in Set B (2) agree, but its SHA-1 "
                            "does not: not the known dump; \"Zeta (CRC)\" in Set A (1) agrees by CRC32 only, a weaker "
                            "hash, so the stronger decides\nVerdict: NOT GOOD\n"),
             qPrintable(r.out));

    r = cli(QString(), {"verify", "--json", path});
    EXPECT_STATUS(r, 4);
    const QJsonObject dat =
        QJsonDocument::fromJson(r.out.toUtf8()).object()["images"].toArray()[0].toObject()["dat"].toObject();
    QCOMPARE(dat["match"].toString(), QString("sha1Mismatch"));
    QCOMPARE(dat["game"].toString(), QString("Zeta (SHA-1)"));
    const QJsonObject weaker = dat["weaker"].toObject();
    QCOMPARE(weaker, (QJsonObject{{"hash", "crc32"}, {"game", "Zeta (CRC)"}, {"datFile", "a.dat"}}));
    // The help names exactly these keys.
    QStringList listed;
    for (const QString &key : help_keys(cli(QString(), {"--help"}).out,
                                        "--report REPORT (dump, verify) writes one JSON object with these keys:"))
        if (key.startsWith("images.dat.weaker."))
            listed << key.mid(QString("images.dat.weaker.").size());
    QStringList written = weaker.keys();
    listed.sort();
    written.sort();
    QCOMPARE(listed, written);
}

// Refused before parsing, saying its size and the limit: by dat add, and in
// the folder as any DAT that cannot be read (the others still judge).
void CliDatTest::datsLargerThanTheLimitAreRefused()
{
    const qint64 limit = 64 * 1024 * 1024;
    const QString huge = work("huge.dat");
    QFile f(huge);
    // One byte over the limit, 67108865, the number that the expected message repeats. The file
    // has no DAT content, so a parser that did read it would give another reason.
    QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(limit + 1));  // sparse: nothing is written
    f.close();
    const QString why = ": 67108865 bytes, larger than a DAT may be (67108864 bytes): not read";

    Run r = cli(QString(), {"dat", "add", huge});
    EXPECT_STATUS(r, 1);
    QVERIFY2(r.err.contains("Not added: " + huge + why), qPrintable(r.err));
    QVERIFY(!QFile::exists(dats() + "/huge.dat"));

    QVERIFY(install("test.xml", xml_dat("Test Set", "Alpha", image(1))));
    QVERIFY(QDir().mkpath(dats()) && QFile::copy(huge, dats() + "/huge.dat"));
    r = cli(QString(), {"verify", input("good.ws", image(1))});
    // A skipped DAT does not change the status: test.xml still confirms the image.
    EXPECT_STATUS(r, 0);
    QVERIFY2(r.err.contains("DAT skipped: " + dats() + "/huge.dat" + why), qPrintable(r.err));
    r = cli(QString(), {"dat", "list"});
    QVERIFY2(r.err.contains("DAT skipped: " + dats() + "/huge.dat" + why), qPrintable(r.err));
}

void CliDatTest::dumpSaysWhatWasDumped_data()
{
    QTest::addColumn<QString>("installed");  // which DATs the folder holds
    QTest::addColumn<QStringList>("args");
    // Without a match in a DAT the default is to read the banks twice and compare. A match makes
    // the second read needless, unless --passes asks for it. With 4 banks that is 4 or 8
    // selections in the device's log.
    QTest::addColumn<int>("passes");  // reads of every bank
    QTest::addColumn<QStringList>("confirmed");
    QTest::addColumn<QString>("line");  // the last result line
    const QString byRead = "Confirmed: a second read of every bank matches.";
    const QString byDat = "Confirmed by the DAT: \"Delta (Japan)\" in WonderSwan (7)";
    const QString listed = "DAT: \"Delta (Japan)\" in WonderSwan (7) (status: verified)";
    QTest::newRow("no DAT") << "" << QStringList() << 2 << QStringList{byRead} << "Header checksum: OK";
    QTest::newRow("listed, beside a broken DAT")
        << "listing broken" << QStringList() << 1 << QStringList{byDat} << listed;
    QTest::newRow("not listed") << "other" << QStringList() << 2 << QStringList{byRead}
                                << "DAT: no match: no entry of the installed DATs has this size and CRC32";
    QTest::newRow("listed, two passes asked for")
        << "listing" << QStringList{"--passes", "2"} << 2 << QStringList{byDat, byRead} << listed;
    QTest::newRow("one pass asked for") << "" << QStringList{"--passes", "1"} << 1 << QStringList()
                                        << "Header checksum: OK";
}

void CliDatTest::dumpSaysWhatWasDumped()
{
    QFETCH(QString, installed);
    QFETCH(QStringList, args);
    QFETCH(int, passes);
    QFETCH(QStringList, confirmed);
    QFETCH(QString, line);
    const QByteArray rom = image(6);
    // The column holds words that are searched for, so "listing broken" installs both files and an
    // empty string installs none.
    if (installed.contains("listing"))
        QVERIFY(install("ws.xml", xml_dat("WonderSwan", "Delta (Japan)", rom)));
    if (installed.contains("broken"))
        QVERIFY(install("broken.xml", kBrokenXml));
    if (installed.contains("other"))
        QVERIFY(install("other.dat", text_dat("Other", "1", {{"A", image(7), "", false}})));
    Device device({"--rom", "@game.ws"}, {{"game.ws", rom}});
    START(device);

    const Run r = cli(device.mount(), QStringList{"dump", device.path("dump.ws")} + args);
    EXPECT_STATUS(r, 0);
    QVERIFY(read_file(device.path("dump.ws")) == rom);
    // Rows without a DAT name the checksum line itself as the last one, so nothing is added for
    // them. endsWith() then also proves that no DAT line follows.
    QVERIFY2(r.out.endsWith("Header checksum: OK\n" + (line.startsWith("DAT") ? line + "\n" : QString())),
             qPrintable(r.out));
    QCOMPARE(r.err.contains("DAT skipped: " + dats() + "/broken.xml:4: "), installed.contains("broken"));
    QStringList said;
    for (const QString &errLine : r.err.split('\n'))
        if (errLine.startsWith("Confirmed"))
            said << errLine;
    // The order counts too: where both confirmations are given, the one by the DAT comes before
    // the one by the second read.
    QCOMPARE(said, confirmed);
    // Each of the game's 4 banks selected once per read (the header is read apart).
    QCOMPARE(device.log().count("write_io addr=0xC0002"), passes * 4);
}

// The report of a dump, read back: what made the image, from what, what it
// is and when; verify's report of the same image from disk; and a report
// that would replace a file, refused before the dump.
void CliDatTest::reportsReadBack()
{
    // A 512 KiB game on a 512 KiB flash chip, so the dump is the whole chip;
    // its save code 0x01 is used as 32 KiB, but an 8 KiB chip is fitted.
    const QByteArray rom = game(8 * kBank, {0x01, 0x01, 0x42, 0x03, 0x02, 0x01, 0x04, 0x00}, 9);
    QVERIFY(install("ws.xml", xml_dat("WonderSwan", "Echo", rom)));
    // The IDs 0x04 and 0x0C return in the report as 4 and 12. The save file has 8192 bytes, so the
    // probed size of 8192 shows that the chip was measured and the header's save code not simply
    // repeated.
    Device device({"--flash", "0x04:0x0C", "--flash-image", "@game.ws", "--firmware-id", "WSC-REPORT", "--sram",
                   "@save.sav"},
                  {{"game.ws", rom}, {"save.sav", noise(8192, 2)}});
    START(device);
    const QString dump = device.path("dump.ws");
    const QString reportFile = work("dump-report.json");

    // One second of slack at the lower end, so that rounding of the start time in the report
    // cannot put it before this moment.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const Run r = cli(device.mount(), {"dump", dump, "--report", reportFile});
    EXPECT_STATUS(r, 0);
    QVERIFY(read_file(dump) == rom);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(read_file(reportFile), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(report["program"].toObject()["name"].toString(), QString("cartkit-cli"));
    QVERIFY(!report["program"].toObject()["version"].toString().isEmpty());
    QVERIFY(!report["platform"].toObject()["system"].toString().isEmpty());
    QCOMPARE(report["command"].toString(), QString("dump"));
    const QDateTime started = QDateTime::fromString(report["started"].toString(), Qt::ISODateWithMs);
    QVERIFY2(started >= before && started <= QDateTime::currentDateTimeUtc(), qPrintable(report["started"].toString()));
    QVERIFY(report["durationSeconds"].toDouble() >= 0);
    const QJsonObject device_ = report["device"].toObject();
    QCOMPARE(device_["firmwareId"].toString(), QString("WSC-REPORT"));
    QCOMPARE(device_["flash"].toObject()["makerId"].toInt(), 4);
    QCOMPARE(device_["flash"].toObject()["deviceId"].toInt(), 12);
    QCOMPARE(device_["flash"].toObject()["part"].toString(), QString("MBM29DL400TC"));
    QCOMPARE(device_["probedSaveBytes"], QJsonValue(8192));

    const QJsonArray images = report["images"].toArray();
    QCOMPARE(images.size(), 1);
    const QJsonObject image_ = images[0].toObject();
    QCOMPARE(image_["file"].toString(), dump);
    QCOMPARE(image_["size"].toInt(), rom.size());
    QCOMPARE(image_["crc32"].toString(), crc_of(rom).toLower());
    QCOMPARE(image_["md5"].toString(), QString(QCryptographicHash::hash(rom, QCryptographicHash::Md5).toHex()));
    QCOMPARE(image_["sha1"].toString(), sha1(rom));
    QCOMPARE(image_["sha256"].toString(), QString(QCryptographicHash::hash(rom, QCryptographicHash::Sha256).toHex()));
    QCOMPARE(image_["headerChecksum"].toString(), QString("OK"));
    const QJsonObject header = image_["header"].toObject();
    // The last ten bytes are the eight given to game() and the two of the checksum.
    QCOMPARE(header["bytes"].toString(), QString(rom.right(10).toHex()));
    QCOMPARE(header["gameId"].toInt(), 0x42);
    QCOMPARE(header["colour"].toBool(), true);
    QCOMPARE(header["romBytes"].toInt(), 8 * kBank);
    // One pass, because the installed DAT confirms the dump. The empty array below means that no
    // bank was unstable, whereas verify writes null for both keys since it reads no banks.
    QCOMPARE(image_["passes"].toInt(), 1);
    QCOMPARE(image_["unstableBanks"].toArray(), QJsonArray());
    QCOMPARE(image_["dat"].toObject()["match"].toString(), QString("match"));
    QCOMPARE(image_["dat"].toObject()["game"].toString(), QString("Echo"));

    // verify's report: the same image and verdict, no device, no reads.
    const QString verifyFile = work("verify-report.json");
    const Run checked = cli(QString(), {"verify", dump, "--report", verifyFile});
    EXPECT_STATUS(checked, 0);
    const QJsonObject verified = QJsonDocument::fromJson(read_file(verifyFile)).object();
    QCOMPARE(verified["command"].toString(), QString("verify"));
    QVERIFY(verified["device"].isNull());
    const QJsonObject again = verified["images"].toArray()[0].toObject();
    // Compared with the values in the dump's report, so both commands must describe the same image
    // identically, the header and DAT objects included.
    for (const char *key : {"size", "crc32", "md5", "sha1", "sha256", "header", "dat"})
        QCOMPARE(again[key], image_[key]);
    QVERIFY(again["passes"].isNull() && again["unstableBanks"].isNull());
    QCOMPARE(again["good"].toBool(), true);

    // The help names exactly the keys the two reports write; those of the
    // objects info --json writes too (the chip, the header) in its own list.
    const QString help = cli(QString(), {"--help"}).out;
    QStringList listed = help_keys(help, "--report REPORT (dump, verify) writes one JSON object with these keys:");
    const QStringList info = help_keys(help, "info --json prints one object with these keys:");
    // The keys of both reports together, as a key that is null in one may hold an object in the
    // other. Many occur in both, and duplicates would spoil the comparison of the sorted lists.
    QStringList written = json_keys(report) + json_keys(verified);
    written.removeDuplicates();
    for (const QString &key : written) {
        // Translates a report's key to the name that info uses: device.flash.makerId is looked up
        // as flash.makerId. If the list for info has it, the key counts as documented; otherwise
        // it stays out and the comparison below fails.
        for (const auto &shared : {qMakePair(QString("device.flash."), QString("flash.")),
                                   qMakePair(QString("images.header."), QString("header."))})
            if (key.startsWith(shared.first) && info.contains(shared.second + key.mid(shared.first.size())))
                listed << key;
    }
    // An entry outweighed by a stronger hash shows only beside a mismatch
    // (strongerHashOfAnotherDatDecides checks its keys).
    listed = listed.filter(QRegularExpression("^(?!images\\.dat\\.weaker\\.)"));
    // The whole file's digests show only for an overdump (verifyJsonOfAnOverdump checks them).
    listed = listed.filter(QRegularExpression("^(?!images\\.wholeFile\\.)"));
    // Sorted because the help and the JSON order their keys differently. Equality then works both
    // ways: no key is written without being documented, and none is documented without being
    // written.
    listed.sort();
    written.sort();
    QCOMPARE(listed, written);

    // An existing report is not replaced without --force, and nothing is
    // dumped; nor may the report take the image's own name.
    const QByteArray kept = read_file(reportFile);
    // A name that does not exist yet. If the refusal came after the dump had begun, this file
    // would be there when the test looks for it.
    const QString second = device.path("second.ws");
    Run refused = cli(device.mount(), {"dump", second, "--report", reportFile});
    EXPECT_STATUS(refused, 1);
    QVERIFY2(refused.err.contains(reportFile + " already exists: give --force"), qPrintable(refused.err));
    QVERIFY(!QFile::exists(second));
    QVERIFY(read_file(reportFile) == kept);
    // Status 2 here, not the 1 of an existing report, because the report and the image are the
    // same path. The bytes are compared afterwards, since opening the report for writing would
    // already have emptied the image.
    refused = cli(QString(), {"verify", dump, "--report", dump});
    EXPECT_STATUS(refused, 2);
    QVERIFY(read_file(dump) == rom);
}

QTEST_GUILESS_MAIN(CliDatTest)
#include "test_cli_dat.moc"
