#pragma once
// A test's gate: shut while its file exists. The test creates the file,
// waits until the emulator says it is held there, acts, and removes the file:
// the moment is the test's, not a guess at timing.

#include <string>
#include <unistd.h>

namespace emu {

class FileGate
{
public:
    FileGate() = default;
    explicit FileGate(std::string path) : path_(std::move(path)) {}

    bool shut() const { return !path_.empty() && ::access(path_.c_str(), F_OK) == 0; }
    bool inUse() const { return !path_.empty(); }
    const std::string &path() const { return path_; }

private:
    std::string path_;  // empty: never shut
};

}  // namespace emu
