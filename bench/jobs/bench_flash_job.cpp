// A 16 MiB flash through the real job against the emulator (no erase time),
// beside the least any flash must do on the same mount (the floor): per bank
// the bank-select command, the 64 KiB read of the input file and one write of
// that bank's frames, built beforehand. The difference per bank is the host's
// own cost. Also the job's peak memory for a
// 512 KiB and a 16 MiB image, each in a process of its own.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "device/bus.h"
#include "device/channel.h"
#include "device/device_session.h"
#include "device/flash_frames.h"
#include "emu_fixture.h"
#include "jobs/write_flash_thread.h"

namespace {

// An unknown 16 MiB chip: stable frames, no size limit from the table.
const std::vector<std::string> kChip = {"--flash", "0x20:0x99", "--flash-size", "16777216", "--erase-ms", "0"};

bench::Cost flash_with_job(const QString &image, int banks)
{
    WriteFlashRequest request;
    request.fileName = image;
    request.fileSize = banks * kBank;
    request.stableMode = true;
    WriteFlashThread job;
    return bench::run_job(job, request);
}

void stamp(uint8_t *sectors, int length)
{
    for (int at = 0; at < length; at += SECTOR_SIZE) {
        sectors[at] = SECTOR_MAGIC;
        const uint16_t crc = sector_crc(sectors + at, SECTOR_SIZE);
        sectors[at + 510] = uint8_t(crc >> 8);
        sectors[at + 511] = uint8_t(crc);
    }
}

bench::Cost flash_minimal(const std::string &mount, const std::string &image, int banks)
{
    const std::string command = mount + "/CMD.CMD";
    const int frameBytes = flash_frame_bytes(kBank, FLASH_CHUNK);
    std::vector<uint8_t> bank(kBank);
    bench::AlignedBytes selects = bench::aligned_bytes(size_t(banks) * SECTOR_SIZE);
    bench::AlignedBytes frames = bench::aligned_bytes(size_t(banks) * size_t(frameBytes));
    if (!selects || !frames)
        return bench::Cost();
    std::memset(selects.get(), 0, size_t(banks) * SECTOR_SIZE);
    // The frames are built before the clock starts: a session that holds no
    // device (no cipher context) frames them as well as any.
    const DeviceSession unkeyed;
    std::memset(frames.get(), 0, size_t(banks) * size_t(frameBytes));
    for (int i = 0; i < banks; ++i) {
        uint8_t *select = selects.get() + i * SECTOR_SIZE;
        select[1] = 0x0A;
        select[2] = 0x09;
        for (int b = 0; b < 4; ++b)
            select[3 + b] = uint8_t(uint32_t(ROM_BANK_REGISTER) >> (8 * b));
        select[7] = 2;
        select[9] = uint8_t(256 - banks + i);
        stamp(select, SECTOR_SIZE);
        uint8_t *frame = frames.get() + size_t(i) * size_t(frameBytes);
        if (platform::read_file_at(image.c_str(), bank.data(), kBank, i * kBank) != kBank)
            return bench::Cost();
        build_flash_frames(unkeyed, frame, ROM_WINDOW, bank.data(), kBank, FLASH_CHUNK, 0x0A);
        stamp(frame, frameBytes);
    }

    const bench::Stopwatch clock;
    bool ok = true;
    for (int i = 0; i < banks && ok; ++i) {
        ok = bench::write_command(command, selects.get() + i * SECTOR_SIZE, SECTOR_SIZE);
        const int in = ::open(image.c_str(), O_RDONLY);
        ok = ok && in >= 0 && ::pread(in, bank.data(), kBank, off_t(i) * kBank) == kBank;
        ::close(in);
        ok = ok && bench::write_command(command, frames.get() + size_t(i) * size_t(frameBytes), frameBytes);
    }
    return clock.stop(ok);
}

int peak_child(int banks)
{
    QTemporaryDir dir;
    const std::string image = dir.filePath("game.wsc").toStdString();
    if (!bench::write_image(image, banks))
        return 1;
    EmuFixture emu(kChip);
    if (!bench::start_emulator(emu))
        return 1;
    const long before = bench::peak_rss_kib();
    if (flash_with_job(QString::fromStdString(image), banks).wallUs < 0)
        return 1;
    std::printf("%ld %ld\n", before, bench::peak_rss_kib());
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--peak")
        return peak_child(std::atoi(argv[2]));

    const int status = bench::measure_pinned_and_unpinned(argc, argv, [](const char *mode) {
        const int banks = 256;
        QTemporaryDir dir;
        const std::string image = dir.filePath("game.wsc").toStdString();
        if (!bench::write_image(image, banks))
            return 1;
        EmuFixture emu(kChip);
        if (!bench::start_emulator(emu))
            return 1;
        return bench::report_cost_per_bank(
            "16 MiB flash", mode, banks, [&] { return flash_with_job(QString::fromStdString(image), banks); },
            [&] { return flash_minimal(emu.mountPoint(), image, banks); });
    });
    if (status != 0 || argc > 1)  // the pinned run reports its figures only
        return status;
    bench::print_peak_memory("image");
    return 0;
}
