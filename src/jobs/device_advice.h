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
};
