// The session log: the console's lines in a day file of the per-user state
// folder, the days kept, a log that cannot be written, and where the About
// page says it is.
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "private_user_folders.h"
#include "run_program.h"
#include "test_files.h"
#include "ui/console_view.h"
#include "ui/session_log.h"
#include "ui/tab_about.h"
#include "ui/tab_wsc.h"

namespace {

const QString kStartLine = "Kovra Driver Series for WS/WSC 1.0 started.";
// Expected in the log after the result of print_error, but not among the lines that console_lines
// finds.
const QString kRule = "----------------------------------------";

// A file that does not exist yet gives an empty list, so a test can poll with this. Line ends are
// made alike for Windows, and the final newline adds no entry.
QStringList lines_of(const QString &path)
{
    QString text = QString::fromUtf8(read_file(path));
    text.replace("\r\n", "\n");
    return text.split('\n', Qt::SkipEmptyParts);
}

// Leaves out blocks that hold only white space, but gives the others untrimmed.
QStringList console_lines(const ConsoleView *console)
{
    QStringList lines;
    for (QTextBlock b = console->document()->begin(); b.isValid(); b = b.next())
        if (!b.text().trimmed().isEmpty())
            lines << b.text();
    return lines;
}

}  // namespace

class SessionLogTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before each test function and each data row, so every one starts with empty
    // log folders and no device set from outside.
    void init()
    {
        qunsetenv("CARTKIT_DEVICE");
        folders = std::make_unique<PrivateUserFolders>();
    }

    // Each line as the console shows it, stamped, written through while the
    // window is still open.
    void consoleLinesGoToTheDayFile()
    {
        TabWSC page;
        // A fixed clock makes both the file's name and the stamps known: cartkit-2026-03-14.log
        // and 09:05:07.
        const QDateTime now(QDate(2026, 3, 14), QTime(9, 5, 7));
        // The log is attached after the page was made, yet the start line is expected in it: lines
        // shown earlier must be carried over.
        page.console->keepLinesIn(std::make_unique<SessionLog>(SessionLog::folder(), [&] { return now; }));
        page.info("a <b>bold</b> line");
        // Literal text keeps its tags, where info takes them as markup. The newline makes two log
        // lines, each with a stamp, and the escape character is written as \x1b in the log only.
        page.console->appendLiteral("/tmp/<b>x</b>.ws\nsecond \x1b[31mred");
        page.info("\r\n--Game information--");
        page.print_error(1);

        // An empty line from the leading \r\n of the last info call would show here as a bare
        // stamp.
        QCOMPARE(lines_of(logs() + "/cartkit-2026-03-14.log"),
                 (QStringList{"09:05:07 " + kStartLine, "09:05:07 a bold line", "09:05:07 /tmp/<b>x</b>.ws",
                              "09:05:07 second \\x1b[31mred", "09:05:07 --Game information--", "09:05:07 >Success!",
                              "09:05:07 " + kRule}));
        QCOMPARE(console_lines(page.console), (QStringList{kStartLine, "a bold line", "/tmp/<b>x</b>.ws",
                                                           "second \x1b[31mred", "--Game information--", ">Success!"}));
    }

    // The newest days are kept, today's among them; a line after midnight
    // goes to the new day's file.
    void dayFilesKept()
    {
        QVERIFY(QDir().mkpath(logs()));
        // The day is padded to two digits, so that the names sort by date: 3 gives
        // cartkit-2026-03-03.log.
        for (int day = 1; day <= 9; ++day)
            QVERIFY(write_file(logs() + QString("/cartkit-2026-03-%1.log").arg(day, 2, 10, QChar('0')), "old\n"));
        QVERIFY(write_file(logs() + "/notes.txt", "mine\n"));
        QDateTime now(QDate(2026, 3, 14), QTime(23, 59, 59));

        // The clock reads now by reference, so changing the variable below moves the log to the
        // next day.
        SessionLog log(logs(), [&] { return now; });
        // Making the log already removes old days, before any line is written: of nine files the
        // newest six stay, which leaves room for today's as the seventh. A file with another kind
        // of name is not touched.
        QCOMPARE(QDir(logs()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"cartkit-2026-03-04.log", "cartkit-2026-03-05.log", "cartkit-2026-03-06.log",
                              "cartkit-2026-03-07.log", "cartkit-2026-03-08.log", "cartkit-2026-03-09.log",
                              "notes.txt"}));
        QVERIFY(log.append("before midnight"));
        now = QDateTime(QDate(2026, 3, 15), QTime(0, 0, 1));
        QVERIFY(log.append("after midnight"));
        QCOMPARE(lines_of(logs() + "/cartkit-2026-03-14.log"), QStringList{"23:59:59 before midnight"});
        QCOMPARE(lines_of(logs() + "/cartkit-2026-03-15.log"), QStringList{"00:00:01 after midnight"});
    }

    // The window goes on; the console says it once.
    void unwritableLogIsSaidOnce()
    {
        // A plain file in the folder's place stops the folder from being made even for a user whom
        // permissions would not stop.
        QVERIFY(write_file(folders->stateRoot() + "/cartkit", "a file where the folder would be\n"));
        TabWSC page;
        page.console->keepLinesIn(std::make_unique<SessionLog>(SessionLog::folder()));
        page.info("one");
        page.info("two");

        const QStringList lines = console_lines(page.console);
        // The start line, one complaint and the two messages; a complaint for each failed line
        // would make more.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], kStartLine);
        // Compared only up to the date, since this log runs on the real clock.
        QVERIFY2(lines[1].startsWith("The session log " + QDir::toNativeSeparators(logs() + "/cartkit-")),
                 qPrintable(lines[1]));
        QVERIFY(lines[1].endsWith("the console's lines from here on are not kept in it."));
        QCOMPARE(lines.mid(2), (QStringList{"one", "two"}));
    }

