#pragma once
// An image's digests and its standing in the loaded DATs as JSON, the same
// in verify --json and the report.

#include <QJsonObject>
#include <QString>

#include "dat_index.h"
#include "image_digest.h"

// "OK", "MISMATCH" or "not checked".
const char *verdict_name(ChecksumVerdict::Kind kind);

// file, readable, size, the four hashes, the header checksum verdict and
// dat: null when no DAT is loaded.
QJsonObject image_json(const QString &shown, const ImageDigestResult &digest, const DatIndex &dats,
                       const DatMatch &match);
