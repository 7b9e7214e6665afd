#pragma once
// The loaded DATs, indexed by (size, CRC32) for a constant-time lookup, with
// the SHA-1 to confirm where the DAT gives one.

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

#include "dat_file.h"

struct DatMatch {
    enum Kind {
        NoMatch,
        Match,          // size and CRC32 agree, and the SHA-1 where the DAT has one
        Sha1Mismatch,   // size and CRC32 agree but the SHA-1 does not: not the known dump
    } kind = NoMatch;
    const DatRom *rom = nullptr;   // for Match and Sha1Mismatch
    const DatFile *dat = nullptr;
};

class DatIndex
{
public:
    void add(DatFile dat);
    // Reads every file; those that cannot be read are skipped, their errors
    // ("<path>:<line>: <what>") added to errors.
    void load(const QStringList &paths, QStringList &errors);

    int datCount() const { return int(dats_.size()); }
    const DatFile &dat(int i) const { return *dats_[size_t(i)]; }

    // sha1: lower-case hex of the image.
    DatMatch find(qint64 size, quint32 crc32, const QString &sha1) const;

private:
    std::vector<std::unique_ptr<DatFile>> dats_;
    struct Entry {
        const DatRom *rom;
        const DatFile *dat;
    };
    QMultiHash<quint64, Entry> bySizeAndCrc_;
};
