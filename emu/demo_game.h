#pragma once
// The demo cartridge's content: a small generated game with a valid header.

#include <cstdint>
#include <vector>

namespace emu {

constexpr uint8_t kDemoFlashMaker = 0x04;
constexpr uint8_t kDemoFlashDevice = 0x0C;
constexpr uint32_t kDemoGameSize = 512 * 1024;
constexpr uint32_t kDemoSaveSize = 32 * 1024;

// 512 KiB: ROM size code 0x02, save type code 0x02 (32 KiB SRAM), and the
// 16-bit wrapping sum of all bytes but the last two, little-endian, at the end.
std::vector<uint8_t> demo_game_image();
std::vector<uint8_t> demo_save();

}  // namespace emu
