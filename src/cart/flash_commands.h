#pragma once
// The command cycles of the AMD-compatible flash chips of rewritable
// cartridges, written through the ROM window. Each false when a command did
// not reach the device whole.

class DeviceSession;

// Back to reading the array; harmless to a mask ROM.
bool reset_flash(DeviceSession &session);
// Reset first (an unlock sequence means nothing to a chip in its id mode),
// then the autoselect cycles: the window then shows the chip's ids.
bool enter_autoselect(DeviceSession &session);
// Bank 0 in the window, reset, then the chip-erase cycles. The chip then
// erases on its own; poll it with read_erase_status. False when a command
// failed; started then says whether it was the last cycle, the one that
// starts the erase (the chip may be erasing), or one before it (nothing was
// erased).
bool start_chip_erase(DeviceSession &session, bool &started);
// The word the chip shows while it erases; done is true once it reads as
// erased. False when the poll did not reach the device.
bool read_erase_status(DeviceSession &session, bool &done);

// The pause between two erase polls. A chip erase takes seconds, so a poll
// every 10 ms costs it at most 10 ms, and a stop is seen well within 100 ms;
// polling without a pause only kept the device and the host busy.
constexpr int ERASE_POLL_INTERVAL_MS = 10;
