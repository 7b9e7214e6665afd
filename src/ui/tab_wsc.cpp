// The workbench page: its widgets, the jobs' wiring and the display slots.
#include "tab_wsc.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "console.h"
#include "image_digest.h"
#include "job_result.h"
#include "read_ram_thread.h"
#include "read_rom_thread.h"
#include "setting_wsc.h"
#include "write_flash_thread.h"
#include "write_ram_thread.h"

namespace {

class DialogFileChooser : public FileChooser
{
public:
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QString folderName(QWidget *parent, const QString &caption, const QString &dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
};

class MessageBoxAsker : public QuestionAsker
{
public:
    int ask(QWidget *parent, const QString &text, const QStringList &buttons, int defaultButton,
            int escapeButton) override
    {
        QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::NoButton, parent);
        QList<QAbstractButton *> added;
        for (const QString &caption : buttons)
            added << box.addButton(caption, QMessageBox::ActionRole);
        box.setDefaultButton(qobject_cast<QPushButton *>(added.value(defaultButton)));
        box.setEscapeButton(added.value(escapeButton));
        box.exec();
        const int chosen = added.indexOf(box.clickedButton());
        return chosen < 0 ? escapeButton : chosen;
    }
};

// Every job reports to the page the same way, and one Cancel reaches them all.
template <class Job>
Job *create_job(TabWSC *page)
{
    Job *job = new Job(nullptr);
    QObject::connect(job, &Job::set_progress, page, &TabWSC::setProgress);
    QObject::connect(job, &Job::error, page, &TabWSC::print_error);
    QObject::connect(job, &Job::log, page, &TabWSC::info);
    QObject::connect(job, &Job::phase_started, page, &TabWSC::showPhase);
    QObject::connect(job, &Job::pass_started, page, &TabWSC::showPass);
    QObject::connect(page->cancelButton, &QPushButton::clicked, job, &Job::canceled);
    return job;
}

} // namespace

TabWSC::TabWSC(QWidget *parent)
    : QWidget(parent), fileChooser(new DialogFileChooser), questionAsker(new MessageBoxAsker),
      stopTimer(new QTimer(this))
{
    setting = new SettingWSC(this);

    console = new Console(this);
    progressBar = new QProgressBar(this);

    cancelButton = new QPushButton(tr("Cancel"), this);
    infoButton = new QPushButton(tr("Info"), this);
    dumpButton = new QPushButton(tr("Dump"), this);
    readRamButton = new QPushButton(tr("Read RAM"), this);
    flashButton = new QPushButton(tr("FLASH"), this);
    writeRamButton = new QPushButton(tr("Write RAM"), this);

    infoButton->setToolTip(tr("Show cartridge information!"));
    dumpButton->setToolTip(tr("Dump ROM from cartridge!"));
    readRamButton->setToolTip(tr("Read SRAM from cartridge!"));
    flashButton->setToolTip(tr("Flash ROM to a writeable cartridge!"));
    writeRamButton->setToolTip(tr("Write SRAM to cartridge!"));

    buttonLayout = new QVBoxLayout;
    topLayout = new QHBoxLayout;
    consoleLayout = new QVBoxLayout;
    progressLayout = new QHBoxLayout;
    tabLayout = new QVBoxLayout;

    buttonLayout->addWidget(infoButton);
    buttonLayout->addWidget(dumpButton);
    buttonLayout->addWidget(readRamButton);
    buttonLayout->addWidget(flashButton);
    buttonLayout->addWidget(writeRamButton);
    consoleLayout->addWidget(console);
    progressLayout->addWidget(progressBar);
    progressLayout->addWidget(cancelButton);
    topLayout->addWidget(setting);
    topLayout->addLayout(buttonLayout);
    tabLayout->addLayout(topLayout);
    tabLayout->addLayout(consoleLayout);
    tabLayout->addLayout(progressLayout);
    setLayout(tabLayout);

    connect(infoButton, &QPushButton::clicked, this, &TabWSC::push_info);
    connect(dumpButton, &QPushButton::clicked, this, &TabWSC::push_read_rom);
    connect(readRamButton, &QPushButton::clicked, this, &TabWSC::push_read_ram);
    connect(flashButton, &QPushButton::clicked, this, &TabWSC::push_write_flash);
    connect(writeRamButton, &QPushButton::clicked, this, &TabWSC::push_write_ram);

    // Without a parent: the page's end waits for a running job before it
    // deletes them, which the widget tree would not.
    readRomThread = create_job<ReadROMThread>(this);
    readRomThread->lookUpDats = true;
    readRamThread = create_job<ReadRamThread>(this);
    writeRamThread = create_job<WriteRamThread>(this);
    writeFlashThread = create_job<WriteFlashThread>(this);
    connect(stopTimer, &QTimer::timeout, this, &TabWSC::keepCancelling);
    connect(cancelButton, &QPushButton::clicked, this, &TabWSC::startStopping);

    setProgressClock(nullptr);
    resetProgressBar();
    setEnabledButtons(true);

    console->appendLine(tr("Kovra Driver Series for WS/WSC 1.0 started."));
}

void TabWSC::setFileChooser(FileChooser *chooser)
{
    delete fileChooser;
    fileChooser = chooser ? chooser : new DialogFileChooser;
}

void TabWSC::setQuestionAsker(QuestionAsker *asker)
{
    delete questionAsker;
    questionAsker = asker ? asker : new MessageBoxAsker;
}

void TabWSC::info(QString text)
{
    console->appendLine(text);
}

void TabWSC::setEnabledButtons(bool stan)
{
    for (QPushButton *button : {infoButton, dumpButton, readRamButton, flashButton, writeRamButton})
        button->setEnabled(stan);
    cancelButton->setEnabled(!stan);
}

void TabWSC::print_error(int err)
{
    QThread *ended = std::exchange(startedJob, nullptr);
    // The run is over: nothing is left to stop.
    stopTimer->stop();
    if (stopWaitingOffered)
        offerStopWaiting(false);
    if (err == 0) {
        info(tr(">Operation failure."));
        if (ended)
            showClosingLines(ended);
    } else if (err == 1) {
        if (ended)
            showVerification(ended);
        info(tr(">Success!"));
    }
    info(QStringLiteral("<hr><br>"));

    if (ended)
        ended->wait();
    releaseHandOverDevice();
    resetProgressBar();
    if (err == 1)
        progressBar->setValue(1);  // 100 %: done
    setEnabledButtons(true);
}

void TabWSC::showClosingLines(QThread *job)
{
    // Read once its thread has returned, as showVerification does.
    job->wait();
    // They name the user's files: shown as they stand.
    for (const QString &line : qobject_cast<JobThread *>(job)->result().closingLines)
        console->appendLiteral(line);
}

void TabWSC::showVerification(QThread *job)
{
    // The job's last report comes just before its thread returns; its result
    // is read once it has.
    job->wait();
    QStringList lines;
    if (job == readRomThread && readRomThread->result().digest) {
        const ImageDigestResult &digest = *readRomThread->result().digest;
        lines << dump_digest_lines(digest) << readRomThread->datLines()
              << oversized_dump_line(readRomThread->fileName, digest);
        lines.removeAll(QString());
    }
    else if (job == readRamThread && readRamThread->result().digest)
        lines << save_digest_lines(*readRamThread->result().digest);
    for (const QString &line : lines)
        console->appendLiteral(line);
}
