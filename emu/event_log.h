#pragma once
// One line per command sector, flushed at once so that a reader can follow
// the emulator while it runs.

#include <cstdio>
#include <string>

namespace emu {

class EventLog
{
public:
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    bool open(const std::string &path);
    void line(const char *format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::FILE *file_ = nullptr;
};

} // namespace emu
