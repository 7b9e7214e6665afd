// DAT files of both formats, as users find them, written by the tests for
// generated images: matches, bad dumps, a CRC match with a hash mismatch,
// no match, and malformed files that must give their name and line; which
// hash confirms an entry.
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <zlib.h>

#include "dat/dat_entry.h"
#include "dat/dat_index.h"
#include "dat/dat_match_text.h"

namespace {

// The three hash strings are lower-case hex, as QByteArray::toHex() gives them. The DAT texts
// below change the case where a test needs it.
struct Image {
    QByteArray bytes;
    quint32 crc;
    QString md5, sha1, sha256;
};

// The initializer follows the member order of ImageKeys: size in bytes, CRC32, MD5, SHA-1,
// SHA-256. The lambda withSha1 further down relies on the same order and leaves the two hashes it
// does not use empty.
ImageKeys keys(const Image &i)
{
    return {i.bytes.size(), i.crc, i.md5, i.sha1, i.sha256};
}

// Deterministic content, so each run gives the same hashes. With an odd seed, b * seed alone would
// repeat every 256 bytes; b / 509 shifts the pattern by one every 509 bytes. For seed 7, byte 509
// is (3563 + 1) & 0xFF = 236.
Image image(int size, int seed)
{
    Image i;
    i.bytes.resize(size);
    for (int b = 0; b < size; ++b)
        i.bytes[b] = char((b * seed + b / 509) & 0xFF);
    // zlib takes 0 as the starting value of a new CRC and returns an unsigned long, which may be
    // 64 bits wide, hence the cast to 32 bits.
    i.crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(i.bytes.constData()), uInt(size)));
    i.md5 = QCryptographicHash::hash(i.bytes, QCryptographicHash::Md5).toHex();
    i.sha1 = QCryptographicHash::hash(i.bytes, QCryptographicHash::Sha1).toHex();
    i.sha256 = QCryptographicHash::hash(i.bytes, QCryptographicHash::Sha256).toHex();
    return i;
}

QString crcText(quint32 crc, bool upper)
{
    // QString::number() drops leading zeros, so the text is padded to eight digits: 0x1a2b becomes
    // "00001a2b".
    const QString t = QString::number(crc, 16).rightJustified(8, '0');
    return upper ? t.toUpper() : t;
}

// A hash in mixed case, as some tools write them.
QString mixedCase(const QString &hash)
{
    QString s = hash;
    // Upper-cases each second character starting with the first: "abcd" becomes "AbCd". Digits
    // stay as they are, so the value of the hash is unchanged.
    for (int i = 0; i < s.size(); i += 2)
        s[i] = s[i].toUpper();
    return s;
}

// Returns the path of the new file, or an empty string when it cannot be opened or written. The
// QFile closes when the function returns, so the content is flushed before a caller reads it.
QString write(const QTemporaryDir &dir, const QString &name, const QString &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content.toUtf8()) < 0)
        return QString();
    return path;
}

// Listed in both DATs with all its hashes right. Built once, at the first call, and the reference
// stays valid for the whole run; the three functions after it work the same way.
const Image &good()
{
    static const Image i = image(524288, 7);
    return i;
}
// Listed with size and CRC32 only and marked as a bad dump, so there is no hash that could confirm
// it.
const Image &bad()
{
    static const Image i = image(262144, 13);
    return i;
}
const Image &twin()
{
    static const Image i = image(131072, 29);
    return i;
}  // listed with a wrong SHA-256
// Listed in neither DAT. It has the size of twin(), so a lookup that went by size alone would
// wrongly find Gamma.
const Image &unknown()
{
    static const Image i = image(131072, 31);
    return i;
}

// A hash that is not the image's.
QString other(const QString &hash)
{
    QString s = hash;
    // One changed digit is enough, and the result keeps its length and stays hex. The entry
    // therefore passes the format checks and fails only when it is compared with the image. The
    // hash must not be empty.
    s[0] = s[0] == '0' ? '1' : '0';
    return s;
}

