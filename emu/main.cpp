// cartkit-emu: the cartridge device as a FUSE file system, for tests and demos.

#include <csignal>
#include <cstdio>

#include "cartridge.h"
#include "device.h"
#include "event_log.h"
#include "file_system.h"
#include "options.h"
#include "setup.h"

int main(int argc, char **argv)
{
    emu::Options options;
    std::string error;
    if (!emu::parse_options(argc, argv, options, error)) {
        std::fprintf(stderr, "cartkit-emu: %s\n%s", error.c_str(), emu::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(emu::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("cartkit-emu %s\n", CARTKIT_VERSION);
        return 0;
    }
    emu::Cartridge cartridge;
    if (!emu::set_up_cartridge(options, cartridge, error)) {
        std::fprintf(stderr, "cartkit-emu: %s\n", error.c_str());
        return 2;
    }
    emu::EventLog log;
    if (!options.logFile.empty() && !log.open(options.logFile)) {
        std::fprintf(stderr, "cartkit-emu: cannot write the log %s\n", options.logFile.c_str());
        return 2;
    }
    log.watchFor(options.holdAfter);
    const std::vector<uint8_t> sramAtStart = cartridge.sram();

    // A shell starts background jobs with SIGINT ignored, and the FUSE library
    // then leaves it so: restore both stop signals so that either unmounts.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    emu::Device device(cartridge, log, options.firmwareId, options.unplugAfter);
    emu::FileSystemState state{device, options.windowsLabel, options.commandDelayMs, options.commandsWritable,
                               emu::FileGate(options.holdWhile)};
    int status = emu::serve(options.mountPoint, state);
    device.logCounters();

    if (!emu::write_back_sram(options, cartridge, sramAtStart, log, error)) {
        std::fprintf(stderr, "cartkit-emu: the save memory was not written back: %s\n", error.c_str());
        status = 1;
    }
    return status;
}
