#include "block_device.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "fat_volume.h"

namespace emu {
namespace {

constexpr uint8_t kCommandMagic = 0x5A;

}  // namespace

bool BlockDevice::load(std::vector<uint8_t> image, std::string &error)
{
    FatLayout layout;
    if (!read_fat_layout(image, layout, error))
        return false;
    live_.clear();
    const struct {
        const char *name;
        Live file;
        size_t size;
    } files[] = {{"K-DRIVER.DMP", Live::Status, kStatusFileSize}, {"DUMP.ROM", Live::Data, kDataFileSize}};
    for (const auto &f : files) {
        std::vector<uint32_t> sectors;
        if (!root_file_sectors(image, f.name, sectors, error))
            return false;
        if (sectors.size() * kSectorSize != f.size) {
            error = std::string(f.name) + " must be " + std::to_string(f.size) + " bytes";
            return false;
        }
        for (size_t i = 0; i < sectors.size(); ++i)
            live_[sectors[i]] = Place{f.file, uint32_t(i * kSectorSize)};
    }
    firstDataSector_ = layout.firstDataSector;
    image_ = std::move(image);
    image_.resize(size_t(layout.sectorCount) * kSectorSize);
    return true;
}

void BlockDevice::readSector(uint32_t sector, uint8_t *out)
{
    const auto live = live_.find(sector);
    if (live == live_.end()) {
        std::memcpy(out, image_.data() + size_t(sector) * kSectorSize, kSectorSize);
        return;
    }
    const Place &place = live->second;
    if (place.file == Live::Status) {
        std::memcpy(out, device_.statusFile().data() + place.offset, kSectorSize);
        return;
    }
    device_.readBus(place.offset, out, kSectorSize);
    if (changingRom_ && place.offset == kRomWindow)
        out[0] ^= ++romReads_;
}

bool BlockDevice::read(uint8_t *out, uint32_t count, uint64_t offset)
{
    if (device_.unplugged())
        return false;
    uint8_t sector[kSectorSize];
    while (count > 0) {
        const uint32_t index = uint32_t(offset / kSectorSize), skip = uint32_t(offset % kSectorSize);
        const uint32_t piece = std::min<uint32_t>(count, kSectorSize - skip);
        readSector(index, sector);
        std::memcpy(out, sector + skip, piece);
        out += piece;
        offset += piece;
        count -= piece;
    }
    return true;
}

// A command is a whole sector in the data area, outside the live files, that
// starts with the magic; the device checks the rest (and logs what it refuses).
bool BlockDevice::isCommand(uint32_t sector, const uint8_t *data) const
{
    return data[0] == kCommandMagic && sector >= firstDataSector_ && live_.count(sector) == 0;
}

bool BlockDevice::write(const uint8_t *data, uint32_t count, uint64_t offset)
{
    if (device_.unplugged())
        return false;
    std::memcpy(image_.data() + offset, data, count);
    // The kernel writes whole logical blocks, so a command never arrives split.
    std::vector<uint8_t> commands;
    for (uint64_t at = (offset + kSectorSize - 1) / kSectorSize * kSectorSize; at + kSectorSize <= offset + count;
         at += kSectorSize) {
        const uint8_t *sector = data + (at - offset);
        if (isCommand(uint32_t(at / kSectorSize), sector))
            commands.insert(commands.end(), sector, sector + kSectorSize);
    }
    // One write of the command file's sectors is one command write, as a
    // file's write is on the device's own file system.
    if (!commands.empty()) {
        gate_.pass(device_.log());
        std::this_thread::sleep_for(commandDelay_);
        device_.truncateCommandFile();
        device_.writeCommandFile(commands.data(), commands.size(), 0);
    }
    return true;
}

}  // namespace emu
