#pragma once
// Where the CLI's words go: results on standard output, notes, progress and
// problems on standard error. The device scan writes its "FW:" lines to file
// descriptor 1; those are moved to standard error (or dropped when quiet), so
// that standard output carries only results and stays parseable.

#include <QString>

#include "progress_display.h"

class Console
{
public:
    explicit Console(bool quiet);
    ~Console();
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;

    bool quiet() const { return quiet_; }
    // A result line, on standard output.
    void result(const QString &line);
    // A note on standard error; not shown when quiet.
    void note(const QString &line);
    // A problem on standard error; always shown.
    void problem(const QString &line);
    ProgressDisplay &progress() { return progress_; }

private:
    bool quiet_;
    int resultFd_;
    ProgressDisplay progress_;
};
