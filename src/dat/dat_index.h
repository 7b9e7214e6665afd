#pragma once
// The loaded DATs, indexed by (size, CRC32) for a constant-time lookup; an
// entry found there is confirmed by the strongest hash it gives.

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

#include "dat/dat_file.h"

// What an image is looked up by; the hashes in lower-case hex.
struct ImageKeys {
    qint64 size = 0;
    quint32 crc32 = 0;
    QString md5, sha1, sha256;
};

// The hashes an entry can give, strongest first.
enum class DatHash { Sha256, Sha1, Md5, Crc32 };

struct DatMatch {
    enum Kind {
        NoMatch,
        Match,         // size and CRC32 agree, and every hash the entry gives
        HashMismatch,  // size and CRC32 agree but a hash does not: not the known dump
    } kind = NoMatch;
    // Match: the strongest hash the entry gives, which confirmed it (Crc32:
    // the entry gives none, size and CRC32 alone). HashMismatch: the
    // strongest hash that disagrees.
    DatHash hash = DatHash::Crc32;
    const DatRom *rom = nullptr;  // for Match and HashMismatch
    const DatFile *dat = nullptr;
    // HashMismatch only: an entry that does agree, on a weaker hash (its
    // strongest in weakerHash), outweighed by the one that disagrees; null
    // when no entry agrees.
    const DatRom *weakerRom = nullptr;
    const DatFile *weakerDat = nullptr;
    DatHash weakerHash = DatHash::Crc32;

    // A DAT lists this very image, and not as a known bad dump.
    bool vouches() const { return kind == Match && !rom->badDump(); }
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

    // Over every DAT, the strongest hash decides: the entry that agrees on
    // the strongest hash is a match, unless an entry disagrees on a stronger
    // one (a mismatch then, naming the weaker entry too); a mismatch where
    // none agrees; none when no entry has the size and CRC32.
    DatMatch find(const ImageKeys &image) const;

private:
    std::vector<std::unique_ptr<DatFile>> dats_;
    struct Entry {
        const DatRom *rom;
        const DatFile *dat;
    };
    QMultiHash<quint64, Entry> bySizeAndCrc_;
};
