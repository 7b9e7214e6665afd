#pragma once
// Starts the device emulator as a separate process on a fresh temporary
// directory, and takes it down again so that no test leaves a mount behind.

#include <string>
#include <vector>

class EmuFixture
{
public:
    // options: cartkit-emu options (cartridge, faults); the fixture adds --log
    // and the mount point itself.
    explicit EmuFixture(std::vector<std::string> options = {});
    ~EmuFixture();
    EmuFixture(const EmuFixture &) = delete;
    EmuFixture &operator=(const EmuFixture &) = delete;

    // Starts the emulator and waits until the mount answers. On failure (FUSE
    // missing, emulator refused its options) returns false with a reason.
    bool start(std::string *error = nullptr);
    // Unmounts (lazily if busy), reaps the process and removes the directory.
    // Safe to call twice.
    void stop();

    const std::string &mountPoint() const;
    // A scratch directory beside the mount, removed with it, for images.
    const std::string &scratchDir() const;
    const std::string &logPath() const;
    std::string readLog() const;
    // Points the device link at this emulator (CARTKIT_DEVICE).
    void exportDevice() const;

private:
    std::vector<std::string> options_;
    std::string baseDir_;
    std::string mountPoint_;
    std::string scratchDir_;
    std::string logPath_;
    int pid_ = -1;
};
