#include "cli/commands.h"

#include "cart/cartridge_header.h"
#include "cart/flash_chips.h"
#include "cart/header_standing.h"
#include "cart/publisher_codes.h"
#include "cli/cartridge_probe.h"
#include "cli/file_checks.h"
#include "cli/hex_text.h"
#include "cli/installed_dats.h"
#include "cli/job_run.h"
#include "cli/run_report.h"
#include "cli/size_argument.h"
#include "dat/dat_match_text.h"
#include "jobs/dat_lookup.h"
#include "jobs/image_digest.h"
#include "jobs/outcome_texts.h"
#include "jobs/read_rom_thread.h"
#include "text/printable_text.h"

#include <QRegularExpression>

#include <optional>

namespace {

// "auto" or a whole number of reads from 1 to kMaxDumpPasses.
std::optional<int> parse_passes(const QString &text)
{
    if (text == QLatin1String("auto"))
        return kAutoPasses;
    static const QRegularExpression number(QStringLiteral("^[1-9][0-9]?$"));
    if (!number.match(text).hasMatch() || text.toInt() > kMaxDumpPasses)
        return std::nullopt;
    return text.toInt();
}

// The cartridge's header, read at most once: when the file's name or the
// dump's size comes from it. The first read takes the device.
struct HeaderOnce {
    CartHeader header;
    bool read = false;

    // EXIT_OK, or the status with the reason shown.
    ExitStatus get(TerminalConsole &console, CommandDevice &device)
    {
        if (read)
            return EXIT_OK;
        const ExitStatus status = device.open();
        if (status != EXIT_OK)
            return status;
        if (!read_cartridge_header(device.session(), header)) {
            console.problem(QStringLiteral("The cartridge header could not be read from the device."));
            return EXIT_FAILED;
        }
        read = true;
        return EXIT_OK;
    }
};

// What the dump's arguments ask for; EXIT_USAGE with the reason shown.
struct DumpArguments {
    SizeArgument size;
    int passes = kAutoPasses;
};

ExitStatus parse_dump_arguments(const CliOptions &options, TerminalConsole &console, DumpArguments &arguments)
{
    arguments.size = parse_rom_size(options.size);
    if (!arguments.size.ok) {
        console.problem(arguments.size.error);
        return EXIT_USAGE;
    }
    const std::optional<int> passes = parse_passes(options.passes);
    if (!passes) {
        console.problem(QStringLiteral("'%1' is not a number of passes: give auto or a number from 1 to %2.")
                            .arg(options.passes)
                            .arg(kMaxDumpPasses));
        return EXIT_USAGE;
    }
    arguments.passes = *passes;
    return EXIT_OK;
}

// The file the dump goes to (in a directory, named from the cartridge's
// serial) and the report's, both checked before anything is read.
ExitStatus choose_dump_output(const CliOptions &options, TerminalConsole &console, CommandDevice &device,
                              HeaderOnce &header, ImageOutput &output)
{
    QString file = options.file;
    if (names_directory(file)) {
        ExitStatus status = header.get(console, device);
        if (status == EXIT_OK)
            status = name_in_directory(options.file, suggested_rom_name(header.header), console, file);
        if (status != EXIT_OK)
            return status;
    }
    ExitStatus status = prepare_image_output(file, options.force, console, output);
    if (status == EXIT_OK && !options.report.isEmpty())
        status = check_report_file(options.report, output.jobFile, options.force, console);
    return status;
}

// The ROM size the cartridge's header states; 0 with the reason shown.
// Whether a flash chip answers is not asked: no standing but Game has a size.
int header_rom_size(const CartHeader &header, TerminalConsole &console)
{
    switch (judge_slot_header(header, false)) {
    case SlotHeader::Game:
        return header.game.romBytes;
    case SlotHeader::AllZero:
        console.problem(zero_header_message() + QStringLiteral(" Give --size to dump anyway."));
        break;
    case SlotHeader::BlankFlash:
    case SlotHeader::Empty:
    case SlotHeader::UnknownRomSize:
        console.problem(QStringLiteral("The cartridge header states no ROM size (code %1): is the slot empty? "
                                       "Give --size to dump anyway.")
                            .arg(hex_text(header.bytes.romSizeCode, 2)));
        break;
    }
    return 0;
}

// The report of a dump whose second read differed: it describes the kept
// first read, and its reads name the unstable banks.
void report_unstable_dump(RunReport &report, const JobResult &result, const DatIndex &dats, const QString &path,
                          TerminalConsole &console)
{
    ImageDigestResult digest;
    if (result.unstableFile.isEmpty() || !digest_file(result.unstableFile, digest))
        return;
    report.addImage({printable_file_name(result.unstableFile), digest, &dats, look_up_image(dats, digest), std::nullopt,
                     CartridgeReads{result.passes, result.unstableBanks, result.differences}, std::nullopt});
    write_report(path, report.json(), console);
}

// A whole dump: the image under its name, its digests (the job made them as
// it wrote the banks), the DAT line and the report.
ExitStatus deliver_dump(const CliOptions &options, TerminalConsole &console, const ImageOutput &output,
                        const DatIndex &dats, const JobResult &result, RunReport &report)
{
    const ImageDigestResult &digest = *result.digest;
    if (!deliver_image(output, console))
        return EXIT_FAILED;
    print_digest(output.shownName, digest, console);
    console.result(QStringLiteral("Header checksum: %1").arg(verdict_text(digest.verdict)));
    const DatMatch match = look_up_image(dats, digest);
    if (dats.datCount() > 0)
        console.result(dat_match_line(match));
    // A size given larger than the ROM: whether the rest mirrors it.
    const QString oversized = oversized_dump_line(output.jobFile, digest);
    if (!oversized.isEmpty())
        console.result(oversized);
    if (!options.report.isEmpty()) {
        report.addImage({output.shownName, digest, &dats, match, std::nullopt,
                         CartridgeReads{result.passes, result.unstableBanks, result.differences}, std::nullopt});
        if (!write_report(options.report, report.json(), console)) {
            console.problem(QStringLiteral("The image %1 is complete.").arg(output.shownName));
            return EXIT_FAILED;
        }
    }
    return digest.verdict.kind == ChecksumVerdict::Mismatch ? EXIT_MISMATCH : EXIT_OK;
}

}  // namespace

