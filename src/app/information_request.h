#pragma once
// The two arguments the window answers without opening: --help and --version.
// They are answered before the application object exists, so they work with no
// display; every other argument is left to the toolkit.

// Prints the help or the version to standard output and returns true when an
// argument asks for one of them.
bool answer_information_request(int argc, char *argv[]);
