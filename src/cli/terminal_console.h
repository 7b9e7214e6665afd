#pragma once
// Where the CLI's words go: results on standard output, notes, progress and
// problems on standard error. The device scan's "FW:" lines are notes, so
// standard output carries only results and stays parseable. Every write is
// checked: a result that did not reach its reader is a failed command.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "cli/progress_display.h"

class TerminalConsole
{
public:
    explicit TerminalConsole(bool quiet);
    ~TerminalConsole();
    TerminalConsole(const TerminalConsole &) = delete;
    TerminalConsole &operator=(const TerminalConsole &) = delete;

    bool quiet() const { return quiet_; }
    // A result line, on standard output (standard error once an image has it).
    void result(const QString &line);
    // A note on standard error; not shown when quiet. Safe from any thread.
    void note(const QString &line);
    // A problem on standard error; always shown.
    void problem(const QString &line);
    ProgressDisplay &progress() { return progress_; }

    // A line of the device scan ("FW:<id>"), a note. Safe from any thread.
    void firmwareLine(const QString &line);

    // Standard output carries an image from now on: results go to standard error.
    void giveStandardOutputToImage();
    // Image bytes on standard output; how many of them it took (fewer when
    // the write failed, as to a reader that has gone).
    long long imageBytes(const QByteArray &bytes);
    // Flushes both streams; false when any write or flush so far failed.
    bool flushed();

private:
    void write(std::FILE *stream, const QByteArray &text);

    bool quiet_;
    std::FILE *results_ = stdout;
    std::atomic<bool> failed_{false};
    std::mutex lines_;
    ProgressDisplay progress_;
};
