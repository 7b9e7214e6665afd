#include "cli/job_run.h"

JobRun::JobRun(TerminalConsole &console, const QString &firstPhase, const QString &transferPhase)
    : console_(console), transferPhase_(transferPhase.isEmpty() ? firstPhase : transferPhase)
{
    console_.progress().startPhase(firstPhase.toStdString(), true);
}

void JobRun::onLog(const QString &line)
{
    console_.note(line);
}

void JobRun::onProgress(int ile, int max)
{
    console_.progress().update(ile, max);
}

void JobRun::onPhase(int phase)
{
    phase_ = JobPhase(phase);
    switch (phase_) {
    case JobPhase::Preparing:
        break;
    case JobPhase::Erasing:
        console_.progress().startPhase("Erasing", false);
        break;
    case JobPhase::Transferring:
        console_.progress().startPhase(transferPhase_.toStdString(), true);
        break;
    case JobPhase::Checking:
        console_.progress().startPhase("Checking", true);
        break;
    case JobPhase::Confirming:
        console_.progress().startPhase("Confirming", true);
        break;
    }
}

void JobRun::onPass(const QString &label)
{
    console_.progress().startPhase(label.toStdString(), true);
}

void JobRun::onError(int)
{
    console_.progress().finish();
    loop_.quit();
}

void JobRun::onInterrupt()
{
    // The erase has no banks: the flash job itself says what a stop does there.
    if (!finished_.interrupted && phase_ != JobPhase::Erasing)
        console_.problem(QStringLiteral("Interrupted: stopping after the current bank..."));
    finished_.interrupted = true;
}
