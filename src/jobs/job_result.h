#pragma once
// What a job run came to, as data for the front ends: set by the run on its
// own thread, read through the job's result() once the thread has finished.
// The console lines say the same for people; nothing should parse them.

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "device/discovery.h"
#include "jobs/image_digest.h"

enum class JobOutcome {
    Success,
    NoDevice,
    DeviceBusy,  // another use held the device
    InitFailed,
    DeviceLost,      // a command or a reply failed on the way
    OutputFile,      // the output file could not be made or written
    InputFile,       // the input file is gone or shorter than chosen
    InputOnDevice,   // the input file is on the device's own volume
    OutputOnDevice,  // the output file would be on the device's own volume
    SizeRefused,     // a size the job cannot transfer
    NotSupported,    // a save type other than SRAM
    NoFlashChip,
    ImageTooLarge,  // larger than the flash chip
    UnknownChip,    // a flash chip of unknown size, not agreed to
    EraseTimeout,
    BankTimeout,
    VerifyMismatch,  // the offsets are in mismatchOffsets
    BackupFailed,    // the save write's backup could not be kept; nothing was written
    Unstable,        // a later read (a reader's, a backup's) differed: unstableBanks
    Cancelled,
};

// The phases of a run, in order; the flash job alone erases.
enum class JobPhase {
    Preparing,
    Erasing,
    Transferring,
    Checking,
    Confirming,  // a reader's later reads
};

// What a run did to the cartridge; a reader leaves it None.
enum class CartridgeChange {
    None,     // nothing that changes it was sent
    Partial,  // erased or written in part (banksDone says how many banks are whole), or an erase that may have begun
    Whole,    // the whole image or save was written; checked or not, as the outcome says
};

// A byte that read differently: where, and each value read there with how
// many of the reads gave it.
struct ReadDifference {
    qint64 offset = 0;  // in the image
    std::vector<std::pair<uint8_t, int>> values;
};

// The differing bytes a reader follows at most.
constexpr int kMaxDifferences = 64;

struct JobResult {
    JobOutcome outcome = JobOutcome::Success;
    JobPhase phase = JobPhase::Preparing;  // the phase the run ended in
    int banksDone = 0;                     // banks read, written or programmed
    int banksTotal = 0;
    std::vector<int> mismatchOffsets;  // file offsets of the banks that differed
    int banksChecked = 0;              // banks read back and compared
    CartridgeChange cartridge = CartridgeChange::None;
    QString writtenFile;                        // a reader's output, once it has the chosen name; else empty
    QString partialFile;                        // where a reader kept an incomplete output, or empty
    QString removedPartialFile;                 // an older "<name>.part" that a reader's success removed
    QStringList removedLeftovers;               // temporary files of killed runs that a reader removed
    ScanMiss scanMiss = ScanMiss::NoCandidate;  // on NoDevice: how near the scan came
    // What the run leaves behind (a stop, an incomplete file, an erased
    // chip), for people, shown after the outcome: the incomplete file last.
    QStringList closingLines;
    bool chipErased = false;  // the flash job's erase had completed
    QString backupFile;       // where the save write kept the cartridge's save first
    QString vaultFile;        // the save vault's copy of a save read
    // A reader's output as written, digested bank by bank; only on success.
    std::optional<ImageDigestResult> digest;
    // A reader's passes over every bank (the save write's backup's too), and
    // the banks that read differently between them.
    int passes = 0;
    std::vector<int> unstableBanks;           // from 0, in order
    qint64 firstDifference = -1;              // file offset of the first byte that read differently, or -1
    std::vector<ReadDifference> differences;  // the first kMaxDifferences found, by offset
    QString unstableFile;                     // where an unstable read was kept ("<name>.unstable"), or empty

    bool success() const { return outcome == JobOutcome::Success; }
};
