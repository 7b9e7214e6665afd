#pragma once
// One backup of a cartridge, as both front ends run it: the ROM, dumped and
// confirmed (ReadROMThread: a DAT's vouching or a second read), then the save,
// read ten times and kept in the vault (ReadRamThread), then the folder of the
// game with its files and the report (backup_folder.h). The front end runs
// the two jobs with the requests given here and hands back their results; a
// ROM that did not read whole ends the backup with nothing kept.
//
//   BackupRun backup(dir, header, device, dats, emulator)
//   job.start(backup.romRequest())   ->  backup.romRead(result)
//   if (backup.hasSave())
//       job.start(backup.saveRequest())  ->  backup.saveRead(result, stopped)
//   const BackupEnding ending = backup.finish()

#include <QString>
#include <optional>

#include "cart/game_header.h"
#include "dat/dat_index.h"
#include "jobs/backup_folder.h"
#include "jobs/emulator_save.h"
#include "jobs/job_result.h"
#include "jobs/read_ram_thread.h"
#include "jobs/read_rom_thread.h"
#include "jobs/report_json.h"

// What a cartridge holds beside its ROM, from its header.
enum class SaveMemory { None, Sram, Eeprom };
SaveMemory save_memory(const CartHeader &header);

// Why a backup holds no save of a cartridge that has one.
enum class MissingSave {
    None,      // the save is in it, or the cartridge has no save memory
    Eeprom,    // an EEPROM save, which cannot be read
    Unstable,  // its reads differed
    Stopped,   // its read was stopped
    Failed,    // its read failed otherwise (the job's outcome says why)
};

// How a backup ended, once its reads were over.
struct BackupEnding {
    PlacedBackup placed;
    QString reportFile;  // NAME.json in the folder
    bool reportWritten = false;
    bool reportNameTooLong = false;
    std::optional<EmulatorSaveResult> emulator;  // asked for, with a save to make it from
    MissingSave missingSave = MissingSave::None;
    // Everything the cartridge holds is in the folder.
    bool complete() const { return placed.ok() && reportWritten && missingSave == MissingSave::None; }
};

class BackupRun
{
public:
    // dats must outlive the backup. The staging folder is made in dir now.
    BackupRun(const QString &dir, const CartHeader &header, const ReportDevice &device, const DatIndex &dats,
              std::optional<EmulatorTarget> emulator = std::nullopt);

    // False when dir or its staging folder could not be made: nothing can be read.
    bool staged() const { return staging_.ok(); }
    const QString &dir() const { return dir_; }

    // The ROM's read: the header's size, DATs to vouch for it, nothing kept
    // of an incomplete read. The caller adds the device and the stop token.
    ReadRomRequest romRequest() const;
    // A ROM read whole: the game's name, from the DAT that lists it or the vault.
    void romRead(const JobResult &result);

    // The header declares a save that can be read (SRAM).
    bool hasSave() const { return save_memory(header_) == SaveMemory::Sram; }
    ReadRamRequest saveRequest() const;
    // The save's read as it ended; stopped: the user asked it to stop.
    void saveRead(const JobResult &result, bool stopped);

    // The folder made and the files moved in, the report written there and
    // the emulator's file made.
    BackupEnding finish();

    const CartHeader &header() const { return header_; }
    const QString &name() const { return name_; }  // NAME, once the ROM is read
    QString romName() const;                       // NAME.wsc or NAME.ws
    QString saveName() const;                      // NAME.sav
    const ImageDigestResult &rom() const { return rom_; }
    const DatMatch &match() const { return match_; }
    const std::optional<ImageDigestResult> &save() const { return save_; }
    MissingSave missingSave() const { return missingSave_; }

private:
    QString dir_;
    CartHeader header_;
    const DatIndex &dats_;
    std::optional<EmulatorTarget> emulator_;
    BackupStaging staging_;
    RunReport report_{QStringLiteral("backup")};
    QString name_;
    ImageDigestResult rom_;
    DatMatch match_;
    std::optional<ImageDigestResult> save_;
    int savePasses_ = 0;
    MissingSave missingSave_ = MissingSave::None;
};
