#pragma once
// Runs one job with a request, without the window, against the device the
// test started (the emulator), and records every report of the run in order:
// its lines, progress pairs, phases, later reads and its ending. It can act
// at a named point of the run (a phase begins, a bank of a phase is done):
// stop it, or do there, on the job's thread, what the test needs while the
// run waits.

#include <QList>
#include <QPair>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "jobs/job_result.h"
#include "jobs/job_thread.h"

struct JobRecord {
    QStringList lines;                // log()
    QList<QPair<int, int>> progress;  // set_progress()
    QList<JobPhase> phases;           // phase_started()
    QStringList passes;               // pass_started()
    QList<int> endings;               // error(): 1 success, 0 failure
    JobResult result;                 // the job's result(), once its thread has returned
};

// A point of a run: as phase begins (banks 0), or the first time the
// progress pair for banks whole banks comes in that phase (the later reads'
// first pass, for Confirming).
struct RunPoint {
    JobPhase phase;
    int banks = 0;
};

class JobHarness
{
public:
    JobHarness() = default;
    ~JobHarness();
    JobHarness(const JobHarness &) = delete;
    JobHarness &operator=(const JobHarness &) = delete;

    // At point, once, action runs on the job's thread; the run waits for it.
    void at(RunPoint point, std::function<void()> action);
    // At point, the run's stop is asked for as Cancel does (canceled()), or
    // as the second stop does (stopWaiting()).
    void stopAt(RunPoint point, bool stopWaiting = false);
    // Every progress pair, on the job's thread as it comes; the run waits
    // for hook (the erase's pairs, which name no bank, among them).
    void onProgress(std::function<void(int ile, int max)> hook) { progressHook_ = std::move(hook); }

    // Runs request on job to its end; false when it did not end in time (it
    // is then stopped and waited for). The record holds the run's reports.
    // The timeout is a guard against a hung run, never a measure.
    template <class Job, class Request>
    bool run(Job &job, const Request &request, int timeoutMs = 120000)
    {
        watch(job);
        job.start(request);
        return finish(job, timeoutMs);
    }
    // The same, whileHeld called on the test's thread once the job's thread
    // has begun and before the run does.
    template <class Job, class Request>
    bool runHeldAtStart(Job &job, const Request &request, const std::function<void()> &whileHeld,
                        int timeoutMs = 120000)
    {
        watch(job);
        holdStart(job);
        job.start(request);
        const bool heldThere = held();
        if (heldThere)
            whileHeld();
        release();
        return finish(job, timeoutMs) && heldThere;
    }

    const JobRecord &record() const { return record_; }
    const JobResult &result() const { return record_.result; }

private:
    struct Action {
        RunPoint point;
        std::function<void()> act;
        bool done = false;
    };
    void watch(JobThread &job);
    void holdStart(JobThread &job);
    bool finish(JobThread &job, int timeoutMs);
    // On the job's thread: the actions due now.
    void reached(JobPhase phase, int banks);
    // Holds the job's thread until release(); held() waits for that on the
    // test's, false on a time-out.
    void hold();
    bool held();
    void release();

    JobRecord record_;
    std::vector<Action> actions_;
    std::function<void(int, int)> progressHook_;
    JobThread *job_ = nullptr;
    JobPhase phase_ = JobPhase::Preparing;
    QSemaphore reached_;
    QSemaphore released_;
};
