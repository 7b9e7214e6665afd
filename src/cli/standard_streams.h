#pragma once
// What the CLI needs to know about its standard streams that C++ does not
// say. One file per system implements it.

#include <cstdio>

// True when the stream is a terminal.
bool is_terminal(std::FILE *stream);

// Bytes written to the stream go out unchanged (no line-end translation).
void set_binary(std::FILE *stream);
