#include "jobs/write_ram_thread.h"

#include <QDateTime>
#include <QDir>

#include "cart/cart_banks.h"
#include "cart/size_limits.h"
#include "device/flash_frames.h"
#include "jobs/job_steps.h"
#include "jobs/read_passes.h"
#include "jobs/save_vault.h"
#include "platform/aligned_buffer.h"

WriteRamThread::WriteRamThread(QObject *parent) : JobThread(parent) {}

void WriteRamThread::start(const WriteRamRequest &request)
{
    request_ = request;
    startRun();
}

void WriteRamThread::work(JobSteps &steps)
{
    const int fileSize = request_.fileSize;
    const bool verify = request_.verify;

    // Preamble. Above one bank only whole banks can be written (a partial last
    // bank would be dropped without a word), and no save is larger than the
    // largest a header states.
    if (!save_size_fits(fileSize))
        return steps.refuse(JobOutcome::SizeRefused,
                            tr("A save file must hold 1 to 65536 bytes, or whole 64 KiB banks up to %2 bytes; "
                               "this one has %1 bytes. Choose the right save file.")
                                .arg(fileSize)
                                .arg(LARGEST_SAVE_BYTES));
    if (!steps.takeDevice(FileRole::Input))
        return;

    platform::AlignedBuffer buffer(2 * BANK_SIZE);
    uint8_t *const firstHalf = buffer.data();
    uint8_t *const lastHalf = buffer.data() + BANK_SIZE;
    const bool small = fileSize < BANK_SIZE;
    const BankPlan plan{small ? 1 : fileSize / BANK_SIZE, small ? fileSize : BANK_SIZE, fileSize};
    InputImage input(request_.fileName, plan.bankLength);
    // The whole file must be there before the first bank overwrites the save.
    if (!input.open(fileSize))
        return steps.finish(JobOutcome::InputFile);

    // Backup: the cartridge's only copy of its save is kept before it is overwritten.
    if (request_.backupSize > 0) {
        const JobOutcome backedUp = backUp(steps, firstHalf);
        if (backedUp != JobOutcome::Success) {
            const QString nothing = untouchedLine();
            if (backedUp == JobOutcome::BackupFailed)
                return steps.finishWith(backedUp,
                                        tr("The backup could not be kept in the save vault %1.")
                                            .arg(printable_file_name(QDir::toNativeSeparators(save_vault_folder()))),
                                        nothing);
            if (backedUp == JobOutcome::Cancelled)
                return steps.finish(backedUp, tr("You stopped the save write during the backup: nothing was "
                                                 "written to the cartridge."));
            if (backedUp == JobOutcome::Unstable)
                return steps.finish(backedUp, tr("Clean the contacts and write the save again."));
            return steps.finish(backedUp, nothing);
        }
    }

    // Transfer.
    steps.enter(JobPhase::Transferring, tr("Start writing,please wait"));
    emit set_progress(0, 1);
    JobOutcome outcome = writeBanks(steps, plan, input, firstHalf);
    if (outcome == JobOutcome::Success)
        emit log(milliseconds_line(tr("Writing finished, time : "), steps.phaseTime()));
    // A stop that came while the last (or only) bank was written skips the check.
    if (outcome == JobOutcome::Success && verify && steps.stopRequested())
        outcome = JobOutcome::Cancelled;

    // Verify.
    if (outcome == JobOutcome::Success && verify) {
        emit set_progress(0, 1);
        steps.enterChecking();
        outcome = steps.checkBanks(plan, input, firstHalf, lastHalf, [&](int j, uint8_t *destination) {
            return read_sram_bank(steps.device(), j, destination, plan.bankLength);
        });
    }

    // Ending: a write that stopped part-way says how far it got.
    const JobResult &done = steps.result();
    const bool whole = done.banksDone == done.banksTotal;
    QString state;
    if (outcome == JobOutcome::Cancelled)
        state = whole ? tr("You stopped it: the whole save was written, but not checked.")
                      : tr("You stopped the save write: %1 of %2 banks of the save were written; the rest of the "
                           "cartridge's save is as it was.")
                            .arg(done.banksDone)
                            .arg(done.banksTotal);
    else if (!whole)
        state = tr("%1 of %2 banks of the save were written.").arg(done.banksDone).arg(done.banksTotal);
    else if (outcome != JobOutcome::Success && done.phase == JobPhase::Checking)
        state = checkFailedLine(done);
    steps.finish(outcome, state);
}

