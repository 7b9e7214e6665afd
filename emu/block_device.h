#pragma once
// The device below its file system, as a USB stick's controller sees it: a FAT
// volume whose writes are kept, except that a written sector that carries the
// command magic is run as a command wherever the FAT driver put it, and reads
// of the status and data files' sectors are answered live.

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "command_gate.h"
#include "device.h"

namespace emu {

class BlockDevice
{
public:
    explicit BlockDevice(Device &device) : device_(device) {}

    // The volume's image holding K-DRIVER.DMP (64 KiB) and DUMP.ROM (1 MiB) in
    // its root directory; false with the reason otherwise.
    bool load(std::vector<uint8_t> image, std::string &error);
    // Test only: the first byte of the ROM window changes at every read of it,
    // so that a read served from a cache shows as an unchanged byte.
    void setChangingRom(bool on) { changingRom_ = on; }
    // Each write that carries commands takes this much longer, as on a slow device.
    void setCommandDelay(std::chrono::milliseconds delay) { commandDelay_ = delay; }
    void setGateFile(const std::string &path) { gate_.setFile(path); }

    uint64_t size() const { return image_.size(); }
    // Whole or partial sectors at any offset inside the volume; false once the
    // device is unplugged.
    bool read(uint8_t *out, uint32_t count, uint64_t offset);
    bool write(const uint8_t *data, uint32_t count, uint64_t offset);

private:
    enum class Live : uint8_t { Status, Data };
    struct Place {
        Live file;
        uint32_t offset;
    };

    void readSector(uint32_t sector, uint8_t *out);
    bool isCommand(uint32_t sector, const uint8_t *data) const;

    Device &device_;
    std::vector<uint8_t> image_;
    uint32_t firstDataSector_ = 0;
    std::unordered_map<uint32_t, Place> live_;
    bool changingRom_ = false;
    std::chrono::milliseconds commandDelay_{0};
    CommandGate gate_;
    uint8_t romReads_ = 0;
};

}  // namespace emu
