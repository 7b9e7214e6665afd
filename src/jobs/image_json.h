#pragma once
// An image's digests and its standing in the loaded DATs as JSON, the same
// in verify --json and the report, made from one table of keys.

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

#include "dat/dat_index.h"
#include "jobs/image_digest.h"
#include "jobs/job_result.h"
#include "jobs/json_fields.h"

// How an image was read from a cartridge: the passes over every bank, the
// banks that read differently between them and the bytes that did.
struct CartridgeReads {
    int passes = 0;
    std::vector<int> unstableBanks;
    std::vector<ReadDifference> differences;
};

// What an image's object is made from.
struct ImageFacts {
    QString shown;  // its name, as printed
    ImageDigestResult digest;
    const DatIndex *dats = nullptr;
    DatMatch match;
    std::optional<bool> good;             // verify's verdict; none for a dump
    std::optional<CartridgeReads> reads;  // none for an image read from disk
    // For an overdump, judged by its first period (digest): the whole file's.
    std::optional<ImageDigestResult> wholeFile;
};

// "OK", "MISMATCH" or "not checked".
const char *verdict_name(ChecksumVerdict::Kind kind);

// The keys verify --json writes for an image: file, readable, size, the four
// hashes, the header checksum verdict, dat (null when no DAT is loaded) and
// good (left out without a verdict).
const std::vector<JsonField<ImageFacts>> &image_fields();

QJsonObject image_json(const ImageFacts &facts);

// An image that could not be read: its file and readable (false) alone.
QJsonObject unreadable_image_json(const QString &shown);
