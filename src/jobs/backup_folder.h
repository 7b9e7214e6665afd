#pragma once
// Where a cartridge's backup goes and how its files come to stand there. A
// backup is a folder of its own per game, DIR/NAME/, holding NAME.wsc (or
// NAME.ws), NAME.sav, NAME.json and an emulator's save. Its files are made
// in a hidden staging folder inside DIR (the same volume, so that a move is
// a rename) and moved into a new folder only once they are whole: a stop or
// a failure leaves nothing half written under a final name, and a folder
// that already exists is never written into (the next free "NAME (2)",
// "NAME (3)"... is made instead).
//
//   default_backup_folder()            DIR when none is given
//   backup_name(match, header)         NAME: the DAT's game, else the vault's name
//   BackupStaging staging(dir)         where the readers write
//   place_backup(dir, name, files)     the new folder, the files moved in

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "cart/game_header.h"
#include "dat/dat_index.h"

// The "cartkit" folder in the user's documents folder; empty when the user
// has no documents folder.
QString default_backup_folder();

// name made safe as a file name on every file system: no control characters
// and none of < > : " / \ | ? *, no trailing dot or space, not a name Windows
// keeps for a device (CON, NUL, COM1, ...), at most kMaxBackupNameBytes bytes
// of UTF-8. Empty when nothing of name is left.
QString safe_file_name(const QString &name);
// Leaves room in a file name for " (99)" and ".<32 hex digits>.sav".
constexpr int kMaxBackupNameBytes = 150;

// The game's name for its folder and files: the DAT entry's game when a DAT
// lists the image (match), else the save vault's name for it ("BANC16-v0");
// made safe by safe_file_name().
QString backup_name(const DatMatch &match, const HeaderFields &header);

// The ROM image's extension, as a dump's file name has it: ".wsc" for a
// Color game, else ".ws"; empty for a header that states no ROM size.
QString rom_extension(const CartHeader &header);

// A hidden folder in dir, made with dir, that takes the files while they are
// read; removed with whatever is left in it when it goes.
class BackupStaging
{
public:
    explicit BackupStaging(const QString &dir);
    // False when dir or the folder in it could not be made.
    bool ok() const;
    // A file of the staging folder; empty when it could not be made.
    QString file(const QString &name) const;

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

// One staged file and the name it takes in the backup's folder.
struct BackupFile {
    QString staged;
    QString name;
};

struct PlacedBackup {
    QString folder;      // the backup's folder; empty when none could be made
    int copy = 1;        // 1: dir/name; n: "name (n)", the folders before it existed
    QStringList placed;  // the files now in it, by their paths
    QString failedFile;  // the first file that could not be moved in; it and those after it stay staged
    bool ok() const { return !folder.isEmpty() && failedFile.isEmpty(); }
};

// Makes dir/name, or the first "name (n)" that does not exist yet, and moves
// each of files into it under its name.
PlacedBackup place_backup(const QString &dir, const QString &name, const std::vector<BackupFile> &files);
