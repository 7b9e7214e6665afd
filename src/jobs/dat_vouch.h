#pragma once
// Whether a loaded DAT vouches for an image: it lists the image, and not as
// a known bad dump, so a second read of the cartridge has nothing to add.
// Every decision that rests on a DAT's word about an image goes through here.

#include <optional>

#include "dat_index.h"
#include "image_digest.h"

// The entry that vouches for the image, or none.
std::optional<DatMatch> dat_vouch(const DatIndex &dats, const ImageDigestResult &digest);
