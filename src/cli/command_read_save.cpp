#include "cli/commands.h"

#include "cart/cartridge_header.h"
#include "cart/publisher_codes.h"
#include "cli/cartridge_probe.h"
#include "cli/file_checks.h"
#include "cli/hex_text.h"
#include "cli/job_run.h"
#include "cli/size_argument.h"
#include "jobs/image_digest.h"
#include "jobs/read_ram_thread.h"
#include "jobs/save_vault.h"
#include "text/user_file_name.h"

namespace {

// The SRAM size the cartridge's header states; 0 with the reason shown.
int header_save_size(const CartHeader &header, bool headerRead, TerminalConsole &console, ExitStatus &status)
{
    if (!headerRead) {
        console.problem(QStringLiteral("The cartridge header could not be read from the device."));
        status = EXIT_FAILED;
        return 0;
    }
    const QString code = hex_text(header.bytes.saveTypeCode, 2);
    if (header.game.ramKind == RAM_EEPROM) {
        console.problem(QStringLiteral("The cartridge saves to EEPROM (%1 bytes, save type code %2), "
                                       "which cannot be read: only SRAM saves can.")
                            .arg(header.game.ramBytes)
                            .arg(code));
        status = EXIT_FAILED;
        return 0;
    }
    if (header.game.ramKind != RAM_SRAM || header.game.ramBytes == 0) {
        console.problem(QStringLiteral("The cartridge header declares no save memory (save type code %1): "
                                       "nothing to read. Give --size to read SRAM anyway.")
                            .arg(code));
        status = EXIT_FAILED;
        return 0;
    }
    return header.game.ramBytes;
}

}  // namespace

ExitStatus run_read_save(const CliOptions &options, TerminalConsole &console)
{
    const SizeArgument size = parse_save_size(options.size);
    if (!size.ok) {
        console.problem(size.error);
        return EXIT_USAGE;
    }
    CommandDevice device(console);  // once taken, held until the read has ended
    // Read also with a given size: it names the game's folder in the save vault.
    CartHeader header;
    bool headerRead = false;
    QString file = options.file;
    ExitStatus status = EXIT_OK;
    if (names_directory(file)) {
        status = device.open();
        if (status != EXIT_OK)
            return status;
        headerRead = read_cartridge_header(device.session(), header);
        if (!headerRead) {
            console.problem(QStringLiteral("The cartridge header could not be read from the device."));
            return EXIT_FAILED;
        }
        status = name_in_directory(options.file, suggested_save_name(header), console, file);
        if (status != EXIT_OK)
            return status;
    }
    ImageOutput output;
    status = prepare_image_output(file, options.force, console, output);
    if (status != EXIT_OK)
        return status;
    int saveSize = size.bytes;
    if (!headerRead) {
        status = device.open();
        if (status != EXIT_OK)
            return status;
        headerRead = read_cartridge_header(device.session(), header);
    }
    if (size.automatic) {
        saveSize = header_save_size(header, headerRead, console, status);
        if (status != EXIT_OK)
            return status;
    }

    console.note(QStringLiteral("Reading %1 bytes of SRAM to %2").arg(saveSize).arg(output.shownName));
    ReadRamRequest request;
    request.fileName = output.jobFile;
    request.saveSize = saveSize;
    request.saveType = RAM_SRAM;
    request.session = &device.session();
    // An incomplete image for standard output would be left in a folder that goes at exit.
    request.keepIncomplete = !output.toStandardOutput();
    request.vaultGame = vault_game_name(header.bytes);
    ReadRamThread job;
    const FinishedJob finished = JobRun(console, QStringLiteral("Reading")).run(job, request);
    if (!finished.clean())
        return failed_image_status(finished, QStringLiteral("Reading the save"), output, console);

    // Digested by the job as it wrote the banks.
    const ImageDigestResult &digest = *finished.result.digest;
    if (!deliver_image(output, console))
        return EXIT_FAILED;
    print_digest(output.shownName, digest, console);
    return EXIT_OK;
}