QString xmlDat()
{
    // Each arg() call fills the lowest-numbered markers still left, so the order of the calls
    // matters, not the place of a marker in the text: %1 and %2 are good()'s SHA-1 and CRC32, %3
    // its size, %4 and %5 belong to bad(), %6 to %8 to twin(), and the last call also fills %9 to
    // %11. The attributes of the first rom are out of their usual order, and the release element
    // has a name that must not replace the game's.
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n"
               "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
               "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
               "<datafile>\n"
               "  <header><name>Bandai - WonderSwan Color</name><description>WSC set</description>"
               "<version>20240101-000000</version><homepage>x</homepage></header>\n"
               "  <game name=\"Alpha &amp; Omega (Japan)\" id=\"0001\">\n"
               "    <description>Alpha</description><release name=\"x\" region=\"JPN\"/>\n"
               "    <rom sha1=\"%1\" crc=\"%2\" name=\"Alpha.wsc\" size=\"%3\" md5=\"%9\" sha256=\"%10\" "
               "status=\"verified\"/>\n"
               "  </game>\n"
               "  <game name=\"Beta (Japan)\"><rom name=\"Beta.ws\" size=\"%4\" crc=\"%5\" status=\"baddump\"/></game>\n"
               "  <game name=\"Gamma\"><rom name=\"Gamma.ws\" size=\"%6\" crc=\"%7\" sha1=\"%8\" sha256=\"%11\"/>"
               "</game>\n"
               "  <game name=\"Lost\"><rom name=\"Lost.ws\" status=\"nodump\"/></game>\n"
               "</datafile>\n")
        .arg(mixedCase(good().sha1), crcText(good().crc, true))
        .arg(good().bytes.size())
        .arg(bad().bytes.size())
        .arg(crcText(bad().crc, false))
        .arg(twin().bytes.size())
        .arg(crcText(twin().crc, true), twin().sha1, good().md5, mixedCase(good().sha256), other(twin().sha256));
}

