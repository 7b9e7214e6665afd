#pragma once
// A test's gate on the command writes that reach a block device: the test
// writes a number N into the gate file; N more command writes pass, then each
// one waits (logged once as HELD) until the file is removed. Without the file
// every write passes. The test thus stops a program at a chosen command, where
// a lost device or a frozen program is to be shown.

#include <string>

#include "event_log.h"

namespace emu {

class CommandGate
{
public:
    void setFile(const std::string &path) { path_ = path; }
    // Called before each command write runs; returns when it may run.
    void pass(EventLog &log);

private:
    std::string path_;
};

}  // namespace emu
