#pragma once
// The save vault: a copy of every save read from a cartridge and of every
// backup made before a save write, one folder per game under the per-user
// data folder ($XDG_DATA_HOME/cartkit/saves, %LOCALAPPDATA%\cartkit\saves).
// Nothing here ever deletes or replaces a file in it.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

#include "cart/game_header.h"

enum class VaultKind { Backup, Read };

struct VaultEntry {
    QString game;    // the game's folder
    QDateTime time;  // when it was kept, local time
    QString kind;    // "backup" or "read"
    qint64 size = 0;
    quint32 crc32 = 0;
    QString path;
};

// The vault, whether or not it exists yet; empty when the user has no data
// folder at all, and then nothing can be kept.
QString save_vault_folder();
// A game's folder in it (game: vault_game_name()), whether or not it exists yet.
QString vault_game_folder(const QString &game);

// A game's folder name: publisher, "C" for a Color game, game id, version
// ("BANC16-v0"); "unknown" for a header that holds nothing.
QString vault_game_name(const HeaderFields &header);

// Keeps image in game's folder as "YYYYMMDD-HHMMSS-KIND-CRC32.sav", synced to
// the disk. When the newest file there holds the same bytes, that file stands
// for it and nothing is written. The path that holds the image, or empty when
// it could not be kept.
QString keep_in_vault(const QString &game, VaultKind kind, const QByteArray &image, const QDateTime &when);

// The game whose folder of the vault file lies in (a save the vault kept),
// else empty.
QString vault_game_of(const QString &file);

// Every save in the vault, by game, oldest first: the order every list of it
// shows.
std::vector<VaultEntry> vault_entries();

// An entry's time as every list of the vault shows it: "2026-12-16 13:40:05".
QString vault_time_text(const VaultEntry &entry);
