#pragma once
// Requests from outside to stop: Ctrl-C, termination, hang-up. The handlers
// only note the request; the command stops at its next safe point (after the
// bank in flight, after an exchange that must finish) and, once its files are
// closed and the cartridge reads normally again, ends the way the request
// asked, so that a calling script stops too. One file per system implements it.

// Starts noting requests. A request the process was told to ignore (a
// background job started with Ctrl-C ignored) stays ignored.
void watch_for_interrupts();

// A reader of standard output that goes away (`dump - | head`) makes the
// write fail, so that the command ends through its own checks and removes
// its temporary files, instead of killing the process.
void watch_for_closed_readers();

// True once a request came; it stays true.
bool interrupt_requested();

// True once a second request came: the user insists. It ends the one wait
// that a first request lets run to its end (the flash erase).
bool interrupt_repeated();

// Ends the process as the request would have without a handler (killed by
// that signal, which a shell reports as 128 + its number). Returns only when
// that did not end the process, with the exit status to use instead.
int end_as_interrupted();
