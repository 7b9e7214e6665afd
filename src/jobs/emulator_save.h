#pragma once
// Saves for the console's emulators: where each one looks for a game's save,
// how large it takes it, and the export to it and the import from it. Both
// front ends call these; the endings that need no answer from the user are
// worded here, once (emulator_save_problem), the others by each front end
// from the result's facts (a --force hint, a question).
//
//   emulator_target_named("mednafen", target)        the --for value
//   find_emulator_slot(target, rom, folder, slot)    where and how large
//   export_emulator_save(request)                    a save → the emulator's file
//   import_emulator_save(file, rom, output, force)   the emulator's file → a save
//
// The targets, from each emulator's own behaviour:
//   mednafen  "<ROM name without extension>.<MD5 of the ROM file>.sav" in
//             $MEDNAFEN_HOME/sav (~/.mednafen/sav), exactly the size the
//             header's save type code states; any other size it refuses.
//   ares      "<ROM name without extension>.ram" beside the ROM file, or
//             "save.ram" in a game folder (a folder holding program.rom), the
//             size of the chip those cartridges carry (32 KiB for code 0x01).
//   raw       "<ROM name without extension>.sav" beside the ROM, the save's
//             bytes as they are.
//
// The export never changes a save's bytes silently: a larger save loses only a
// tail that is all one value (what a chip larger than its code holds past the
// game's data when the game never used it); a smaller save is padded, with
// 0xFF (erased SRAM, as the emulators fill an absent save), only when forced.
// A file already there is replaced only when forced, and is first kept in the
// save vault as a backup. The import takes the emulator's bytes as they are,
// never padded: a save write of a smaller file leaves the rest of the chip
// alone.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

enum class EmulatorTarget { Mednafen, Ares, Raw };

// False for a name that is not one of emulator_target_names().
bool emulator_target_named(const QString &name, EmulatorTarget &target);
const char *emulator_target_name(EmulatorTarget target);
// "mednafen", "ares", "raw".
QStringList emulator_target_names();

enum class EmulatorSaveOutcome {
    Done,
    AlreadyThere,    // the target holds these very bytes: nothing written
    RomUnreadable,   // no such file, or it cannot be read
    RomTooSmall,     // less than one 64 KiB bank: no game header
    NoSram,          // the header declares no SRAM (none, or EEPROM): saveTypeCode
    SaveUnreadable,  // the save (export) or the emulator's file (import)
    SaveEmpty,
    DroppedPartDiffers,  // larger than the target, its tail not all one value; force drops it
    TooSmall,            // smaller than the target; force pads it with 0xFF
    TooLarge,            // import: larger than the cartridge's SRAM; force takes it whole
    TargetExists,        // force replaces it, after a backup
    TargetNotFile,       // a directory, FIFO or device stands there: never replaced
    FolderMissing,       // the folder given does not exist, or the default one cannot be made
    BackupFailed,        // the file there could not be kept in the vault: nothing written
    WriteFailed,         // nothing changed under the target's name
};

// Where and how an emulator keeps one game's save.
struct EmulatorSlot {
    EmulatorTarget target = EmulatorTarget::Raw;
    QString romFile;  // the ROM image read (program.rom in a game folder)
    QString folder;
    QString fileName;
    qint64 size = 0;           // what the emulator takes; 0: the save's own size (raw)
    qint64 sramBytes = 0;      // the SRAM chip those cartridges carry (32 KiB for code 0x01)
    uint8_t saveTypeCode = 0;  // header byte 5, as stored
    QString romMd5;            // lower-case hex, of the whole ROM file
    QString game;              // the game's folder in the save vault
    QString path() const { return folder + QLatin1Char('/') + fileName; }
};

// folder empty: the emulator's own (mednafen) or the ROM's (ares, raw).
// rom may be a ROM image or, for ares, a game folder. Fills what it found
// even when it fails (romFile, saveTypeCode once the header is read).
EmulatorSaveOutcome find_emulator_slot(EmulatorTarget target, const QString &rom, const QString &folder,
                                       EmulatorSlot &slot);

struct EmulatorExport {
    EmulatorTarget target = EmulatorTarget::Mednafen;
    QString save;    // the save image to export
    QString rom;     // the game's ROM image (or ares game folder)
    QString folder;  // empty: the default (find_emulator_slot)
    bool force = false;
    QDateTime now = QDateTime::currentDateTime();  // names the backup in the vault
};

// What happened, with every fact a front end's message needs.
struct EmulatorSaveResult {
    EmulatorSaveOutcome outcome = EmulatorSaveOutcome::WriteFailed;
    EmulatorSlot slot;
    QString source;  // the file read
    QString target;  // the file written, or that would have been
    qint64 sourceSize = 0;
    qint64 targetSize = 0;       // what was (or would have been) written
    qint64 droppedBytes = 0;     // the tail left out (export to a smaller size)
    bool droppedUniform = true;  // that tail was all one value,
    uint8_t droppedValue = 0;    // this one
    qint64 paddedBytes = 0;      // 0xFF bytes added (forced export to a larger size)
    QString backupPath;          // the replaced file, kept in the vault
    bool ok() const { return outcome == EmulatorSaveOutcome::Done || outcome == EmulatorSaveOutcome::AlreadyThere; }
};

EmulatorSaveResult export_emulator_save(const EmulatorExport &request);

// file: the emulator's save; rom: the game's ROM image, whose header says how
// large its SRAM is; output: the save file to write, replaced only when forced.
EmulatorSaveResult import_emulator_save(const QString &file, const QString &rom, const QString &output, bool force);

// The line for an ending that wrote nothing and that no answer of the user's
// changes (an unreadable ROM, a missing folder, a failed write), translated in
// the context "EmulatorSave", with each path as shown(path) gives it; empty for
// a success and for the endings the user can overrule (DroppedPartDiffers,
// TooSmall, TooLarge, TargetExists).
QString emulator_save_problem(const EmulatorSaveResult &result, QString (*shown)(const QString &path));
