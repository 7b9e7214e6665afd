#pragma once

#include <atomic>
#include <memory>

// One run's stop: the caller sets it, the run only reads it. Copies share
// it, so a caller may keep one and stop the run it gave the other to; a new
// request brings a new token, so that no stop meant for a run that has ended
// reaches the next.
class StopToken
{
public:
    void stop() const { state_->stop = true; }
    // The second, stronger stop: the user asked again, and a wait that must
    // otherwise run to its end (the flash erase's) ends now.
    void stopNow() const
    {
        state_->stopNow = true;
        state_->stop = true;
    }
    bool stopped() const { return state_->stop; }
    bool stoppedNow() const { return state_->stopNow; }

private:
    struct State {
        std::atomic<bool> stop{false};
        std::atomic<bool> stopNow{false};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
