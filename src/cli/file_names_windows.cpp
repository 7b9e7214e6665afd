#include "cli/file_names.h"

int keep_file_name_bytes(int, char *[])
{
    // Nothing to keep: Qt takes the command line from Windows in UTF-16, so
    // every name arrives whole, and the jobs hand names on as UTF-8, which the
    // platform layer opens by their wide-character form (user_file_name.h).
    return 0;
}
