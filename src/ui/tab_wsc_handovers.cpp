// The hand-overs: the workbench slots that give work to a job, stopping a
// running job, and the page's end, which must not pull a running job from
// under its thread.
#include "tab_wsc.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <climits>

#include "cartridge_header.h"
#include "console.h"
#include "flash_chips.h"
#include "publisher_codes.h"
#include "remembered_folders.h"
#include "save_fit.h"
#include "save_vault.h"
#include "read_ram_thread.h"
#include "read_rom_thread.h"
#include "setting_wsc.h"
#include "user_file_checks.h"
#include "user_file_name.h"
#include "write_flash_thread.h"
#include "write_ram_thread.h"

namespace {

// The busy state: only Cancel can be pressed while a job runs.
void enter_busy_state(TabWSC *page)
{
    for (QPushButton *button : {page->infoButton, page->dumpButton, page->readRamButton,
                                page->flashButton, page->writeRamButton})
        button->setEnabled(false);
    page->cancelButton->setEnabled(true);
}

// A file beyond 2 GiB saturates instead of passing as its low 32 bits, so the
// job's size checks see it for what it is.
int file_size_of(const QString &name)
{
    const qint64 size = QFileInfo(name).size();
    return size > INT_MAX ? INT_MAX : int(size);
}

// Cancels again until the job ends: one that had only just started clears
// its flag on entry, and a single request would be lost.
template <class Job>
void stop_and_delete(Job *job)
{
    while (!job->wait(50))
        job->canceled();
    delete job;
}

} // namespace

QList<QThread *> TabWSC::jobs() const
{
    return {readRomThread, readRamThread, writeRamThread, writeFlashThread};
}

bool TabWSC::jobRunning() const
{
    for (QThread *job : jobs())
        if (job->isRunning())
            return true;
    return false;
}

bool TabWSC::jobWritesCartridge() const
{
    return writeFlashThread->isRunning() || writeRamThread->isRunning();
}

void TabWSC::stopRunningJob()
{
    if (!jobRunning())
        return;
    console->appendLine(tr("Stopping the transfer. The window closes once it has ended."));
    startStopping();
}

void TabWSC::startStopping()
{
    if (!jobRunning())
        return;
    // The second press during the erase: the job stops waiting for it.
    if (stopWaitingOffered) {
        writeFlashThread->stopWaiting();
        offerStopWaiting(false);
        return;
    }
    // A stop lets a running erase finish; what the button offers then is
    // the second step, which does not wait.
    if (erasing && !stopping)
        offerStopWaiting(true);
    else
        cancelButton->setEnabled(false);
    stopping = true;
    progressBar->setFormat(tr("Stopping…"));
    // Asked again until the thread returns: a job that had only just started
    // clears its flag on entry, and a single request would be lost.
    if (!stopTimer->isActive())
        stopTimer->start(50);
    keepCancelling();
}

void TabWSC::offerStopWaiting(bool offered)
{
    stopWaitingOffered = offered;
    cancelButton->setText(offered ? tr("Stop waiting") : tr("Cancel"));
    cancelButton->setToolTip(offered ? tr("Stop waiting for the erase now. The chip may be left partly erased and "
                                          "still busy; unplug the device before the next try.")
                                     : QString());
    cancelButton->setEnabled(offered);
}

void TabWSC::keepCancelling()
{
    if (!jobRunning()) {
        stopTimer->stop();
        return;
    }
    readRomThread->canceled();
    readRamThread->canceled();
    writeRamThread->canceled();
    writeFlashThread->canceled();
}

void TabWSC::waitForJobs()
{
    for (QThread *job : jobs())
        job->wait();
}

void TabWSC::startJob(QThread *job)
{
    // The previous run's last report can arrive before its thread has
    // returned; QThread::start would then do nothing, and two runs must
    // never share the device link anyway.
    waitForJobs();
    enter_busy_state(this);
    // Not the last run's 100 % until the first pair comes.
    resetProgressBar();
    startedJob = job;
    job->start(QThread::NormalPriority);
}

TabWSC::~TabWSC()
{
    stop_and_delete(readRomThread);
    stop_and_delete(readRamThread);
    stop_and_delete(writeRamThread);
    stop_and_delete(writeFlashThread);
    delete fileChooser;
    delete questionAsker;
}