QString textDat()
{
    // The same three images as in xmlDat(), with the case of each CRC32 swapped, so both cases are
    // read for each. Parentheses, brackets and quotes inside strings must not open or close a
    // block, and the resource block at the end must not count as a ROM. The markers are numbered
    // differently here: %3 is good()'s SHA-1 and %9 its MD5.
    return QStringLiteral(
               "clrmamepro (\n"
               "\tname \"Bandai - WonderSwan Color\"\n"
               "\tdescription \"WSC (Parent-Clone)\"\n"
               "\tversion 20240101\n"
               ")\n"
               "\n"
               "game (\n"
               "\tname \"Alpha & Omega (Japan) (Rev 1) [!] =x= 'q'\"\n"
               "\tregion \"Japan\"\n"
               "\treleaseyear \"2001\"\n"
               "\trom ( name \"Alpha (Japan).wsc\" size %1 crc %2 md5 %9 sha1 %3 sha256 %10 serial \"SWJ-(1)\" )\n"
               ")\n"
               "game ( name \"Beta\" rom ( name \"Beta.ws\" size %4 crc %5 flags baddump ) )\n"
               "game ( name \"Gamma\" rom ( name \"Gamma.ws\" size %6 crc %7 sha1 %8 sha256 %11 ) )\n"
               "resource ( name \"bios\" )\n")
        .arg(good().bytes.size())
        .arg(crcText(good().crc, false), mixedCase(good().sha1))
        .arg(bad().bytes.size())
        .arg(crcText(bad().crc, true))
        .arg(twin().bytes.size())
        .arg(crcText(twin().crc, false), twin().sha1, mixedCase(good().md5), good().sha256, other(twin().sha256));
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once per row.
class DatReaderTest : public QObject
{
    Q_OBJECT
private slots:
    void bothFormatsMatch_data();
    void bothFormatsMatch();
    void malformedFilesSayWhereAndAreSkipped_data();
    void malformedFilesSayWhereAndAreSkipped();
    void linesSayWhatAnImageIs();
    void strongestHashDecides_data();
    void strongestHashDecides();
    void strongestHashDecidesAcrossDats_data();
    void strongestHashDecidesAcrossDats();
    void tooLargeADatIsNotRead();
};

void DatReaderTest::bothFormatsMatch_data()
{
    // The column types must be the ones QFETCH names in the test, or the fetch fails. The format
    // is passed as an int so that the enum need not be registered as a metatype.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("alphaName");
    // The file name says nothing: the content decides.
    QTest::newRow("Logiqx XML") << "wsc.dat" << xmlDat() << int(DatFile::LogiqxXml) << "Alpha & Omega (Japan)";
    QTest::newRow("clrmamepro text") << "wsc.xml" << textDat() << int(DatFile::ClrMameProText)
                                     << "Alpha & Omega (Japan) (Rev 1) [!] =x= 'q'";
}

void DatReaderTest::bothFormatsMatch()
{
    QFETCH(QString, fileName);
    QFETCH(QString, content);
    QFETCH(int, format);
    QFETCH(QString, alphaName);
    // Must outlive each use of the path: the directory and its files are deleted when it goes out
    // of scope.
    QTemporaryDir dir;
    const QString path = write(dir, fileName, content);
    DatFile dat;
    QString error;
    QVERIFY2(read_dat_file(path, dat, error), qPrintable(error));
    QCOMPARE(int(dat.format), format);
    QCOMPARE(dat.name, QString("Bandai - WonderSwan Color"));
    // Only the beginning is compared, since the XML version goes on with "-000000" and the text
    // version does not.
    QVERIFY(dat.version.startsWith("20240101"));
    QCOMPARE(dat.roms.size(), 3);  // the entry without a dump is not one

    DatIndex index;
    index.add(dat);
    DatMatch m = index.find(keys(good()));
    QCOMPARE(m.kind, DatMatch::Match);
    // The entry gives all three hashes and the strongest is reported. In the XML its SHA-256 is in
    // mixed case, so this also needs a comparison that ignores case.
    QCOMPARE(m.hash, DatHash::Sha256);
    QCOMPARE(m.rom->game, alphaName);
    QCOMPARE(m.dat->path, path);
    QVERIFY(!m.rom->badDump());

    m = index.find(keys(bad()));  // the DAT gives no hash for it
    QCOMPARE(m.kind, DatMatch::Match);
    QCOMPARE(m.hash, DatHash::Crc32);
    QVERIFY(m.rom->badDump());
    // A bad dump is still a match, so that it can be named, but it does not vouch for the image.
    QVERIFY(!m.vouches());

    // Its SHA-1 agrees, its SHA-256 does not.
    m = index.find(keys(twin()));
    QCOMPARE(m.kind, DatMatch::HashMismatch);
    QCOMPARE(m.hash, DatHash::Sha256);
    // The entry is set on a mismatch too, so a message can say which dump the image was taken for.
    QCOMPARE(m.rom->game, QString("Gamma"));

    QCOMPARE(index.find(keys(unknown())).kind, DatMatch::NoMatch);
    // Size and CRC go together.
    ImageKeys doubled = keys(good());
    // All hashes still agree here and only the size is wrong, yet nothing may be found: a hash is
    // no way round the size.
    doubled.size *= 2;
    QCOMPARE(index.find(doubled).kind, DatMatch::NoMatch);
}

void DatReaderTest::malformedFilesSayWhereAndAreSkipped_data()
{
    // Lines count from 1. An empty "what" is contained in any message, so those rows check only
    // the file name and the line.
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("what");
    QTest::newRow("XML cut off")
        << "<?xml version=\"1.0\"?>\n<datafile>\n<game name=\"a\">\n<rom name=\"a\" size=\"1\"\n"
        << 5 << "";  // where the document ends
    QTest::newRow("XML tags crossed") << "<datafile>\n<game name=\"a\">\n</datafile>\n</game>\n" << 3 << "";
    // "12k" must be refused as a whole, not read as 12 up to the first letter.
    QTest::newRow("XML size not a number")
        << "<datafile>\n<game name=\"a\">\n<rom name=\"a.ws\" size=\"12k\" crc=\"00000000\"/>\n</game>\n</datafile>\n"
        << 3 << "the size \"12k\" of \"a.ws\" is not a number";
    QTest::newRow("XML of something else") << "<html>\n</html>\n" << 1 << "not a <datafile>";
    // The line expected is the one where the string opens, not the end of the file, where the
    // missing quote is noticed.
    QTest::newRow("text string not closed")
        << "clrmamepro ( name \"x\" )\ngame (\nname \"open\nrom ( name a size 1 crc 0 )\n)\n"
        << 3 << "not closed";
    QTest::newRow("text block not closed") << "game (\n name \"a\"\n rom ( name a size 1 crc 0 )\n"
                                           << 4 << "ends inside a block";
    // The value has the right eight characters, so a check of the length alone would let it
    // through.
    QTest::newRow("text CRC not hex") << "game (\n name \"a\"\n rom ( name a.ws size 1 crc 12345xyz )\n)\n"
                                      << 3 << "is not a CRC32";
    QTest::newRow("text SHA-1 too short") << "game ( name \"a\"\n rom ( name a.ws size 1 crc 0 sha1 abc ) )\n"
                                          << 2 << "is not a SHA-1";
    // Forty hex digits make a well-formed SHA-1 but not an MD5, which has 32: each field has to be
    // checked against its own length.
    QTest::newRow("text MD5 of a SHA-1's length")
        << "game ( name \"a\"\n rom ( name a.ws size 1 crc 0 md5 " + QString(40, 'a') + " ) )\n"
        << 2 << "is not an MD5";
    // The opposite case: the length of 64 is right, but "g" is not a hex digit.
    QTest::newRow("XML SHA-256 not hex")
        << "<datafile>\n<game name=\"a\">\n<rom name=\"a.ws\" size=\"1\" crc=\"0\" sha256=\"" + QString(64, 'g')
               + "\"/>\n</game>\n</datafile>\n"
        << 3 << "is not a SHA-256";
    QTest::newRow("text nested without end")
        << "game ( name a\n" + QString("x ( ").repeated(100000) << 2 << "nest too deep";
    QTest::newRow("binary") << QString::fromLatin1("\x01\x02(\x03))\n") << 1 << "";
}

void DatReaderTest::malformedFilesSayWhereAndAreSkipped()
{
    QFETCH(QString, content);
    QFETCH(int, line);
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString broken = write(dir, "broken.dat", content);
    DatFile dat;
    QString error;
    QVERIFY(!read_dat_file(broken, dat, error));
    // The message starts with path, line and a colon, such as "/tmp/x/broken.dat:3: ".
    QVERIFY2(error.startsWith(QString("%1:%2: ").arg(broken).arg(line)), qPrintable(error));
    QVERIFY2(error.contains(what), qPrintable(error));

    // Skipped beside a good one, which still loads.
    DatIndex index;
    QStringList errors;
    // The broken file comes first and the missing one last, so neither may stop the loading: one
    // DAT is counted and two errors are collected.
    index.load({broken, write(dir, "good.dat", xmlDat()), dir.filePath("missing.dat")}, errors);
    QCOMPARE(index.datCount(), 1);
    QCOMPARE(errors.size(), 2);
    QCOMPARE(index.find(keys(good())).kind, DatMatch::Match);
}

// The lines both front ends show; a name from the DAT cannot break the line.
void DatReaderTest::linesSayWhatAnImageIs()
{
    DatFile dat;
    // Nothing is read from this path. It is there because the lines show its file name, without
    // the directory.
    dat.path = "/x/wsc.dat";
    QString error;
    // The fields are text, as a DAT has them: game, ROM name, size, CRC32, SHA-1, status, MD5,
    // SHA-256. A CRC32 may be shorter than eight digits. The line break and U+0085 in the name
    // must come out escaped, byte by byte of their UTF-8 form: \x0a and \xc2\x85.
    QVERIFY(add_dat_rom({QString::fromUtf8("Alpha\n(Japan)\u0085"), "a.ws", "131072", "1", "", "verified", "", ""}, dat,
                        error));
    QVERIFY(add_dat_rom({"Beta", "b.ws", "131072", "2", "", "baddump", "", ""}, dat, error));
    QVERIFY(add_dat_rom({"Gamma", "c.ws", "131072", "3", good().sha1, "", "", ""}, dat, error));
    DatIndex index;
    index.add(dat);
    // An image of which only size, CRC32 and SHA-1 are known. The CRC32 selects the entry: 1 is
    // Alpha, 2 Beta, 3 Gamma, and 4 is in no entry.
    const auto withSha1 = [](quint32 crc, const QString &sha1) { return ImageKeys{131072, crc, "", sha1, ""}; };
    const QString wrong(40, '0');
    // Alpha lists no SHA-1, so the image's own has nothing to contradict. The line says that only
    // the CRC32 was compared.
    QCOMPARE(dat_match_line(index.find(withSha1(1, wrong))),
             QString("DAT: \"Alpha\\x0a(Japan)\\xc2\\x85\" in wsc.dat (status: verified) (CRC32 only)"));
    QVERIFY(dat_match_line(index.find(withSha1(2, wrong))).contains("BAD DUMP"));
    QCOMPARE(dat_match_line(index.find(withSha1(3, wrong))),
             QString("DAT: MISMATCH: the size and CRC32 of \"Gamma\" in wsc.dat agree, but its SHA-1 does not: not the "
                     "known dump"));
    QVERIFY(dat_match_line(index.find(withSha1(4, wrong))).startsWith("DAT: no match"));
    // With no status and an agreeing hash, the line ends after the file name, without any note in
    // parentheses.
    QCOMPARE(dat_match_line(index.find(withSha1(3, good().sha1))), QString("DAT: \"Gamma\" in wsc.dat"));

    // The shipped translations have these lines, under the context the window uses too.
    QTranslator japanese;
    QVERIFY(japanese.load(CARTKIT_QM_DIR "/cartkit_jpn.qm"));
    QVERIFY(QCoreApplication::installTranslator(&japanese));
    // The text is made while the translator is installed. It is removed before the check because a
    // failing QVERIFY2 leaves the function at once.
    const QString line = dat_match_line(index.find(withSha1(3, good().sha1)));
    QCoreApplication::removeTranslator(&japanese);
    // The names from the DAT must survive translation, while the English " in " must be gone; if
    // it is still there, the translation was not found.
    QVERIFY2(line.contains("Gamma") && line.contains("wsc.dat") && !line.contains(" in "), qPrintable(line));
}

// Which hashes an entry gives, and which of them agree with the image
// ("=" agrees, "x" disagrees, "-" not given), in the order SHA-256, SHA-1, MD5.
void DatReaderTest::strongestHashDecides_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("hash");
    const int match = DatMatch::Match, mismatch = DatMatch::HashMismatch;
    // Crc32 as the deciding hash means that no real hash was compared.
    QTest::newRow("no hash") << "---" << match << int(DatHash::Crc32);
    QTest::newRow("MD5 alone") << "--=" << match << int(DatHash::Md5);
    QTest::newRow("SHA-1 and MD5") << "-==" << match << int(DatHash::Sha1);
    QTest::newRow("SHA-256 alone") << "=--" << match << int(DatHash::Sha256);
    QTest::newRow("all three") << "===" << match << int(DatHash::Sha256);
    QTest::newRow("MD5 wrong alone") << "--x" << mismatch << int(DatHash::Md5);
    QTest::newRow("SHA-256 wrong, SHA-1 right") << "x=-" << mismatch << int(DatHash::Sha256);
    // On a mismatch the hash reported is the one that disagrees, however many weaker ones agree.
    QTest::newRow("SHA-256 wrong, the rest right") << "x==" << mismatch << int(DatHash::Sha256);
    // A weaker hash that disagrees still says the DAT and the image differ.
    QTest::newRow("SHA-256 right, MD5 wrong") << "=-x" << mismatch << int(DatHash::Md5);
}

