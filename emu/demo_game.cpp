#include "demo_game.h"

#include <cstring>

namespace emu {
namespace {

// Deterministic filler so that every bank differs and a dump can be compared.
void fill(std::vector<uint8_t> &bytes, uint32_t seed)
{
    uint32_t x = seed;
    for (uint8_t &b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = uint8_t(x);
    }
}

}  // namespace

std::vector<uint8_t> demo_game_image()
{
    std::vector<uint8_t> image(kDemoGameSize);
    fill(image, 0x57534321);
    const char title[] = "CARTKIT DEMO CARTRIDGE";
    std::memcpy(image.data(), title, sizeof title - 1);

    // The last 16 bytes: a far jump to the game's start, then the header.
    uint8_t *tail = image.data() + image.size() - 16;
    const uint8_t header[14] = {
        0xEA, 0x00, 0x00, 0x00, 0xF8,  // jmpf 0xF800:0x0000
        0x00,                          // maintenance
        0x00,                          // developer id
        0x01,                          // colour
        0x42,                          // game id
        0x00,                          // version
        0x02,                          // ROM size code: 512 KiB
        0x02,                          // save type code: 32 KiB SRAM
        0x04,                          // flags
        0x00,                          // no clock
    };
    std::memcpy(tail, header, sizeof header);
    uint16_t sum = 0;
    for (size_t i = 0; i + 2 < image.size(); ++i)
        sum = uint16_t(sum + image[i]);
    image[image.size() - 2] = uint8_t(sum);
    image[image.size() - 1] = uint8_t(sum >> 8);
    return image;
}

std::vector<uint8_t> demo_save()
{
    std::vector<uint8_t> save(kDemoSaveSize);
    fill(save, 0x53415645);
    return save;
}

}  // namespace emu
