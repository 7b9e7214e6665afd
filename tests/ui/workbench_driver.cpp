/*
 * Runs a workbench page by clicking its buttons while preset objects answer its dialogs and
 * questions, and gathers what the jobs signal into one report. Job signals cross from the job
 * threads as queued calls with the page as receiver, so the report fills only while the UI thread
 * processes events, which the wait for an outcome does in a loop. The console text is read
 * separately, from the page itself. Holding a job at a phase works the other way round: its slot
 * runs on the job's thread and blocks there on semaphores.
 */
#include "workbench_driver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <type_traits>

#include "jobs/job_thread.h"
#include "jobs/read_ram_thread.h"
#include "jobs/read_rom_thread.h"
#include "jobs/write_flash_thread.h"
#include "jobs/write_ram_thread.h"
#include "private_user_folders.h"
#include "test_images.h"
#include "ui/console_view.h"

QString PresetChooser::answerFor(const QString &caption, const QString &dir)
{
    captions << caption;
    startFolders << dir;
    // Queued names are used up first: with answers {"a"} and answer "b", the first dialog gets "a"
    // and every later one "b".
    return answers.isEmpty() ? answer : answers.takeFirst();
}

QString PresetChooser::saveFileName(QWidget *, const QString &caption, const QString &dir, const QString &)
{
    return answerFor(caption, dir);
}

QString PresetChooser::openFileName(QWidget *, const QString &caption, const QString &dir, const QString &)
{
    return answerFor(caption, dir);
}

QString PresetChooser::folderName(QWidget *, const QString &caption, const QString &dir)
{
    return answerFor(caption, dir);
}

int PresetAsker::ask(QWidget *, const QString &text, const QStringList &buttons, int defaultButton, int escapeButton)
{
    questions.append({text, buttons, defaultButton, escapeButton});
    return answers.isEmpty() ? 1 : answers.takeFirst();
}

namespace {

template <class Job>
void record(Job *job, WorkbenchDriver *driver)
{
    // Queued to the UI thread, after the page's own slots for the same signal.
    QObject::connect(
        job, &Job::set_progress, driver->page,
        [driver](int ile, int max) {
            // Stored before the callback runs, so onProgress already finds the pair in the report.
            driver->report.progress.append({ile, max});
            if (driver->onProgress)
                driver->onProgress(ile, max);
        },
        Qt::QueuedConnection);
    QObject::connect(
        job, &Job::log, driver->page, [driver](QString text) { driver->report.lines << text; }, Qt::QueuedConnection);
    QObject::connect(
        job, &Job::error, driver->page, [driver](int err) { driver->report.outcomes << err; }, Qt::QueuedConnection);
}

}  // namespace

WorkbenchDriver::WorkbenchDriver(TabWSC *windowPage)
    : page(windowPage ? windowPage : new TabWSC), ownsPage(!windowPage), chooser(new PresetChooser),
      asker(new PresetAsker)
{
#ifdef Q_OS_WIN
    // The vault and the remembered folders go to the per-user folders: aside.
    put_user_folders_aside();
#endif
    page->setFileChooser(chooser);
    page->setQuestionAsker(asker);
    record(page->readRomThread, this);
    record(page->readRamThread, this);
    record(page->writeRamThread, this);
    record(page->writeFlashThread, this);
}

WorkbenchDriver::~WorkbenchDriver()
{
    // A window's page is left to the window. After destroyPage() the pointer is null and the
    // delete does nothing.
    if (ownsPage)
        delete page;
}

void WorkbenchDriver::destroyPage()
{
    delete page;
    // The chooser and the asker belong to the page and go with it, so all three pointers are
    // cleared together.
    page = nullptr;
    chooser = nullptr;
    asker = nullptr;
}