void DatReaderTest::strongestHashDecides()
{
    QFETCH(QString, entry);
    QFETCH(int, kind);
    QFETCH(int, hash);
    const Image &i = twin();
    // Turns one character of the notation into a field of the entry: the true hash, the hash with
    // its first digit changed, or an empty string for a hash that is not given.
    const auto listed = [&](QChar how, const QString &hash) {
        return how == '=' ? hash : how == 'x' ? other(hash) : "";
    };
    DatFile dat;
    QString error;
    // The notation runs from strongest to weakest, but the fields run SHA-1, status, MD5, SHA-256,
    // hence the indexes 1, 2, 0.
    QVERIFY(add_dat_rom({"Twin", "t.ws", QString::number(i.bytes.size()), crcText(i.crc, false),
                         listed(entry[1], i.sha1), "", listed(entry[2], i.md5), listed(entry[0], i.sha256)},
                        dat, error));
    DatIndex index;
    index.add(dat);
    const DatMatch m = index.find(keys(i));
    QCOMPARE(int(m.kind), kind);
    QCOMPARE(int(m.hash), hash);
    QCOMPARE(m.rom->name, QString("t.ws"));
    // No entry here is marked as a bad dump, so each match vouches, even the one by CRC32 alone.
    QCOMPARE(m.vouches(), kind == DatMatch::Match);
}

