/*
 * Runs the two commands that carry a save between a cartridge's form and an emulator's. Each
 * checks its options and input file, hands the work to the emulator save job, adds notes on bytes
 * left out, padded or missing, and passes the result to report(), which turns it into closing
 * lines and an exit status. Wrong options end in EXIT_USAGE before any file is looked at.
 */
#include "cli/commands.h"

#include "cli/file_checks.h"
#include "cli/hex_text.h"
#include "jobs/emulator_save.h"
#include "text/printable_text.h"

namespace {

// Also handed to emulator_save_problem() as a function, so that its messages show paths the same
// way as those worded here.
QString shown(const QString &path)
{
    return printable_file_name(path);
}

// The problem line for an ending that wrote nothing; empty for one that did.
// The endings that --force overrules say so; the rest are worded once, for
// both front ends.
QString refusal(const EmulatorSaveResult &r)
{
    const QString emulator = QLatin1String(emulator_target_name(r.slot.target));
    switch (r.outcome) {
    case EmulatorSaveOutcome::DroppedPartDiffers:
        // %4 stands twice in the text and one arg() fills both. With 32768 bytes held and 8192
        // taken, the message speaks of the 24576 bytes past them and offers to export the first
        // 8192.
        return QStringLiteral("%1 holds %2 bytes; %3 takes %4 bytes for this game, and the %5 bytes past them are "
                              "not all one value: the game may keep data there. Give --force to export the first "
                              "%4 bytes anyway.")
            .arg(shown(r.source))
            .arg(r.sourceSize)
            .arg(emulator)
            .arg(r.targetSize)
            .arg(r.droppedBytes);
    case EmulatorSaveOutcome::TooSmall:
        // The padding is the difference of the two sizes: a save of 2048 bytes for a target of
        // 8192 would get 6144 bytes.
        return QStringLiteral("%1 holds %2 bytes; %3 takes %4 bytes for this game. Give --force to pad it with "
                              "%5 bytes of 0xFF (erased SRAM).")
            .arg(shown(r.source))
            .arg(r.sourceSize)
            .arg(emulator)
            .arg(r.targetSize)
            .arg(r.targetSize - r.sourceSize);
    case EmulatorSaveOutcome::TooLarge:
        return QStringLiteral("%1 holds %2 bytes, more than the %3 bytes of SRAM the header of %4 declares: "
                              "write-save would refuse it. Give --force to import it anyway.")
            .arg(shown(r.source))
            .arg(r.sourceSize)
            .arg(r.slot.sramBytes)
            .arg(shown(r.slot.romFile));
    case EmulatorSaveOutcome::TargetExists:
        return QStringLiteral("%1 already exists: give --force to replace it (it is kept in the save vault first).")
            .arg(shown(r.target));
    // Successful endings come through here too and must yield an empty text, since report() takes
    // any text as a failure. A new outcome also lands here without a compiler warning.
    default:
        return emulator_save_problem(r, shown);
    }
}

// EXIT_OK when the result wrote what it should, its lines shown.
ExitStatus report(const EmulatorSaveResult &r, const QString &done, TerminalConsole &console)
{
    const QString problem = refusal(r);
    if (!problem.isEmpty()) {
        console.problem(problem);
        console.problem(QStringLiteral("Nothing was written."));
        return EXIT_FAILED;
    }
    // Shown ahead of the closing line, and whenever the result names a backup.
    if (!r.backupPath.isEmpty())
        console.result(QStringLiteral("Backup: %1").arg(shown(r.backupPath)));
    // Counts as success, so repeating a command whose save is already in place does not fail.
    if (r.outcome == EmulatorSaveOutcome::AlreadyThere) {
        console.result(QStringLiteral("%1 already holds this save: nothing was written.").arg(shown(r.target)));
        return EXIT_OK;
    }
    console.result(QStringLiteral("%1: %2 bytes to %3").arg(done).arg(r.targetSize).arg(shown(r.target)));
    return EXIT_OK;
}

// An option given with an empty value is treated like one left out. True means that a value is
// there; otherwise the reason has been shown.
bool has(const QString &value, const QString &needed, TerminalConsole &console, const CliOptions &options)
{
    if (value.isEmpty())
        console.problem(QStringLiteral("'%1' needs %2.").arg(options.command, needed));
    return !value.isEmpty();
}

}  // namespace

