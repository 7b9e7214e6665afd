#include "jobs/write_flash_thread.h"

#include <QElapsedTimer>

#include "cart/cart_banks.h"
#include "cart/flash_chips.h"
#include "cart/flash_commands.h"
#include "cart/size_limits.h"
#include "device/cipher.h"
#include "device/flash_frames.h"
#include "jobs/job_steps.h"
#include "jobs/write_doubts.h"
#include "platform/aligned_buffer.h"

struct FrameBuilder {
    int (*program)(DeviceSession &session, int address, const uint8_t *source, int length);
    int chunkSize;
};

namespace {

// The same builder serves every bank of a run. A chip outside the table
// answers with class 0 and so gets the stable frames.
FrameBuilder choose_builder(bool stableMode, int speedClass)
{
    if (!stableMode && speedClass == FLASH_HIGH_SPEED)
        return {flash_program_high, FLASH_CHUNK};
    if (!stableMode && speedClass == FLASH_FAST_SPEED)
        return {flash_program_fast, FLASH_FAST_CHUNK};
    return {flash_program_stable, FLASH_CHUNK};
}

}  // namespace

WriteFlashThread::WriteFlashThread(QObject *parent) : JobThread(parent) {}

QString WriteFlashThread::stoppedBeforeWorkLine() const
{
    return tr("You stopped the flash write before the erase: nothing on the cartridge was changed.");
}

void WriteFlashThread::start(const WriteFlashRequest &request)
{
    request_ = request;
    startRun();
}

void WriteFlashThread::work(JobSteps &steps)
{
    const int fileSize = request_.fileSize;
    // Preamble. Only whole banks that fit the bank space can be programmed,
    // and the erase cannot be taken back: refuse anything else before it.
    if (!rom_size_fits(fileSize))
        return steps.refuse(JobOutcome::SizeRefused,
                            tr("A ROM file must hold whole 64 KiB banks, from 64 KiB up to 16 MiB; this one has %1 "
                               "bytes. Choose a complete ROM image.")
                                .arg(fileSize));
    if (!steps.takeDevice(FileRole::Input))
        return;
    FlashChip chip;
    if (!acceptChip(steps, chip))
        return;

    platform::AlignedBuffer buffer(2 * BANK_SIZE);
    uint8_t *const firstHalf = buffer.data();
    uint8_t *const lastHalf = buffer.data() + BANK_SIZE;
    const BankPlan plan{fileSize / BANK_SIZE, BANK_SIZE, fileSize};
    // Held from before the erase to the end: the image programmed and checked
    // is the one opened here, whatever happens to its name meanwhile.
    InputImage input(request_.fileName, BANK_SIZE);
    if (!input.open(fileSize))
        return steps.finish(JobOutcome::InputFile);

    // The last moment a stop leaves the cartridge as it was.
    if (steps.stopRequested())
        return steps.finish(JobOutcome::Cancelled, stoppedBeforeWorkLine());
    if (!eraseChip(steps))
        return;
    steps.result().banksTotal = plan.banks;
    // A Cancel pressed during the erase stops the run before the first bank.
    JobOutcome outcome = steps.stopRequested() ? JobOutcome::Cancelled : JobOutcome::Success;

    // Transfer.
    if (outcome == JobOutcome::Success)
        outcome = programBanks(steps, plan, input, choose_builder(request_.stableMode, chip.speedClass()), firstHalf);

    // Verify.
    if (outcome == JobOutcome::Success && request_.verify) {
        steps.enterChecking();
        emit set_progress(0, 1);
        const int firstBank = first_rom_bank(plan.banks);
        outcome = steps.checkBanks(plan, input, lastHalf, firstHalf, [&](int j, uint8_t *destination) {
            return read_rom_bank(steps.device(), firstBank + j, destination);
        });
    }
    finishAfterErase(steps, outcome);
}

bool WriteFlashThread::acceptChip(JobSteps &steps, FlashChip &chip)
{
    // The same reasons to stop as the front ends' own check before the job;
    // every ending here says that nothing was changed (the untouched line).
    const int fileSize = request_.fileSize;
    const FlashChipCheck check = check_flash_chip(steps.device(), fileSize);
    chip = check.chip;
    switch (check.doubt) {
    case FlashChipDoubt::None:
        return true;
    case FlashChipDoubt::Lost:
        steps.finish(JobOutcome::DeviceLost);
        return false;
    case FlashChipDoubt::NoChip:
        steps.finish(JobOutcome::NoFlashChip);
        return false;
    case FlashChipDoubt::TooSmall:
        steps.finish(JobOutcome::ImageTooLarge, image_too_large_text(fileSize, chip.sizeBytes()));
        return false;
    case FlashChipDoubt::Unknown:
        // A chip outside the table has no known size: only the user can tell
        // whether the image fits it.
        if (check.unknownChipAllowed() == request_.unknownChipAllowed)
            return true;
        steps.finish(JobOutcome::UnknownChip);
        return false;
    }
    return false;
}

