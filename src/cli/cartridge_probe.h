#pragma once
// The device of a command: found and initialised once, before the header or
// the flash chip is read or the job starts, and handed to the job.

#include "cli/exit_status.h"
#include "cli/terminal_console.h"
#include "device/device_session.h"

// The device scan's "FW:" lines, as the console's notes.
FirmwareLineSink firmware_notes(TerminalConsole &console);

// The session every device command opens, its "FW:" lines shown as notes.
// It is opened at the command's first need of the device, at most once, and
// held to the command's end: nothing of another use comes between the
// command's checks and its job.
class CommandDevice
{
public:
    explicit CommandDevice(TerminalConsole &console);

    // Opens the session unless it is open: EXIT_OK when the device is ready,
    // otherwise the status to exit with, the reason already shown.
    ExitStatus open();
    // The session, for the exchanges once open() gave EXIT_OK, and for the job.
    DeviceSession &session() { return session_; }

private:
    TerminalConsole &console_;
    DeviceSession session_;
    bool ready_ = false;
};

// The text that tells a user why no device was found.
QString no_device_message();

// The text for a slot whose cartridge header reads all 0x00.
QString zero_header_message();
