#include "jobs/save_vault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>

#include "cart/publisher_codes.h"
#include "dat/user_folders.h"
#include "jobs/image_digest.h"
#include "platform/output_file.h"
#include "text/user_file_name.h"

namespace {

const QRegularExpression &vault_file_pattern()
{
    // The time, the kind, the CRC32 and, for a second file in the same
    // second, a number.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{8}-\\d{6})-(backup|read)-([0-9a-f]{8})(?:-\\d+)?\\.sav$"));
    return pattern;
}

QStringList vault_files_in(const QDir &folder)
{
    QStringList names;
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
        if (vault_file_pattern().match(name).hasMatch())
            names << name;
    return names;
}

ImageDigestResult digest_of(const QByteArray &bytes)
{
    ImageDigest digest;
    digest.add(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size());
    return digest.finish();
}

bool same_image(const ImageDigestResult &a, const ImageDigestResult &b)
{
    return a.size == b.size && a.crc32 == b.crc32 && a.sha1 == b.sha1;
}

// The newest file's path when it holds the same image, else empty.
QString newest_if_same(const QDir &folder, const ImageDigestResult &image)
{
    const QStringList names = vault_files_in(folder);
    if (names.isEmpty())
        return QString();
    // Names begin with their time, so the last in name order is the newest.
    const QString newest = folder.filePath(names.last());
    ImageDigestResult kept;
    return digest_file(newest, kept) && same_image(kept, image) ? newest : QString();
}

bool write_synced(const QString &path, const QByteArray &bytes)
{
    OutputFile output(user_file_name(path).toStdString());
    return output.isOpen() && output.write(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size())
           && output.commit();
}

}  // namespace

QString save_vault_folder()
{
    const QString own = cartkit_data_folder();
    return own.isEmpty() ? QString() : own + QStringLiteral("/saves");
}

QString vault_game_folder(const QString &game)
{
    const QString vault = save_vault_folder();
    return vault.isEmpty() ? QString() : vault + QLatin1Char('/') + game;
}

QString vault_game_of(const QString &file)
{
    const QString vault = QFileInfo(save_vault_folder()).canonicalFilePath();
    const QFileInfo folder(QFileInfo(file).canonicalPath());
    if (vault.isEmpty() || folder.filePath().isEmpty() || QFileInfo(folder.path()).canonicalFilePath() != vault)
        return QString();
    return folder.fileName();
}

QString vault_game_name(const HeaderFields &h)
{
    const uint8_t fields[] = {h.publisherId, h.colorFlag,    h.gameId, h.version,
                              h.romSizeCode, h.saveTypeCode, h.flags,  h.mapper};
    const bool blank = std::all_of(std::begin(fields), std::end(fields), [](uint8_t b) { return b == 0xFF; })
                       || std::all_of(std::begin(fields), std::end(fields), [](uint8_t b) { return b == 0x00; });
    if (blank)
        return QStringLiteral("unknown");
    const char *code = publisher_code(h.publisherId);
    const QString publisher = code ? QLatin1String(code)
                                   : QString::number(h.publisherId, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return publisher + (h.colorFlag & 1 ? QStringLiteral("C") : QString())
           + QString::number(h.gameId, 16).toUpper().rightJustified(2, QLatin1Char('0')) + QStringLiteral("-v")
           + QString::number(h.version);
}

QString keep_in_vault(const QString &game, VaultKind kind, const QByteArray &image, const QDateTime &when)
{
    if (save_vault_folder().isEmpty())
        return QString();
    QDir folder(vault_game_folder(game));
    if (!folder.mkpath(QStringLiteral(".")))
        return QString();
    const ImageDigestResult digest = digest_of(image);
    const QString same = newest_if_same(folder, digest);
    if (!same.isEmpty())
        return same;

    const QString stem = when.toString(QStringLiteral("yyyyMMdd-HHmmss"))
                         + (kind == VaultKind::Backup ? QStringLiteral("-backup-") : QStringLiteral("-read-"))
                         + crc32_text(digest.crc32);
    // Never onto a file that is there already.
    QString name = stem + QStringLiteral(".sav");
    for (int n = 2; folder.exists(name); ++n)
        name = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".sav");
    const QString path = folder.filePath(name);
    return write_synced(path, image) ? path : QString();
}

std::vector<VaultEntry> vault_entries()
{
    std::vector<VaultEntry> entries;
    if (save_vault_folder().isEmpty())
        return entries;  // no folder at all: never the working directory's
    const QDir vault(save_vault_folder());
    for (const QString &game : vault.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(vault.filePath(game));
        for (const QString &name : vault_files_in(folder)) {
            const QRegularExpressionMatch m = vault_file_pattern().match(name);
            VaultEntry entry;
            entry.game = game;
            entry.time = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
            entry.kind = m.captured(2);
            entry.crc32 = m.captured(3).toUInt(nullptr, 16);
            entry.path = folder.filePath(name);
            entry.size = QFileInfo(entry.path).size();
            entries.push_back(entry);
        }
    }
    return entries;
}

QString vault_time_text(const VaultEntry &entry)
{
    return entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
