#include "event_log.h"

#include <algorithm>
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
    if (!file_ && watched_.empty())
        return;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    std::string text(size_t(std::max(0, std::vsnprintf(nullptr, 0, format, args))), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    va_end(args);
    if (!watched_.empty() && text.find(watched_) != std::string::npos)
        seen_ = true;
    if (file_) {
        std::fputs(text.c_str(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
}

}  // namespace emu
