#pragma once
// The part of the emulator fixture that differs per platform: where its
// folder lives, how the emulator process is started, watched and stopped.
// Linux runs cartkit-emu as a child; the Windows tests, under wine, start the
// native Linux program through wine and see its mount through a drive letter.

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace emu_process {

extern const char kSeparator;
extern const std::chrono::seconds kMountTimeout;
extern const std::chrono::milliseconds kPoll;
// How long a stopped emulator may take to end.
inline constexpr std::chrono::seconds kExitTimeout{5};

// A file's whole text; empty when it cannot be read.
inline std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder for one fixture; empty with *why on failure.
std::string create_base_dir(std::string *why);
// Empty when the emulator can run here, else why not.
std::string why_unusable(const std::string &baseDir);
// Starts cartkit-emu with args, its output into errorPath; its pid, or -1
// with *why.
int launch(const std::vector<std::string> &args, const std::string &errorPath, const std::string &baseDir,
           std::string *why);
bool has_ended(int pid, const std::string &baseDir);
bool is_mounted(const std::string &mountPoint);
// Unmounts (lazily when a file is still open) and ends the process pid (-1:
// none known), waiting for it.
void stop(int pid, const std::string &mountPoint, const std::string &baseDir);
void set_device_variable(const std::string &mountPoint);

}  // namespace emu_process