#ifndef Q_OS_WIN
    void folderFollowsXdgState_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QString>("folder");
        QTest::newRow("absolute") << QByteArray("/var/tmp/st") << "/var/tmp/st/cartkit/logs";
        // Invalid where it is not absolute: the default stands.
        QTest::newRow("relative") << QByteArray("st") << QDir::homePath() + "/.local/state/cartkit/logs";
        // A variable that is set but empty counts as unset.
        QTest::newRow("empty") << QByteArray() << QDir::homePath() + "/.local/state/cartkit/logs";
    }

    void folderFollowsXdgState()
    {
        QFETCH(QByteArray, state);
        QFETCH(QString, folder);
        // Replaces the folder that init chose, for this row only; the next init sets its own
        // again.
        qputenv("XDG_STATE_HOME", state);
        QCOMPARE(SessionLog::folder(), folder);
    }
#endif

    void aboutPageSaysWhere()
    {
        TabAbout about(nullptr);
        QCOMPARE(about.sessionLogLabel->text(), "Session log: " + QDir::toNativeSeparators(logs()));
        // The label must be the last item of its group.
        QCOMPARE(about.groupLayout->indexOf(about.sessionLogLabel), about.groupLayout->count() - 1);
    }

    // The program itself keeps its console there, and a kill loses nothing
    // that was shown.
    void linesOutliveAKilledWindow()
    {
#ifdef Q_OS_WIN
        QSKIP("no variable moves another process's per-user folders");
#endif
        QProcess window;
        // This copy includes the XDG folders that init has set, so the started program logs into
        // this test's own folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        window.setProcessEnvironment(env);
        start_program(window, CARTKIT_WINDOW, {});
        // start_program also returns after its last failed attempt, so the start is checked here.
        QVERIFY(window.waitForStarted(30000));
        const QString today = logs() + "/cartkit-" + QDate::currentDate().toString("yyyy-MM-dd") + ".log";
        // The program needs time to show its window and write, so the file is read again until its
        // one line is there.
        QTRY_VERIFY_WITH_TIMEOUT(lines_of(today).size() == 1, 30000);
        // A kill gives the program no chance to flush or close anything, so what is read
        // afterwards had already left it.
        window.kill();
        QVERIFY(wait_for_end(window, 30000));
        const QStringList lines = lines_of(today);
        QCOMPARE(lines.size(), 1);
        // The time is the real one, so only the form of the stamp is checked.
        QVERIFY2(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d " + QRegularExpression::escape(kStartLine) + "$")
                     .match(lines[0])
                     .hasMatch(),
                 qPrintable(lines[0]));
    }

private:
    // Spelled out here rather than asked of SessionLog::folder(), so that a wrong folder there
    // makes the tests fail.
    QString logs() const
    {
        return folders->stateRoot() + "/cartkit/logs";
    }
    // Held by pointer because init replaces it: the new folders are made, and the variables
    // pointed at them, before the old ones are removed.
    std::unique_ptr<PrivateUserFolders> folders;
};

QTEST_MAIN(SessionLogTest)
#include "session_log_test.moc"
