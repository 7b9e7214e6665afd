// A 16 MiB dump through the real job against the emulator, beside the least
// any dump must do on the same mount (the floor): per bank the bank-select
// command file, the 64 KiB unbuffered read and the 64 KiB write of the output
// file, and once the output's sync to the disk (a dump is not kept until it
// is on the disk). The difference per bank is the host's own cost. Measured
// against the emulator as fast as it answers and as a device slower than
// the digests, where they can hide behind the wait for the next bank. Also
// the job's peak memory for a 512 KiB and a 16 MiB dump, each in a process
// of its own.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "bench_support.h"
#include "cart/header_checksum.h"
#include "device/bus.h"
#include "device/channel.h"
#include "emu_fixture.h"
#include "jobs/image_digest.h"
#include "jobs/read_rom_thread.h"
#include "jobs/strong_hashes.h"

namespace {

bench::Cost dump_with_job(const QString &output, int banks, int passes)
{
    ReadRomRequest request;
    request.fileName = output;
    request.dumpSize = banks * kBank;
    request.passes = passes;
    ReadROMThread job;
    return bench::run_job(job, request);
}

// A bank-select sector, stamped beforehand, into sector.
void bank_select_sector(uint8_t *sector, int bank)
{
    std::memset(sector, 0, SECTOR_SIZE);
    sector[0] = SECTOR_MAGIC;
    sector[1] = 0x0A;
    sector[2] = 0x09;
    const uint32_t address = ROM_BANK_REGISTER;
    for (int i = 0; i < 4; ++i)
        sector[3 + i] = uint8_t(address >> (8 * i));
    sector[7] = 2;
    sector[9] = uint8_t(bank);
    const uint16_t crc = sector_crc(sector, SECTOR_SIZE);
    sector[510] = uint8_t(crc >> 8);
    sector[511] = uint8_t(crc);
}

// With passes 2, every bank is read once more after the last (and not written again).
bench::Cost dump_minimal(const std::string &mount, const std::string &output, int banks, int passes)
{
    const std::string command = mount + "/CMD.CMD";
    const std::string data = mount + "/DUMP.ROM";
    bench::AlignedBytes sectors = bench::aligned_bytes(size_t(banks) * SECTOR_SIZE);
    bench::AlignedBytes buffer = bench::aligned_bytes(kBank);
    if (!sectors || !buffer)
        return bench::Cost();
    for (int i = 0; i < banks; ++i)
        bank_select_sector(sectors.get() + i * SECTOR_SIZE, 256 - banks + i);

    const bench::Stopwatch clock;
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = out >= 0;
    for (int i = 0; i < passes * banks && ok; ++i) {
        ok = bench::write_command(command, sectors.get() + (i % banks) * SECTOR_SIZE, SECTOR_SIZE);
        const int in = ::open(data.c_str(), O_RDONLY | O_DIRECT);
        ok = ok && in >= 0 && ::pread(in, buffer.get(), kBank, ROM_WINDOW) == kBank;
        ::close(in);
        ok = ok && (i >= banks || ::write(out, buffer.get(), kBank) == kBank);
    }
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    return clock.stop(ok);
}

// What a job that digests its output as it writes adds per bank: the median
// over rounds of feeding banks already in memory, in microseconds of
// processor time (pure computation, so other load on the machine does not
// count).
qint64 cost_per_bank(int banks, const std::function<void(const uint8_t *)> &feed)
{
    std::vector<uint8_t> bank(kBank);
    for (size_t i = 0; i < bank.size(); ++i)
        bank[i] = uint8_t(i * 131 + (i >> 8));
    std::vector<qint64> perBank;
    for (int round = 0; round < 9; ++round) {
        const qint64 start = bench::cpu_us();
        for (int b = 0; b < banks; ++b)
            feed(bank.data());
        perBank.push_back((bench::cpu_us() - start) / banks);
    }
    return bench::median(perBank);
}

void print_digest_costs(int banks)
{
    ImageDigest digest;
    uLong crc = crc32(0L, Z_NULL, 0);
    StrongHashes hashes;
    // What the Windows build's back end (Qt's own code) costs, on this machine.
    QCryptographicHash md5(QCryptographicHash::Md5), sha1(QCryptographicHash::Sha1), sha256(QCryptographicHash::Sha256);
    HeaderChecksum sum;
    const qint64 all = cost_per_bank(banks, [&](const uint8_t *p) { digest.add(p, kBank); });
    const qint64 crcOnly = cost_per_bank(banks, [&](const uint8_t *p) { crc = crc32(crc, p, kBank); });
    const qint64 hashesOnly = cost_per_bank(banks, [&](const uint8_t *p) { hashes.add(p, kBank); });
    const auto qt = [&](QCryptographicHash &h) {
        return cost_per_bank(banks, [&](const uint8_t *p) {
            h.addData(QByteArray::fromRawData(reinterpret_cast<const char *>(p), kBank));
        });
    };
    const qint64 qtMd5 = qt(md5), qtSha1 = qt(sha1), qtSha256 = qt(sha256);
    const qint64 sumOnly = cost_per_bank(banks, [&](const uint8_t *p) { sum.add(p, kBank); });
    std::printf("digest of a dump, processor time per bank: %lld us = %.3f %% of a 60 ms USB bank "
                "(CRC32 %lld us, MD5 + SHA-1 + SHA-256 %lld us, header sum %lld us)\n",
                (long long)all, 100.0 * double(all) / bench::kUsbBankUs, (long long)crcOnly, (long long)hashesOnly,
                (long long)sumOnly);
    std::printf("  the same three hashes with QCryptographicHash (the Windows build's): %lld us "
                "(MD5 %lld us, SHA-1 %lld us, SHA-256 %lld us)\n",
                (long long)(qtMd5 + qtSha1 + qtSha256), (long long)qtMd5, (long long)qtSha1, (long long)qtSha256);
    // A later read's check of a bank against the first, kept in memory:
    // the copy kept of the first read, and the comparison.
    std::vector<uint8_t> first(kBank);
    volatile int differs = 0;
    const qint64 compare = cost_per_bank(banks, [&](const uint8_t *p) {
        std::memcpy(first.data(), p, kBank);
        differs = std::memcmp(first.data(), p, kBank);
    });
    std::printf("a later read's comparison per bank (64 KiB kept, then compared): %lld us (target <= 10 us)\n",
                (long long)compare);
}

// Child mode: one dump of banks through the job, then the peak resident size.
int peak_child(int banks)
{
    QTemporaryDir dir;
    const std::string image = dir.filePath("rom.ws").toStdString();
    if (!bench::write_image(image, banks))
        return 1;
    EmuFixture emu({"--rom", image});
    if (!bench::start_emulator(emu))
        return 1;
    const long before = bench::peak_rss_kib();
    if (dump_with_job(dir.filePath("dump.ws"), banks, 2).wallUs < 0)
        return 1;
    std::printf("%ld %ld\n", before, bench::peak_rss_kib());
    return 0;
}

// A device slower than the digests: each bank's select command takes this
// much longer (a real device takes about 60 ms a bank; this keeps the run short).
constexpr int kSlowCommandMs = 2;

// A dump read once and read twice, each beside its floor, against an emulator
// whose every command takes delayMs longer (0: as fast as it answers). The
// slow device runs off the job's core when pinned, as a real device does.
int measure_dumps(const char *mode, int delayMs)
{
    const int banks = 256;
    QTemporaryDir dir;
    const std::string image = dir.filePath("rom.ws").toStdString();
    if (!bench::write_image(image, banks))
        return 1;
    std::vector<std::string> options{"--rom", image};
    if (delayMs > 0)
        options.insert(options.end(), {"--command-delay-ms", std::to_string(delayMs)});
    EmuFixture emu(options);
    std::string device;
    if (delayMs == 0) {
        if (!bench::start_emulator(emu))
            return 1;
    } else {
        std::string where;
        if (!bench::start_emulator_off_the_core(emu, &where))
            return 1;
        device = ", each command " + std::to_string(delayMs) + " ms, emulator on " + where;
    }
    const std::string loop = dir.filePath("loop.ws").toStdString();
    const int onePass = bench::report_cost_per_bank(("16 MiB dump, one pass" + device).c_str(), mode, banks,
                                                    [&] { return dump_with_job(dir.filePath("job.ws"), banks, 1); },
                                                    [&] { return dump_minimal(emu.mountPoint(), loop, banks, 1); });
    if (onePass != 0)
        return onePass;
    // Per bank of the image: two reads, one write.
    return bench::report_cost_per_bank(("16 MiB dump, two passes" + device).c_str(), mode, banks,
                                       [&] { return dump_with_job(dir.filePath("job.ws"), banks, 2); },
                                       [&] { return dump_minimal(emu.mountPoint(), loop, banks, 2); });
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--peak")
        return peak_child(std::atoi(argv[2]));

    const int status = bench::measure_pinned_and_unpinned(argc, argv, [](const char *mode) {
        const int fast = measure_dumps(mode, 0);
        return fast != 0 ? fast : measure_dumps(mode, kSlowCommandMs);
    });
    if (status != 0 || argc > 1)  // the pinned run reports its figures only
        return status;
    print_digest_costs(256);
    bench::print_peak_memory("dump");
    return 0;
}
