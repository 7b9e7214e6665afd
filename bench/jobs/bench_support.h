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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "emu_fixture.h"
#include "test_images.h"

namespace bench {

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

inline qint64 elapsed_us(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1000;
}

// Processor time of this process (all its threads, user and system), in
// microseconds: unlike wall time, other load on the machine barely moves it.
inline qint64 cpu_us()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec
           + usage.ru_stime.tv_usec;
}

// What one run took: wall and processor microseconds; wallUs -1 when it failed.
struct Cost {
    qint64 wallUs = -1;
    qint64 cpuUs = 0;
};

class Stopwatch
{
public:
    Stopwatch() : cpu0_(cpu_us()) { wall_.start(); }
    Cost stop(bool ok) const { return ok ? Cost{elapsed_us(wall_), cpu_us() - cpu0_} : Cost(); }

private:
    QElapsedTimer wall_;
    qint64 cpu0_;
};

// Starts a run of request and waits for its last signal.
template <class Job, class Request>
Cost run_job(Job &job, const Request &request)
{
    int outcome = -1;
    QObject::connect(
        &job, &Job::error, &job, [&](int err) { outcome = err; }, Qt::DirectConnection);
    const Stopwatch clock;
    job.start(request);
    job.wait();
    const Cost cost = clock.stop(outcome == 1);
    QObject::disconnect(&job, &Job::error, nullptr, nullptr);
    return cost;
}

// Runs this program again with arguments and returns the lines it printed,
// or none when it failed.
inline QStringList run_child(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringList();
    return QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().split('\n');
}

// The cores the calling thread may run on, in order.
inline std::vector<int> allowed_cores()
{
    std::vector<int> cores;
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                cores.push_back(cpu);
    return cores;
}

// The cores this process was given (by taskset, say) before it pinned itself.
inline const std::vector<int> &cores_given()
{
    static const std::vector<int> cores = allowed_cores();
    return cores;
}

// Pins the calling thread, and every thread and process it starts from now
// on, to cpu.
inline bool pin_to_core(int cpu)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
}

// Pins this process, and every process it starts from now on (the
// emulator), to the first core it may run on; false when it cannot.
inline bool pin_to_one_core()
{
    const std::vector<int> &cores = cores_given();
    return !cores.empty() && pin_to_core(cores.front());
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

// A real device does its work on its own processor. Pinned, the emulator
// shares the job's core; it then competes with the job's threads for it, as
// no device does. This starts it on another of the cores given, when this
// process is pinned and was given another; *where says which.
inline bool start_emulator_off_the_core(EmuFixture &emu, std::string *where)
{
    const std::vector<int> mine = allowed_cores();
    *where = mine.size() == 1 ? "the job's core" : "any core";
    if (mine.size() != 1)
        return start_emulator(emu);
    const auto other = std::find_if(cores_given().begin(), cores_given().end(),
                                    [&](int cpu) { return cpu != mine.front(); });
    if (other == cores_given().end())
        return start_emulator(emu);
    *where = "core " + std::to_string(*other);
    const bool started = pin_to_core(*other) && start_emulator(emu);
    return pin_to_core(mine.front()) && started;
}

// A bank at USB full speed takes the real device about 60 ms: the host's own
// cost per bank is judged against that.
constexpr double kUsbBankUs = 60000.0;
constexpr double kTargetShare = 0.003;  // 0.3 %, 180 us, pinned

inline qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the job and the minimal loop (the floor: what any such transfer must
// do on the same mount) in turn, rounds times, interleaved so that a
// disturbance hits both alike, and prints the host's cost per bank: the
// median over rounds of (job - floor) / banks, in microseconds of wall time,
// next to its share of a USB bank; and the same in this process's processor
// time (the emulator's is not in it). Returns the exit code.
inline int report_cost_per_bank(const char *what, const char *mode, int banks, const std::function<Cost()> &job,
                                const std::function<Cost()> &loop)
{
    const int rounds = 9;
    std::vector<qint64> jobTimes, loopTimes, perBank, cpuPerBank;
    for (int r = 0; r < rounds; ++r) {
        const Cost j = job();
        const Cost l = loop();
        if (j.wallUs < 0 || l.wallUs < 0) {
            std::fprintf(stderr, "%s failed\n", what);
            return 1;
        }
        jobTimes.push_back(j.wallUs);
        loopTimes.push_back(l.wallUs);
        perBank.push_back((j.wallUs - l.wallUs) / banks);
        cpuPerBank.push_back((j.cpuUs - l.cpuUs) / banks);
    }
    const qint64 cost = median(perBank), cpuCost = median(cpuPerBank);
    std::printf("%s, %s: host cost per bank %lld us = %.3f %% of a 60 ms USB bank (target <= %.1f %% pinned), "
                "processor time %lld us = %.3f %%; medians of %d interleaved rounds: job %.1f ms, floor %.1f ms\n",
                what, mode, (long long)cost, 100.0 * double(cost) / kUsbBankUs, 100.0 * kTargetShare,
                (long long)cpuCost, 100.0 * double(cpuCost) / kUsbBankUs, rounds, double(median(jobTimes)) / 1000.0,
                double(median(loopTimes)) / 1000.0);
    return 0;
}

// The figures pinned to one core (in a process of its own, this program again
// with --pinned, so that the emulator it starts is pinned too) and unpinned.
// measure(mode) sets up, runs report_cost_per_bank and returns the exit code.
inline int measure_pinned_and_unpinned(int argc, char **argv, const std::function<int(const char *)> &measure)
{
    if (argc == 2 && std::string(argv[1]) == "--pinned") {
        if (!pin_to_one_core()) {
            std::fprintf(stderr, "cannot pin to one core\n");
            return 1;
        }
        return measure("pinned to one core");
    }
    const QStringList pinned = run_child({"--pinned"});
    if (pinned.isEmpty())
        return 1;
    for (const QString &line : pinned)
        std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    return measure("unpinned");
}

// The job's peak memory for an 8-bank and a 256-bank run, each in a process
// of its own (this program again, with --peak BANKS).
inline void print_peak_memory(const char *unit)
{
    for (int banks : {8, 256}) {
        const QStringList lines = run_child({"--peak", QString::number(banks)});
        const QString line = lines.isEmpty() ? QString() : lines.last();
        std::printf("peak resident size, %d KiB %s (before run, after run, KiB): %s\n", banks * 64, unit,
                    qPrintable(line));
    }
}

}  // namespace bench
