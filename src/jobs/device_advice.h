#pragma once
// The line that follows a refusal to use the device and says why and what to
// do. The window's Info report and the four jobs show the same words.

#include <QCoreApplication>
#include <QString>

enum class ScanMiss;

class DeviceAdvice
{
    Q_DECLARE_TR_FUNCTIONS(DeviceAdvice)
public:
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
