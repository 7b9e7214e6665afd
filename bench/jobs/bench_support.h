#pragma once
// Shared pieces of the job benchmarks: images written a bank at a time (so
// that building them does not count in the memory figures), the peak
// resident size, and running one job to its end without a window.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <functional>
#include <vector>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "emu_fixture.h"

namespace bench {

constexpr int kBank = 65536;

inline bool write_image(const std::string &path, int banks)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    uint8_t bank[kBank];
    uint32_t state = 12345;
    bool ok = true;
    for (int b = 0; b < banks && ok; ++b) {
        for (uint8_t &byte : bank) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            byte = uint8_t(state >> 24);
        }
        ok = std::fwrite(bank, 1, kBank, file) == size_t(kBank);
    }
    return std::fclose(file) == 0 && ok;
}

// Page-aligned bytes, as unbuffered writes to the device want them.
struct FreeAligned {
    void operator()(uint8_t *p) const { std::free(p); }
};
using AlignedBytes = std::unique_ptr<uint8_t[], FreeAligned>;
inline AlignedBytes aligned_bytes(size_t size)
{
    void *raw = nullptr;
    if (posix_memalign(&raw, 4096, size) != 0)
        return AlignedBytes();
    return AlignedBytes(static_cast<uint8_t *>(raw));
}

// A command file written as the device link writes it: created or truncated,
// one unbuffered write, closed.
inline bool write_command(const std::string &path, const uint8_t *bytes, int length)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_DIRECT, 0644);
    const bool ok = fd >= 0 && ::write(fd, bytes, size_t(length)) == length;
    return fd >= 0 && ::close(fd) == 0 && ok;
}

inline long peak_rss_kib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Starts the job and waits for its last signal; returns milliseconds, or -1
// when the job ended in failure.
template <class Job>
qint64 run_job(Job &job)
{
    int outcome = -1;
    QObject::connect(&job, &Job::error, &job, [&](int err) { outcome = err; }, Qt::DirectConnection);
    QElapsedTimer clock;
    clock.start();
    job.start();
    job.wait();
    const qint64 ms = clock.elapsed();
    QObject::disconnect(&job, &Job::error, nullptr, nullptr);
    return outcome == 1 ? ms : -1;
}

// Runs this program again with arguments and returns the last line it printed.
inline QString run_child(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    const QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().split('\n');
    return lines.last();
}

inline bool start_emulator(EmuFixture &emu)
{
    std::string why;
    if (!emu.start(&why)) {
        std::fprintf(stderr, "emulator: %s\n", why.c_str());
        return false;
    }
    emu.exportDevice();
    return true;
}

// Runs the job and the minimal loop in turn, rounds times (interleaved, so the
// best of each is least disturbed by other load), and prints both with their
// ratio. Each returns milliseconds, or -1 when it failed. Returns the exit code.
inline int compare_with_minimal(const char *what, double target, const std::function<qint64()> &job,
                                const std::function<qint64()> &loop)
{
    const int rounds = 9;
    std::vector<qint64> jobTimes, loopTimes;
    for (int r = 0; r < rounds; ++r) {
        jobTimes.push_back(job());
        loopTimes.push_back(loop());
        if (jobTimes.back() < 0 || loopTimes.back() < 0) {
            std::fprintf(stderr, "%s failed\n", what);
            return 1;
        }
    }
    std::sort(jobTimes.begin(), jobTimes.end());
    std::sort(loopTimes.begin(), loopTimes.end());
    const qint64 best = jobTimes.front(), bestLoop = loopTimes.front();
    std::printf("%s, best of %d: job %lld ms, minimal loop %lld ms, ratio %.3f (target <= %.2f); "
                "medians %lld and %lld ms\n",
                what, rounds, (long long)best, (long long)bestLoop,
                double(best) / double(std::max<qint64>(bestLoop, 1)), target,
                (long long)jobTimes[rounds / 2], (long long)loopTimes[rounds / 2]);
    return 0;
}

// The job's peak memory for an 8-bank and a 256-bank run, each in a process
// of its own (this program again, with --peak BANKS).
inline void print_peak_memory(const char *unit)
{
    for (int banks : {8, 256}) {
        const QString line = run_child({"--peak", QString::number(banks)});
        std::printf("peak resident size, %d KiB %s (before run, after run, KiB): %s\n", banks * 64, unit,
                    qPrintable(line));
    }
}

} // namespace bench