ExitStatus run_dump(const CliOptions &options, TerminalConsole &console)
{
    DumpArguments arguments;
    ExitStatus status = parse_dump_arguments(options, console, arguments);
    if (status != EXIT_OK)
        return status;
    CommandDevice device(console);  // once taken, held until the dump has ended
    HeaderOnce header;
    ImageOutput output;
    status = choose_dump_output(options, console, device, header, output);
    if (status != EXIT_OK)
        return status;
    RunReport report(QStringLiteral("dump"));
    int dumpSize = arguments.size.bytes;
    if (arguments.size.automatic) {
        status = header.get(console, device);
        if (status != EXIT_OK)
            return status;
        dumpSize = header_rom_size(header.header, console);
        if (dumpSize == 0)
            return EXIT_FAILED;
    }
    if (!options.report.isEmpty()) {
        // Only a save chip that the header declares is read.
        status = header.get(console, device);
        if (status != EXIT_OK)
            return status;
        ReportDevice facts;
        if (!read_report_device(device.session(), console, header.header, facts))
            return EXIT_FAILED;
        status = check_off_device(device.session(), options.report, FileRole::Output, console);
        if (status != EXIT_OK)
            return status;
        report.setDevice(facts);
    }

    // Loaded before the dump: a DAT that lists the image spares the second read.
    DatIndex dats;
    load_dats_for_judging(dats, console);

    status = device.open();
    if (status != EXIT_OK)
        return status;
    console.note(QStringLiteral("Dumping %1 bytes to %2").arg(dumpSize).arg(output.shownName));
    ReadRomRequest request;
    request.fileName = output.jobFile;
    request.dumpSize = dumpSize;
    request.session = &device.session();
    request.dats = &dats;
    request.passes = arguments.passes;
    // An incomplete image for standard output would be left in a folder that goes at exit.
    request.keepIncomplete = !output.toStandardOutput();
    ReadROMThread job;
    const FinishedJob finished = JobRun(console, QStringLiteral("Dumping")).run(job, request);
    if (!finished.clean()) {
        // An unstable dump's report is what a collector keeps: which banks
        // read differently, with the digests of the first read kept. Before
        // the closing lines, so that the last line names the kept file.
        if (!options.report.isEmpty() && finished.result.outcome == JobOutcome::Unstable)
            report_unstable_dump(report, finished.result, dats, options.report, console);
        return failed_image_status(finished, QStringLiteral("The dump"), output, console);
    }
    return deliver_dump(options, console, output, dats, finished.result, report);
}
