#pragma once
// The lines that say why the device cannot be used and what to do. The
// window, the command line and the four jobs show the same words.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "jobs/job_result.h"

enum class DeviceTaken;
enum class ScanMiss;

// Why the device cannot be used: the ending it makes of a job, and the lines
// that say so, the one that names the ending first.
struct DeviceRefusal {
    JobOutcome outcome = JobOutcome::Success;
    QStringList lines;
};

class DeviceAdvice
{
    Q_DECLARE_TR_FUNCTIONS(DeviceAdvice)
public:
    // For a session that could not be opened (taken is not Ready): the
    // ending, its line, then the advice when there is one; miss tells how
    // near the scan came.
    static DeviceRefusal refusal(DeviceTaken taken, ScanMiss miss);
    // After "Can not found WSC Driver.".
    static QString noDevice(ScanMiss miss);
    // After the line that says another program is using the device.
    static QString busy();
    // When CARTKIT_DEVICE names a directory that cannot be the device (it is
    // not there, not a directory, not readable by this user, or holds none
    // of the device's files): the sentence that says so, which the command
    // line shows too. Empty when the variable is not set or the directory
    // holds the status file.
    static QString deviceDirectoryFault();
};
