#include "cli/commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "jobs/image_digest.h"
#include "jobs/save_vault.h"
#include "text/printable_text.h"

ExitStatus run_saves(const CliOptions &options, TerminalConsole &console)
{
    const QString folder = printable_file_name(save_vault_folder());
    const std::vector<VaultEntry> entries = vault_entries();
    if (options.json) {
        QJsonArray saves;
        for (const VaultEntry &e : entries)
            saves.append(QJsonObject{{"game", printable_file_name(e.game)},
                                     {"time", vault_time_text(e)},
                                     {"kind", e.kind},
                                     {"size", e.size},
                                     {"crc32", crc32_text(e.crc32)},
                                     {"path", printable_file_name(e.path)}});
        const QJsonObject o{{"folder", folder}, {"saves", saves}};
        console.result(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        return EXIT_OK;
    }
    console.result(QStringLiteral("Folder: %1").arg(folder));
    if (entries.empty())
        console.result(QStringLiteral("The save vault is empty."));
    for (const VaultEntry &e : entries)
        console.result(QStringLiteral("%1  %2  %3  %4 bytes  CRC32 %5  %6")
                           .arg(printable_file_name(e.game), vault_time_text(e), e.kind.leftJustified(6))
                           .arg(e.size)
                           .arg(crc32_text(e.crc32), printable_file_name(e.path)));
    return EXIT_OK;
}
