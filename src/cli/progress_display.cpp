#include "cli/progress_display.h"

#include <cstdio>

namespace {

const char kClearLine[] = "\r\x1b[K";

}  // namespace

std::string format_duration(long long ms)
{
    const long long seconds = ms / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

std::string format_progress(const std::string &label, long long done, long long total, long long elapsedMs,
                            bool counting)
{
    if (!counting)
        return label + "  " + format_duration(elapsedMs);
    const long long percent = total > 0 ? done * 100 / total : 0;
    char text[160];
    if (done <= 0 || elapsedMs <= 0) {
        std::snprintf(text, sizeof text, "%s %3lld%%  -- KiB/s  --:-- left", label.c_str(), percent);
    } else {
        const long long kibPerSecond = done * 1000 / 1024 / elapsedMs;
        const long long leftMs = total > done ? (total - done) * elapsedMs / done : 0;
        std::snprintf(text, sizeof text, "%s %3lld%%  %lld KiB/s  %s left", label.c_str(), percent, kibPerSecond,
                      format_duration(leftMs).c_str());
    }
    return text;
}

ProgressDisplay::ProgressDisplay(bool terminal, Sink sink, Clock clock)
    : terminal_(terminal), sink_(std::move(sink)), clock_(std::move(clock))
{
}

void ProgressDisplay::startPhase(const std::string &label, bool counting)
{
    label_ = label;
    counting_ = counting;
    phaseStart_ = clock_();
}

void ProgressDisplay::update(long long done, long long total)
{
    // (0, 1) and (1, 1) only mark phase changes.
    if (!terminal_ || total <= 1)
        return;
    const long long now = clock_();
    if (drawnEver_ && now - lastDraw_ < kRedrawIntervalMs)
        return;
    drawnEver_ = true;
    lastDraw_ = now;
    lineShown_ = true;
    sink_(kClearLine + format_progress(label_, done, total, now - phaseStart_, counting_));
}

void ProgressDisplay::printLine(const std::string &line)
{
    clearDrawn();
    sink_(line + "\n");
}

void ProgressDisplay::finish()
{
    clearDrawn();
}

void ProgressDisplay::clearDrawn()
{
    if (lineShown_)
        sink_(kClearLine);
    lineShown_ = false;
}
