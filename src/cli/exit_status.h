#pragma once
// The process exit statuses that scripts rely on; listed in --help.

enum ExitStatus {
    EXIT_OK = 0,
    EXIT_FAILED = 1,
    EXIT_USAGE = 2,
    EXIT_NO_DEVICE = 3,
    EXIT_MISMATCH = 4,
};
