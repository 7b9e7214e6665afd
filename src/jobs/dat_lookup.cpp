#include "jobs/dat_lookup.h"

DatMatch look_up_image(const DatIndex &dats, const ImageDigestResult &image)
{
    return dats.find(ImageKeys{image.size, image.crc32, image.md5, image.sha1, image.sha256});
}
