#pragma once
// One line per command sector, flushed at once so that a reader can follow
// the emulator while it runs.

#include <atomic>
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

    // Watches for a line that contains text (a gate that opens its hold only
    // from that point of a run on); reached() says whether one was written,
    // and is true at once when nothing is watched.
    void watchFor(const std::string &text) { watched_ = text; }
    bool reached() const { return watched_.empty() || seen_; }

private:
    std::FILE *file_ = nullptr;
    std::string watched_;
    std::atomic<bool> seen_{false};  // read by a gate outside the device's lock
};

}  // namespace emu
