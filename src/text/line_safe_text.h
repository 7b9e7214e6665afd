#pragma once
// Text from outside (file names, volume labels, the device's firmware id) made
// safe for one line of output: control characters and bytes that are not
// valid UTF-8 become \xNN; everything else, the backslash included, stays as
// it is, so a name reads as the system shows it and never breaks a line or
// reaches a terminal raw.

#include <cstddef>
#include <string>

// bytes: UTF-8 as far as it is valid. The result is valid UTF-8.
std::string line_safe_text(const char *bytes, std::size_t length);

inline std::string line_safe_text(const std::string &bytes)
{
    return line_safe_text(bytes.data(), bytes.size());
}