// Two DATs, one entry each for the same image, in the notation above; the
// entry that decides, and the weaker one that agrees when a stronger hash
// disagrees.
void DatReaderTest::strongestHashDecidesAcrossDats_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("hash");
    QTest::addColumn<QString>("decider");  // the DAT of the entry in rom
    QTest::addColumn<QString>("weaker");   // the DAT of the weaker entry that agrees; empty: none
    QTest::addColumn<int>("weakerHash");
    const int match = DatMatch::Match, mismatch = DatMatch::HashMismatch;
    // Only fills the column where no weaker entry is expected; the test does not compare it then.
    const int none = int(DatHash::Crc32);
    QTest::newRow("CRC32 alone agrees, SHA-1 disagrees") << "---"
                                                         << "-x-" << mismatch << int(DatHash::Sha1) << "b"
                                                         << "a" << int(DatHash::Crc32);
    // The row before with the two DATs swapped: the result must not depend on the order in which
    // they were added.
    QTest::newRow("SHA-1 disagrees, CRC32 alone agrees") << "-x-"
                                                         << "---" << mismatch << int(DatHash::Sha1) << "a"
                                                         << "b" << int(DatHash::Crc32);
    QTest::newRow("MD5 agrees, SHA-256 disagrees") << "--="
                                                   << "x--" << mismatch << int(DatHash::Sha256) << "b"
                                                   << "a" << int(DatHash::Md5);
    // Across DATs the strongest comparison wins, so an MD5 that disagrees in another DAT does not
    // spoil the match. Within one entry it would, as the row "SHA-256 right, MD5 wrong" above
    // shows.
    QTest::newRow("SHA-1 agrees, MD5 disagrees") << "-=-"
                                                 << "--x" << match << int(DatHash::Sha1) << "a"
                                                 << "" << none;
    // Two dumps that share a CRC32: the image is the one whose SHA-1 agrees.
    QTest::newRow("SHA-1 disagrees, SHA-1 agrees") << "-x-"
                                                   << "-=-" << match << int(DatHash::Sha1) << "b"
                                                   << "" << none;
    QTest::newRow("CRC32 alone, then SHA-256 agrees") << "---"
                                                      << "=--" << match << int(DatHash::Sha256) << "b"
                                                      << "" << none;
    // The stronger disagreement decides, and no weaker entry is reported because the other one
    // does not agree either.
    QTest::newRow("both disagree") << "--x"
                                   << "x--" << mismatch << int(DatHash::Sha256) << "b"
                                   << "" << none;
}