bool WriteFlashThread::eraseChip(JobSteps &steps)
{
    // From here on a failure leaves the chip erased, wholly or in part.
    bool started = false;
    const JobOutcome outcome = erase(steps, started);
    if (outcome == JobOutcome::Success)
        return true;
    if (outcome == JobOutcome::Cancelled)
        steps.finish(outcome, tr("You stopped waiting, but the erase was started and did not finish: the chip "
                                 "may be partly erased and still busy; unplug the device before the next try."));
    else
        steps.finish(outcome, started ? tr("The chip may be partly erased.")
                                      : tr("The erase command was not sent: nothing on the cartridge "
                                           "was changed."));
    return false;
}

void WriteFlashThread::finishAfterErase(JobSteps &steps, JobOutcome outcome)
{
    // Anything but success says what the chip holds; after a check, only the
    // banks that compared equal count.
    JobResult &done = steps.result();
    if (outcome == JobOutcome::VerifyMismatch)
        done.banksDone = done.banksTotal - int(done.mismatchOffsets.size());
    QString state;
    if (outcome == JobOutcome::Cancelled && done.banksDone == done.banksTotal)
        state = tr("You stopped it: the whole image was programmed, but not checked.");
    else if (outcome == JobOutcome::Cancelled)
        state = tr("You stopped the flash write: the chip was erased and now holds %1 of the %2 banks of the image.")
                    .arg(done.banksDone)
                    .arg(done.banksTotal);
    else if (outcome != JobOutcome::Success)
        state = tr("The chip was erased and now holds %1 of the %2 banks of the image.")
                    .arg(done.banksDone)
                    .arg(done.banksTotal);
    steps.finish(outcome, state);
}

JobOutcome WriteFlashThread::erase(JobSteps &steps, bool &started)
{
    steps.enter(JobPhase::Erasing, tr("Eraseing rewriteable cartridge, please wait."));
    const bool sent = start_chip_erase(steps.device(), started);
    if (started)
        steps.result().cartridge = CartridgeChange::Partial;
    if (!sent)
        return JobOutcome::DeviceLost;
    emit set_progress(0, 1);
    bool stopAnswered = false;
    for (;;) {
        // A poll that fails means the device is gone: waiting on is pointless.
        bool erased = false;
        if (!read_erase_status(steps.device(), erased))
            return JobOutcome::DeviceLost;
        if (erased)
            break;
        const qint64 elapsed = steps.phaseTime();
        emit set_progress(int(elapsed), eraseLimitMs);
        if (elapsed >= eraseLimitMs)
            return JobOutcome::EraseTimeout;
        // Nothing stops a chip erase once it runs. A first stop waits for its
        // end, so that the chip is left whole; a second one leaves it be.
        if (steps.stopNowRequested())
            return JobOutcome::Cancelled;
        if (steps.stopRequested() && !stopAnswered) {
            stopAnswered = true;
            emit log(tr("The flash write will stop when the erase ends, since stopping now would leave the chip "
                        "partly erased. Stop again to stop waiting now."));
        }
        QThread::msleep(ERASE_POLL_INTERVAL_MS);
    }
    steps.result().chipErased = true;
    emit set_progress(1, 1);
    emit log(seconds_line(tr("Eraseing finished, time : "), steps.phaseTime()));
    return JobOutcome::Success;
}

JobOutcome WriteFlashThread::programBanks(JobSteps &steps, const BankPlan &plan, const InputImage &input,
                                          const FrameBuilder &builder, uint8_t *bank)
{
    // The key shares the buffer with the bank that follows; only the cipher keeps it.
    if (fetch_key(steps.device(), bank) < KEY_REPLY_SIZE)
        return JobOutcome::DeviceLost;
    set_cipher_key(steps.device(), bank);

    steps.enter(JobPhase::Transferring, tr("Start flashing,please wait"));
    emit set_progress(0, 1);

    JobResult &result = steps.result();
    const int framesLength = flash_frame_bytes(BANK_SIZE, builder.chunkSize);
    const int firstBank = first_rom_bank(plan.banks);
    QElapsedTimer bankStopwatch;
    bankStopwatch.start();
    const JobOutcome outcome = steps.eachBank(plan, [&](int i) {
        if (!input.read(i, bank))
            return JobOutcome::InputFile;
        if (!select_rom_bank(steps.device(), firstBank + i))
            return JobOutcome::DeviceLost;
        bankStopwatch.restart();
        if (builder.program(steps.device(), ROM_WINDOW, bank, BANK_SIZE) != framesLength)
            return JobOutcome::DeviceLost;
        result.banksDone = i + 1;  // sent whole, if slowly
        if (result.banksDone == plan.banks)
            result.cartridge = CartridgeChange::Whole;
        return bankStopwatch.elapsed() > bankLimitMs ? JobOutcome::BankTimeout : JobOutcome::Success;
    });
    if (outcome != JobOutcome::Success)
        return outcome;
    emit log(seconds_line(tr("Flashing finished, time : "), steps.phaseTime()));
    return JobOutcome::Success;
}
