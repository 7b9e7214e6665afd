// The CLI's own pieces: arguments, sizes, progress lines, backup names.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

#include "cli/cli_options.h"
#include "cli/file_checks.h"
#include "cli/progress_display.h"
#include "cli/size_argument.h"

// These tests call the parsers and the progress code directly, without starting the binary or
// needing a device. Most are tables: a _data function lists inputs with the expected result and
// its partner runs one row at a time. The two progress tests without a table replace the clock and
// the output with lambdas, so they take no real time.
class CliUnitsTest : public QObject
{
    Q_OBJECT
private slots:
    void romSizes_data();
    void romSizes();
    void saveSizes_data();
    void saveSizes();
    void commandLines_data();
    void commandLines();
    void progressLines_data();
    void progressLines();
    void progressRedrawsAtMostTenTimesASecond();
    void progressStaysQuietOffTerminal();
};

void CliUnitsTest::romSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("bytes");
    QTest::newRow("auto") << "auto" << true << true << 0;
    // Names count megabits: 4 x 1048576 / 8 = 524288 bytes. Case and a space before the unit do
    // not matter, as the next two rows show.
    QTest::newRow("4Mb") << "4Mb" << true << false << 524288;
    QTest::newRow("catalogue label") << "128 Mb" << true << false << 16777216;
    QTest::newRow("lower case") << "16mb" << true << false << 2097152;
    // Three banks of 65536 bytes. A plain number has to be a whole number of banks, which is why
    // 100000 is refused below.
    QTest::newRow("bytes") << "196608" << true << false << 196608;
    QTest::newRow("hex bytes") << "0x10000" << true << false << 65536;
    QTest::newRow("part of a bank") << "100000" << false << false << 0;
    QTest::newRow("zero") << "0" << false << false << 0;
    // 16777216 + 65536: still whole banks, so only the upper limit can refuse it. The negative row
    // is a multiple of a bank for the same reason.
    QTest::newRow("above 16 MiB") << "16842752" << false << false << 0;
    QTest::newRow("negative") << "-65536" << false << false << 0;
    // 3 megabits would be six whole banks, so it is the name that is refused here, not the size.
    QTest::newRow("unknown name") << "3Mb" << false << false << 0;
}

void CliUnitsTest::romSizes()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(bool, automatic);
    QFETCH(int, bytes);
    const SizeArgument s = parse_rom_size(text);
    QCOMPARE(s.ok, ok);
    // An error text must be there exactly when parsing failed.
    QCOMPARE(s.error.isEmpty(), ok);
    // The other fields are not compared after a failure; the false and 0 in those rows only fill
    // the columns.
    if (ok) {
        QCOMPARE(s.automatic, automatic);
        QCOMPARE(s.bytes, bytes);
    }
}

void CliUnitsTest::saveSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("bytes");
    QTest::newRow("auto") << "auto" << true << 0;
    QTest::newRow("one piece") << "8192" << true << 8192;
    // Below one bank any size goes, unlike for a ROM. From there on only whole banks are taken, so
    // 65537 fails, and the limit is 524288: one more bank, 589824, is too much.
    QTest::newRow("odd size below a bank") << "1000" << true << 1000;
    QTest::newRow("two banks") << "131072" << true << 131072;
    QTest::newRow("a bank and a bit") << "65537" << false << 0;
    QTest::newRow("the largest save") << "524288" << true << 524288;
    QTest::newRow("a bank above the largest save") << "589824" << false << 0;
    QTest::newRow("the largest ROM is no save") << "16777216" << false << 0;
    QTest::newRow("names are for ROMs") << "4Mb" << false << 0;
}

void CliUnitsTest::saveSizes()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, bytes);
    const SizeArgument s = parse_save_size(text);
    QCOMPARE(s.ok, ok);
    // For auto the size is still to be found, so bytes says nothing and is not compared.
    if (ok && !s.automatic)
        QCOMPARE(s.bytes, bytes);
}