void DatReaderTest::strongestHashDecidesAcrossDats()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, kind);
    QFETCH(int, hash);
    QFETCH(QString, decider);
    QFETCH(QString, weaker);
    QFETCH(int, weakerHash);
    const Image &i = twin();
    const auto listed = [&](QChar how, const QString &hash) {
        return how == '=' ? hash : how == 'x' ? other(hash) : "";
    };
    DatIndex index;
    // The names "a" and "b" serve as the paths that the decider and weaker columns refer to; no
    // file is opened.
    for (const auto &[name, entry] : {std::pair<QString, QString>{"a", first}, {"b", second}}) {
        DatFile dat;
        dat.path = name;
        QString error;
        QVERIFY(add_dat_rom({"Twin", "t.ws", QString::number(i.bytes.size()), crcText(i.crc, false),
                             listed(entry[1], i.sha1), "", listed(entry[2], i.md5), listed(entry[0], i.sha256)},
                            dat, error));
        index.add(dat);
    }
    // Both DatFile objects are gone by now, so the pointers in the match have to lead to entries
    // that the index itself holds.
    const DatMatch m = index.find(keys(i));
    QCOMPARE(int(m.kind), kind);
    QCOMPARE(int(m.hash), hash);
    QCOMPARE(m.dat->path, decider);
    QCOMPARE(m.weakerDat ? m.weakerDat->path : QString(), weaker);
    // The weaker entry and its DAT are set together or not at all.
    QCOMPARE(m.weakerRom != nullptr, !weaker.isEmpty());
    if (m.weakerRom)
        QCOMPARE(int(m.weakerHash), weakerHash);
    QCOMPARE(m.vouches(), kind == DatMatch::Match);
}

// Refused by its size, before a byte of it is parsed; the limit itself is read.
void DatReaderTest::tooLargeADatIsNotRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.dat");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(LARGEST_DAT_BYTES + 1));  // sparse: nothing is written
    // The file is resized again below while closed, which QFile::resize() can do by file name.
    f.close();
    DatFile dat;
    QString error;
    QVERIFY(!read_dat_file(path, dat, error));
    // The limit is written out as 64 * 1024 * 1024 = 67108864, so this text has to change along
    // with LARGEST_DAT_BYTES. The message has no line number, since no line was read.
    QCOMPARE(error, path + ": 67108865 bytes, larger than a DAT may be (67108864 bytes): not read");

    // Exactly the limit must pass the size check. The read fails either way, so only the message
    // tells a refusal by size from a failed parse.
    QVERIFY(f.resize(LARGEST_DAT_BYTES));
    QVERIFY(!read_dat_file(path, dat, error));  // zeros are no DAT, but they were parsed
    QVERIFY2(!error.contains("larger than a DAT may be"), qPrintable(error));
}

// Runs the tests under a QCoreApplication without a GUI, which is also what installTranslator()
// above needs. The .moc file has to be included here because the Q_OBJECT class is declared in a
// source file, not in a header.
QTEST_GUILESS_MAIN(DatReaderTest)
#include "test_dat_reader.moc"
