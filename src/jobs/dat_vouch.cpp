#include "dat_vouch.h"

std::optional<DatMatch> dat_vouch(const DatIndex &dats, const ImageDigestResult &digest)
{
    const DatMatch match = dats.find(digest.size, digest.crc32, digest.sha1);
    if (match.kind != DatMatch::Match || match.rom->badDump())
        return std::nullopt;
    return match;
}
