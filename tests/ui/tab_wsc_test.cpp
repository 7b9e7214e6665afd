// The workbench page: its start state, display slots, console and wiring.
#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "cart_emu.h"
#include "jobs/read_ram_thread.h"
#include "jobs/read_rom_thread.h"
#include "jobs/write_flash_thread.h"
#include "jobs/write_ram_thread.h"
#include "private_user_folders.h"
#include "qtest_start.h"
#include "ui/console_view.h"
#include "ui/setting_wsc.h"
#include "ui/tab_wsc.h"

namespace {

const QString kStartLine = "Kovra Driver Series for WS/WSC 1.0 started.";

QList<QPushButton *> action_buttons(const TabWSC &page)
{
    return {page.infoButton, page.dumpButton, page.readRamButton, page.flashButton, page.writeRamButton};
}

bool is_idle(const TabWSC &page)
{
    for (QPushButton *b : action_buttons(page))
        if (!b->isEnabled())
            return false;
    return !page.cancelButton->isEnabled();
}

bool is_busy(const TabWSC &page)
{
    for (QPushButton *b : action_buttons(page))
        if (b->isEnabled())
            return false;
    return page.cancelButton->isEnabled();
}

bool bar_at(const QProgressBar *bar, int value, int max)
{
    return bar->minimum() == 0 && bar->maximum() == max && bar->value() == value;
}

bool is_rule(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

// The console's paragraphs as plain text, with the rules marked and the empty
// ones (the separator's markup leaves some around its rule) left out.
QStringList paragraphs(const ConsoleView *console)
{
    QStringList lines;
    for (QTextBlock b = console->document()->begin(); b.isValid(); b = b.next()) {
        if (is_rule(b))
            lines << "<rule>";
        else if (!b.text().trimmed().isEmpty())
            lines << b.text();
    }
    return lines;
}

// Records what the hand-overs ask for and answers as a cancelled dialog.
struct Request {
    QString kind;
    QString caption;
};

class CancellingChooser : public FileChooser
{
public:
    explicit CancellingChooser(QList<Request> *log) : log_(log) {}
    QString saveFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        *log_ << Request{"save", caption};
        return QString();
    }
    QString openFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        *log_ << Request{"open", caption};
        return QString();
    }
    QString folderName(QWidget *, const QString &caption, const QString &) override
    {
        *log_ << Request{"folder", caption};
        return QString();
    }

private:
    QList<Request> *log_;
};

// Answers every file dialog with one name.
class NamingChooser : public FileChooser
{
public:
    explicit NamingChooser(const QString &name) : name_(name) {}
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return name_; }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return name_; }
    QString folderName(QWidget *, const QString &, const QString &) override { return name_; }

private:
    QString name_;
};

QTextBlock first_rule(const ConsoleView *console)
{
    for (QTextBlock b = console->document()->begin(); b.isValid(); b = b.next())
        if (is_rule(b))
            return b;
    return QTextBlock();
}

bool at_bottom(const ConsoleView *console)
{
    const QScrollBar *bar = console->verticalScrollBar();
    return bar->value() == bar->maximum();
}

// What arrives at clock time ms, a phase (JobPhase, or kNoPhase) then a
// progress pair, and the bar's text after it.
constexpr int kNoPhase = -1;
struct BarStep {
    qint64 ms;
    int phase;
    int ile;
    int max;
    QString text;
};

// Goes on as set whatever the hand-over asks.
class GoOnAsker : public QuestionAsker
{
public:
    int ask(QWidget *, const QString &, const QStringList &, int, int) override { return 1; }
};

// Hands a job over at clock time 0 and feeds the pairs. The job's own
// reports stay queued until the steps are done.
void check_bar_text(QPushButton *TabWSC::*button, const QList<BarStep> &steps)
{
    QTemporaryDir dir;
    // The hand-over wants a device before it asks for a file.
    CartEmu emu({"--demo"});
    START(emu);
    QFile image(dir.filePath("empty.ws"));
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.close();

    {
        TabWSC page;
        qint64 now = 0;
        page.setProgressClock([&now] { return now; });
        page.setFileChooser(new NamingChooser(image.fileName()));
        page.setQuestionAsker(new GoOnAsker);
        (page.*button)->click();
        QVERIFY(is_busy(page));
        for (const BarStep &step : steps) {
            now = step.ms;
            if (step.phase != kNoPhase)
                page.showPhase(step.phase);
            page.setProgress(step.ile, step.max);
            QVERIFY(bar_at(page.progressBar, step.ile, step.max));
            QCOMPARE(page.progressBar->text(), step.text);
        }
        page.print_error(1);
        QCOMPARE(page.progressBar->text(), QString("100%"));  // a success stays full
    }                                                         // the page waits for its job
    qunsetenv("CARTKIT_DEVICE");
}

}  // namespace

