// A save for the console's emulators and back: the export of a save in the
// vault and the import of an emulator's save, as cartkit-cli export-save and
// import-save do them. Nothing is written before the user has chosen every
// file and answered every question.
#include "ui/tab_vault.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "jobs/emulator_save.h"
#include "text/printable_text.h"
#include "ui/tab_wsc.h"

namespace {

// As the workbench's console shows a file.
QString shown(const QString &path)
{
    // Separators are converted first, so on Windows C:/roms/a.ws is shown with backslashes, in the
    // form the user knows.
    return printable_file_name(QDir::toNativeSeparators(path));
}

QString emulator_of(const EmulatorSaveResult &r)
{
    return QLatin1String(emulator_target_name(r.slot.target));
}

// A function and not a constant, as is rom_filter(): tr() then looks the text up at each call,
// after a translator has been installed. Export and import share both.
QString rom_caption()
{
    return TabVault::tr("The game's ROM image");
}

QString rom_filter()
{
    return TabVault::tr("WS/WSC ROM Files (*.ws *.wsc);;All files (*)");
}

}  // namespace

// Passes shown() along, so that paths inside the problem's text look the same as those in the
// lines showEnding() writes itself.
QString TabVault::refusal(const EmulatorSaveResult &r)
{
    // The endings a question stands for were answered no: the question said why.
    return emulator_save_problem(r, shown);
}

// The stop caption is button 0 and serves as both default and escape, so Enter, Esc and closing
// the box all mean no. Only index 1, the goOn caption, returns true.
bool TabVault::askToGoOn(const QString &text, const QString &stop, const QString &goOn)
{
    return workbench->ask(text, {stop, goOn}, 0, 0) == 1;
}

// Replaces the message label's text with the whole ending. A result that is not ok() gives the
// problem and "Nothing was written."; the notes and the word in done are used only for a good one.
void TabVault::showEnding(const EmulatorSaveResult &r, const QStringList &notes, const QString &done)
{
    QStringList lines;
    if (!r.ok()) {
        lines << refusal(r) << tr("Nothing was written.");
        // refusal() is empty after a question answered no; without this the message would begin
        // with a blank line.
        lines.removeAll(QString());
    } else {
        lines << notes;
        if (!r.backupPath.isEmpty())
            lines << tr("Backup: %1").arg(shown(r.backupPath));
        // Tested inside the ok() branch, because finding the same save already in place counts as
        // success although no bytes were written.
        if (r.outcome == EmulatorSaveOutcome::AlreadyThere)
            lines << tr("%1 already holds this save: nothing was written.").arg(shown(r.target));
        else
            lines << tr("%1: %2 bytes to %3").arg(done).arg(r.targetSize).arg(shown(r.target));
    }
    messageLabel->setText(lines.join(QLatin1Char('\n')));
}

// These are the outcomes push_export() may override by a second, forced call. An outcome missing
// here is final and goes straight to showEnding().
bool TabVault::exportNeedsConsent(EmulatorSaveOutcome outcome)
{
    return outcome == EmulatorSaveOutcome::DroppedPartDiffers || outcome == EmulatorSaveOutcome::TooSmall
           || outcome == EmulatorSaveOutcome::TargetExists;
}

// Asks up to two questions, first about the size, then about a file already there, and the first
// no ends it. The result holds a single outcome, so at most one of the two size questions appears.
bool TabVault::consentToExport(const EmulatorSaveResult &r)
{
    const QString emulator = emulator_of(r);
    // The text uses %4 twice; one arg() call fills both places, which is why five values are
    // enough.
    if (r.outcome == EmulatorSaveOutcome::DroppedPartDiffers
        && !askToGoOn(tr("%1 holds %2 bytes; %3 takes %4 bytes for this game, and the %5 bytes past them are not "
                         "all one value: the game may keep data there. Export the first %4 bytes anyway?")
                          .arg(shown(r.source))
                          .arg(r.sourceSize)
                          .arg(emulator)
                          .arg(r.targetSize)
                          .arg(r.droppedBytes),
                      tr("Do not export"), tr("Export anyway")))
        return false;
    // With a save of 8192 bytes and a target of 32768, the question speaks of 32768 - 8192 = 24576
    // bytes of padding.
    if (r.outcome == EmulatorSaveOutcome::TooSmall
        && !askToGoOn(tr("%1 holds %2 bytes; %3 takes %4 bytes for this game. Pad it with %5 bytes of 0xFF "
                         "(erased SRAM) and export it?")
                          .arg(shown(r.source))
                          .arg(r.sourceSize)
                          .arg(emulator)
                          .arg(r.targetSize)
                          .arg(r.targetSize - r.sourceSize),
                      tr("Do not export"), tr("Pad and export")))
        return false;
    // The size is checked before the file there: a forced export would
    // replace that file without a word, so it is asked for too.
    const QFileInfo there(r.target);
    // isFile() follows a link and is false when the link leads nowhere; isSymLink() catches that
    // case, so such a link is not replaced unasked either.
    if (r.outcome == EmulatorSaveOutcome::TargetExists || there.isFile() || there.isSymLink())
        return askToGoOn(tr("%1 already exists. Replace it? It is kept in the save vault first.").arg(shown(r.target)),
                         tr("Do not replace"), tr("Replace"));
    return true;
}