void CliUnitsTest::commandLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("kind");
    // The empty last field still leaves its separator, hence the "|" at the end of rows without
    // flags. For Help and Version the text is not looked at.
    QTest::addColumn<QString>("summary");  // command|files|size|flags, or part of the error
    // Plain ints, because the column was declared as int and QtTest checks the type of each value
    // in a row.
    const int run = ParsedCommandLine::Run, usage = ParsedCommandLine::UsageError;
    QTest::newRow("dump with size") << QStringList{"dump", "a.ws", "--size", "8Mb"} << run << "dump|a.ws|8Mb|";
    // The flags appear in the order in which commandLines() tests them, not as typed: --device
    // comes first here but last in the summary.
    QTest::newRow("options before the command")
        << QStringList{"--device", "/mnt/x", "-q", "info", "--json"} << run << "info||auto|json quiet device=/mnt/x";
    QTest::newRow("write-save switches") << QStringList{"write-save", "s.sav", "--no-verify", "--no-backup"} << run
                                         << "write-save|s.sav|auto|no-verify no-backup";
    QTest::newRow("flash fast") << QStringList{"flash", "g.wsc", "--fast"} << run << "flash|g.wsc|auto|fast";
    QTest::newRow("bundled short options") << QStringList{"dump", "a.ws", "-qf"} << run << "dump|a.ws|auto|quiet force";
    QTest::newRow("write-save forced") << QStringList{"write-save", "s.sav", "-f"} << run
                                       << "write-save|s.sav|auto|force";
    QTest::newRow("standard output") << QStringList{"read-save", "-"} << run << "read-save|-|auto|";
    // dump without a FILE is a usage error, as a row below shows, but --help is answered before
    // that is checked.
    QTest::newRow("help wins") << QStringList{"dump", "--help"} << int(ParsedCommandLine::Help) << "";
    QTest::newRow("version") << QStringList{"--version"} << int(ParsedCommandLine::Version) << "";
    QTest::newRow("no command") << QStringList{} << usage << "No command";
    QTest::newRow("unknown command") << QStringList{"erase"} << usage << "Unknown command 'erase'";
    QTest::newRow("missing file") << QStringList{"dump"} << usage << "needs a FILE";
    QTest::newRow("extra argument") << QStringList{"info", "x"} << usage << "Unexpected argument 'x'";
    QTest::newRow("option of another command") << QStringList{"info", "--size", "4Mb"} << usage << "takes no --size";
    QTest::newRow("fast is for flash") << QStringList{"write-save", "s.sav", "--fast"} << usage << "takes no --fast";
    QTest::newRow("unknown option") << QStringList{"info", "--bogus"} << usage << "bogus";
    QTest::newRow("size without value") << QStringList{"dump", "a.ws", "--size"} << usage << "size";
    QTest::newRow("verify several") << QStringList{"verify", "a.ws", "b.ws", "--json"} << run
                                    << "verify|a.ws,b.ws|auto|json";
    // The two words of a group's command are joined by a space into one command name, which is
    // also how the error messages give it.
    QTest::newRow("a command of a group")
        << QStringList{"-q", "dat", "add", "x.dat", "y.xml", "-f"} << run << "dat add|x.dat,y.xml|auto|quiet force";
    QTest::newRow("group with its options") << QStringList{"dat", "list", "--json"} << run << "dat list||auto|json";
    QTest::newRow("a group alone") << QStringList{"dat"} << usage << "'dat' needs one of: add, list, remove.";
    QTest::newRow("unknown in a group") << QStringList{"dat", "show"} << usage << "Unknown command 'dat show'";
    QTest::newRow("one NAME only") << QStringList{"dat", "remove", "a", "b"} << usage << "Unexpected argument 'b'";
    QTest::newRow("a DIR that may be left out") << QStringList{"backup"} << run << "backup||auto|";
    QTest::newRow("a DIR given") << QStringList{"backup", "/media/x"} << run << "backup|/media/x|auto|";
    QTest::newRow("one DIR only") << QStringList{"backup", "a", "b"} << usage << "Unexpected argument 'b'";
    QTest::newRow("FILE... needs one") << QStringList{"verify"} << usage << "'verify' needs a FILE.";
    QTest::newRow("option of another in the group")
        << QStringList{"dat", "list", "-f"} << usage << "'dat list' takes no --force";
}

void CliUnitsTest::commandLines()
{
    QFETCH(QStringList, args);
    QFETCH(int, kind);
    QFETCH(QString, summary);
    // The program name goes first, as in argv; without it the first real argument would be taken
    // for it.
    const ParsedCommandLine p = parse_command_line(QStringList{"cartkit-cli"} + args);
    QCOMPARE(int(p.kind), kind);
    if (kind == ParsedCommandLine::UsageError) {
        QVERIFY2(p.message.contains(summary), qPrintable(p.message));
    } else if (kind == ParsedCommandLine::Run) {
        const CliOptions &o = p.options;
        QStringList flags;
        if (o.json)
            flags << "json";
        if (o.quiet)
            flags << "quiet";
        // Verifying and keeping a backup are on unless switched off, so these two are listed when
        // false and the others when set.
        if (!o.verify)
            flags << "no-verify";
        if (!o.backup)
            flags << "no-backup";
        if (o.fast)
            flags << "fast";
        if (o.force)
            flags << "force";
        if (!o.device.isEmpty())
            flags << "device=" + o.device;
        // file mirrors the first entry of files. value(0) gives an empty string when the command
        // has no file, so the check holds for info as well.
        QCOMPARE(o.file, o.files.value(0));
        QCOMPARE(QStringList({o.command, o.files.join(','), o.size, flags.join(' ')}).join('|'), summary);
    }
}