void WorkbenchDriver::pauseAtProgress(std::function<void(int ile, int max)> hook)
{
    auto pause = [this, hook](auto *job) {
        using Job = std::remove_pointer_t<decltype(job)>;
        // The recording connection was made earlier with the same receiver, so a pair is in the
        // report before the hook sees it. The hook must not wait for the job to end: the job is
        // itself waiting for the hook.
        QObject::connect(job, &Job::set_progress, page, hook, Qt::BlockingQueuedConnection);
    };
    pause(page->readRomThread);
    pause(page->readRamThread);
    pause(page->writeRamThread);
    pause(page->writeFlashThread);
}

PhaseHold::PhaseHold(JobThread *job, JobPhase phase) : job_(job)
{
    // Direct: on the job's thread, which waits in it.
    connection_ = QObject::connect(
        job, &JobThread::phase_started, job,
        [this, phase](int started) {
            // Only the first start of the chosen phase holds the job; a later start of it passes
            // straight through.
            if (held_ || started != int(phase))
                return;
            held_ = true;
            reached_.release();
            // The limit of 30 seconds lets the job go on if release() never comes.
            released_.tryAcquire(1, 30000);
        },
        Qt::DirectConnection);
}

PhaseHold::~PhaseHold()
{
    QObject::disconnect(connection_);
    // A test that failed before letting the job go: the job must leave the
    // semaphore it waits on before that goes.
    if (!releasedByTest_) {
        released_.release();
        job_->wait();
    }
}

bool PhaseHold::reached()
{
    // Blocks the calling thread without processing events, so queued job signals stay undelivered
    // meanwhile.
    return reached_.tryAcquire(1, 30000);
}

void PhaseHold::release()
{
    releasedByTest_ = true;
    released_.release();
}

void WorkbenchDriver::pick(QComboBox *box, const QString &label)
{
    const int index = box->findText(label);
    Q_ASSERT_X(index >= 0, "pick", qPrintable(label));
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated, which Qt keeps for a user's choice, so slots on
    // that signal need it sent by hand.
    emit box->activated(index);
}

bool WorkbenchDriver::run(QPushButton *button, const QString &fileName, int timeoutMs)
{
    // Cleared before the click: an outcome left from an earlier run would end the wait at once.
    report.clear();
    chooser->answer = fileName;
    button->click();
    return waitForOutcome(timeoutMs);
}

bool WorkbenchDriver::press(QPushButton *button, const QString &fileName)
{
    report.clear();
    chooser->answer = fileName;
    button->click();
    // The hand-over runs to its end inside the click; only a started job
    // leaves the page busy.
    return page->cancelButton->isEnabled();
}

bool WorkbenchDriver::waitForOutcome(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (report.outcomes.isEmpty()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    // The outcome is signalled from a thread that may still be running. Waiting on a job that was
    // never started returns at once.
    page->readRomThread->wait();
    page->readRamThread->wait();
    page->writeRamThread->wait();
    page->writeFlashThread->wait();
    // Delivers what the threads queued between the outcome and their end.
    QCoreApplication::processEvents();
    return true;
}

QStringList WorkbenchDriver::consoleLines() const
{
    return page->console->toPlainText().split('\n');
}

QString WorkbenchDriver::outcomeLine() const
{
    const QStringList lines = consoleLines();
    for (int i = lines.size() - 1; i >= 0; --i)
        if (lines[i].startsWith('>'))
            return lines[i];
    return QString();
}

QStringList WorkbenchDriver::closingLines() const
{
    const QStringList lines = consoleLines();
    const int outcome = lines.lastIndexOf(QStringLiteral(">Operation failure."));
    // lastIndexOf gives -1 for an absent line. A failure at 5 with no success goes on; a failure
    // at 5 with a success at 9 gives an empty list.
    if (outcome < 0 || outcome < lines.lastIndexOf(QStringLiteral(">Success!")))
        return QStringList();
    QStringList closing;
    // The rule shows as an empty line.
    for (int i = outcome + 1; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i)
        closing << lines[i];
    return closing;
}
