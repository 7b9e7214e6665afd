// The workbench page: its start state, display slots, console and wiring.
#include <QBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

#include "console.h"
#include "read_ram_thread.h"
#include "read_rom_thread.h"
#include "setting_wsc.h"
#include "tab_wsc.h"
#include "write_flash_thread.h"
#include "write_ram_thread.h"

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
QStringList paragraphs(const Console *console)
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

private:
    QList<Request> *log_;
};

} // namespace

class TabWSCTest : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("failure") << 0 << QStringList{">Operation failure.", "<rule>"};
        QTest::newRow("success") << 1 << QStringList{">Success!", "<rule>"};
        QTest::newRow("other value") << 5 << QStringList{"<rule>"};
    }

    void print_error_closes_the_run()
    {
        QFETCH(int, err);
        QFETCH(QStringList, added);
        TabWSC page;
        page.setEnabledButtons(false);
        page.setProgress(3, 8);

        page.print_error(err);

        QCOMPARE(paragraphs(page.console), QStringList{kStartLine} + added);
        QVERIFY(!page.console->toPlainText().contains("<hr>"));
        QVERIFY(is_idle(page));
        QVERIFY(bar_at(page.progressBar, 0, 1));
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
        QThread *const jobs[] = {page.readRomThread, page.readRamThread, page.writeRamThread,
                                 page.writeFlashThread};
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
        QVERIFY(page.readRomThread->stopFlag);
        QVERIFY(page.readRamThread->stopFlag);
        QVERIFY(page.writeRamThread->stopFlag);
        QVERIFY(page.writeFlashThread->stopFlag);
    }

    // Each button reaches its own hand-over; a cancelled dialog changes nothing.
    void buttons_reach_their_hand_overs()
    {
        TabWSC page;
        QList<Request> requests;
        page.setFileChooser(new CancellingChooser(&requests));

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
    }
};

QTEST_MAIN(TabWSCTest)
#include "tab_wsc_test.moc"
