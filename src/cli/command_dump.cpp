#include "commands.h"

#include "cartridge_header.h"
#include "cartridge_probe.h"
#include "dat_match_text.h"
#include "device_lock.h"
#include "escaped_text.h"
#include "image_digest.h"
#include "file_checks.h"
#include "hex_text.h"
#include "installed_dats.h"
#include "publisher_codes.h"
#include "job_run.h"
#include "read_rom_thread.h"
#include "size_argument.h"

namespace {

// Takes the device and reads the cartridge's header; EXIT_OK, or the status
// with the reason shown.
ExitStatus read_header(Console &console, DeviceLock &device, CartHeader &header)
{
    const ExitStatus status = open_device(console, device);
    if (status != EXIT_OK)
        return status;
    if (!read_cartridge_header(header)) {
        console.problem(QStringLiteral("The cartridge header could not be read from the device."));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

// The ROM size the cartridge's header states; 0 with the reason shown.
int header_rom_size(const CartHeader &header, Console &console)
{
    if (header.game.romBytes == 0)
        console.problem(QStringLiteral("The cartridge header states no ROM size (code %1): is the slot empty? "
                                       "Give --size to dump anyway.")
                            .arg(hex_text(header.bytes.romSizeCode, 2)));
    return header.game.romBytes;
}

} // namespace

ExitStatus run_dump(const CliOptions &options, Console &console)
{
    const SizeArgument size = parse_rom_size(options.size);
    if (!size.ok) {
        console.problem(size.error);
        return EXIT_USAGE;
    }
    DeviceLock device;  // once taken, held until the dump has ended
    CartHeader header;
    bool headerRead = false;
    QString file = options.file;
    ExitStatus status = EXIT_OK;
    if (names_directory(file)) {
        status = read_header(console, device, header);
        if (status == EXIT_OK)
            status = name_in_directory(options.file, suggested_rom_name(header), console, file);
        if (status != EXIT_OK)
            return status;
        headerRead = true;
    }
    ImageOutput output;
    status = prepare_image_output(file, options.force, console, output);
    if (status != EXIT_OK)
        return status;
    int dumpSize = size.bytes;
    if (size.automatic) {
        if (!headerRead) {
            status = read_header(console, device, header);
            if (status != EXIT_OK)
                return status;
        }
        dumpSize = header_rom_size(header, console);
        if (dumpSize == 0)
            return EXIT_FAILED;
    }

    console.note(QStringLiteral("Dumping %1 bytes to %2").arg(dumpSize).arg(output.shownName));
    ReadROMThread job;
    job.fileName = output.jobFile;
    job.dumpSize = dumpSize;
    job.heldDevice = &device;
    // An incomplete image for standard output would be left in a folder that goes at exit.
    job.keepIncomplete = !output.toStandardOutput();
    job.shownName = shown_file_name;
    const FinishedJob finished = JobRun(console, QStringLiteral("dumping")).run(job);
    if (!finished.clean())
        return failed_image_status(finished, QStringLiteral("The dump"), output, console);

    // Digested by the job as it wrote the banks.
    const ImageDigestResult &digest = *finished.result.digest;
    if (!deliver_image(output, console))
        return EXIT_FAILED;
    print_digest(output.shownName, digest, console);
    console.result(QStringLiteral("Header checksum: %1").arg(verdict_text(digest.verdict)));
    DatIndex dats;
    load_dats_for_judging(dats, console);
    if (dats.datCount() > 0)
        console.result(dat_match_line(dats.find(digest.size, digest.crc32, digest.sha1)));
    return digest.verdict.kind == ChecksumVerdict::Mismatch ? EXIT_MISMATCH : EXIT_OK;
}
