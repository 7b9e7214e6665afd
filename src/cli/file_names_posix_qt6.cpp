#include "cli/file_names.h"

int keep_file_name_bytes(int argc, char *argv[])
{
    // Qt 6 takes every name as UTF-8 and has no way to change that: a byte
    // that is not UTF-8 is lost on the way in and would name another file.
    return first_argument_qt_changes(argc, argv);
}