void CliUnitsTest::progressLines_data()
{
    QTest::addColumn<long long>("done");
    QTest::addColumn<long long>("total");
    QTest::addColumn<long long>("elapsedMs");
    QTest::addColumn<bool>("counting");
    QTest::addColumn<QString>("line");
    // 1048576 bytes in 2 s make 512 KiB/s, and the 3145728 bytes left take 6 s at that rate.
    QTest::newRow("a quarter in 2 s") << 1048576LL << 4194304LL << 2000LL << true
                                      << "Dumping  25%  512 KiB/s  0:06 left";
    QTest::newRow("nothing measured yet") << 0LL << 4194304LL << 0LL << true << "Dumping   0%  -- KiB/s  --:-- left";
    // 65536 bytes in 20 s are 3.2 KiB/s, shown as 3. The time left comes from the unrounded rate:
    // 16711680 / 3276.8 = 5100 s, or 1:25:00. With the rounded 3 KiB/s it would be 1:30:40.
    QTest::newRow("hours left") << 65536LL << 16777216LL << 20000LL << true << "Dumping   0%  3 KiB/s  1:25:00 left";
    QTest::newRow("done") << 524288LL << 524288LL << 1000LL << true << "Dumping 100%  512 KiB/s  0:00 left";
    // When not counting bytes, only the elapsed time is shown, cut to whole seconds: 12500 ms
    // gives 0:12.
    QTest::newRow("a wait, not bytes") << 12500LL << 80000LL << 12500LL << false << "Dumping  0:12";
}

void CliUnitsTest::progressLines()
{
    QFETCH(long long, done);
    QFETCH(long long, total);
    QFETCH(long long, elapsedMs);
    QFETCH(bool, counting);
    QFETCH(QString, line);
    QCOMPARE(QString::fromStdString(format_progress("Dumping", done, total, elapsedMs, counting)), line);
}

void CliUnitsTest::progressRedrawsAtMostTenTimesASecond()
{
    long long now = 0;
    std::vector<std::string> out;
    // The first argument says that the output is a terminal. The clock lambda reads now by
    // reference, so setting now moves the display's time.
    ProgressDisplay display(
        true, [&](const std::string &s) { out.push_back(s); }, [&] { return now; });
    display.startPhase("Reading", true);
    // 0 draws, 50 and 99 come too soon, 100 draws, 150 is only 50 ms later, 250 draws and 251 is
    // too soon again.
    for (long long t : {0, 50, 99, 100, 150, 250, 251}) {
        now = t;
        display.update(65536 * (t + 1), 65536 * 1000);
    }
    QCOMPARE(int(out.size()), 3);  // at 0, 100 and 250 ms
    // Every redraw returns to the start of the line and erases it (ESC [K), so a shorter text
    // leaves no rest of a longer one. rfind with position 0 tests for a prefix.
    for (const std::string &s : out)
        QVERIFY(s.rfind("\r\x1b[KReading", 0) == 0);

    out.clear();
    display.update(0, 1);  // a phase marker draws nothing
    now = 1000;
    display.printLine("Start checking,please wait");
    // The progress line is erased before the message is printed, so the two do not run together.
    QCOMPARE(out, (std::vector<std::string>{"\r\x1b[K", "Start checking,please wait\n"}));
}

void CliUnitsTest::progressStaysQuietOffTerminal()
{
    long long now = 0;
    std::vector<std::string> out;
    ProgressDisplay display(
        false, [&](const std::string &s) { out.push_back(s); }, [&] { return now; });
    display.startPhase("Dumping", true);
    // The updates are 200 ms apart, far enough to be drawn on a terminal, so the limit on redraws
    // cannot be what keeps them out.
    for (now = 0; now < 1000; now += 200)
        display.update(now * 100, 100000);
    display.printLine("Dump finished, time : 1S");
    display.finish();
    // Only the message arrives, with no escape codes around it, and finish() adds nothing, which
    // keeps redirected output plain text.
    QCOMPARE(out, std::vector<std::string>{"Dump finished, time : 1S\n"});
}

QTEST_GUILESS_MAIN(CliUnitsTest)
#include "test_cli_units.moc"
