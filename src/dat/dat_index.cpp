#include "dat/dat_index.h"

namespace {

quint64 key_of(qint64 size, quint32 crc32)
{
    // No image comes near 4 GiB; the high bits of the size still count.
    return (quint64(size) << 32) ^ crc32;
}

// One entry against an image whose size and CRC32 it has: every hash the
// entry gives must agree, and the strongest that does not names the mismatch.
DatMatch judge_entry(const DatRom &rom, const DatFile &dat, const ImageKeys &image)
{
    const struct {
        DatHash hash;
        const QString &listed;
        const QString &computed;
    } hashes[] = {{DatHash::Sha256, rom.sha256, image.sha256},
                  {DatHash::Sha1, rom.sha1, image.sha1},
                  {DatHash::Md5, rom.md5, image.md5}};
    DatMatch match{DatMatch::Match, DatHash::Crc32, &rom, &dat};
    for (const auto &h : hashes) {
        if (h.listed.isEmpty())
            continue;
        if (h.listed != h.computed)
            return DatMatch{DatMatch::HashMismatch, h.hash, &rom, &dat};
        if (match.hash == DatHash::Crc32)
            match.hash = h.hash;
    }
    return match;
}

// DatHash lists the strongest first.
bool stronger(DatHash a, DatHash b)
{
    return int(a) < int(b);
}

}  // namespace

void DatIndex::add(DatFile dat)
{
    dats_.push_back(std::make_unique<DatFile>(std::move(dat)));
    const DatFile *stored = dats_.back().get();
    for (const DatRom &rom : stored->roms)
        bySizeAndCrc_.insert(key_of(rom.size, rom.crc32), Entry{&rom, stored});
}

void DatIndex::load(const QStringList &paths, QStringList &errors)
{
    for (const QString &path : paths) {
        DatFile dat;
        QString error;
        if (read_dat_file(path, dat, error))
            add(std::move(dat));
        else
            errors << error;
    }
}

DatMatch DatIndex::find(const ImageKeys &image) const
{
    DatMatch agreed;     // the entry that agrees on the strongest hash
    DatMatch disagreed;  // the entry whose disagreeing hash is the strongest
    const quint64 key = key_of(image.size, image.crc32);
    for (auto it = bySizeAndCrc_.constFind(key); it != bySizeAndCrc_.cend() && it.key() == key; ++it) {
        const Entry &e = it.value();
        if (e.rom->size != image.size || e.rom->crc32 != image.crc32)
            continue;
        const DatMatch judged = judge_entry(*e.rom, *e.dat, image);
        DatMatch &kept = judged.kind == DatMatch::Match ? agreed : disagreed;
        if (kept.kind == DatMatch::NoMatch || stronger(judged.hash, kept.hash))
            kept = judged;
    }
    // An equally strong hash that disagrees is another dump that shares the
    // CRC32; this image is the one that agrees.
    if (disagreed.kind == DatMatch::NoMatch
        || (agreed.kind == DatMatch::Match && !stronger(disagreed.hash, agreed.hash)))
        return agreed;
    disagreed.weakerRom = agreed.rom;
    disagreed.weakerDat = agreed.dat;
    disagreed.weakerHash = agreed.hash;
    return disagreed;
}
