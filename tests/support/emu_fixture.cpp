#include "emu_fixture.h"

#include "emu_process.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

}  // namespace

EmuFixture::EmuFixture(std::vector<std::string> options) : options_(std::move(options))
{
    baseDir_ = emu_process::create_base_dir(&baseDirError_);
    if (baseDir_.empty())
        return;
    // The mount's name begins "WSC" like the real drive's label.
    mountPoint_ = baseDir_ + emu_process::kSeparator + "WSC-EMU";
    scratchDir_ = baseDir_ + emu_process::kSeparator + "scratch";
    logPath_ = baseDir_ + emu_process::kSeparator + "emu.log";
    errorPath_ = baseDir_ + emu_process::kSeparator + "emu.stderr";
    std::error_code ignored;
    fs::create_directory(mountPoint_, ignored);
    fs::create_directory(scratchDir_, ignored);
}

EmuFixture::~EmuFixture()
{
    stop();
}

void EmuFixture::addOptions(const std::vector<std::string> &options)
{
    options_.insert(options_.end(), options.begin(), options.end());
}

bool EmuFixture::start(std::string *error)
{
    auto fail = [&](const std::string &why) {
        if (error)
            *error = why;
        return false;
    };
    if (baseDir_.empty())
        return fail(baseDirError_);
    if (pid_ > 0)
        return fail("the emulator is already running");
    const std::string unusable = emu_process::why_unusable(baseDir_);
    if (!unusable.empty())
        return fail(unusable);

    std::vector<std::string> args = options_;
    args.insert(args.end(), {"--log", logPath_, mountPoint_});
    std::string why;
    pid_ = emu_process::launch(args, errorPath_, baseDir_, &why);
    if (pid_ <= 0)
        return fail(why);

    const auto end = Clock::now() + emu_process::kMountTimeout;
    while (!isMounted()) {
        if (emu_process::has_ended(pid_, baseDir_)) {
            pid_ = -1;
            const std::string output = emu_process::read_text(errorPath_);
            return fail("the emulator did not start: " + (output.empty() ? std::string("no reason given") : output));
        }
        if (Clock::now() >= end) {
            stopEmulator();
            return fail("the emulator did not mount " + mountPoint_ + " in time");
        }
        std::this_thread::sleep_for(emu_process::kPoll);
    }
    return true;
}

void EmuFixture::stopEmulator()
{
    if (baseDir_.empty())
        return;
    emu_process::stop(pid_, mountPoint_, baseDir_);
    pid_ = -1;
}

void EmuFixture::stop()
{
    stopEmulator();
    if (baseDir_.empty())
        return;
    // Never descend into a mount that is still attached.
    if (!isMounted()) {
        std::error_code ignored;
        fs::remove_all(baseDir_, ignored);
    }
    baseDir_.clear();
}

bool EmuFixture::isMounted() const
{
    return !mountPoint_.empty() && emu_process::is_mounted(mountPoint_);
}

const std::string &EmuFixture::mountPoint() const
{
    return mountPoint_;
}

const std::string &EmuFixture::scratchDir() const
{
    return scratchDir_;
}

std::string EmuFixture::writeScratchFile(const std::string &name, const std::vector<uint8_t> &bytes) const
{
    const std::string path = scratchDir_ + emu_process::kSeparator + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return out ? path : std::string();
}

const std::string &EmuFixture::logPath() const
{
    return logPath_;
}

std::string EmuFixture::readLog() const
{
    return emu_process::read_text(logPath_);
}

void EmuFixture::exportDevice() const
{
    emu_process::set_device_variable(mountPoint_);
}
