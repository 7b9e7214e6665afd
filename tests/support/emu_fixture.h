#pragma once
// Starts the device emulator as a separate process on a fresh temporary
// directory, and takes it down again so that no test leaves a mount behind.
// The emulator is told to stop when the thread that started it ends, so start
// it from the thread that runs the test.

#include <cstdint>
#include <string>
#include <vector>

class EmuFixture
{
public:
    // options: cartkit-emu options (cartridge, faults); the fixture adds --log
    // and the mount point itself. The directories exist from construction on,
    // so images can be written into scratchDir() before start().
    explicit EmuFixture(std::vector<std::string> options = {});
    ~EmuFixture();
    EmuFixture(const EmuFixture &) = delete;
    EmuFixture &operator=(const EmuFixture &) = delete;

    void addOptions(const std::vector<std::string> &options);

    // Starts the emulator and waits until the mount answers. On failure (FUSE
    // missing, emulator refused its options) returns false with a reason.
    bool start(std::string *error = nullptr);
    // Unmounts (lazily if busy), reaps the process and removes the directory.
    // Safe to call twice.
    void stop();
    // Unmounts and reaps but keeps the directory, so that files the emulator
    // writes on exit (a save file, the log's counters) can be read.
    void stopEmulator();

    bool isMounted() const;
    // The emulator's process id while it runs, else -1 (to signal it).
    int pid() const { return pid_; }
    const std::string &mountPoint() const;
    // A scratch directory beside the mount, removed with it, for images.
    const std::string &scratchDir() const;
    // Writes bytes to scratchDir()/name and returns the full path (empty on failure).
    std::string writeScratchFile(const std::string &name, const std::vector<uint8_t> &bytes) const;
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
    std::string errorPath_;
    std::string baseDirError_;
    int pid_ = -1;
};
