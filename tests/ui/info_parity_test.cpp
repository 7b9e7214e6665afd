// The window's Info tells every fact that cartkit-cli info tells: both run
// against the same emulated cartridge, and each fact the command line prints
// is looked for in the window's console, in the window's words.
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "cart_emu.h"
#include "qtest_start.h"
#include "run_program.h"
#include "test_files.h"
#include "test_images.h"
#include "ui/console_view.h"
#include "ui/tab_wsc.h"

namespace {

// One fact of the command line's output, and the window's line that must
// tell it, as a pattern made from what the command line printed.
struct Fact {
    QString cli;
    std::function<QString(const QRegularExpressionMatch &)> window;
};

QString quoted(const QRegularExpressionMatch &m, int n)
{
    return QRegularExpression::escape(m.captured(n));
}

// A size as the command line prints it ("4 MiB", "512 KiB") in KiB.
QString kib(const QRegularExpressionMatch &m, int n)
{
    const QStringList parts = m.captured(n).split(' ');
    return QString::number(parts[0].toInt() * (parts[1] == "MiB" ? 1024 : 1));
}

const QList<Fact> kFacts = {
    {R"(Flash chip:  (.+) \(maker)", [](auto &m) { return "^FLASH CHIP: " + quoted(m, 1) + "$"; }},
    {R"(maker (0x\w\w), device (0x\w\w))",
     [](auto &m) { return "^FLASH IDS: maker " + quoted(m, 1) + ", device " + quoted(m, 2) + "$"; }},
    {R"(\), (\d+ [MK]iB), (\w+) speed)",
     [](auto &m) { return "^FLASH SIZE: " + kib(m, 1) + "KB\n^FLASH TYPE: " + m.captured(2).toUpper() + " SPEED$"; }},
    {R"(publisher:  (0x\w\w)(?: \((\w+)\))?)",
     [](auto &m) {
         return "^PUBLISHER: " + (m.captured(2).isEmpty() ? "\\?" : quoted(m, 2)) + " \\(" + quoted(m, 1) + "\\)$";
     }},
    {R"(colour:     (yes|no) \((0x\w\w)\))",
     [](auto &m) { return "^COLOUR: " + quoted(m, 1) + " \\(" + quoted(m, 2) + "\\)$"; }},
    {R"(game id:    (0x\w\w))", [](auto &m) { return "^GAME ID: " + quoted(m, 1) + "$"; }},
    {R"(version:    (0x\w\w))", [](auto &m) { return "^VERSION: " + quoted(m, 1) + "$"; }},
    {R"(ROM size:   (\d+ [MK]iB) \(code (0x\w\w)\))",
     [](auto &m) { return "^ROM SIZE: " + kib(m, 1) + "KB$\n^ROM SIZE CODE: " + quoted(m, 2) + "$"; }},
    {R"(save:       (\w+), (\d+) bytes \(code (0x\w\w)\))",
     [](auto &m) {
         const QString kind = m.captured(1) == "EEPROM" ? "EEP" : m.captured(1).toUpper();
         return "^RAM SIZE: " + quoted(m, 2) + "B$\n^RAM TYPE: " + kind + "$\n^SAVE TYPE CODE: " + quoted(m, 3) + "$";
     }},
    {R"(flags:      (0x\w\w))", [](auto &m) { return "^FLAGS: " + quoted(m, 1) + "$"; }},
    {R"(mapper:     (0x\w\w))", [](auto &m) { return "^MAPPER: " + quoted(m, 1) + "$"; }},
    {R"(checksum:   (0x\w{4}))", [](auto &m) { return "^CHECKSUM: " + quoted(m, 1) + " "; }},
    {R"(serial:     (\S+))", [](auto &m) { return "^SERIAL: " + quoted(m, 1) + "$"; }},
    {R"(^(Save chip: .*)$)", [](auto &m) { return "^" + quoted(m, 1) + "$"; }},
};

// A game of banks whose header holds these eight bytes and its checksum.
QByteArray game(int banks, const uint8_t (&header)[8])
{
    QByteArray image(banks * kBank, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i * 13 + 5);
    put_header(image, header);
    return image;
}

QString cliInfo()
{
    QProcess cli;
    start_program(cli, CARTKIT_CLI, {"info"});
    if (!wait_for_end(cli, 60000))
        return QString();
    return QString::fromUtf8(cli.readAllStandardOutput()).replace("\r\n", "\n");
}

}  // namespace

class InfoParityTest : public QObject
{
    Q_OBJECT
private slots:
    void sameFactsAsTheCommandLine_data();
    void sameFactsAsTheCommandLine();
};

void InfoParityTest::sameFactsAsTheCommandLine_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QStringList>("options");  // @image: the image's file
    QTest::addColumn<int>("facts");            // of kFacts, that the command line tells

    // Every byte its own value, so that no line can show another's.
    const uint8_t colourGame[8] = {0x01, 0x01, 0x2B, 0x07, 0x03, 0x02, 0x05, 0x01};
    const uint8_t monoGame[8] = {0x12, 0x00, 0x66, 0x03, 0x02, 0x10, 0x04, 0x00};
    QTest::newRow("colour game with flags and SRAM")
        << game(16, colourGame) << QStringList{"--rom", "@image", "--sram", "32768"} << 11;
    QTest::newRow("mono game with EEPROM") << game(8, monoGame) << QStringList{"--rom", "@image"} << 10;
    QTest::newRow("known flash chip holding a game")
        << game(16, colourGame) << QStringList{"--flash", "0x20:0xCA", "--flash-image", "@image"} << 14;
    QTest::newRow("flash chip not in the table")
        << game(8, monoGame) << QStringList{"--flash",       "0x01:0x22", "--flash-size",  "1048576",
                                            "--flash-class", "0",         "--flash-image", "@image"}
        << 11;
}

void InfoParityTest::sameFactsAsTheCommandLine()
{
    QFETCH(QByteArray, image);
    QFETCH(QStringList, options);
    QFETCH(int, facts);
    QTemporaryDir dir;
    const QString imageFile = dir.filePath("game.ws");
    QVERIFY(write_file(imageFile, image));
    options.replaceInStrings(QRegularExpression("^@image$"), imageFile);
    CartEmu emu(options);
    START(emu);

    const QString cli = cliInfo();
    QVERIFY2(cli.contains("Game header:"), qPrintable(cli));
    TabWSC page;
    page.infoButton->click();
    const QString window = page.console->toPlainText();

    int told = 0;
    for (const Fact &fact : kFacts) {
        auto found = QRegularExpression(fact.cli, QRegularExpression::MultilineOption).globalMatch(cli);
        while (found.hasNext()) {
            const QRegularExpressionMatch m = found.next();
            for (const QString &line : fact.window(m).split('\n'))
                QVERIFY2(QRegularExpression(line, QRegularExpression::MultilineOption).match(window).hasMatch(),
                         qPrintable(QString("%1\nnot in the window as %2:\n%3").arg(m.captured(0), line, window)));
            ++told;
        }
    }
    QCOMPARE(told, facts);
    // Nothing in hex escapes the table above.
    auto hex = QRegularExpression("0x[0-9A-F]+").globalMatch(cli);
    while (hex.hasNext()) {
        const QString value = hex.next().captured(0);
        QVERIFY2(window.contains(value), qPrintable(value + " is not in the window:\n" + window));
    }
    qunsetenv("CARTKIT_DEVICE");
}

QTEST_MAIN(InfoParityTest)
#include "info_parity_test.moc"
