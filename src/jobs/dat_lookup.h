#pragma once
// An image's standing in the loaded DATs, asked here by the jobs and both
// front ends alike, so that each matches on the strongest hash an entry gives.

#include "dat/dat_index.h"
#include "jobs/image_digest.h"

DatMatch look_up_image(const DatIndex &dats, const ImageDigestResult &image);
