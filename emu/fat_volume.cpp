#include "fat_volume.h"

#include <algorithm>
#include <cstring>

namespace emu {
namespace {

constexpr uint32_t kSector = 512;
constexpr size_t kDirEntry = 32;

uint16_t le16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t le32(const uint8_t *p)
{
    return uint32_t(le16(p)) | uint32_t(le16(p + 2)) << 16;
}

struct Geometry {
    uint32_t sectorsPerCluster = 0;
    uint32_t fatStart = 0;
    uint32_t rootStart = 0;
    uint32_t rootSectors = 0;
    uint32_t clusters = 0;
    bool fat12 = false;
    FatLayout layout;
};

bool geometry(const std::vector<uint8_t> &image, Geometry &g, std::string &error)
{
    if (image.size() < kSector || image[510] != 0x55 || image[511] != 0xAA) {
        error = "no boot sector";
        return false;
    }
    const uint8_t *b = image.data();
    const uint32_t reserved = le16(b + 14), fats = b[16], rootEntries = le16(b + 17);
    const uint32_t fatSectors = le16(b + 22);
    g.layout.sectorCount = le16(b + 19) ? le16(b + 19) : le32(b + 32);
    g.sectorsPerCluster = b[13];
    if (le16(b + 11) != kSector || g.sectorsPerCluster == 0 || fats == 0 || fatSectors == 0 || rootEntries == 0) {
        error = "not a FAT12/16 volume of 512-byte sectors";
        return false;
    }
    g.fatStart = reserved;
    g.rootStart = reserved + fats * fatSectors;
    g.rootSectors = (rootEntries * kDirEntry + kSector - 1) / kSector;
    g.layout.firstDataSector = g.rootStart + g.rootSectors;
    if (uint64_t(g.layout.sectorCount) * kSector > image.size() || g.layout.firstDataSector >= g.layout.sectorCount) {
        error = "the volume is larger than its image";
        return false;
    }
    g.clusters = (g.layout.sectorCount - g.layout.firstDataSector) / g.sectorsPerCluster;
    g.fat12 = g.clusters < 4085;
    return true;
}

uint32_t next_cluster(const std::vector<uint8_t> &image, const Geometry &g, uint32_t cluster)
{
    const uint8_t *fat = image.data() + size_t(g.fatStart) * kSector;
    if (!g.fat12)
        return le16(fat + cluster * 2);
    const uint16_t pair = le16(fat + cluster * 3 / 2);
    return cluster & 1 ? pair >> 4 : pair & 0xFFF;
}

}  // namespace

bool read_fat_layout(const std::vector<uint8_t> &image, FatLayout &layout, std::string &error)
{
    Geometry g;
    if (!geometry(image, g, error))
        return false;
    layout = g.layout;
    return true;
}

bool root_file_sectors(const std::vector<uint8_t> &image, const std::string &name, std::vector<uint32_t> &sectors,
                       std::string &error)
{
    Geometry g;
    if (!geometry(image, g, error))
        return false;
    const size_t dot = name.find('.');
    char wanted[11];
    std::memset(wanted, ' ', sizeof wanted);
    std::memcpy(wanted, name.data(), std::min<size_t>(dot, 8));
    if (dot != std::string::npos)
        std::memcpy(wanted + 8, name.data() + dot + 1, std::min<size_t>(name.size() - dot - 1, 3));

    const uint8_t *root = image.data() + size_t(g.rootStart) * kSector;
    for (size_t at = 0; at < size_t(g.rootSectors) * kSector; at += kDirEntry) {
        const uint8_t *entry = root + at;
        if (entry[0] == 0)
            break;
        if (entry[0] == 0xE5 || (entry[11] & 0x18) || std::memcmp(entry, wanted, sizeof wanted) != 0)
            continue;
        const uint32_t size = le32(entry + 28);
        const uint32_t needed = (size + kSector - 1) / kSector;
        sectors.clear();
        for (uint32_t cluster = le16(entry + 26); sectors.size() < needed; cluster = next_cluster(image, g, cluster)) {
            if (cluster < 2 || cluster >= g.clusters + 2) {
                error = name + ": broken cluster chain";
                return false;
            }
            const uint32_t first = g.layout.firstDataSector + (cluster - 2) * g.sectorsPerCluster;
            for (uint32_t s = 0; s < g.sectorsPerCluster && sectors.size() < needed; ++s)
                sectors.push_back(first + s);
        }
        if (sectors.empty())
            error = name + " is empty";
        return !sectors.empty();
    }
    error = name + " is not in the root directory";
    return false;
}

}  // namespace emu
