#include "setup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "demo_game.h"

namespace emu {
namespace {

std::string system_error(const std::string &what, const std::string &path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

bool load_banks(const std::string &path, uint32_t maxBytes, std::vector<uint8_t> &bytes, std::string &error)
{
    if (!read_whole_file(path, bytes, error))
        return false;
    if (bytes.empty() || bytes.size() % kBankSize || bytes.size() > maxBytes) {
        error = path + ": an image must be whole 64 KiB banks, at most " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    return true;
}

}  // namespace

bool read_whole_file(const std::string &path, std::vector<uint8_t> &bytes, std::string &error)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = system_error("cannot open", path);
        return false;
    }
    bytes.clear();
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed)
        error = system_error("cannot read", path);
    return !failed;
}

bool replace_file(const std::string &path, const std::vector<uint8_t> &bytes, std::string &error)
{
    const std::string temporary = path + ".cartkit-emu.tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        error = system_error("cannot create", temporary);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    if (!written)
        error = system_error("cannot write", temporary);
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (written)
            error = system_error("cannot replace", path);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool set_up_cartridge(const Options &o, Cartridge &cartridge, std::string &error)
{
    std::vector<uint8_t> image;
    switch (o.slot) {
    case Options::Slot::Empty:
        break;
    case Options::Slot::Demo:
        cartridge.insertFlash(*known_flash_chip(kDemoFlashMaker, kDemoFlashDevice), demo_game_image());
        cartridge.setSram(demo_save());
        break;
    case Options::Slot::MaskRom:
        if (!load_banks(o.romFile, kRomSpace, image, error))
            return false;
        cartridge.insertMaskRom(std::move(image));
        break;
    case Options::Slot::Flash: {
        FlashChipModel chip;
        if (auto known = known_flash_chip(o.flashMaker, o.flashDevice))
            chip = *known;
        else if (!o.flashSize) {
            error = "--flash: chip not in the known table, give --flash-size (and --flash-class)";
            return false;
        }
        chip.maker = o.flashMaker;
        chip.device = o.flashDevice;
        if (o.flashSize)
            chip.size = *o.flashSize;
        if (o.flashClass)
            chip.speedClass = *o.flashClass;
        if (!o.flashImage.empty() && !load_banks(o.flashImage, chip.size, image, error))
            return false;
        // A preload shorter than the chip sits in its top banks.
        std::vector<uint8_t> content(chip.size - image.size(), 0xFF);
        content.insert(content.end(), image.begin(), image.end());
        cartridge.insertFlash(chip, std::move(content));
        break;
    }
    }

    if (o.sramSize) {
        cartridge.setSram(std::vector<uint8_t>(*o.sramSize, 0x00));
    } else if (!o.sramFile.empty()) {
        if (!read_whole_file(o.sramFile, image, error))
            return false;
        if (image.empty()) {
            error = o.sramFile + ": a save file must not be empty";
            return false;
        }
        cartridge.setSram(image);
    }
    cartridge.setEraseTime(std::chrono::milliseconds(o.eraseMs), o.eraseNever);
    cartridge.setEraseGate(o.eraseGate);
    for (uint32_t offset : o.stuckRomBits)
        cartridge.addStuckRomBit(offset);
    for (const FlakyBit &bit : o.flakyRomBits)
        cartridge.addFlakyRomBit(bit.offset, bit.pattern);
    // A save offset must lie inside the save memory to mean anything.
    const auto inSave = [&](uint32_t offset, const char *option) {
        if (offset < cartridge.sram().size())
            return true;
        error = std::string(option) + " sram:" + std::to_string(offset) + " lies outside the save memory";
        return false;
    };
    for (uint32_t offset : o.stuckSramBits) {
        if (!inSave(offset, "--stuck-bit"))
            return false;
        cartridge.addStuckSramBit(offset);
    }
    for (const FlakyBit &bit : o.flakySramBits) {
        if (!inSave(bit.offset, "--flaky-bit"))
            return false;
        cartridge.addFlakySramBit(bit.offset, bit.pattern);
    }
    return true;
}

bool write_back_sram(const Options &options, const Cartridge &cartridge, const std::vector<uint8_t> &atStart,
                     EventLog &log, std::string &error)
{
    if (options.sramFile.empty() || cartridge.sram() == atStart)
        return true;
    if (!replace_file(options.sramFile, cartridge.sram(), error))
        return false;
    log.line("SAVED sram=%s", options.sramFile.c_str());
    return true;
}

}  // namespace emu
