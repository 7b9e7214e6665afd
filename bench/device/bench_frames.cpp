// Framing speed: a 16 MiB image through each flash builder's framing (header,
// blank test, cipher, magic and check), in memory and a 64 KiB bank at a time
// as the flash job hands it over, and the check alone over the whole image.

#include "device/bus.h"
#include "device/channel.h"
#include "device/cipher.h"
#include "device/command_sector.h"
#include "device/device_session.h"
#include "device/flash_frames.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

namespace {

constexpr int kImage = 16 * 1024 * 1024;
constexpr int kRounds = 8;

template <typename Work>
double best_mb_per_s(Work work)
{
    double best = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::max(best, kImage / took.count() / 1e6);
    }
    return best;
}

}  // namespace

int main()
{
    std::vector<uint8_t> image(kImage);
    std::mt19937 random(1);
    for (auto &b : image)
        b = static_cast<uint8_t>(random());
    // The cipher context is the link's, which only a held session has: any
    // directory serves, since nothing is sent.
    DeviceSession session;
    if (!session.take(std::filesystem::temp_directory_path().string())) {
        std::fprintf(stderr, "cannot lock %s\n", std::filesystem::temp_directory_path().string().c_str());
        return 1;
    }
    const uint8_t key[8] = {0x7C, 0xA1, 0x10, 0x45, 0x4A, 0x1A, 0x6E, 0x57};
    set_cipher_key(session, key);

    struct Builder {
        const char *name;
        int chunk;
        uint8_t op;
    };
    unsigned sink = 0;
    for (const Builder &b :
         {Builder{"stable", FLASH_CHUNK, OP_FLASH_STABLE}, Builder{"high", FLASH_CHUNK, OP_FLASH_HIGH},
          Builder{"fast", FLASH_FAST_CHUNK, OP_FLASH_FAST}}) {
        // One bank's frames at a time into one buffer, as a builder frames a
        // bank and hands it to the command file before the next.
        const int bankBytes = flash_frame_bytes(BANK_SIZE, b.chunk);
        std::vector<uint8_t> frames(static_cast<size_t>(bankBytes));
        const double speed = best_mb_per_s([&] {
            for (int bank = 0; bank < kImage / BANK_SIZE; ++bank) {
                build_flash_frames(session, frames.data(), 0x20000,
                                   image.data() + static_cast<size_t>(bank) * BANK_SIZE, BANK_SIZE, b.chunk, b.op);
                stamp_sectors(frames.data(), bankBytes);
                sink += frames[510];
            }
        });
        std::printf("frame %-6s %8.0f MB/s of image\n", b.name, speed);
    }
    const double crc = best_mb_per_s([&] { sink += sector_crc(image.data(), kImage + 2 - 2); });
    std::printf("sector_crc    %8.0f MB/s\n", crc);
    return sink == 0xFFFFFFFF;  // keeps the work from being optimised away
}