QString WriteRamThread::checkFailedLine(const JobResult &done) const
{
    // The first bank that read back differently, else the one whose check
    // could not be made.
    const qint64 at = done.mismatchOffsets.empty() ? qint64(done.banksChecked) * BANK_SIZE
                                                   : qint64(done.mismatchOffsets.front());
    if (done.backupFile.isEmpty())
        //: %1 is an offset in the save, such as 0x010000.
        return tr("The save was written, but its check failed at %1; no backup was made before the write.")
            .arg(offsetText(at));
    //: %1 is an offset in the save, such as 0x010000; %2 the backup's file.
    return tr("The save was written, but its check failed at %1: the backup is at %2.")
        .arg(offsetText(at), printable_file_name(QDir::toNativeSeparators(done.backupFile)));
}

JobOutcome WriteRamThread::backUp(JobSteps &steps, uint8_t *bank)
{
    emit log(tr("Backing up the current save, please wait"));
    const int backupSize = request_.backupSize;
    const bool small = backupSize < BANK_SIZE;
    const BankPlan plan{small ? 1 : backupSize / BANK_SIZE, small ? backupSize : BANK_SIZE, backupSize};
    const auto readBank = [&](int i, uint8_t *destination) {
        return read_sram_bank(steps.device(), i, destination, plan.bankLength);
    };
    QByteArray save;
    const auto append = [&save](const uint8_t *read, int length) {
        save.append(reinterpret_cast<const char *>(read), length);
        return JobOutcome::Success;
    };
    JobOutcome outcome = steps.readBanks(plan, bank, readBank, append, true);
    // Read as often as a save read is: the backup stands for the only copy of
    // the save, and a wrong one is found out only when it is needed.
    if (outcome == JobOutcome::Success)
        outcome = steps.confirmBanks(plan, bank, readBank, kSaveReads,
                                     tr("Reading the save again to confirm the backup, please wait"),
                                     [](int pass, int passes) {
                                         return tr("Confirming the backup, read %1 of %2").arg(pass).arg(passes);
                                     });
    // An unstable read is not kept, not even as a file beside the vault: the
    // cartridge keeps its save, so nothing is lost, and a read that cannot be
    // trusted must not lie where a restore would pick it. A save read keeps
    // its first read as NAME.unstable for whoever wants it.
    if (outcome != JobOutcome::Success)
        return outcome;
    const QString kept = keep_in_vault(request_.backupGame, VaultKind::Backup, save, QDateTime::currentDateTime());
    if (kept.isEmpty())
        return JobOutcome::BackupFailed;
    steps.result().backupFile = kept;
    emit log(tr("Backup: %1").arg(printable_file_name(QDir::toNativeSeparators(kept))));
    // A stop asked for meanwhile is honoured before anything is written,
    // also for a save too small to have a check point of its own.
    return steps.stopRequested() ? JobOutcome::Cancelled : JobOutcome::Success;
}

JobOutcome WriteRamThread::writeBanks(JobSteps &steps, const BankPlan &plan, const InputImage &input, uint8_t *bank)
{
    JobResult &result = steps.result();
    result.banksTotal = plan.banks;
    return steps.eachBank(plan, [&](int i) {
        if (!select_sram_bank(steps.device(), i))
            return JobOutcome::DeviceLost;
        if (!input.read(i, bank))
            return JobOutcome::InputFile;
        result.cartridge = CartridgeChange::Partial;
        // Save frames are laid out as flash frames are: one sector per chunk.
        if (write_sram_frames(steps.device(), SRAM_WINDOW, bank, plan.bankLength)
            != flash_frame_bytes(plan.bankLength, SRAM_CHUNK))
            return JobOutcome::DeviceLost;
        result.banksDone = i + 1;
        if (result.banksDone == plan.banks)
            result.cartridge = CartridgeChange::Whole;
        return JobOutcome::Success;
    });
}
