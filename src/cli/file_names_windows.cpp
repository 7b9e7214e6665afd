#include "file_names.h"

void keep_file_name_bytes()
{
    // Nothing to keep: Qt takes the command line from Windows in UTF-16, so
    // every name arrives whole, and the jobs hand names on as UTF-8, which the
    // platform layer opens by their wide-character form (user_file_name.h).
}
