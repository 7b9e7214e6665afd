#include "event_log.h"

#include <cstdarg>

namespace emu {

EventLog::~EventLog()
{
    if (file_)
        std::fclose(file_);
}

bool EventLog::open(const std::string &path)
{
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void EventLog::line(const char *format, ...)
{
    if (!file_)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file_, format, args);
    va_end(args);
    std::fputc('\n', file_);
    std::fflush(file_);
}

} // namespace emu
