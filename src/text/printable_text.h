#pragma once
// Text from outside made safe for one line of the program's output
// (line_safe_text.h), for the front ends' and the jobs' Qt strings.

#include <QString>

#include "text/line_safe_text.h"
#include "text/user_file_name.h"

inline QString printable_text(const QString &text)
{
    return QString::fromStdString(line_safe_text(text.toStdString()));
}

// A file name for a line of text, as the system has it.
inline QString printable_file_name(const QString &name)
{
    return QString::fromStdString(line_safe_text(user_file_name(name).toStdString()));
}
