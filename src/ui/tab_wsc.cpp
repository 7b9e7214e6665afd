// The workbench page: its widgets, the jobs' wiring and the display slots.
#include "ui/tab_wsc.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "jobs/read_ram_thread.h"
#include "jobs/read_rom_thread.h"
#include "jobs/write_flash_thread.h"
#include "jobs/write_ram_thread.h"
#include "ui/console_view.h"
#include "ui/setting_wsc.h"
#include "ui/workbench_controller.h"

namespace {

class DialogFileChooser : public FileChooser
{
public:
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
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
Job *wire_job(TabWSC *page, Job *job)
{
    QObject::connect(job, &Job::set_progress, page, &TabWSC::setProgress);
    QObject::connect(job, &Job::error, page, &TabWSC::print_error);
    QObject::connect(job, &Job::log, page, &TabWSC::info);
    QObject::connect(job, &Job::phase_started, page, &TabWSC::showPhase);
    QObject::connect(job, &Job::pass_started, page, &TabWSC::showPass);
    QObject::connect(page->cancelButton, &QPushButton::clicked, job, &Job::canceled);
    return job;
}

}  // namespace

TabWSC::TabWSC(QWidget *parent)
    : QWidget(parent), fileChooser(new DialogFileChooser), questionAsker(new MessageBoxAsker),
      controller(new WorkbenchController(*this))
{
    setting = new SettingWSC(this);

    console = new ConsoleView(this);
    progressBar = new QProgressBar(this);

    cancelButton = new QPushButton(tr("Cancel"), this);
    infoButton = new QPushButton(tr("Info"), this);
    dumpButton = new QPushButton(tr("Dump"), this);
    readRamButton = new QPushButton(tr("Read RAM"), this);
    flashButton = new QPushButton(tr("FLASH"), this);
    writeRamButton = new QPushButton(tr("Write RAM"), this);
    backupButton = new QPushButton(tr("Back up cartridge"), this);
    openFolderLink = new QLabel(this);
    openFolderLink->hide();

    infoButton->setToolTip(tr("Show cartridge information!"));
    dumpButton->setToolTip(tr("Dump ROM from cartridge!"));
    readRamButton->setToolTip(tr("Read SRAM from cartridge!"));
    flashButton->setToolTip(tr("Flash ROM to a writeable cartridge!"));
    writeRamButton->setToolTip(tr("Write SRAM to cartridge!"));
    backupButton->setToolTip(tr("Dump the ROM and read the save into a folder of the game's, with a report!"));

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
    buttonLayout->addWidget(backupButton);
    consoleLayout->addWidget(console);
    consoleLayout->addWidget(openFolderLink);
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
    connect(backupButton, &QPushButton::clicked, this, &TabWSC::push_backup);

    // The controller's jobs, reporting to this page.
    readRomThread = wire_job(this, controller->readRomThread);
    readRamThread = wire_job(this, controller->readRamThread);
    writeRamThread = wire_job(this, controller->writeRamThread);
    writeFlashThread = wire_job(this, controller->writeFlashThread);
    connect(cancelButton, &QPushButton::clicked, this, &TabWSC::startStopping);

    setProgressClock(nullptr);
    resetProgressBar();
    setEnabledButtons(true);

    console->appendLine(tr("Kovra Driver Series for WS/WSC 1.0 started."));
}

TabWSC::~TabWSC()
{
    delete controller;
    delete fileChooser;
    delete questionAsker;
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

QList<QThread *> TabWSC::jobs() const
{
    return controller->jobs();
}

bool TabWSC::jobRunning() const
{
    return controller->jobRunning();
}

bool TabWSC::jobWritesCartridge() const
{
    return controller->jobWritesCartridge();
}

bool TabWSC::writeVaultSave(const QString &file, const QString &game)
{
    return controller->writeVaultSave(file, game);
}

DeviceSession::Seams &TabWSC::deviceSeams()
{
    return controller->deviceSeams;
}

void TabWSC::push_info()
{
    controller->showInfo();
}

void TabWSC::push_read_rom()
{
    controller->readRom();
}

void TabWSC::push_read_ram()
{
    controller->readRam();
}

void TabWSC::push_write_flash()
{
    controller->writeFlash();
}

void TabWSC::push_write_ram()
{
    controller->writeRam();
}

void TabWSC::push_backup()
{
    controller->backUp();
}

void TabWSC::showBackupFolder(const QString &folder)
{
    const QUrl url = QUrl::fromLocalFile(folder);
    openFolderLink->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toString().toHtmlEscaped(), tr("Open folder")));
    openFolderLink->disconnect();
    connect(openFolderLink, &QLabel::linkActivated, this, [url] { QDesktopServices::openUrl(url); });
    openFolderLink->show();
}

void TabWSC::info(QString text)
{
    console->appendLine(text);
}

void TabWSC::showLiteral(const QString &text)
{
    console->appendLiteral(text);
}

TransferSettings TabWSC::transferSettings()
{
    TransferSettings settings;
    settings.romSize = setting->getRomSize();
    settings.passes = setting->getPasses();
    settings.ramSize = setting->getRamSize();
    settings.ramType = setting->getRamType();
    settings.stableBurn = setting->getFlaType() == 0;
    settings.verify = setting->getCheckType();
    return settings;
}

void TabWSC::showCartridgeSizes(const GameInfo *game)
{
    if (!game) {
        setting->resetCartridgeSizes();
        return;
    }
    setting->selectRomSizeBytes(game->romBytes);
    setting->setRamType(game->ramKind);
    setting->ramTypeBox->setCurrentIndex(game->ramKind);
    setting->selectRamSizeBytes(game->ramBytes);
}

void TabWSC::setEnabledButtons(bool stan)
{
    for (QPushButton *button : {infoButton, dumpButton, readRamButton, flashButton, writeRamButton, backupButton})
        button->setEnabled(stan);
    cancelButton->setEnabled(!stan);
}

void TabWSC::enterBusyState()
{
    setEnabledButtons(false);
    openFolderLink->hide();
    // Not the last run's 100 % until the first pair comes.
    resetProgressBar();
}

void TabWSC::print_error(int err)
{
    if (stopWaitingOffered)
        offerStopWaiting(false);
    controller->finishRun(err);
    // A backup's save read may have begun in its place.
    if (controller->jobRunning())
        return;
    resetProgressBar();
    if (err == 1)
        progressBar->setValue(1);  // 100 %: done
    setEnabledButtons(true);
}
