#pragma once
// Progress on standard error: on a terminal one line, redrawn at most ten
// times a second, with percentage, speed and time left; elsewhere no redraws,
// only the lines the job logs.

#include <functional>
#include <string>

// One progress line, e.g. "Dumping  37%  512 KiB/s  0:12 left". With counting
// false the units are not bytes (the erase wait) and only the time is shown.
std::string format_progress(const std::string &label, long long done, long long total, long long elapsedMs,
                            bool counting);

// "m:ss", or "h:mm:ss" from an hour on.
std::string format_duration(long long ms);

class ProgressDisplay
{
public:
    using Sink = std::function<void(const std::string &)>;
    using Clock = std::function<long long()>;  // milliseconds, any origin

    static constexpr long long kRedrawIntervalMs = 100;

    ProgressDisplay(bool terminal, Sink sink, Clock clock);

    void startPhase(const std::string &label, bool counting);
    void update(long long done, long long total);
    // A whole line of text, printed above the progress line.
    void printLine(const std::string &line);
    // Takes the progress line away, leaving the cursor at a line start.
    void finish();

private:
    void clearDrawn();

    bool terminal_;
    Sink sink_;
    Clock clock_;
    std::string label_;
    bool counting_ = true;
    long long phaseStart_ = 0;
    long long lastDraw_ = 0;
    bool drawnEver_ = false;
    bool lineShown_ = false;
};
