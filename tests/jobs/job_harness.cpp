#include "job_harness.h"

#include "test_images.h"

namespace {

// A hold the test never let go of must not keep the job's thread forever.
constexpr int kHoldLimitMs = 30000;

}  // namespace

JobHarness::~JobHarness()
{
    // A test that failed while the run was held (before finish()): the run
    // ends before the semaphores it may wait on go.
    if (job_) {
        job_->stopWaiting();
        released_.release();
        job_->wait();
    }
}

void JobHarness::at(RunPoint point, std::function<void()> action)
{
    actions_.push_back({point, std::move(action)});
}

void JobHarness::stopAt(RunPoint point, bool stopWaiting)
{
    at(point, [this, stopWaiting] {
        if (stopWaiting)
            job_->stopWaiting();
        else
            job_->canceled();
    });
}

bool JobHarness::held()
{
    return reached_.tryAcquire(1, kHoldLimitMs);
}

void JobHarness::release()
{
    released_.release();
}

void JobHarness::hold()
{
    reached_.release();
    released_.tryAcquire(1, kHoldLimitMs);
}

void JobHarness::watch(JobThread &job)
{
    job_ = &job;
    record_ = JobRecord();
    phase_ = JobPhase::Preparing;
    // Direct: on the job's thread, at the very point of the run; the test
    // reads the record once the run is held or its thread has returned.
    QObject::connect(
        job_, &JobThread::log, job_, [this](const QString &line) { record_.lines << line; }, Qt::DirectConnection);
    QObject::connect(
        job_, &JobThread::phase_started, job_,
        [this](int phase) {
            phase_ = JobPhase(phase);
            record_.phases << phase_;
            reached(phase_, 0);
        },
        Qt::DirectConnection);
    QObject::connect(
        job_, &JobThread::set_progress, job_,
        [this](int ile, int max) {
            record_.progress.append({ile, max});
            if (progressHook_)
                progressHook_(ile, max);
            // The erase's pairs count milliseconds, not bytes.
            if (phase_ != JobPhase::Erasing && ile > 0 && ile % kBank == 0)
                reached(phase_, ile / kBank);
        },
        Qt::DirectConnection);
    QObject::connect(
        job_, &JobThread::pass_started, job_, [this](const QString &label) { record_.passes << label; },
        Qt::DirectConnection);
    QObject::connect(
        job_, &JobThread::error, job_, [this](int ending) { record_.endings << ending; }, Qt::DirectConnection);
}

void JobHarness::holdStart(JobThread &job)
{
    // started() comes on the new thread before the run begins.
    QObject::connect(
        &job, &QThread::started, &job, [this] { hold(); }, Qt::DirectConnection);
}

bool JobHarness::finish(JobThread &job, int timeoutMs)
{
    const bool ended = job.wait(timeoutMs);
    if (!ended) {
        job.stopWaiting();
        released_.release();
        job.wait();
    }
    QObject::disconnect(&job, nullptr, &job, nullptr);
    record_.result = job.result();
    job_ = nullptr;  // the job may go before the harness
    return ended;
}

void JobHarness::reached(JobPhase phase, int banks)
{
    for (Action &action : actions_) {
        if (action.done || action.point.phase != phase || action.point.banks != banks)
            continue;
        action.done = true;
        action.act();
    }
}
