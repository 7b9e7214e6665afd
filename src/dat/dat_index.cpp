#include "dat_index.h"

namespace {

quint64 key_of(qint64 size, quint32 crc32)
{
    // No image comes near 4 GiB; the high bits of the size still count.
    return (quint64(size) << 32) ^ crc32;
}

} // namespace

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

DatMatch DatIndex::find(qint64 size, quint32 crc32, const QString &sha1) const
{
    DatMatch result;
    const quint64 key = key_of(size, crc32);
    for (auto it = bySizeAndCrc_.constFind(key); it != bySizeAndCrc_.cend() && it.key() == key; ++it) {
        const Entry &e = it.value();
        if (e.rom->size != size || e.rom->crc32 != crc32)
            continue;
        if (e.rom->sha1.isEmpty() || e.rom->sha1 == sha1)
            return DatMatch{DatMatch::Match, e.rom, e.dat};
        if (result.kind == DatMatch::NoMatch)
            result = DatMatch{DatMatch::Sha1Mismatch, e.rom, e.dat};
    }
    return result;
}
