// Measures the emulator's bank read path: 256 x (bank select command + 64 KiB
// unbuffered read of DUMP.ROM), against the same reads with no command.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "emu_fixture.h"
#include "test_images.h"
#include "wire_check.h"

namespace {

using Clock = std::chrono::steady_clock;
// 256 banks of 64 KiB make 16 MiB, and their numbers, 0 to 255, just fit the one byte bank_select
// has for them.
constexpr int kBanks = 256;

std::vector<uint8_t> bank_select(int bank)
{
    std::vector<uint8_t> s(512, 0);
    s[0] = 0x5A;
    s[1] = 0x0A;
    s[2] = 0x09;
    s[3] = 0x02;
    // Bytes 3 to 6 hold the register address, low byte first: 02 00 0C 00 is 0x000C0002.
    s[5] = 0x0C;
    s[7] = 2;
    s[9] = uint8_t(bank);
    // Taken last, over the 510 bytes before it, and stored high byte first: 0x1234 would end the
    // sector as 12 34.
    const uint16_t crc = emu::crc16_xmodem(s.data(), 510);
    s[510] = uint8_t(crc >> 8);
    s[511] = uint8_t(crc);
    return s;
}

// The offset is the same for every bank, since the command chooses what appears there. O_DIRECT
// keeps the page cache from answering repeated reads, and needs an aligned buffer. A short read
// counts as failure.
bool read_bank(const std::string &path, uint8_t *buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECT);
    if (fd < 0)
        return false;
    const bool ok = ::pread(fd, buffer, kBank, 0x20000) == ssize_t(kBank);
    ::close(fd);
    return ok;
}

bool send(const std::string &path, const std::vector<uint8_t> &sector)
{
    // Without O_CREAT this opens only a command file that the mount already shows.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, sector.data(), sector.size()) == ssize_t(sector.size());
    ::close(fd);
    return ok;
}

// Milliseconds for one pass, or a negative number on an I/O failure.
double pass(const EmuFixture &emu, bool withCommand, uint8_t *buffer)
{
    const std::string cmd = emu.mountPoint() + "/CMD.CMD", data = emu.mountPoint() + "/DUMP.ROM";
    const auto start = Clock::now();
    for (int bank = 0; bank < kBanks; ++bank) {
        // Building the sector and opening and closing the files are inside the timed span. Without
        // the command, all 256 reads fetch the same window with no bank change between them.
        if (withCommand && !send(cmd, bank_select(bank)))
            return -1;
        if (!read_bank(data, buffer))
            return -1;
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> options;
    for (int i = 1; i < argc; ++i)
        options.push_back(argv[i]);
    // A whole 16 MiB ROM so that every bank holds data.
    EmuFixture emu;
    emu.addOptions({"--rom", emu.writeScratchFile("full.ws", std::vector<uint8_t>(size_t(kBanks) * kBank, 0x5A))});
    // Arguments of the benchmark go to the emulator as they are, after the ROM option.
    emu.addOptions(options);
    std::string error;
    if (!emu.start(&error)) {
        std::fprintf(stderr, "bench_emu_banks: %s\n", error.c_str());
        return 1;
    }
    void *buffer = nullptr;
    // Alignment to 4096 bytes is for the O_DIRECT reads, which may be refused with an ordinary
    // buffer.
    if (::posix_memalign(&buffer, 4096, kBank) != 0)
        return 1;
    auto *bytes = static_cast<uint8_t *>(buffer);

    constexpr int kRounds = 5;
    double best[2] = {1e9, 1e9};
    for (int round = 0; round < kRounds; ++round) {
        // The two kinds of pass alternate, so a slow spell of the machine is likely to touch both;
        // index 0 is without commands, 1 with.
        for (int withCommand = 0; withCommand < 2; ++withCommand) {
            const double ms = pass(emu, withCommand, bytes);
            if (ms < 0) {
                std::fprintf(stderr, "bench_emu_banks: I/O failed on the mount\n");
                return 1;
            }
            best[withCommand] = std::min(best[withCommand], ms);
        }
    }
    std::free(buffer);
    std::printf("256 x 64 KiB O_DIRECT reads of DUMP.ROM, no command:  %7.2f ms (best of %d)\n", best[0], kRounds);
    std::printf("256 x (bank select command + 64 KiB read):            %7.2f ms (best of %d)\n", best[1], kRounds);
    std::printf("ratio with command / without:                         %7.2f\n", best[1] / best[0]);
    // The target is only reported: the exit code is 0 whether or not it is met.
    std::printf("target: 256 banks with commands under 60 ms: %s\n", best[1] < 60 ? "met" : "NOT met");
    return 0;
}
