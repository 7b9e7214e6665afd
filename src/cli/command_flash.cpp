#include "cli/commands.h"

#include "cart/flash_chips.h"
#include "cart/size_limits.h"
#include "cli/cartridge_probe.h"
#include "cli/file_checks.h"
#include "cli/hex_text.h"
#include "cli/job_run.h"
#include "device/bus.h"
#include "jobs/outcome_texts.h"
#include "jobs/write_doubts.h"
#include "jobs/write_flash_thread.h"
#include "text/printable_text.h"

namespace {

// The chip is erased whole before anything is programmed, so every reason
// to refuse must be found before the job starts: first an image on the
// device itself (its DUMP.ROM reads the chip that the erase empties). A chip outside the table has
// no known size: erasing it takes --force. Its code goes to unknownChip.
ExitStatus check_flash_chip(const QString &file, qint64 imageSize, bool force, CommandDevice &device,
                            TerminalConsole &console, int &unknownChip)
{
    ExitStatus status = device.open();
    if (status == EXIT_OK)
        status = check_off_device(device.session(), file, FileRole::Input, console);
    if (status != EXIT_OK)
        return status;
    const FlashChipCheck check = ::check_flash_chip(device.session(), imageSize);
    const FlashChip &chip = check.chip;
    // In the words the flash job uses for the same endings.
    switch (check.doubt) {
    case FlashChipDoubt::None:
        break;
    case FlashChipDoubt::Lost:
        console.problem(outcome_text(JobOutcome::DeviceLost));
        console.problem(untouched_text(JobKind::Flash));
        return EXIT_FAILED;
    case FlashChipDoubt::NoChip:
        console.problem(outcome_text(JobKind::Flash, JobOutcome::NoFlashChip));
        console.problem(untouched_text(JobKind::Flash));
        return EXIT_FAILED;
    case FlashChipDoubt::TooSmall:
        console.problem(image_too_large_text(imageSize, chip.known->sizeBytes));
        return EXIT_FAILED;
    case FlashChipDoubt::Unknown: {
        const QString what = QStringLiteral("The flash chip (maker %1, device %2) is not a known one: its size is "
                                            "unknown, so the image may not fit.")
                                 .arg(hex_text(unsigned(chip.makerId), 2), hex_text(unsigned(chip.deviceId), 2));
        if (!force) {
            console.problem(what + QStringLiteral(" Give --force to erase and flash it anyway."));
            console.problem(untouched_text(JobKind::Flash));
            return EXIT_FAILED;
        }
        console.note(what + QStringLiteral(" Flashing anyway (--force)."));
        break;
    }
    }
    unknownChip = check.unknownChipAllowed();
    return EXIT_OK;
}

}  // namespace

ExitStatus run_flash(const CliOptions &options, TerminalConsole &console)
{
    qint64 fileSize = 0;
    ExitStatus status = check_input_file(options.file, fileSize, console);
    if (status != EXIT_OK)
        return status;
    if (!rom_size_fits(fileSize)) {
        console.problem(QStringLiteral("%1 holds %2 bytes: a ROM image must be whole 64 KiB banks, "
                                       "1 to 256 of them.")
                            .arg(printable_file_name(options.file))
                            .arg(fileSize));
        return EXIT_FAILED;
    }
    CommandDevice device(console);  // held from the chip check to the end of the flash
    int unknownChip = -1;
    status = check_flash_chip(options.file, fileSize, options.force, device, console, unknownChip);
    if (status != EXIT_OK)
        return status;

    console.note(QStringLiteral("Flashing %1 bytes of %2 (%3 burn)")
                     .arg(fileSize)
                     .arg(printable_file_name(options.file))
                     .arg(options.fast ? QStringLiteral("FAST") : QStringLiteral("STABLE")));
    WriteFlashRequest request;
    request.fileName = options.file;
    request.verify = options.verify;
    request.stableMode = !options.fast;
    request.fileSize = int(fileSize);
    request.session = &device.session();
    request.unknownChipAllowed = unknownChip;
    WriteFlashThread job;
    const FinishedJob finished =
        JobRun(console, QStringLiteral("Erasing"), QStringLiteral("Flashing")).run(job, request);
    if (!finished.clean())
        return failed_job_status(finished, QStringLiteral("Flashing"), console);
    console.result(QStringLiteral("Flashed: %1 bytes%2")
                       .arg(fileSize)
                       .arg(options.verify ? QStringLiteral(", verified") : QStringLiteral(", not verified")));
    return EXIT_OK;
}