bool TabWSC::takeHandOverDevice(CartHeader *header, bool *headerRead)
{
    // The last job's thread may not have returned yet; it must not share the
    // device link with the checks.
    waitForJobs();
    handOverDevice = std::make_unique<DeviceSession>(print_firmware_line, deviceSeams);
    if (!deviceReady(*handOverDevice)) {
        releaseHandOverDevice();
        return false;
    }
    if (header) {
        const bool read = read_cartridge_header(*handOverDevice, *header);
        if (headerRead)
            *headerRead = read;
    }
    return true;
}

void TabWSC::releaseHandOverDevice()
{
    // A session serves one run: a job that did not start must not keep it.
    for (JobThread *job :
         std::initializer_list<JobThread *>{readRomThread, readRamThread, writeRamThread, writeFlashThread})
        job->session = nullptr;
    handOverDevice.reset();
}

QString TabWSC::chooseFile(bool forSaving, const QString &kind, const QString &caption, const QString &filter,
                           const std::string &suggestedName)
{
    QString folder = remembered_folder(kind);
    // The dialog offers the reader's own drive like any other; it never
    // starts there (the hand-over holds the device, so its volume is known).
    if (handOverDevice && user_file_on_device(*handOverDevice, folder, FileRole::Input))
        folder = QDir::homePath();
    const QString start = suggestedName.empty() ? folder : QDir(folder).filePath(QString::fromStdString(suggestedName));
    const QString name = forSaving ? fileChooser->saveFileName(this, caption, start, filter)
                                   : fileChooser->openFileName(this, caption, start, filter);
    if (name.isEmpty())
        return name;
    remember_folder(kind, name);
    // The same rule as the command line's: a FIFO would hold the job (and
    // Cancel with it), a device or a directory gives or takes no image.
    const platform::PathKind found = user_file_kind(name);
    if (found != platform::PathKind::Directory && found != platform::PathKind::Special)
        return name;
    const QString what = found == platform::PathKind::Directory ? tr("a directory") : tr("a FIFO, a device or a socket");
    //: %1 is the file chosen, %2 what it is instead.
    info(forSaving ? tr("%1 is not a regular file (%2): choose a file to write.").arg(printable_file_name(name), what)
                   : tr("%1 is not a regular file (%2): choose a file to read.").arg(printable_file_name(name), what));
    return QString();
}

QString TabWSC::chooseFolder(const QString &caption, const QString &dir)
{
    return fileChooser->folderName(this, caption, dir);
}

void TabWSC::push_read_rom()
{
    // An unreadable header reads as an empty slot.
    CartHeader header;
    if (!takeHandOverDevice(&header))
        return;
    int dumpSize = setting->getRomSize();
    if (!confirmDumpSize(header, dumpSize)) {
        info(tr("You chose not to dump: nothing was read from the cartridge."));
        return releaseHandOverDevice();
    }
    const QString name = chooseFile(true, QStringLiteral("rom"), tr("Read ROM to..."), tr("WS/WSC Rom (*.ws *.wsc)"),
                                  suggested_rom_name(header));
    if (name.isEmpty())
        return releaseHandOverDevice();
    readRomThread->fileName = name;
    readRomThread->dumpSize = dumpSize;
    readRomThread->passes = setting->getPasses();
    readRomThread->session = handOverDevice.get();
    startJob(readRomThread);
    console->appendLiteral(tr("Reading data from ROM to file:") + "\n" + printable_file_name(name));
}

void TabWSC::push_read_ram()
{
    // The header names the game's folder in the save vault.
    CartHeader header;
    if (!takeHandOverDevice(&header))
        return;
    readRamThread->saveSize = setting->getRamSize();
    readRamThread->saveType = setting->getRamType();
    // A size or save type that the job refuses needs no file: the job says
    // why, and what to do, before it touches a file or the device.
    if (readRamThread->saveSize <= 0 || readRamThread->saveType != RAM_SRAM) {
        readRamThread->fileName.clear();
        readRamThread->session = handOverDevice.get();
        return startJob(readRamThread);
    }
    const QString name = chooseFile(true, QStringLiteral("save"), tr("Read SRAM to..."), tr("WS/WSC Save (*.sav)"),
                                  suggested_save_name(header));
    if (name.isEmpty())
        return releaseHandOverDevice();
    readRamThread->fileName = name;
    readRamThread->vaultGame = vault_game_name(header.bytes);
    readRamThread->session = handOverDevice.get();
    startJob(readRamThread);
    console->appendLiteral(tr("Reading save to file:") + "\n" + printable_file_name(name));
}

