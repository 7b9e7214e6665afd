#include "jobs/read_ram_thread.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "cart/cart_banks.h"
#include "cart/game_header.h"
#include "cart/size_limits.h"
#include "jobs/job_steps.h"
#include "jobs/read_passes.h"
#include "jobs/save_vault.h"
#include "platform/aligned_buffer.h"

ReadRamThread::ReadRamThread(QObject *parent) : JobThread(parent) {}

void ReadRamThread::start(const ReadRamRequest &request)
{
    request_ = request;
    startRun();
}

void ReadRamThread::keepInVault()
{
    // The file as it now stands under its name: what was read, whole.
    QFile file(request_.fileName);
    const QString kept = file.open(QIODevice::ReadOnly) ? keep_in_vault(request_.vaultGame, VaultKind::Read,
                                                                        file.readAll(), QDateTime::currentDateTime())
                                                        : QString();
    result_.vaultFile = kept;
    if (kept.isEmpty())
        emit log(tr("The save could not be copied to the save vault %1.")
                     .arg(printable_file_name(QDir::toNativeSeparators(save_vault_folder()))));
    else
        emit log(tr("Vault copy: %1").arg(printable_file_name(QDir::toNativeSeparators(kept))));
}

void ReadRamThread::work(JobSteps &steps)
{
    const int saveSize = request_.saveSize;

    // Preamble.
    if (!save_size_fits(saveSize))
        return steps.refuse(JobOutcome::SizeRefused,
                            tr("Choose the RAM TYPE and RAM SIZE in the settings, or press Info to take them "
                               "from the cartridge's header, then try again."));
    if (request_.saveType != RAM_SRAM)
        return steps.finish(JobOutcome::NotSupported);
    if (!steps.startReading(tr("Start reading,please wait")))
        return;

    // Transfer: save banks from bank 0, or the whole of a save below one bank.
    platform::AlignedBuffer buffer(BANK_SIZE);
    const bool small = saveSize < BANK_SIZE;
    const BankPlan plan{small ? 1 : saveSize / BANK_SIZE, small ? saveSize : BANK_SIZE, saveSize};
    const auto readBank = [&](int i, uint8_t *destination) {
        return read_sram_bank(steps.device(), i, destination, plan.bankLength);
    };
    JobOutcome outcome = steps.copyBanks(plan, buffer.data(), readBank, true);

    // Confirmation: a save is small, and a wrong one is found out only when
    // it is needed, so it is read kSaveReads times, all alike.
    if (outcome == JobOutcome::Success) {
        emit log(milliseconds_line(tr("Read finished, time : "), steps.phaseTime()));
        outcome = steps.confirmBanks(plan, buffer.data(), readBank, kSaveReads,
                                     tr("Reading the save again to confirm it, please wait"), [](int pass, int passes) {
                                         return tr("Confirming the save, read %1 of %2").arg(pass).arg(passes);
                                     });
        if (outcome == JobOutcome::Success)
            emit log(JobSteps::confirmedLine(kSaveReads));
    }

    // Ending: only a confirmed save goes into the vault.
    if (outcome == JobOutcome::Success)
        outcome = steps.commitOutput();
    if (outcome == JobOutcome::Success && !request_.vaultGame.isEmpty())
        keepInVault();
    steps.finishReading(outcome, request_.keepIncomplete);
}
