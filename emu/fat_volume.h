#pragma once
// Where a FAT12/16 volume keeps a file in its root directory: the sectors of
// the file, in file order, read from the boot sector, the root directory and
// the first FAT.

#include <cstdint>
#include <string>
#include <vector>

namespace emu {

struct FatLayout {
    uint32_t sectorCount = 0;
    uint32_t firstDataSector = 0;  // sector of cluster 2
};

// False with the reason when the image is not a FAT12/16 volume of 512-byte
// sectors.
bool read_fat_layout(const std::vector<uint8_t> &image, FatLayout &layout, std::string &error);

// The sectors of the root directory's file NAME.EXT (8.3, upper case), up to
// its size; false when it is missing, empty or its chain is broken.
bool root_file_sectors(const std::vector<uint8_t> &image, const std::string &name, std::vector<uint32_t> &sectors,
                       std::string &error);

}  // namespace emu