ExitStatus run_export_save(const CliOptions &options, TerminalConsole &console)
{
    const QString targets = emulator_target_names().join(QLatin1Char('|'));
    EmulatorExport request;
    // The || stops at the first missing option, so one problem is shown at a time, with --rom
    // before --for.
    if (!has(options.rom, QStringLiteral("--rom ROM"), console, options)
        || !has(options.emulator, QStringLiteral("--for ") + targets, console, options))
        return EXIT_USAGE;
    // Fills request.target as well as testing the name, so it has to succeed before the export
    // starts.
    if (!emulator_target_named(options.emulator, request.target)) {
        console.problem(QStringLiteral("--for takes %1, not '%2'.")
                            .arg(emulator_target_names().join(QStringLiteral(", ")), options.emulator));
        return EXIT_USAGE;
    }
    qint64 size = 0;
    // Called for its status; the size it fills in is not used further here.
    const ExitStatus status = check_input_file(options.file, size, console);
    if (status != EXIT_OK)
        return status;
    request.save = options.file;
    request.rom = options.rom;
    // Unlike import, export does not insist on --output: an empty value is passed on as it is. An
    // existing target is not checked for here but comes back as an outcome that refusal() words.
    request.folder = options.output;
    request.force = options.force;
    const EmulatorSaveResult r = export_emulator_save(request);
    if (r.ok() && r.droppedBytes > 0) {
        // Bytes that are not all one value are otherwise refused as DroppedPartDiffers, which is
        // why the second text mentions --force.
        console.note(r.droppedUniform ? QStringLiteral("Left out the last %1 bytes, all %2.")
                                            .arg(r.droppedBytes)
                                            .arg(hex_text(r.droppedValue, 2))
                                      : QStringLiteral("Left out the last %1 bytes, which are not all one value "
                                                       "(--force).")
                                            .arg(r.droppedBytes));
    }
    if (r.ok() && r.paddedBytes > 0)
        console.note(QStringLiteral("Padded with %1 bytes of 0xFF (--force).").arg(r.paddedBytes));
    return report(r, QStringLiteral("Exported"), console);
}

ExitStatus run_import_save(const CliOptions &options, TerminalConsole &console)
{
    if (!has(options.rom, QStringLiteral("--rom ROM"), console, options)
        || !has(options.output, QStringLiteral("--output SAVE"), console, options))
        return EXIT_USAGE;
    qint64 size = 0;
    ExitStatus status = check_input_file(options.file, size, console);
    // The output is checked only once the input has passed, so the first problem is the one that
    // sets the status.
    if (status == EXIT_OK)
        status = check_output_file(options.output, options.force, console);
    if (status != EXIT_OK)
        return status;
    // The same force covers two things: replacing an existing output file and importing a save
    // larger than the SRAM.
    const EmulatorSaveResult r = import_emulator_save(options.file, options.rom, options.output, options.force);
    // A save that is too short is noted, not refused. With 2048 bytes imported and 8192 declared
    // by the header, the last 6144 bytes of SRAM are the ones the note says stay as they are.
    if (r.ok() && r.targetSize < r.slot.sramBytes)
        console.note(QStringLiteral("%1 bytes, less than the %2 bytes of SRAM: write-save writes these and leaves "
                                    "the rest of the SRAM as it is.")
                         .arg(r.targetSize)
                         .arg(r.slot.sramBytes));
    return report(r, QStringLiteral("Imported"), console);
}
