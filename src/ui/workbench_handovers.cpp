// The hand-overs: what each button gives its job, once the device is held
// and the user has answered every question, and the start of its run.
#include "ui/workbench_controller.h"

#include <QFileInfo>
#include <climits>

#include "cart/cartridge_header.h"
#include "cart/publisher_codes.h"
#include "cart/save_fit.h"
#include "jobs/read_ram_thread.h"
#include "jobs/read_rom_thread.h"
#include "jobs/save_vault.h"
#include "jobs/write_doubts.h"
#include "jobs/write_flash_thread.h"
#include "jobs/write_ram_thread.h"
#include "text/printable_text.h"
#include "ui/workbench_view.h"

namespace {

// A file beyond 2 GiB saturates instead of passing as its low 32 bits, so the
// job's size checks see it for what it is.
int file_size_of(const QString &name)
{
    const qint64 size = QFileInfo(name).size();
    return size > INT_MAX ? INT_MAX : int(size);
}

}  // namespace

template <class Job, class Request>
void WorkbenchController::startJob(Job *job, Request request)
{
    // The previous run's last report can arrive before its thread has
    // returned; QThread::start would then do nothing, and two runs must
    // never share the device link anyway.
    waitForJobs();
    view.enterBusyState();
    startedJob = job;
    request.session = handOverDevice.get();
    job->start(request);
}

// The backup's two reads start from workbench_backup.cpp.
template void WorkbenchController::startJob(ReadROMThread *, ReadRomRequest);
template void WorkbenchController::startJob(ReadRamThread *, ReadRamRequest);

void WorkbenchController::readRom()
{
    // An unreadable header reads as an empty slot.
    CartHeader header;
    if (!takeHandOverDevice(&header))
        return;
    int dumpSize = view.transferSettings().romSize;
    if (!confirmDumpSize(header, dumpSize)) {
        view.info(tr("You chose not to dump: nothing was read from the cartridge."));
        return releaseHandOverDevice();
    }
    const QString name = view.chooseFile(true, QStringLiteral("rom"), tr("Read ROM to..."),
                                         tr("WS/WSC Rom (*.ws *.wsc)"), suggested_rom_name(header));
    if (name.isEmpty())
        return releaseHandOverDevice();
    ReadRomRequest request;
    request.fileName = name;
    request.dumpSize = dumpSize;
    request.passes = view.transferSettings().passes;
    request.lookUpDats = true;
    startJob(readRomThread, request);
    view.showLiteral(tr("Reading data from ROM to file:") + "\n" + printable_file_name(name));
}

void WorkbenchController::readRam()
{
    // The header names the game's folder in the save vault.
    CartHeader header;
    if (!takeHandOverDevice(&header))
        return;
    const TransferSettings settings = view.transferSettings();
    ReadRamRequest request;
    request.saveSize = settings.ramSize;
    request.saveType = settings.ramType;
    // A size or save type that the job refuses needs no file: the job says
    // why, and what to do, before it touches a file or the device.
    if (request.saveSize <= 0 || request.saveType != RAM_SRAM)
        return startJob(readRamThread, request);
    const QString name = view.chooseFile(true, QStringLiteral("save"), tr("Read SRAM to..."), tr("WS/WSC Save (*.sav)"),
                                         suggested_save_name(header));
    if (name.isEmpty())
        return releaseHandOverDevice();
    request.fileName = name;
    request.vaultGame = vault_game_name(header.bytes);
    startJob(readRamThread, request);
    view.showLiteral(tr("Reading save to file:") + "\n" + printable_file_name(name));
}

void WorkbenchController::writeFlash()
{
    if (!takeHandOverDevice())
        return;
    // The chip before the file: a cartridge without one, or one the user
    // will not have erased, needs no file; and nothing talks to the device
    // between the file dialog and the job.
    int unknownChipAllowed = -1;
    if (!checkFlashChip(unknownChipAllowed))
        return releaseHandOverDevice();
    const QString name = view.chooseFile(false, QStringLiteral("rom"), tr("Get ROM File."),
                                         tr("WS/WSC ROM Files (*.ws *.wsc)"));
    if (name.isEmpty())
        return releaseHandOverDevice();
    const TransferSettings settings = view.transferSettings();
    WriteFlashRequest request;
    request.fileName = name;
    request.stableMode = settings.stableBurn;
    request.verify = settings.verify;
    request.fileSize = file_size_of(name);
    request.unknownChipAllowed = unknownChipAllowed;
    startJob(writeFlashThread, request);
    view.showLiteral(tr("Writing rom to cartridge from file:") + "\n" + printable_file_name(name));
}

void WorkbenchController::writeRam()
{
    CartHeader header;
    bool headerRead = false;
    if (!takeHandOverDevice(&header, &headerRead))
        return;
    if (!confirmSaveTarget(header, headerRead)) {
        view.info(notWrittenLine());
        return releaseHandOverDevice();
    }
    const QString name = view.chooseFile(false, QStringLiteral("save"), tr("Get Save File."),
                                         tr("WS/WSC Save Files (*.sav)"));
    if (name.isEmpty())
        return releaseHandOverDevice();
    // A save the vault kept for another game, picked by its file: asked as
    // the Saves tab asks.
    if (!confirmSaveGame(header, headerRead, vault_game_of(name))) {
        view.info(notWrittenLine());
        return releaseHandOverDevice();
    }
    startWriteRam(header, name);
}

bool WorkbenchController::writeVaultSave(const QString &file, const QString &game)
{
    CartHeader header;
    bool headerRead = false;
    if (!takeHandOverDevice(&header, &headerRead))
        return false;
    // An empty slot or an unreadable header is not a game to compare: Write
    // RAM's own question about it follows.
    if (!confirmSaveGame(header, headerRead, game) || !confirmSaveTarget(header, headerRead)) {
        view.info(notWrittenLine());
        releaseHandOverDevice();
        return false;
    }
    return startWriteRam(header, file);
}

bool WorkbenchController::startWriteRam(const CartHeader &header, const QString &name)
{
    const int fileSize = file_size_of(name);
    if (!confirmSaveSize(header, fileSize)) {
        view.info(notWrittenLine());
        releaseHandOverDevice();
        return false;
    }
    WriteRamRequest request;
    request.fileName = name;
    request.verify = view.transferSettings().verify;
    request.fileSize = fileSize;
    // Kept in the save vault before the first byte is written.
    request.backupSize = backup_size(header, fileSize);
    request.backupGame = vault_game_name(header.bytes);
    startJob(writeRamThread, request);
    view.showLiteral(tr("Writing save to cartridge from file:") + "\n" + printable_file_name(name));
    return true;
}