// Collects the save, emulator, ROM and folder, tries the export without force, and repeats it with
// force only after consent. Cancelling a dialog returns early and leaves the last message
// standing.
void TabVault::push_export()
{
    const VaultEntry *entry = chosenEntry();
    if (!entry)
        return;
    EmulatorExport request;
    // The last use of entry: the dialogs below run event loops in which a job's end can call
    // refresh() and replace the vector it points into.
    request.save = entry->path;
    emulator_target_named(emulatorBox->currentData().toString(), request.target);
    request.rom = workbench->chooseFile(false, QStringLiteral("rom"), rom_caption(), rom_filter());
    if (request.rom.isEmpty())
        return;
    // The emulator's own folder first: where it looks unless told otherwise.
    EmulatorSaveResult found;
    // The lookup fills only the slot and returns the outcome, so the source is set by hand for a
    // message about a failure.
    found.source = request.save;
    found.outcome = find_emulator_slot(request.target, request.rom, QString(), found.slot);
    if (found.outcome != EmulatorSaveOutcome::Done)
        return showEnding(found, {}, QString());
    // The slot's folder is only where the dialog starts; the export goes to the folder the user
    // picks.
    request.folder = workbench->chooseFolder(tr("Export the save to the folder"), found.slot.folder);
    if (request.folder.isEmpty())
        return;

    EmulatorSaveResult r = export_emulator_save(request);
    // The order of the two tests keeps consentToExport() from running for an outcome it has no
    // question for. After a no, r still holds the first try's result, and showEnding() reports
    // that.
    if (exportNeedsConsent(r.outcome) && consentToExport(r)) {
        // One flag covers the size and the replacement together, which is why consentToExport()
        // must have asked about both.
        request.force = true;
        r = export_emulator_save(request);
    }

    QStringList notes;
    // Bytes can be dropped without any question when they share one value; this note is then the
    // only word of it. A value of 255 appears as 0xFF.
    if (r.ok() && r.droppedBytes > 0)
        notes << (r.droppedUniform
                      ? tr("Left out the last %1 bytes, all %2.")
                            .arg(r.droppedBytes)
                            .arg(QString::asprintf("0x%02X", r.droppedValue))
                      : tr("Left out the last %1 bytes, which are not all one value.").arg(r.droppedBytes));
    if (r.ok() && r.paddedBytes > 0)
        notes << tr("Padded with %1 bytes of 0xFF.").arg(r.paddedBytes);
    showEnding(r, notes, tr("Exported"));
    // A file replaced there is kept in the vault.
    if (!r.backupPath.isEmpty())
        refresh();
}

// Asks for the emulator's save, the ROM and the output file, in that order, and cancelling any of
// them ends the import with nothing written. The output name offered drops only the last suffix of
// the ROM's: game.v2.wsc gives game.v2.sav.
void TabVault::push_import()
{
    const QString emulatorSave = workbench->chooseFile(false, QStringLiteral("emulator"), tr("The emulator's save"),
                                                       tr("Emulator saves (*.sav *.ram);;All files (*)"));
    if (emulatorSave.isEmpty())
        return;
    const QString rom = workbench->chooseFile(false, QStringLiteral("rom"), rom_caption(), rom_filter());
    if (rom.isEmpty())
        return;
    // The save dialog asks before it lets a file there be replaced.
    const QString output = workbench->chooseFile(true, QStringLiteral("save"), tr("Import the save to..."),
                                                 tr("WS/WSC Save (*.sav)"),
                                                 QFileInfo(rom).completeBaseName().toStdString() + ".sav");
    if (output.isEmpty())
        return;

    // Not forced at first, so that a save too large for the cartridge comes back as an outcome to
    // ask about.
    EmulatorSaveResult r = import_emulator_save(emulatorSave, rom, output, false);
    // Starts as true because an existing output file needs no question here: the save dialog has
    // already asked.
    bool goOn = true;
    if (r.outcome == EmulatorSaveOutcome::TooLarge)
        goOn = askToGoOn(tr("%1 holds %2 bytes, more than the %3 bytes of SRAM the header of %4 declares: Write RAM "
                            "would ask before writing it. Import it anyway?")
                             .arg(shown(r.source))
                             .arg(r.sourceSize)
                             .arg(r.slot.sramBytes)
                             .arg(shown(r.slot.romFile)),
                         tr("Do not import"), tr("Import anyway"));
    // Only these two outcomes are worth a second try; another failure stays in r and is reported.
    // The forced call covers both at once, so a save too large that also replaces a file needs no
    // third call.
    if (goOn && (r.outcome == EmulatorSaveOutcome::TooLarge || r.outcome == EmulatorSaveOutcome::TargetExists))
        r = import_emulator_save(emulatorSave, rom, output, true);

    QStringList notes;
    // An ending to point out, not an error: an import of 8192 bytes for 32768 bytes of SRAM leaves
    // the other 24576 untouched by Write RAM.
    if (r.ok() && r.targetSize < r.slot.sramBytes)
        notes << tr("%1 bytes, less than the %2 bytes of SRAM: Write RAM writes these and leaves the rest of the SRAM "
                    "as it is.")
                     .arg(r.targetSize)
                     .arg(r.slot.sramBytes);
    showEnding(r, notes, tr("Imported"));
}
