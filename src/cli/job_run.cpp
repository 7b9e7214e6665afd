#include "job_run.h"

namespace {

// The jobs' own lines (untranslated here: the CLI installs no translator).
const QLatin1String kNoDevice("Can not found WSC Driver.");
const QLatin1String kMismatch("Check error, bolock  :");

struct PhaseStart {
    const char *lineStart;
    const char *label;
    bool counting;
};

const PhaseStart kPhases[] = {
    {"Start dumping", "dumping", true},
    {"Start reading", "reading", true},
    {"Start writing", "writing", true},
    {"Eraseing rewriteable", "erasing", false},
    {"Start flashing", "flashing", true},
    {"Start checking", "checking", true},
};

} // namespace

JobRun::JobRun(Console &console, const QString &firstPhase) : console_(console)
{
    console_.progress().startPhase(firstPhase.toStdString(), true);
}

void JobRun::onLog(const QString &line)
{
    outcome_.lastLine = line;
    if (line == kNoDevice)
        outcome_.noDevice = true;
    if (line.startsWith(kMismatch))
        outcome_.mismatchOffsets << line.mid(kMismatch.size());
    for (const PhaseStart &phase : kPhases) {
        if (line.startsWith(QLatin1String(phase.lineStart)))
            console_.progress().startPhase(phase.label, phase.counting);
    }
    console_.note(line);
}

void JobRun::onProgress(int ile, int max)
{
    console_.progress().update(ile, max);
}

void JobRun::onError(int err)
{
    outcome_.success = err == 1;
    console_.progress().finish();
    // When quiet, the job's failure message is the one line worth showing.
    if (!outcome_.success && !outcome_.interrupted && console_.quiet() && !outcome_.lastLine.isEmpty())
        console_.problem(outcome_.lastLine);
    loop_.quit();
}

void JobRun::onInterrupt()
{
    if (!outcome_.interrupted)
        console_.problem(QStringLiteral("Interrupted: stopping after the current bank..."));
    outcome_.interrupted = true;
}