void TabWSC::push_write_flash()
{
    if (!takeHandOverDevice())
        return;
    // The chip before the file: a cartridge without one, or one the user
    // will not have erased, needs no file; and nothing talks to the device
    // between the file dialog and the job.
    int unknownChipAllowed = -1;
    if (!checkFlashChip(unknownChipAllowed))
        return releaseHandOverDevice();
    const QString name = chooseFile(false, QStringLiteral("rom"), tr("Get ROM File."), tr("WS/WSC ROM Files (*.ws *.wsc)"));
    if (name.isEmpty())
        return releaseHandOverDevice();
    writeFlashThread->fileName = name;
    writeFlashThread->stableMode = setting->getFlaType() == 0;
    writeFlashThread->verify = setting->getCheckType();
    writeFlashThread->fileSize = file_size_of(name);
    writeFlashThread->unknownChipAllowed = unknownChipAllowed;
    writeFlashThread->session = handOverDevice.get();
    startJob(writeFlashThread);
    console->appendLiteral(tr("Writing rom to cartridge from file:") + "\n" + printable_file_name(name));
}

bool TabWSC::checkFlashChip(int &unknownChipAllowed)
{
    // Asked through the hand-over's device, which is held and ready. The job
    // asks the chip again and reports anything that stops it later.
    FlashChip chip;
    if (!read_flash_chip(*handOverDevice, chip)) {
        info(tr("Lost the connection to the device."));
        info(tr("Nothing on the cartridge was changed."));
        return false;
    }
    if (!chip.present) {
        info(writeFlashThread->message(JobOutcome::NoFlashChip));
        info(tr("Nothing on the cartridge was changed."));
        return false;
    }
    if (chip.known)
        return true;
    // The chip is erased whole before anything is programmed, and the size of
    // a chip outside the table is unknown: the user decides before the job.
    const QString text = tr("The flash chip (maker %1, device %2) is not a known one, so its size is unknown and "
                            "the image may not fit. Erase the chip and flash the image anyway?")
                             .arg(chip.makerId)
                             .arg(chip.deviceId);
    if (ask(text, {tr("Do not erase"), tr("Erase and flash")}, 0, 0) != 1) {
        info(writeFlashThread->message(JobOutcome::UnknownChip));
        return false;
    }
    unknownChipAllowed = unknown_chip_code(chip.makerId, chip.deviceId);
    return true;
}

void TabWSC::push_write_ram()
{
    CartHeader header;
    bool headerRead = false;
    if (!takeHandOverDevice(&header, &headerRead))
        return;
    if (!confirmSaveTarget(header, headerRead)) {
        info(notWrittenLine());
        return releaseHandOverDevice();
    }
    const QString name = chooseFile(false, QStringLiteral("save"), tr("Get Save File."), tr("WS/WSC Save Files (*.sav)"));
    if (name.isEmpty())
        return releaseHandOverDevice();
    // A save the vault kept for another game, picked by its file: asked as
    // the Saves tab asks.
    const QString game = vault_game_of(name);
    if (!game.isEmpty() && save_fit(header, headerRead, 0) != SaveFit::NoHeader && !confirmSaveGame(header, game)) {
        info(notWrittenLine());
        return releaseHandOverDevice();
    }
    startWriteRam(header, name);
}

QString TabWSC::notWrittenLine()
{
    return tr("You chose not to write: nothing was sent to the cartridge.");
}

bool TabWSC::writeVaultSave(const QString &file, const QString &game)
{
    CartHeader header;
    bool headerRead = false;
    if (!takeHandOverDevice(&header, &headerRead))
        return false;
    // An empty slot or an unreadable header is not a game to compare: Write
    // RAM's own question about it follows.
    const bool gameKnown = save_fit(header, headerRead, 0) != SaveFit::NoHeader;
    if ((gameKnown && !confirmSaveGame(header, game)) || !confirmSaveTarget(header, headerRead)) {
        info(notWrittenLine());
        releaseHandOverDevice();
        return false;
    }
    return startWriteRam(header, file);
}

bool TabWSC::startWriteRam(const CartHeader &header, const QString &name)
{
    const int fileSize = file_size_of(name);
    if (!confirmSaveSize(header, fileSize)) {
        info(notWrittenLine());
        releaseHandOverDevice();
        return false;
    }
    writeRamThread->fileName = name;
    writeRamThread->verify = setting->getCheckType();
    writeRamThread->fileSize = fileSize;
    // Kept in the save vault before the first byte is written.
    writeRamThread->backupSize = backup_size(header, fileSize);
    writeRamThread->backupGame = vault_game_name(header.bytes);
    writeRamThread->session = handOverDevice.get();
    startJob(writeRamThread);
    console->appendLiteral(tr("Writing save to cartridge from file:") + "\n" + printable_file_name(name));
    return true;
}
