#include "jobs/backup_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include "cart/publisher_codes.h"
#include "jobs/save_vault.h"

namespace {

// How many folders of one name a backup tries before it gives up: far more
// than anyone keeps of one cartridge, and a bound on a folder it cannot make.
constexpr int kMaxCopies = 999;

// CON, PRN, AUX, NUL, COM1..9 and LPT1..9, also with an extension: Windows
// opens the device instead of the file.
bool reserved_on_windows(const QString &name)
{
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

bool forbidden_character(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("<>:\"/\\|?*").contains(c);
}

QString without_trailing_dots_and_spaces(QString name)
{
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

// The longest start of name whose UTF-8 fits in bytes, never half a
// surrogate pair.
QString within_bytes(const QString &name, int bytes)
{
    QString kept;
    for (int i = 0; i < name.size(); ++i) {
        const int length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString next = name.mid(i, length);
        if (kept.toUtf8().size() + next.toUtf8().size() > bytes)
            break;
        kept += next;
        i += length - 1;
    }
    return kept;
}

QString copy_name(const QString &name, int copy)
{
    return copy == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(copy);
}

}  // namespace

QString default_backup_folder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : documents + QStringLiteral("/cartkit");
}

QString safe_file_name(const QString &name)
{
    QString safe;
    for (const QChar c : name)
        safe += forbidden_character(c) ? QLatin1Char('_') : c;
    safe = without_trailing_dots_and_spaces(within_bytes(safe.trimmed(), kMaxBackupNameBytes));
    if (reserved_on_windows(safe))
        safe.insert(safe.indexOf(QLatin1Char('.')) < 0 ? safe.size() : safe.indexOf(QLatin1Char('.')),
                    QLatin1Char('_'));
    return safe;
}

QString backup_name(const DatMatch &match, const HeaderFields &header)
{
    const QString fromDat = match.kind == DatMatch::Match && match.rom ? safe_file_name(match.rom->game) : QString();
    return fromDat.isEmpty() ? safe_file_name(vault_game_name(header)) : fromDat;
}

QString rom_extension(const CartHeader &header)
{
    const QString dumpName = QString::fromStdString(suggested_rom_name(header));
    return dumpName.mid(dumpName.lastIndexOf(QLatin1Char('.')));
}

BackupStaging::BackupStaging(const QString &dir)
{
    if (QDir().mkpath(dir))
        folder_ = std::make_unique<QTemporaryDir>(dir + QStringLiteral("/.cartkit-backup-XXXXXX"));
}

bool BackupStaging::ok() const
{
    return folder_ && folder_->isValid();
}

QString BackupStaging::file(const QString &name) const
{
    return ok() ? folder_->filePath(name) : QString();
}

PlacedBackup place_backup(const QString &dir, const QString &name, const std::vector<BackupFile> &files)
{
    PlacedBackup placed;
    const QDir parent(dir);
    // mkdir fails on a folder that exists: what it makes is this backup's alone.
    for (int copy = 1; copy <= kMaxCopies && placed.folder.isEmpty(); ++copy) {
        const QString folder = copy_name(name, copy);
        if (parent.mkdir(folder)) {
            placed.folder = parent.filePath(folder);
            placed.copy = copy;
        } else if (!parent.exists(folder)) {
            break;
        }
    }
    if (placed.folder.isEmpty())
        return placed;
    for (const BackupFile &file : files) {
        const QString path = placed.folder + QLatin1Char('/') + file.name;
        if (!QFile::rename(file.staged, path)) {
            placed.failedFile = path;
            break;
        }
        placed.placed << path;
    }
    return placed;
}