class TabWSCTest : public QObject
{
    Q_OBJECT

private slots:
#ifdef Q_OS_WIN
    // The folders the hand-overs remember go aside, not into the user's settings.
    void initTestCase()
    {
        put_user_folders_aside();
    }
#endif
    void fresh_page()
    {
        TabWSC page;
        QVERIFY(is_idle(page));
        QVERIFY(bar_at(page.progressBar, 0, 1));
        QCOMPARE(page.console->toPlainText(), kStartLine);
        // The settings stand at the left of the button column.
        QCOMPARE(page.topLayout->itemAt(0)->widget(), page.setting);
        QCOMPARE(page.topLayout->itemAt(1)->layout(), page.buttonLayout);
        QCOMPARE(page.progressLayout->itemAt(1)->widget(), page.cancelButton);
    }

    void print_error_closes_the_run_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<int>("bar");  // of 1: a success shows 100 %
        QTest::newRow("failure") << 0 << QStringList{">Operation failure.", "<rule>"} << 0;
        QTest::newRow("success") << 1 << QStringList{">Success!", "<rule>"} << 1;
        QTest::newRow("other value") << 5 << QStringList{"<rule>"} << 0;
    }

    void print_error_closes_the_run()
    {
        QFETCH(int, err);
        QFETCH(QStringList, added);
        QFETCH(int, bar);
        TabWSC page;
        page.setEnabledButtons(false);
        page.setProgress(3, 8);

        page.print_error(err);

        QCOMPARE(paragraphs(page.console), QStringList{kStartLine} + added);
        QVERIFY(!page.console->toPlainText().contains("<hr>"));
        QVERIFY(is_idle(page));
        QVERIFY(bar_at(page.progressBar, bar, 1));
    }

    void set_progress_replaces_any_range_data()
    {
        QTest::addColumn<int>("oldMin");
        QTest::addColumn<int>("oldMax");
        QTest::newRow("from the start range") << 0 << 1;
        QTest::newRow("from a range above the value") << 5 << 10;
    }

    void set_progress_replaces_any_range()
    {
        QFETCH(int, oldMin);
        QFETCH(int, oldMax);
        TabWSC page;
        page.progressBar->setRange(oldMin, oldMax);
        page.setProgress(3, 8);
        QVERIFY(bar_at(page.progressBar, 3, 8));
    }

    void set_enabled_buttons_switches_states()
    {
        TabWSC page;
        page.setEnabledButtons(false);
        QVERIFY(is_busy(page));
        page.setEnabledButtons(true);
        QVERIFY(is_idle(page));
    }

    void info_renders_markup_while_literal_text_stays_literal()
    {
        TabWSC page;
        page.info("a <b>bold</b>");
        page.console->appendLiteral("/tmp/<b>x</b>.ws\nsecond line");

        const QStringList lines = paragraphs(page.console);
        QCOMPARE(lines, (QStringList{kStartLine, "a bold", "/tmp/<b>x</b>.ws", "second line"}));
        // Nothing of the bold line above carries over to the literal one.
        const QTextBlock literal = page.console->document()->lastBlock().previous();
        QCOMPARE(literal.charFormat().fontWeight(), int(QFont::Normal));
        for (auto it = literal.begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat().fontWeight(), int(QFont::Normal));
    }

    // A click into the separator puts the view's cursor into the rule's
    // block; later lines must not take its format.
    void lines_after_a_click_into_the_rule_keep_their_own_format()
    {
        TabWSC page;
        page.resize(700, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.print_error(1);
        const QTextBlock rule = first_rule(page.console);
        QVERIFY(rule.isValid());
        QRectF where = page.console->document()->documentLayout()->blockBoundingRect(rule);
        where.translate(0, -page.console->verticalScrollBar()->value());
        QTest::mouseClick(page.console->viewport(), Qt::LeftButton, {}, where.center().toPoint());
        QVERIFY(is_rule(page.console->textCursor().block()));

        page.info("first");
        page.info("a <b>bold</b> second");
        page.print_error(1);
        QCOMPARE(paragraphs(page.console),
                 (QStringList{kStartLine, ">Success!", "<rule>", "first", "a bold second", ">Success!", "<rule>"}));
    }

    void console_shows_the_newest_line()
    {
        TabWSC page;
        page.resize(700, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (int i = 0; i < 80; ++i)
            page.info(QString("line %1").arg(i));
        QVERIFY(at_bottom(page.console));

        // A lower window leaves the view above the end.
        page.resize(700, page.minimumSizeHint().height());
        QCoreApplication::processEvents();
        QVERIFY(!at_bottom(page.console));
        page.info("after the resize");
        QVERIFY(at_bottom(page.console));

        // So does scrolling up to read; the next line still shows.
        page.console->verticalScrollBar()->setValue(0);
        page.console->appendLiteral("/tmp/file.ws");
        QVERIFY(at_bottom(page.console));
        QVERIFY(page.console->verticalScrollBar()->maximum() > 0);
    }

    void bar_text_during_a_transfer()
    {
        check_bar_text(&TabWSC::dumpButton,
                       {
                           {0, int(JobPhase::Transferring), 65536, 1048576, "6%"},  // nothing to estimate yet
                           {500, kNoPhase, 65536, 1048576, "6% - 128 KiB/s - 0:08 left"},
                           {4000, kNoPhase, 524288, 1048576, "50% - 128 KiB/s - 0:04 left"},
                           {65000, kNoPhase, 589824, 16777216, "3% - 9 KiB/s - 29:44 left"},
                           {66000, kNoPhase, 1, 1, "100%"},
                       });
    }

    // The erase counts milliseconds against its time limit: the bar says the
    // chip is being erased and estimates nothing, then each phase that
    // follows is timed from its own start, whatever pairs come between.
    void bar_text_follows_the_phases()
    {
        check_bar_text(&TabWSC::flashButton,
                       {
                           {0, int(JobPhase::Preparing), 0, 1, "0%"},
                           {10, int(JobPhase::Erasing), 0, 1, "Erasing the flash chip..."},
                           {40010, kNoPhase, 40000, 80000, "Erasing the flash chip..."},
                           {41000, kNoPhase, 1, 1, "Erasing the flash chip..."},
                           {41000, int(JobPhase::Transferring), 0, 1, "0%"},
                           {42000, kNoPhase, 65536, 262144, "25% - 64 KiB/s - 0:03 left"},
                           {45000, int(JobPhase::Checking), 65536, 262144, "25%"},
                           {46000, kNoPhase, 131072, 262144, "50% - 128 KiB/s - 0:01 left"},
                           {50000, int(JobPhase::Confirming), 0, 1, "Confirming - 0%"},
                           {51000, kNoPhase, 131072, 262144, "Confirming - 50% - 128 KiB/s - 0:01 left"},
                       });
    }

    void jobs_report_to_the_page_data()
    {
        QTest::addColumn<int>("job");
        QTest::newRow("ReadROMThread") << 0;
        QTest::newRow("ReadRamThread") << 1;
        QTest::newRow("WriteRamThread") << 2;
        QTest::newRow("WriteFlashThread") << 3;
    }

    void jobs_report_to_the_page()
    {
        QFETCH(int, job);
        TabWSC page;
        page.setEnabledButtons(false);
        QThread *const jobs[] = {page.readRomThread, page.readRamThread, page.writeRamThread, page.writeFlashThread};
        QThread *j = jobs[job];
        QVERIFY(j);
        QVERIFY(!j->parent());

        QVERIFY(QMetaObject::invokeMethod(j, "log", Q_ARG(QString, "a line from the job")));
        QVERIFY(QMetaObject::invokeMethod(j, "set_progress", Q_ARG(int, 2), Q_ARG(int, 4)));
        QCOMPARE(paragraphs(page.console).last(), QString("a line from the job"));
        QVERIFY(bar_at(page.progressBar, 2, 4));

        QVERIFY(QMetaObject::invokeMethod(j, "error", Q_ARG(int, 1)));
        QCOMPARE(paragraphs(page.console).mid(1), (QStringList{"a line from the job", ">Success!", "<rule>"}));
        QVERIFY(is_idle(page));
    }

    void cancel_reaches_every_job()
    {
        TabWSC page;
        page.setEnabledButtons(false);
        page.cancelButton->click();
        QVERIFY(page.readRomThread->stopRequested());
        QVERIFY(page.readRamThread->stopRequested());
        QVERIFY(page.writeRamThread->stopRequested());
        QVERIFY(page.writeFlashThread->stopRequested());
    }

    // Each button reaches its own hand-over; a cancelled dialog changes nothing.
    void buttons_reach_their_hand_overs()
    {
        // The hand-overs want a device before they ask for a file.
        CartEmu emu({"--demo"});
        START(emu);
        TabWSC page;
        QList<Request> requests;
        page.setFileChooser(new CancellingChooser(&requests));
        page.setQuestionAsker(new GoOnAsker);
        // A save type and size, as Info sets them: without them Read RAM
        // refuses before it asks for a file.
        page.setting->setRamType(1);
        page.setting->setRamSize(0);

        page.dumpButton->click();
        page.readRamButton->click();
        page.flashButton->click();
        page.writeRamButton->click();

        QCOMPARE(requests.size(), 4);
        const QStringList kinds = {requests[0].kind, requests[1].kind, requests[2].kind, requests[3].kind};
        const QStringList captions = {requests[0].caption, requests[1].caption, requests[2].caption,
                                      requests[3].caption};
        QCOMPARE(kinds, (QStringList{"save", "save", "open", "open"}));
        QCOMPARE(captions, (QStringList{"Read ROM to...", "Read SRAM to...", "Get ROM File.", "Get Save File."}));
        QCOMPARE(page.console->toPlainText(), kStartLine);
        QVERIFY(is_idle(page));
        qunsetenv("CARTKIT_DEVICE");
    }
};

QTEST_MAIN(TabWSCTest)
#include "tab_wsc_test.moc"
