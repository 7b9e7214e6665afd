#pragma once
// File names reach the system byte for byte: a name given on the command
// line that is not valid in the locale's encoding still names the same file
// in every QFile::encodeName, QFileInfo and QFile use. One file per system
// implements it.

// Call once, before the first file name is read or used.
void keep_file_name_bytes();
